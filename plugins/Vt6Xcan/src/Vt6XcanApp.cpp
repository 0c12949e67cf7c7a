// Vt6Xcan, the auxiliary CAN plug-in: application object and exports.
#include "Vt6XcanInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6XcanInstance;

// The application object is registered as VT6XCA and creates one CVt6XcanInstance per instance. It
// uses this module's resources, and its frame texts are the major-error and report-title strings.
sis::PluginApp<Inst> theApp("VT6XCA", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6xcan::res::kMajorError, vt6xcan::res::kReportTitle});

}  // namespace

// The verbs below map exported names to instance methods. The timer, connection and disconnection
// verbs all go to OnMachineEvent, which does nothing.
SIS_EXPORT_HANDSHAKE(theApp, VT6XCA100)

SIS_EXPORT_VERB(theApp, RUNSETXCA, Run)
SIS_EXPORT_VERB(theApp, CLSSETXCA, Close)
SIS_EXPORT_VERB(theApp, SAVSETXCA, Save)
SIS_EXPORT_VERB(theApp, VALSETXCA, Call, &Inst::OnChange)
SIS_EXPORT_VERB(theApp, DEBSETXCA, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETXCA, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETXCA, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETXCA, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, TIMSETXCA, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, CONSETXCA, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, DECSETXCA, Call, &Inst::OnMachineEvent)
