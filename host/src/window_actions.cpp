// Modeless windows of the plug-ins as their user acts on them: a window is
// found among those shown and not destroyed, and its script runs at once
// inside its plug-in's frame, as the plug-in's window code would.
#include <algorithm>

#include "sis/host/scripted_ui.h"
#include "sis/platform/text.h"

namespace sis::host {

sis::Dialog* ScriptedUi::ShownWindow(const std::string& expect) const {
  for (sis::Dialog* window : windows_) {
    if (!window->IsVisible()) continue;
    const std::string title = sis::WideToUtf8(window->Title());
    if (title.find(expect) != std::string::npos || expect == std::to_string(window->TemplateId())) return window;
  }
  return nullptr;
}

bool ScriptedUi::ActOnWindow(const std::string& expect, const std::vector<std::string>& actions,
                             const std::function<void(sis::Dialog&)>& drive, std::string& error) {
  sis::Dialog* window = ShownWindow(expect);
  if (window == nullptr) return (error = "no window \"" + expect + "\" is shown", false);
  const auto known = reports_.find(window);
  const std::string plugin = known == reports_.end() ? std::string() : known->second.plugin;
  const std::string what = "window " + std::to_string(window->TemplateId()) + " \"" + sis::WideToUtf8(window->Title()) + "\"";
  Note(what);
  const bool ran = host_.RunInWindow(plugin, [&] {
    if (drive) drive(*window);
    RunActions(*window, actions, what);
  });
  if (!ran) return (error = what + ": " + host_.LastError(), false);
  return true;
}

}  // namespace sis::host
