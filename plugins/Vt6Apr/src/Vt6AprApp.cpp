// Vt6Apr, the injection time self-learning plug-in: application object and exports.
#include <cstdint>
#include <string>

#include "AprDisplayTexts.h"
#include "AprHostCodes.h"
#include "Vt6AprInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"
#include "sis/platform/module.h"

const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6AprInstance;

// The application object holds the plug-in name, its own resources, the frame's error and
// report-title texts, and apr::code::kOwnSends.
sis::PluginApp<Inst> theApp("VT6APR", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6apr::res::kMajorError, vt6apr::res::kReportTitle},
                            apr::code::kOwnSends);

// The state and quality texts belong to no instance: the host gives them a
// value and a kind only, and frees the text with delete[].
template <class Format>
char* DisplayText(int32_t value, int32_t kind, Format format) noexcept {
  // These exports arrive from the host outside any instance, so the plug-in's module is made
  // current for the string loads below.
  sis::ModuleStateGuard guard(theApp.Module());
  try {
    // The formatter gets a loader for the plug-in's strings. The text is allocated with array new
    // because the host frees it with delete[].
    return sis::AllocateText(format(value, kind, [](int32_t id) { return sis::LoadStringAnsi(id); }),
                             sis::TextAlloc::ArrayNew);
  } catch (...) {
    // The export is noexcept, so any failure returns null instead of throwing into the host.
    return nullptr;
  }
}

}  // namespace

// The handshake export is followed by one export per verb. Each verb is routed to a frame (Run,
// Close, Save, Begin) or to an instance member through Call.
SIS_EXPORT_HANDSHAKE(theApp, VT6APR100)

SIS_EXPORT_VERB(theApp, RUNSETAPR, Run)
SIS_EXPORT_VERB(theApp, CLSSETAPR, Close)
SIS_EXPORT_VERB(theApp, SAVSETAPR, Save)
SIS_EXPORT_VERB(theApp, SENSETAPR, Call, &Inst::OnInputsChanged)
SIS_EXPORT_VERB(theApp, VALSETAPR, Call, &Inst::OnInjectionChanged)
SIS_EXPORT_VERB(theApp, QUASETAPR, Call, &Inst::OnQualityChanged)
SIS_EXPORT_VERB(theApp, STASETAPR, Call, &Inst::OnStateChanged)
SIS_EXPORT_VERB(theApp, CMDSETAPR, Call, &Inst::OnCommandChanged)
SIS_EXPORT_VERB(theApp, DATSETAPR, Call, &Inst::OnSample)
SIS_EXPORT_VERB(theApp, DEBSETAPR, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETAPR, Call, &Inst::OnCommandSent)
SIS_EXPORT_VERB(theApp, ERRSETAPR, Call, &Inst::OnCommandError)
SIS_EXPORT_VERB(theApp, ERQSETAPR, Call, &Inst::OnDataError)
SIS_EXPORT_VERB(theApp, ERTSETAPR, Call, &Inst::OnInjectionError)
SIS_EXPORT_VERB(theApp, FEQSETAPR, Call, &Inst::OnQualitySent)
SIS_EXPORT_VERB(theApp, FETSETAPR, Call, &Inst::OnInjectionSent)
SIS_EXPORT_VERB(theApp, RSTSETAPR, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, CONSETAPR, Call, &Inst::OnConnect)
SIS_EXPORT_VERB(theApp, DECSETAPR, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETAPR, Call, &Inst::OnNothing)

SIS_EXPORT char* STAAPPREN(int32_t value, int32_t kind) { return DisplayText(value, kind, &apr::StateText); }
// Takes the same path as STAAPPREN, with apr::QualityText as the formatter.
SIS_EXPORT char* QUALAPP(int32_t value, int32_t kind) { return DisplayText(value, kind, &apr::QualityText); }
