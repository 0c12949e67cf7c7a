// MorTmo, the engine commands test plug-in: application object and exports.
#include "MorTmoInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// Its result is the plug-in's own resources; the function's own address is also handed to the
// application object, cast to a const void pointer.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CMorTmoInstance;

// The single application object: it creates CMorTmoInstance objects under the name MORTMO and
// frames errors and reports with these two texts.
sis::PluginApp<Inst> theApp("MORTMO", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{mortmo::res::kMajorError, mortmo::res::kReportTitle});

}  // namespace

// The handshake name is the one the trial fixture registers. Each verb below routes a host verb to
// the instance; DEBSETTMO goes through Begin.
SIS_EXPORT_HANDSHAKE(theApp, MORTMO100)

SIS_EXPORT_VERB(theApp, RUNSETTMO, Run)
SIS_EXPORT_VERB(theApp, CLSSETTMO, Close)
SIS_EXPORT_VERB(theApp, SAVSETTMO, Save)
SIS_EXPORT_VERB(theApp, VALSETTMO, Call, &Inst::OnChange)
SIS_EXPORT_VERB(theApp, DEBSETTMO, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETTMO, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETTMO, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETTMO, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, TIMSETTMO, Call, &Inst::OnTimer)
SIS_EXPORT_VERB(theApp, CONSETTMO, Call, &Inst::OnConnect)
SIS_EXPORT_VERB(theApp, DECSETTMO, Call, &Inst::OnDisconnect)
