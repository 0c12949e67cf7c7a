// EtaVt6, the configuration display plug-in: application object and exports.
// It has no run verb: the displays' begin verbs create the instance.
#include "EtaVt6Instance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CEtaVt6Instance;

// No configuration of its own: no major error and no report window.
sis::PluginApp<Inst> theApp("ETAVT6", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{});

}  // namespace

SIS_EXPORT_HANDSHAKE(theApp, ETAVT6100)

SIS_EXPORT_VERB(theApp, DEBSETETA, Request, &Inst::OnBegin, Inst::kMachineDisplay)
SIS_EXPORT_VERB(theApp, RSTSETETA, Call, &Inst::OnReset, Inst::kMachineDisplay)
SIS_EXPORT_VERB(theApp, DEBSETLST, Request, &Inst::OnBegin, Inst::kTuningList)
SIS_EXPORT_VERB(theApp, RSTSETLST, Call, &Inst::OnReset, Inst::kTuningList)
SIS_EXPORT_VERB(theApp, CONETAVT6, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMETAVT6, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DECETAVT6, Call, &Inst::OnNothing)
