// Vt6Load, the engine load display plug-in: application object and exports.
#include <cstdint>

#include "LoadHostCodes.h"
#include "Vt6LoadInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"

// Resource data of the plug-in; theApp receives both what this returns and the function's own
// address.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6LoadInstance;

// The single application object, named VT6LOA, with the major error resource as its frame text and
// kOwnSends saying which sent data is handed over and which is kept.
sis::PluginApp<Inst> theApp("VT6LOA", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6load::res::kMajorError, 0}, load::kOwnSends);

}  // namespace

// The exports below route each name to Run, to Close, to a member through Call, or to DisplayText
// for the text export; CONSETLOA, DECSETLOA and TIMSETLOA all go to OnNothing.
SIS_EXPORT_HANDSHAKE(theApp, VT6LOA100)

SIS_EXPORT_VERB(theApp, RUNSETLOA, Run)
SIS_EXPORT_VERB(theApp, CLSSETLOA, Close)
SIS_EXPORT_VERB(theApp, VALCMDLOA, Call, &Inst::OnCompiled)
SIS_EXPORT_VERB(theApp, VALSTALOA, Call, &Inst::OnSta)
SIS_EXPORT_VERB(theApp, VALBNGLOA, Call, &Inst::OnBng)
SIS_EXPORT_VERB(theApp, VALTMBLOA, Call, &Inst::OnTmb)
SIS_EXPORT_VERB(theApp, VALRALLOA, Call, &Inst::OnRal)
SIS_EXPORT_VERB(theApp, VALMAPLOA, Call, &Inst::OnMap)
SIS_EXPORT_VERB(theApp, VALDATLOA, Call, &Inst::OnData)
SIS_EXPORT_VERB(theApp, TITDATLOA, Call, &Inst::OnTitles)
SIS_EXPORT_VERB(theApp, HLPDATLOA, Call, &Inst::OnHelps)
SIS_EXPORT_VERB(theApp, CONSETLOA, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DECSETLOA, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETLOA, Call, &Inst::OnNothing)
SIS_EXPORT_TEXT(theApp, AFFVALLOA, &Inst::DisplayText)
