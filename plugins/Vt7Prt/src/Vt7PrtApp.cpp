// Vt7Prt, the engine protections permission plug-in: application object and exports.
#include "Vt7PrtInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt7PrtInstance;

// The application object is built at static initialisation with its name, the resources and the
// major error text, on which each instance's frame relies.
sis::PluginApp<Inst> theApp("VT7PRT", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt7prt::res::kMajorError, 0});

}  // namespace

// The handshake must match the host's VT7PRT100. The timer, connection and disconnection verbs all
// go to OnMachineEvent, which does nothing.
SIS_EXPORT_HANDSHAKE(theApp, VT7PRT100)

SIS_EXPORT_VERB(theApp, RUNSETPRT, Run)
SIS_EXPORT_VERB(theApp, CLSSETPRT, Close)
SIS_EXPORT_VERB(theApp, VALSETPRT, Call, &Inst::OnPermissionChange)
SIS_EXPORT_VERB(theApp, SENSETPRT, Call, &Inst::OnSensorChange)
SIS_EXPORT_VERB(theApp, CMDSETPRT, Call, &Inst::OnCommandChange)
SIS_EXPORT_VERB(theApp, DEBSETPRT, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETPRT, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETPRT, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETPRT, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, TIMSETPRT, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, CONSETPRT, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, DECSETPRT, Call, &Inst::OnMachineEvent)
