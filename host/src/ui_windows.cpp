// The scripted user interface's modeless windows: found by title or template
// and acted on through the host, as their plug-in's window procedure.
#include <string>

#include "sis/host/scripted_ui.h"
#include "sis/platform/text.h"

namespace sis::host {

sis::Dialog* ScriptedUi::ShownWindow(const std::string& expect) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    sis::Dialog* d = *it;
    if (!d->IsCreated() || !d->IsVisible() || d->ReportListId() != 0) continue;
    const std::string title = sis::WideToUtf8(d->Title());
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

}  // namespace sis::host
