// The scripted user interface's modeless windows: found by title or template
// and acted on through the host, as their plug-in's window procedure.
#include <string>

#include "sis/host/scripted_ui.h"
#include "sis/platform/text.h"
#include "sis/platform/user_action.h"

namespace sis::host {

// Finds a shown modeless window by title text or template number and plays a scripted list of
// actions on it. ShownWindow searches windows_ newest first. ActOnWindow runs the callback inside
// host_.InWindow, under the plug-in recorded for that window in reports_, or an empty plug-in name
// when none is recorded. DriveWindow checks before each word that the window still exists and
// passes the word to PlayAction. PlayAction sends brace-prefixed words to runStep_ and turns the
// others into OK, Cancel or a parsed control action. Problems are reported through Fault rather
// than by stopping the script, except a closed window, which ends it.
sis::Dialog* ScriptedUi::ShownWindow(const std::string& expect) const {
  // Walking newest first means the most recently shown matching window wins.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    sis::Dialog* d = *it;
    if (!d->IsCreated() || !d->IsVisible() || d->ReportListId() != 0) continue;
    const std::string title = sis::WideToUtf8(d->Title());
    // An empty expect matches the first eligible window. Otherwise expect matches a substring of
    // the UTF-8 title, or the template number exactly in decimal, so "104" finds template 104 even
    // when its title lacks that text.
    if (expect.empty() || title.find(expect) != std::string::npos || expect == std::to_string(d->TemplateId())) {
      return d;
    }
  }
  return nullptr;
}

bool ScriptedUi::ActOnWindow(const std::string& expect, const std::function<void(sis::Dialog&)>& act) {
  sis::Dialog* d = ShownWindow(expect);
  if (d == nullptr) {
    Fault("no window \"" + expect + "\" shown");
    return false;
  }
  const auto found = reports_.find(d);
  const std::string plugin = found == reports_.end() ? std::string() : found->second.plugin;
  return host_.InWindow(plugin, "\"" + sis::WideToUtf8(d->Title()) + "\"", [&] { act(*d); });
}

bool ScriptedUi::DriveWindow(const std::string& expect, const std::vector<std::string>& actions) {
  return ActOnWindow(expect, [&](sis::Dialog& dialog) {
    const std::string what = "window " + std::to_string(dialog.TemplateId()) + " \"" +
                             sis::WideToUtf8(dialog.Title()) + "\"";
    Note(what);
    for (const std::string& word : actions) {
      if (!dialog.IsCreated()) {
        Fault(what + " closed before " + word);
        // Once the window is gone, the remaining words are skipped rather than sent to a dead
        // dialog.
        break;
      }
      PlayAction(dialog, word, what);
    }
  });
}

void ScriptedUi::PlayAction(sis::Dialog& dialog, const std::string& word, const std::string& what) {
  if (word.starts_with("{")) {  // a host event while the window is shown
    std::string error;
    // A missing runStep_ counts as a fault too. The message prefers the step's own error text and
    // falls back to the word itself.
    if (!runStep_ || !runStep_(word, error)) Fault("in " + what + ": " + (error.empty() ? word : error));
    return;
  }
  Note(word);
  if (word == "ok") {
    dialog.OnOK();
  } else if (word == "cancel") {
    dialog.OnCancel();
  } else {
    sis::UserAction action;
    if (!sis::ParseUserAction(word, action)) {
      Fault("\"" + word + "\" is not a control action");
    } else if (!sis::DeliverUserAction(dialog, action)) {
      Fault(what + " refused \"" + word + "\"");
    }
  }
}

}  // namespace sis::host
