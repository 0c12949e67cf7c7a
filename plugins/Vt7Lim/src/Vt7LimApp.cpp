// Vt7Lim, the RPM limiter plug-in: application object and exports.
#include "Vt7LimInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// Returns the plug-in's own resources; both its result and its address are handed to the
// application object.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt7LimInstance;

// The single application object, creating CVt7LimInstance objects under the name VT7LIM with the
// frame's error and report title texts.
sis::PluginApp<Inst> theApp("VT7LIM", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt7lim::res::kMajorError, vt7lim::res::kReportTitle});

}  // namespace

// Exports the handshake; the verb exports after it route each host verb to an instance method.
SIS_EXPORT_HANDSHAKE(theApp, VT7LIM100)

SIS_EXPORT_VERB(theApp, RUNSETLIM, Run)
SIS_EXPORT_VERB(theApp, CLSSETLIM, Close)
SIS_EXPORT_VERB(theApp, SAVSETLIM, Save)
SIS_EXPORT_VERB(theApp, VALSETLIM, Call, &Inst::OnChange)
SIS_EXPORT_VERB(theApp, DEBSETLIM, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETLIM, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETLIM, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETLIM, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, CONSETLIM, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, DECSETLIM, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, TIMSETLIM, Call, &Inst::OnMachineEvent)
