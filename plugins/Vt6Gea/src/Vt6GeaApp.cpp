// Vt6Gea, the sequential gearbox plug-in: application object and exports.
#include <cstdint>

#include "GeaHostCodes.h"
#include "Vt6GeaInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6GeaInstance;

// The application object built on CVt6GeaInstance. It receives the plug-in's name, its resources,
// its major-error and report-title texts, and the host codes whose sent state stays the plug-in's.
sis::PluginApp<Inst> theApp("VT6GEA", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6gea::res::kMajorError, vt6gea::res::kReportTitle}, gea::kOwnSends);

}  // namespace

// Exports the handshake for theApp; the SIS_EXPORT_VERB lines that follow route each host verb to
// a run, close, save or begin action or to an instance handler.
SIS_EXPORT_HANDSHAKE(theApp, VT6GEA100)

SIS_EXPORT_VERB(theApp, RUNSETGEA, Run)
SIS_EXPORT_VERB(theApp, CLSSETGEA, Close)
SIS_EXPORT_VERB(theApp, SAVSETGEA, Save)
SIS_EXPORT_VERB(theApp, VALSETGEA, Call, &Inst::OnTableChanged)
SIS_EXPORT_VERB(theApp, SENSETGEA, Call, &Inst::OnInputsChanged)
SIS_EXPORT_VERB(theApp, STASETGEA, Call, &Inst::OnStateChanged)
SIS_EXPORT_VERB(theApp, ALLSETGEA, Call, &Inst::OnLinkedChanged, Linked::A)
SIS_EXPORT_VERB(theApp, LISSETGEA, Call, &Inst::OnLinkedChanged, Linked::B)
SIS_EXPORT_VERB(theApp, PAPSETGEA, Call, &Inst::OnLinkedChanged, Linked::C)
SIS_EXPORT_VERB(theApp, NIVSETGEA, Call, &Inst::OnPotentiometerChanged)
SIS_EXPORT_VERB(theApp, DEBSETGEA, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETGEA, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETGEA, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETGEA, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, TIMSETGEA, Call, &Inst::OnTimer)
SIS_EXPORT_VERB(theApp, DECSETGEA, Call, &Inst::OnDisconnect)
SIS_EXPORT_VERB(theApp, CONSETGEA, Call, &Inst::OnConnect)
