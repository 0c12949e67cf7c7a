// Vt6Emg, the engine configuration plug-in: application object and exports.
#include <cstdint>

#include "Vt6EmgInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"
#include "sis/platform/export.h"

// Declared here so the application object can take both the resources it returns and the
// function's own address.
const SisResourceData* SisOwnResources();

namespace {

// Vt6Emg sends data only with the framework's codes: no list of its own.
sis::PluginApp<CVt6EmgInstance> theApp("VT6EMG", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                                       sis::FrameTexts{vt6emg::res::kMajorError, vt6emg::res::kReportTitle,
                                                       vt6emg::res::kReportWindow, vt6emg::res::kReportList});

}  // namespace

// After the handshake export for theApp, each verb is bound to one framework entry kind. The Call
// and Begin verbs name the CVt6EmgInstance member they reach, and DECSETEMG and TIMSETEMG both
// reach OnNothing.
SIS_EXPORT_HANDSHAKE(theApp, VT6EMG100)

SIS_EXPORT_VERB(theApp, RUNSETEMG, Run)
SIS_EXPORT_VERB(theApp, CLSSETEMG, Close)
SIS_EXPORT_VERB(theApp, SAVSETEMG, Save)
SIS_EXPORT_VERB(theApp, VALSETEMG, Call, &CVt6EmgInstance::OnChange)
SIS_EXPORT_VERB(theApp, DEBSETEMG, Begin, &CVt6EmgInstance::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETEMG, Call, &CVt6EmgInstance::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETEMG, Call, &CVt6EmgInstance::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETEMG, Call, &CVt6EmgInstance::OnReset)
SIS_EXPORT_VERB(theApp, CONSETEMG, Call, &CVt6EmgInstance::OnConnect)
SIS_EXPORT_VERB(theApp, DECSETEMG, Call, &CVt6EmgInstance::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETEMG, Call, &CVt6EmgInstance::OnNothing)
