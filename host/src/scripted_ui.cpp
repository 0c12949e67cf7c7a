/*
 * Stands in as the platform's user-interface backend for a scripted run: building a ScriptedUi
 * makes it the backend, so message boxes, modal dialogs and file dialogs reach it instead of a
 * person. Each of these takes the answer at the front of a queue of UiAnswer entries, which must
 * be of the matching kind, and plays it. An event with no fitting answer falls back to a default
 * reply and, when strict, records a fault. Every event is written to the host's trace, indented by
 * the host's call depth, so that scenarios can check it. Modeless windows are tracked as report
 * snapshots that Reports and ShownReport read back in the order the windows were first shown.
 */
#include "sis/host/scripted_ui.h"

#include <algorithm>
#include <iostream>

#include "sis/platform/message_box.h"
#include "sis/platform/text.h"
#include "sis/platform/user_action.h"

namespace sis::host {
namespace {

// Escapes only newlines and double quotes, so that a text stays on one trace line inside its
// quotes: a text `say "hi"` followed by a line break becomes `say \"hi\"\n`; backslashes pass
// through unchanged.
std::string Escaped(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out;
}

// The return after the switch covers a value outside the three enumerators.
const char* KindWord(UiAnswer::Kind kind) {
  switch (kind) {
    case UiAnswer::Kind::Box: return "box";
    case UiAnswer::Kind::Dialog: return "dialog";
    case UiAnswer::Kind::File: return "file";
  }
  return "box";
}

}  // namespace

// The newest ScriptedUi becomes the backend on construction.
ScriptedUi::ScriptedUi(Host& host, bool strict) : host_(host), strict_(strict) { sis::SetBackend(this); }

// Clears the backend only while it still points here, so destroying an older instance leaves a
// newer one registered.
ScriptedUi::~ScriptedUi() {
  if (&sis::CurrentBackend() == this) sis::SetBackend(nullptr);
}

// The clear after the move leaves a definite empty list, so a second call returns only the faults
// found since the first.
std::vector<std::string> ScriptedUi::TakeFaults() {
  std::vector<std::string> out = std::move(faults_);
  faults_.clear();
  return out;
}

// Two spaces per level of host depth: at depth 2 a box shows as four spaces, then "ui: box ...".
void ScriptedUi::Note(const std::string& line) {
  host_.GetTrace().Add(std::string(host_.Depth() * 2, ' ') + "ui: " + line);
}

// A fault is traced, kept with a "ui: " prefix for TakeFaults, and passed to the fault handler
// when one is set; with no handler it goes to standard error only in strict mode.
void ScriptedUi::Fault(const std::string& fault) {
  Note("fault: " + fault);
  faults_.push_back("ui: " + fault);
  if (onFault_) {
    onFault_(faults_.back());
  } else if (strict_) {
    std::cerr << faults_.back() << '\n';
  }
}

// Looks only at the front of the queue: an answer of another kind there is not skipped, and it
// stays queued for a later event of its kind. Outside strict mode a missing answer records no
// fault.
bool ScriptedUi::Take(UiAnswer::Kind kind, const std::string& what, UiAnswer& answer) {
  if (!answers_.empty() && answers_.front().kind == kind) {
    answer = std::move(answers_.front());
    answers_.pop_front();
    return true;
  }
  if (strict_) {
    Fault("no answer for " + what +
          (answers_.empty() ? std::string() : std::string(" (next answer is for a ") + KindWord(answers_.front().kind) + ")"));
  }
  return false;
}

// A failed step, or a missing step runner, becomes a fault naming the runner's error, or the step
// text itself when the error is empty; the remaining steps still run.
void ScriptedUi::RunHostSteps(const std::vector<std::string>& steps, const std::string& what) {
  for (const std::string& step : steps) {
    std::string error;
    if (!runStep_ || !runStep_(step, error)) Fault("in " + what + ": " + (error.empty() ? step : error));
  }
}

// Each box is recorded with the plug-in current at the time. Without an answer a question box gets
// No and any other kind gets Ok. An answer's "expect" must occur in the text, and its host steps
// run before the button is chosen.
int ScriptedUi::MessageBox(sis::BoxKind kind, const std::wstring& text) {
  const std::string utf8 = sis::WideToUtf8(text);
  const std::string kindName = sis::BoxKindName(kind);
  messages_.push_back({host_.CurrentPlugin(), kindName, utf8});
  Note("box " + kindName + " \"" + Escaped(utf8) + "\"");
  UiAnswer answer;
  const bool question = kind == sis::BoxKind::Question;
  if (!Take(UiAnswer::Kind::Box, "box " + kindName + " \"" + Escaped(utf8) + "\"", answer))
    return question ? sis::kIdNo : sis::kIdOk;
  if (!answer.expect.empty() && utf8.find(answer.expect) == std::string::npos)
    Fault("box \"" + Escaped(utf8) + "\" does not contain \"" + answer.expect + "\"");
  RunHostSteps(answer.actions, "box \"" + Escaped(utf8) + "\"");
  std::string button = answer.button.empty() ? (question ? "no" : "ok") : answer.button;
  // A question box takes only yes or no, and other boxes only words other than these: "ok" given
  // to a question is a fault and turns into "no", and "yes" given to a warning turns into "ok".
  if (question != (button == "yes" || button == "no")) {
    Fault("answer " + button + " does not fit a " + kindName + " box");
    button = question ? "no" : "ok";
  }
  Note("answer " + button);
  return button == "yes" ? sis::kIdYes : button == "no" ? sis::kIdNo : sis::kIdOk;
}

// Without an answer the dialog is cancelled and kIdCancel is returned. With one, "expect" matches
// either part of the title or the template id written in decimal (expect "101" fits dialog 101),
// the drive callback runs first, and then the actions play in order. When the script leaves the
// dialog open it is cancelled with a fault, and kIdOk is still returned.
int ScriptedUi::RunModal(sis::Dialog& dialog) {
  const int32_t id = dialog.ActivePane()->TemplateId();
  const std::string title = sis::WideToUtf8(dialog.Title());
  const std::string what = "dialog " + std::to_string(id) + " \"" + Escaped(title) + "\"";
  Note(what);
  // The rows its lists show, as the headless log's ITEM lines (cells joined
  // by "\t"), so that a scenario can check a display.
  for (const sis::Control* control : dialog.ActivePane()->ControlsById()) {
    if (control->Kind() != sis::ControlKind::List) continue;
    for (int32_t i = 0; i < control->ItemCount(); ++i) {
      std::string row;
      const auto& cells = control->Row(i);
      // Cells are joined by the two characters backslash and t, not by a tab byte, so each row
      // stays on one trace line.
      for (size_t k = 0; k < cells.size(); ++k) row += (k ? "\\t" : "") + Escaped(sis::WideToUtf8(cells[k]));
      Note("  item " + std::to_string(control->Id()) + " " + std::to_string(i) + " \"" + row + "\"");
    }
  }
  UiAnswer answer;
  if (!Take(UiAnswer::Kind::Dialog, what, answer)) {
    Note("cancel");
    dialog.OnCancel();
    return sis::kIdCancel;
  }
  if (!answer.expect.empty() && title.find(answer.expect) == std::string::npos && answer.expect != std::to_string(id))
    Fault(what + " is not \"" + answer.expect + "\"");
  if (answer.drive) answer.drive(dialog);
  for (size_t i = 0; i < answer.actions.size(); ++i) {
    const std::string& word = answer.actions[i];
    if (dialog.IsEnded()) {
      // Host steps are kept as JSON text and shown as they are; control words are quoted.
      Fault(what + " ended before " + (word.starts_with("{") ? word : "\"" + word + "\""));
      break;
    }
    PlayAction(dialog, word, what);
  }
  if (!dialog.IsEnded()) {
    Fault(what + " is still open after its script; cancelled");
    dialog.OnCancel();
  }
  return sis::kIdOk;
}

// Rebuilds the window's report on each show or hide. A window seen for the first time is appended
// to reportOrder_, and a later snapshot keeps its place; when no plug-in is current, the plug-in
// recorded earlier is kept. Rows are read only when the dialog names a report list.
void ScriptedUi::Snapshot(sis::Dialog& dialog, bool visible) {
  Report r;
  r.plugin = host_.CurrentPlugin();
  r.title = sis::WideToUtf8(dialog.Title());
  r.visible = visible;
  if (sis::Control* list = dialog.ReportListId() ? dialog.Item(dialog.ReportListId()) : nullptr) {
    for (int32_t i = 0; i < list->ItemCount(); ++i) r.rows.push_back(sis::WideToUtf8(list->ItemText(i)));
  }
  auto it = reports_.find(&dialog);
  if (it == reports_.end()) {
    reportOrder_.push_back(&dialog);
  } else if (r.plugin.empty()) {
    r.plugin = it->second.plugin;
  }
  reports_[&dialog] = r;
  const std::string kind = dialog.ReportListId() ? "report" : "window";
  Note(kind + (visible ? " shown \"" : " hidden \"") + Escaped(r.title) + "\"");
  if (visible)
    for (const auto& row : r.rows) Note("  row \"" + Escaped(row) + "\"");
}

// windows_ holds each dialog once, however often it is shown.
void ScriptedUi::WindowShown(sis::Dialog& dialog) {
  if (std::find(windows_.begin(), windows_.end(), &dialog) == windows_.end()) windows_.push_back(&dialog);
  Snapshot(dialog, true);
}

void ScriptedUi::WindowHidden(sis::Dialog& dialog) { Snapshot(dialog, false); }

// Drops the dialog from all three lists, so that a later dialog at the same address starts a new
// entry.
void ScriptedUi::WindowDestroyed(sis::Dialog& dialog) {
  std::erase(windows_, &dialog);
  auto it = reports_.find(&dialog);
  if (it == reports_.end()) return;
  Note("window destroyed \"" + Escaped(it->second.title) + "\"");
  reports_.erase(it);
  reportOrder_.erase(std::remove(reportOrder_.begin(), reportOrder_.end(), &dialog), reportOrder_.end());
}

// reports_ and reportOrder_ always hold the same dialogs, so at() finds each one.
std::vector<ScriptedUi::Report> ScriptedUi::Reports() const {
  std::vector<Report> out;
  for (const sis::Dialog* d : reportOrder_) out.push_back(reports_.at(d));
  return out;
}

// Returns the first visible report, in first-shown order, whose title contains `expect`.
const sis::Dialog* ScriptedUi::ShownReport(const std::string& expect) const {
  for (const sis::Dialog* d : reportOrder_) {
    const Report& r = reports_.at(d);
    if (r.visible && r.title.find(expect) != std::string::npos) return d;
  }
  return nullptr;
}

// The second argument is not used. The answer's host steps run whether or not one was taken. No
// answer or an empty path cancels, and `path` is written only when a file is chosen.
bool ScriptedUi::FileOpen(const std::wstring& title, const std::wstring&, std::string& path) {
  const std::string utf8 = sis::WideToUtf8(title);
  const std::string what = "file dialog \"" + Escaped(utf8) + "\"";
  Note(what);
  UiAnswer answer;
  const bool taken = Take(UiAnswer::Kind::File, what, answer);
  if (taken && !answer.expect.empty() && utf8.find(answer.expect) == std::string::npos)
    Fault(what + " is not \"" + Escaped(answer.expect) + "\"");
  RunHostSteps(answer.actions, what);
  if (!taken || answer.path.empty()) {
    Note("cancel");
    return false;
  }
  Note("file " + answer.path);
  path = answer.path;
  return true;
}

void ScriptedUi::Beep() { Note("beep"); }

void ScriptedUi::HelpPopup(const std::wstring& text) { Note("help \"" + Escaped(sis::WideToUtf8(text)) + "\""); }

}  // namespace sis::host
