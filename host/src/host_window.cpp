// Modeless windows of the plug-ins: the user's actions on them run as their
// window procedure would, inside a frame of the plug-in that owns them.
#include "sis/host/host.h"

namespace sis::host {

bool Host::InWindow(std::string_view plugin, const std::string& what, const std::function<void()>& act) {
  LoadedPlugin* p = Plugin(plugin);
  if (p == nullptr) return Refuse("no plug-in " + std::string(plugin) + " for window " + what);
  if (frames_.size() >= options_.callDepthLimit) return Refuse("exports nested too deep for window " + what);
  trace_.Add(Indent() + "> " + p->entry.name + " window " + what);
  Enter(p, "window");
  act();
  Leave();
  trace_.Add(Indent() + "< " + p->entry.name + " window");
  if (frames_.empty() && !pumping_) Pump();
  return true;
}

}  // namespace sis::host
