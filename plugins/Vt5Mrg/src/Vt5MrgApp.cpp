// Vt5Mrg, the rev averaging plug-in: application object and exports.
#include "Vt5MrgInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// The plug-in's resource data. Its function's address is passed to PluginApp next to the data it
// returns.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt5MrgInstance;

// The one application object, named "VT5MRG". The frame texts are the string numbers of the major
// error heading and the report title.
sis::PluginApp<Inst> theApp("VT5MRG", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt5mrg::res::kMajorError, vt5mrg::res::kReportTitle});

}  // namespace

// Run, Close and Save go to the framework. Each Call verb names the instance method it reaches.
// The three machine events share one handler that does nothing.
SIS_EXPORT_HANDSHAKE(theApp, VT5MRG100)

SIS_EXPORT_VERB(theApp, RUNSETMRG, Run)
SIS_EXPORT_VERB(theApp, CLSSETMRG, Close)
SIS_EXPORT_VERB(theApp, SAVSETMRG, Save)
SIS_EXPORT_VERB(theApp, VALSETMRG, Call, &Inst::OnChange)
SIS_EXPORT_VERB(theApp, DEBSETMRG, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETMRG, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETMRG, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETMRG, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, CONSETMRG, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, DECSETMRG, Call, &Inst::OnMachineEvent)
SIS_EXPORT_VERB(theApp, TIMSETMRG, Call, &Inst::OnMachineEvent)
