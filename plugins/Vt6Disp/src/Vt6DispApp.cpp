// Vt6Disp, the engine display plug-in: application object and exports.
#include <cstdint>
#include <string>

#include "DispTexts.h"
#include "Vt6DispInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"
#include "sis/platform/module.h"

// Returns this module's resource data; theApp below takes both that data and the address of this
// function.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6DispInstance;
using disp::Format;
using disp::Regulation;

// The framework's texts are numbered from 30000 here: the plug-in's own take 17000 and up.
constexpr int32_t kFrameworkTextBase = 30000;

// The one application object, typed on CVt6DispInstance, whose methods the verbs below name; every
// verb and value-text export in this file is bound to it. The major-error text id given here is
// the box the plugin tests expect when opening fails or a display is refused.
sis::PluginApp<Inst> theApp("VT6DISP", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{.majorError = vt6disp::res::kMajorError, .frameworkBase = kFrameworkTextBase});

// One instantiation per value-text export: it hands the value and difference flag to
// disp::FormatText with the chosen Format, and FormatText asks for each label by resource id
// through the lambda. The format test expects GEARPOS with 0x8003 and flag 0, for example, to give
// "       3".
template <Format F>
std::string Formatted(int32_t value, int32_t difference) {
  return disp::FormatText(F, value, difference, [](int32_t id) { return sis::LoadStringAnsi(id); });
}

}  // namespace

// Each verb maps a host name to an instance handler: Call forwards the argument and Begin starts a
// display. The five regulation VAL verbs share OnRegulationFlags, and each passes the Regulation
// whose flag word it watches.
SIS_EXPORT_HANDSHAKE(theApp, VT6DISP100)

SIS_EXPORT_VERB(theApp, RUNTIMBOB, Run)
SIS_EXPORT_VERB(theApp, CLSTIMBOB, Close)
SIS_EXPORT_VERB(theApp, REGTIMBOB, Call, &Inst::OnSpeed)
SIS_EXPORT_VERB(theApp, ANGTIMBOB, Call, &Inst::OnAngle)
SIS_EXPORT_VERB(theApp, DEBENGSTA, Begin, &Inst::OnBeginEngine)
SIS_EXPORT_VERB(theApp, RSTENGSTA, Call, &Inst::OnResetEngine)
SIS_EXPORT_VERB(theApp, VALENGSTA, Call, &Inst::OnEngineFlags)
SIS_EXPORT_VERB(theApp, DEBRGLSTA, Begin, &Inst::OnBeginRegulation)
SIS_EXPORT_VERB(theApp, RSTRGLSTA, Call, &Inst::OnResetRegulation)
SIS_EXPORT_VERB(theApp, VALRGLSTA, Call, &Inst::OnRegulationFlags, Regulation::Regulation)
SIS_EXPORT_VERB(theApp, VALTRQSTA, Call, &Inst::OnRegulationFlags, Regulation::TorqueProtection)
SIS_EXPORT_VERB(theApp, VALSTPSTA, Call, &Inst::OnRegulationFlags, Regulation::StopProtection)
SIS_EXPORT_VERB(theApp, VALMTRSTA, Call, &Inst::OnRegulationFlags, Regulation::TorqueMemory)
SIS_EXPORT_VERB(theApp, VALMSTSTA, Call, &Inst::OnRegulationFlags, Regulation::StopMemory)

SIS_EXPORT_VALUE_TEXT(theApp, GEARPOS, &Formatted<Format::GearPosition>)
SIS_EXPORT_VALUE_TEXT(theApp, GEARPSH, &Formatted<Format::GearPush>)
SIS_EXPORT_VALUE_TEXT(theApp, TYPCAPTVOL, &Formatted<Format::SensorType>)
SIS_EXPORT_VALUE_TEXT(theApp, TYPTARGLIM, &Formatted<Format::TargetLimit>)
SIS_EXPORT_VALUE_TEXT(theApp, LOADSTATE, &Formatted<Format::LoadState>)
SIS_EXPORT_VALUE_TEXT(theApp, ENGSTATE, &Formatted<Format::EngineState>)
SIS_EXPORT_VALUE_TEXT(theApp, LIMSTATE, &Formatted<Format::LimiterState>)
SIS_EXPORT_VALUE_TEXT(theApp, LIMACTIV, &Formatted<Format::LimiterActive>)
SIS_EXPORT_VALUE_TEXT(theApp, LMBSTATE, &Formatted<Format::LambdaState>)
SIS_EXPORT_VALUE_TEXT(theApp, BANGSTATE, &Formatted<Format::BangState>)
SIS_EXPORT_VALUE_TEXT(theApp, ERRORSTATE, &Formatted<Format::ErrorState>)
SIS_EXPORT_VALUE_TEXT(theApp, RSTISTATE, &Formatted<Format::ResetState>)
SIS_EXPORT_VALUE_TEXT(theApp, RAZDIFELM, &Formatted<Format::DifferenceReset>)
