// Vt8Mis, complementary engine management (ignition coil loading and
// deceleration cut-off): application object and exports.
#include "Vt8MisInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt8MisInstance;

// No run verb and no report window: the begin verbs create the instance.
sis::PluginApp<Inst> theApp("VT8MIS", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{});

}  // namespace

SIS_EXPORT_HANDSHAKE(theApp, VT8MIS100)

SIS_EXPORT_VERB(theApp, DEBSETCBO, Request, &Inst::OnCoilLoading)
SIS_EXPORT_VERB(theApp, DEBSETCUT, Request, &Inst::OnCutoff)
SIS_EXPORT_VERB(theApp, FEMSETCBO, Call, &Inst::OnCoilSent)
SIS_EXPORT_VERB(theApp, FEMSETCUT, Call, &Inst::OnCutoffSent)
SIS_EXPORT_VERB(theApp, ERRSETCBO, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, ERRSETCUT, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETCBO, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, RSTSETCUT, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, CONSETMIS, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DECSETMIS, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETMIS, Call, &Inst::OnNothing)
