// Vt6Sen, the measurement inputs plug-in: application object and exports.
#include <cstdint>

#include "SenHostCodes.h"
#include "Vt6SenInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// This is declared ahead of theApp because the constructor takes both the function's result and
// the function's own address.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6SenInstance;

// theApp is built during static initialisation, so SisOwnResources runs before any verb arrives.
// The frame texts give the string numbers used for the major-error message and the inputs report
// title. kOwnSends comes from SenHostCodes.h.
sis::PluginApp<Inst> theApp("VT6SEN", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6sen::res::kMajorError, vt6sen::res::kInputsReportTitle},
                            sen::kOwnSends);

}  // namespace

// Each verb export binds a host verb to a framework kind and, for Call and Begin, to a member of
// the instance. The SETSEN verbs drive the inputs exchange and the MODSEN verbs drive the average
// exchange. Only the two DEB verbs start exchanges, and TIMSETSEN is accepted but does nothing.
SIS_EXPORT_HANDSHAKE(theApp, VT6SEN100)

SIS_EXPORT_VERB(theApp, RUNSETSEN, Run)
SIS_EXPORT_VERB(theApp, CLSSETSEN, Close)
SIS_EXPORT_VERB(theApp, SAVSETSEN, Save)
SIS_EXPORT_VERB(theApp, TABSETSEN, Call, &Inst::OnTableChanged)
SIS_EXPORT_VERB(theApp, VERSETSEN, Call, &Inst::OnActivationChanged)
SIS_EXPORT_VERB(theApp, MAPSETSEN, Call, &Inst::OnMapChanged)
SIS_EXPORT_VERB(theApp, MODSETSEN, Call, &Inst::OnStructureChanged)
SIS_EXPORT_VERB(theApp, STASETSEN, Call, &Inst::OnStateChanged)
SIS_EXPORT_VERB(theApp, CONSETSEN, Call, &Inst::OnConnect)
SIS_EXPORT_VERB(theApp, DECSETSEN, Call, &Inst::OnDisconnect)
SIS_EXPORT_VERB(theApp, TIMSETSEN, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DEBSETSEN, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETSEN, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETSEN, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETSEN, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, DEBMODSEN, Begin, &Inst::OnBeginAverage)
SIS_EXPORT_VERB(theApp, FEMMODSEN, Call, &Inst::OnAveragePartFinished)
SIS_EXPORT_VERB(theApp, ERRMODSEN, Call, &Inst::OnAverageTransmissionError)
SIS_EXPORT_VERB(theApp, RSTMODSEN, Call, &Inst::OnAverageReset)
