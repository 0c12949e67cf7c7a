// Vt6Dep, the overshoot recording plug-in: application object and exports.
#include <cstdint>
#include <string>

#include "DepModel.h"
#include "Vt6DepInstance.h"
#include "resource_ids.h"
#include "sis/framework/plugin_app.h"
#include "sis/platform/module.h"

// Both its result and its own address go to theApp below.
const SisResourceData* SisOwnResources();

namespace {

using Inst = CVt6DepInstance;

// One application object serves every instance of type Inst; the frame texts give the major error
// string and the report title.
sis::PluginApp<Inst> theApp("VT6DEP", SisOwnResources(), reinterpret_cast<const void*>(&SisOwnResources),
                            sis::FrameTexts{vt6dep::res::kMajorError, vt6dep::res::kReportTitle});

// The text of a recording state, blanks kept: the displays align on them.
std::string RecordingState(int32_t value, int32_t kind) {
  // Kind 0 reads the value as stop or record; other kinds compare it with 0x8000.
  return sis::LoadStringAnsi(vt6dep::RecordingStateText(value, kind));
}

}  // namespace

// The handshake and verbs bind host entry points to theApp: change, begin, part finished, error
// and reset go to instance handlers, while connection, disconnection and timer do nothing.
SIS_EXPORT_HANDSHAKE(theApp, VT6DEP100)

SIS_EXPORT_VERB(theApp, RUNSETDEP, Run)
SIS_EXPORT_VERB(theApp, CLSSETDEP, Close)
SIS_EXPORT_VERB(theApp, SAVSETDEP, Save)
SIS_EXPORT_VERB(theApp, VALSETDEP, Call, &Inst::OnChange)
SIS_EXPORT_VERB(theApp, DEBSETDEP, Begin, &Inst::OnBegin)
SIS_EXPORT_VERB(theApp, FEMSETDEP, Call, &Inst::OnPartFinished)
SIS_EXPORT_VERB(theApp, ERRSETDEP, Call, &Inst::OnTransmissionError)
SIS_EXPORT_VERB(theApp, RSTSETDEP, Call, &Inst::OnReset)
SIS_EXPORT_VERB(theApp, CONSETDEP, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, DECSETDEP, Call, &Inst::OnNothing)
SIS_EXPORT_VERB(theApp, TIMSETDEP, Call, &Inst::OnNothing)

SIS_EXPORT_VALUE_TEXT(theApp, ENREGDEP, &RecordingState)
