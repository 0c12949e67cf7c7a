/*
 * Host stands in for the process that loads plug-ins and answers their ACTIONDLL calls. It keeps
 * Trimsets and machine states per instance, plus the loaded plug-ins in load order. Each export
 * call pushes a frame, so a callback knows which plug-in is asking and how deep the nesting is.
 * Change notices, transmission reports and action finishes are queued as events. Pump delivers
 * them once the outermost call has returned, while Dispatch traces, records and optionally
 * falsifies every callback.
 */
#include "sis/host/host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sys/stat.h>

#include "sis/platform/library_file.h"

#include "sis/platform/text.h"

namespace sis::host {
namespace {

// ACTIONDLL forwards to this Host. Each constructor makes its own Host current, and the destructor
// restores the one it replaced, so Hosts nest like a stack.
Host* g_current = nullptr;

// Names arrive as cp1252 bytes and are converted to UTF-8 only for the trace.
std::string Quote(const std::string& cp1252) { return "\"" + sis::AnsiToUtf8(cp1252) + "\""; }

std::string Hex(int32_t v) {
  char tmp[16];
  // The value is printed as unsigned, so a negative value shows as hex digits rather than with a
  // minus sign.
  std::snprintf(tmp, sizeof tmp, "0x%X", static_cast<uint32_t>(v));
  return tmp;
}

}  // namespace

Host::Host(HostOptions options) : options_(options), previous_(g_current) { g_current = this; }

Host::~Host() {
  // Plug-ins are unloaded while this Host is still current, so any ACTIONDLL call made during
  // unloading still reaches it.
  UnloadAll();
  if (g_current == this) g_current = previous_;
}

Host* Host::Current() { return g_current; }

Trimset& Host::Attach(std::unique_ptr<Trimset> trimset) {
  const int32_t instance = trimset->instance;
  Machine& m = machines_[instance];
  // Instances below 8 never count as connected, whatever the facts say. Attaching to an occupied
  // instance replaces the earlier Trimset.
  m.connected = instance >= 8 && trimset->facts.connected;
  auto& slot = trimsets_[instance];
  slot = std::move(trimset);
  return *slot;
}

Trimset* Host::Find(int32_t instance) {
  auto it = trimsets_.find(instance);
  return it == trimsets_.end() ? nullptr : it->second.get();
}

std::vector<int32_t> Host::Instances() const {
  std::vector<int32_t> out;
  for (const auto& [n, ts] : trimsets_) out.push_back(n);
  return out;
}

// --- plug-ins -----------------------------------------------------------------

bool Host::Load(const std::string& dir, const PluginEntry& entry, std::string* error) {
  // A plug-in already loaded by name counts as a success, and its handshake is not run again.
  if (Plugin(entry.name) != nullptr) return true;
  std::string why;
  // The French satellite the handshake will load: a damaged one would crash
  // the loader inside the plug-in, so it is bad input like a damaged plug-in.
  const bool french = options_.language == 1036;
  // For plug-in "ABC" the satellite is dir/ABCFRA plus the library suffix. It is checked only when
  // French (1036) is asked and the file exists; a missing satellite produces only a warning later.
  const std::string satellite = dir + "/" + entry.name + "FRA" + kLibrarySuffix;
  struct stat st {};
  const bool hasSatellite = french && stat(satellite.c_str(), &st) == 0;
  if (hasSatellite && !sis::CheckLibraryFile(satellite, why)) {
    why = "cannot load " + satellite + ": " + why;
    trace_.Add("host: " + why);
    if (error) *error = why;
    return false;
  }
  auto p = LoadedPlugin::Open(dir + "/" + entry.name + kLibrarySuffix, &why);
  if (!p) {
    trace_.Add("host: " + why);
    if (error) *error = why;
    return false;
  }
  p->entry = entry;
  // The identifier is the 1-based load position. It is assigned before the handshake lookup, but
  // the plug-in is only kept once that export is found.
  p->identifier = static_cast<int32_t>(plugins_.size()) + 1;
  const std::string hsName = entry.HandshakeExport();
  auto handshake = reinterpret_cast<HandshakeFn>(p->Symbol(hsName));
  if (handshake == nullptr) {
    why = entry.name + " has no export " + hsName;
    trace_.Add("host: " + why);
    if (error) *error = why;
    return false;
  }
  // A plug-in without the handshake export is never added, and its handle is released when p goes
  // out of scope.
  plugins_.push_back(std::move(p));
  LoadedPlugin* lp = plugins_.back().get();
  trace_.Add("host: load " + entry.name + " from " + lp->path);

  int32_t id = lp->identifier;
  // The plug-in receives count -1 pointing at the local identifier, and it answers by replacing
  // data with a new block holding {version, language}.
  HostBuffer record{-1, &id};
  trace_.Add(Indent() + "> " + entry.name + " " + hsName + "({-1, " + std::to_string(id) + "})");
  Enter(lp, hsName);
  handshake(&record);
  Leave();
  // A reply is a changed, non-null pointer. That block is freed with free even when its count is
  // not 8, and the handshake then stays undone.
  const bool replied = record.data != nullptr && record.data != &id;
  if (replied && record.count == 8) {
    int32_t pair[2];
    std::memcpy(pair, record.data, sizeof pair);
    lp->version = pair[0];
    lp->language = pair[1];
    lp->handshakeDone = true;
  }
  if (replied) std::free(record.data);
  trace_.Add(Indent() + "< " + entry.name + " " + hsName + " " +
             (lp->handshakeDone ? "{8, version " + Hex(lp->version) + ", language " + std::to_string(lp->language) + "}"
                                : "bad reply (count " + std::to_string(record.count) + ")"));
  // French was asked but the plug-in answered in another language, so its texts fall back to
  // English.
  if (french && lp->handshakeDone && lp->language != 1036) {
    Warn(entry.name + (hasSatellite ? ": French satellite " + satellite + " refused (damaged, or not this plug-in's)"
                                    : ": no French satellite " + satellite) +
         "; its texts stay in English");
  }
  // A bad handshake reply still returns true here; LoadAll is the function that rejects it.
  return true;
}

void Host::Warn(const std::string& warning) {
  warnings_.push_back(warning);
  trace_.Add("host: warning: " + warning);
  if (options_.warnings != nullptr) *options_.warnings << "trialhost: warning: " << warning << '\n';
}

// Refuse always returns false, and it keeps the reason in lastError_. Callable combines it with
// the comma operator to return nullptr.
bool Host::Refuse(const std::string& why) {
  lastError_ = why;
  trace_.Add(Indent() + "host: " + why);
  return false;
}

LoadedPlugin* Host::Callable(std::string_view plugin, const std::string& exportName) {
  LoadedPlugin* p = Plugin(plugin);
  if (p == nullptr) return Refuse("no plug-in " + std::string(plugin) + " for " + exportName), nullptr;
  if (exportName == p->entry.HandshakeExport())
    return Refuse(p->entry.name + " " + exportName + " is the handshake, not a verb"), nullptr;
  // frames_ grows with every export in progress, so this limit bounds plug-in → ACTIONDLL → export
  // recursion.
  if (frames_.size() >= options_.callDepthLimit) {
    return Refuse("exports nested " + std::to_string(frames_.size()) + " deep, the limit: " + p->entry.name + " " +
                  exportName + " not called"),
           nullptr;
  }
  if (p->Symbol(exportName) == nullptr) return Refuse(p->entry.name + " has no export " + exportName), nullptr;
  // Only a call that passes every check clears the previous refusal.
  lastError_.clear();
  return p;
}

bool Host::LoadAll(const std::string& dir, std::string* error) {
  for (const auto& [n, ts] : trimsets_) {
    for (const auto& entry : ts->plugins) {
      if (Plugin(entry.name) != nullptr) continue;
      // The first failure stops loading, and plug-ins loaded before it stay loaded.
      if (!Load(dir, entry, error)) return false;
      LoadedPlugin* lp = Plugin(entry.name);
      // A handshake that answered version 0 and language 0 counts as refused.
      if (!lp->handshakeDone || (lp->version == 0 && lp->language == 0)) {
        if (error) *error = "handshake refused by " + entry.name;
        return false;
      }
    }
  }
  return true;
}

LoadedPlugin* Host::Plugin(std::string_view name) {
  for (auto& p : plugins_)
    if (p->entry.name == name) return p.get();
  return nullptr;
}

void Host::UnloadAll() {
  // The queued events and running actions name plug-ins, so they are dropped first; plug-ins are
  // then unloaded in reverse load order.
  events_.clear();
  running_.clear();
  while (!plugins_.empty()) {
    trace_.Add("host: unload " + plugins_.back()->entry.name);
    plugins_.pop_back();
  }
}

// --- exports ------------------------------------------------------------------

void Host::Enter(LoadedPlugin* plugin, const std::string& exportName) { frames_.push_back({plugin, exportName}); }

void Host::Leave() {
  frames_.pop_back();
  // Notices queued during the export go ahead of events queued earlier.
  FrontChanges();
}

// Two spaces per nested export.
std::string Host::Indent() const { return std::string(frames_.size() * 2, ' '); }

// Empty outside any export, for example when a test writes a value directly.
std::string Host::TopPlugin() const { return frames_.empty() ? std::string() : frames_.back().plugin->entry.name; }

bool Host::Call(std::string_view plugin, const std::string& exportName, int32_t instance, const std::string& name) {
  return CallRaw(plugin, exportName, instance, name.c_str());
}

bool Host::CallRaw(std::string_view plugin, const std::string& exportName, int32_t instance, const char* name) {
  if (exportName.empty()) return false;  // a verb the plug-in does not have (PluginEntry::verbs)
  LoadedPlugin* p = Callable(plugin, exportName);
  if (p == nullptr) return false;
  auto fn = reinterpret_cast<VerbFn>(p->Symbol(exportName));
  trace_.Add(Indent() + "> " + p->entry.name + " " + exportName + "(" + std::to_string(instance) + ", " +
             (name ? Quote(name) : std::string("null")) + ")");
  Enter(p, exportName);
  fn(instance, name);
  Leave();
  trace_.Add(Indent() + "< " + p->entry.name + " " + exportName);
  // Only a top-level call outside a pump delivers events. Verbs called during a pump leave new
  // events to that loop.
  if (frames_.empty() && !pumping_) Pump();  // the pump running now delivers the rest
  return true;
}

bool Host::CallText(std::string_view plugin, const std::string& exportName, int32_t instance, int32_t a, int32_t b,
                    int32_t c, std::string& text) {
  LoadedPlugin* p = Callable(plugin, exportName);
  if (p == nullptr) return false;
  auto fn = reinterpret_cast<TextExportFn>(p->Symbol(exportName));
  trace_.Add(Indent() + "> " + p->entry.name + " " + exportName + "(" + std::to_string(instance) + ", " +
             std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + ")");
  Enter(p, exportName);
  char* result = fn(instance, a, b, c);
  Leave();
  // The text is copied before the block is freed, with delete[] or free as the entry declares; a
  // null result gives "" and returns false.
  text = result ? result : "";
  if (p->entry.TextFree(exportName) == FreeStyle::DeleteArray) {
    delete[] result;
  } else {
    std::free(result);
  }
  trace_.Add(Indent() + "< " + p->entry.name + " " + exportName + " " + (result ? Quote(text) : std::string("null")));
  if (frames_.empty() && !pumping_) Pump();  // the pump running now delivers the rest
  return result != nullptr;
}

bool Host::CallValueText(std::string_view plugin, const std::string& exportName, int32_t value, int32_t flag,
                         std::string& text) {
  LoadedPlugin* p = Callable(plugin, exportName);
  if (p == nullptr) return false;
  auto fn = reinterpret_cast<ValueTextFn>(p->Symbol(exportName));
  trace_.Add(Indent() + "> " + p->entry.name + " " + exportName + "(" + std::to_string(value) + ", " +
             std::to_string(flag) + ")");
  Enter(p, exportName);
  char* result = fn(value, flag);
  Leave();
  text = result ? result : "";
  if (p->entry.TextFree(exportName) == FreeStyle::DeleteArray) {
    delete[] result;
  } else {
    std::free(result);
  }
  trace_.Add(Indent() + "< " + p->entry.name + " " + exportName + " " + (result ? Quote(text) : std::string("null")));
  if (frames_.empty() && !pumping_) Pump();
  return result != nullptr;
}

// --- life of a Trimset ----------------------------------------------------------

template <typename Fn>
void Host::ForEachFunction(int32_t instance, Fn fn) {
  Trimset* ts = Find(instance);
  if (ts == nullptr) return;
  // The entry list is copied because a verb may change it.
  const std::vector<PluginEntry> entries = ts->plugins;  // a verb may not change the list under us
  for (const auto& entry : entries)
    for (const auto& table : entry.open) fn(entry, table);
}

void Host::Open(int32_t instance) {
  // RUN is called once per table in each plug-in's open list, in list order.
  ForEachFunction(instance, [&](const PluginEntry& e, const std::string& table) { Call(e.name, e.Verb("RUN"), instance, table); });
}

bool Host::Save(int32_t instance) {
  // A SAV verb vetoes through the save-veto code, which appends to this instance's list; the save
  // succeeds only if the list stays empty.
  vetoes_[instance].clear();
  ForEachFunction(instance, [&](const PluginEntry& e, const std::string& table) { Call(e.name, e.Verb("SAV"), instance, table); });
  return vetoes_[instance].empty();
}

void Host::Close(int32_t instance) {
  ForEachFunction(instance, [&](const PluginEntry& e, const std::string& table) { Call(e.name, e.Verb("CLS"), instance, table); });
}

bool Host::Begin(int32_t instance, const std::string& actionName, const std::string& beginVerb) {
  Trimset* ts = Find(instance);
  Action* action = ts ? ts->FindAction(actionName) : nullptr;
  const PluginEntry* entry = action ? ts->Plugin(action->plugin) : nullptr;
  if (entry == nullptr) {
    trace_.Add(Indent() + "host: no plug-in action " + Quote(actionName) + " on instance " + std::to_string(instance));
    return false;
  }
  RunningAction ra;
  ra.instance = instance;
  ra.plugin = entry->name;
  ra.name = actionName;
  // The finish, error and reset verbs default to the plug-in's FEM, ERR and RST verbs unless the
  // action names its own.
  ra.finishedVerb = action->finished.empty() ? entry->Verb("FEM") : action->finished;
  ra.errorVerb = action->error.empty() ? entry->Verb("ERR") : action->error;
  ra.resetVerb = action->reset.empty() ? entry->Verb("RST") : action->reset;
  // Another action of the plug-in may still run (a plug-in may refuse or take
  // over the new one); the same action begun again starts afresh.
  std::erase_if(running_, [&](const RunningAction& r) {
    return r.instance == instance && r.plugin == entry->name && r.name == actionName;
  });
  running_.push_back(ra);
  // The begin verb is chosen in this order: the argument, then the action's own begin verb, then
  // the plug-in's DEB verb.
  const std::string verb = !beginVerb.empty() ? beginVerb : !action->begin.empty() ? action->begin : entry->Verb("DEB");
  trace_.Add(Indent() + "host: begin " + Quote(actionName) + " on " + entry->name);
  return Call(entry->name, verb, instance, actionName);
}

bool Host::SetValue(int32_t instance, const std::string& name, const Datum& value) {
  Trimset* ts = Find(instance);
  Variable* var = ts ? ts->Find(name) : nullptr;
  // The call fails without any notice if the variable is unknown or the value does not fit its
  // kind.
  if (var == nullptr || !var->Assign(value)) return false;
  var->present = 1;
  trace_.Add(Indent() + "host: " + Quote(name) + " changed to " + Describe(value));
  QueueChange(*ts, name);
  FrontChanges();
  // The change is pumped at once, even when SetValue is called from inside an export.
  Pump();
  return true;
}

void Host::QueueChange(const Trimset& ts, const std::string& name) {
  for (const auto& [entry, verb] : ts.Watchers(name)) {
    const Event ev{Event::Kind::Change, ts.instance, entry->name, name, verb, ""};
    // With changesDuringWrites the watcher is called right away, nested inside the writing export;
    // otherwise the notice waits in changes_ until Leave or SetValue puts it ahead of the queue.
    if (options_.changesDuringWrites) {
      Deliver(ev);
    } else {
      changes_.push_back(ev);
    }
  }
}

// The notices of the writes an export made come next, before the reports and
// resets queued earlier, as a host that calls them during the write would
// have them: a watching verb's own writes are notified before the next
// watcher of the first write hears of it.
void Host::FrontChanges() {
  // Changes A and B queued ahead of an earlier event E give A, B, E, so their own order is kept.
  events_.insert(events_.begin(), changes_.begin(), changes_.end());
  changes_.clear();
}

// Finished events consult this so that a reset waits for the action's reports.
bool Host::TransmissionQueued(int32_t instance, const std::string& plugin, const std::string& action) const {
  return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
    return e.kind == Event::Kind::Transmitted && e.instance == instance && e.plugin == plugin && e.action == action;
  });
}

// --- machine ------------------------------------------------------------------

Host::Machine& Host::MachineOf(int32_t instance) { return machines_[instance]; }

bool Host::Connected(int32_t instance) const {
  auto it = machines_.find(instance);
  // Instances below 8 never count as connected, even if a Machine entry exists for them.
  return instance >= 8 && it != machines_.end() && it->second.connected;
}

void Host::Connect(int32_t instance) {
  Trimset* ts = Find(instance);
  if (ts == nullptr || instance < 8) return;
  MachineOf(instance).connected = true;
  trace_.Add(Indent() + "host: machine " + std::to_string(instance) + " connected");
  for (const auto& e : std::vector<PluginEntry>(ts->plugins))
    Call(e.name, e.Verb("CON"), instance, e.open.empty() ? std::string() : e.open.front());
}

void Host::Disconnect(int32_t instance) {
  Trimset* ts = Find(instance);
  if (ts == nullptr || instance < 8) return;
  MachineOf(instance).connected = false;
  trace_.Add(Indent() + "host: machine " + std::to_string(instance) + " disconnected");
  for (const auto& e : std::vector<PluginEntry>(ts->plugins))
    Call(e.name, e.Verb("DEC"), instance, e.open.empty() ? std::string() : e.open.front());
}

bool Host::Advance(int32_t milliseconds) {
  if (milliseconds <= 0) return true;
  const int64_t end = static_cast<int64_t>(clock_) + milliseconds;
  const int64_t period = std::max<int32_t>(options_.timerPeriod, 1);
  // This counts the period multiples after clock_ up to end. With clock 250, period 100 and 230
  // ms, end is 480 and 4 − 2 gives two ticks, at 300 and 400.
  const int64_t periods = end / period - clock_ / period;
  // A refused advance leaves the clock unchanged.
  if (periods > static_cast<int64_t>(options_.timerLimit)) {
    return Refuse("advance of " + std::to_string(milliseconds) + " ms refused: " + std::to_string(periods) +
                  " timer periods of " + std::to_string(period) + " ms, more than the " +
                  std::to_string(options_.timerLimit) + " one advance may cover");
  }
  for (int64_t tick = (clock_ / period + 1) * period; tick <= end; tick += period) {
    // The clock moves to the tick before any TIM call, so a plug-in reading the clock sees the
    // tick's time.
    clock_ = static_cast<int32_t>(tick);
    for (const auto& [instance, ts] : trimsets_) {
      if (!Connected(instance)) continue;
      for (const auto& e : std::vector<PluginEntry>(ts->plugins)) {
        LoadedPlugin* p = Plugin(e.name);
        // TIM goes only to loaded plug-ins that export it, with the running action's name or an
        // empty name.
        if (p == nullptr || p->Symbol(e.Verb("TIM")) == nullptr) continue;
        const RunningAction* ra = Running(instance, e.name);
        Call(e.name, e.Verb("TIM"), instance, ra ? ra->name : std::string());
      }
    }
  }
  // After the last tick the clock lands on the exact end, 480 in the example above.
  clock_ = static_cast<int32_t>(end);
  return true;
}

void Host::FailTransmission(int32_t instance, const std::string& variable, const std::string& text) {
  // The failure text is used once: Deliver removes it when it reports the error.
  MachineOf(instance).failing[variable] = text;
}

void Host::FailMachineReset(int32_t instance, bool fail) { MachineOf(instance).resetFails = fail; }

int Host::MachineResets(int32_t instance) const {
  auto it = machines_.find(instance);
  return it == machines_.end() ? 0 : it->second.resets;
}

// With an action name, the latest entry with that name matches whether finished or not.
RunningAction* Host::FindRunning(int32_t instance, std::string_view plugin, std::string_view action) {
  // Without a name: the latest one not finished yet, else the latest.
  RunningAction* latest = nullptr;
  for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
    if (it->instance != instance || it->plugin != plugin) continue;
    if (!action.empty()) {
      if (it->name == action) return &*it;
      continue;
    }
    if (!it->finished) return &*it;
    if (latest == nullptr) latest = &*it;
  }
  return latest;
}

const RunningAction* Host::Running(int32_t instance, std::string_view plugin) const {
  // The const_cast only lets the lookup be shared; the search changes nothing.
  return const_cast<Host*>(this)->FindRunning(instance, plugin);
}

bool Host::DeliverPartFinished(int32_t instance, const std::string& plugin, const std::string& variable,
                               const std::string& action) {
  RunningAction* ra = FindRunning(instance, plugin, action);
  if (ra == nullptr) return false;
  // The verb is copied because the call may begin an action, which can erase from or grow running_
  // and leave ra dangling.
  const std::string verb = ra->finishedVerb;  // the verb may begin another action
  if (Trimset* ts = Find(instance))
    if (Variable* var = ts->Find(variable)) var->errorState = 0;
  trace_.Add(Indent() + "host: " + Quote(variable) + " sent");
  return Call(plugin, verb, instance, variable);
}

bool Host::DeliverError(int32_t instance, const std::string& plugin, const std::string& variable, const std::string& text,
                        const std::string& action) {
  RunningAction* ra = FindRunning(instance, plugin, action);
  if (ra == nullptr) return false;
  const std::string verb = ra->errorVerb;
  if (Trimset* ts = Find(instance)) {
    if (Variable* var = ts->Find(variable)) {
      // The error state and text are set before the error verb runs, so the verb can read them.
      var->errorState = 1;
      var->errorText = text;
    }
  }
  trace_.Add(Indent() + "host: transmission of " + Quote(variable) + " failed: " + Quote(text));
  return Call(plugin, verb, instance, variable);
}

bool Host::DeliverReset(int32_t instance, const std::string& plugin, const std::string& action) {
  RunningAction* ra = FindRunning(instance, plugin, action);
  if (ra == nullptr) return false;
  // The action is copied before it is erased, and the erase by address removes exactly that one
  // entry.
  const RunningAction done = *ra;
  std::erase_if(running_, [&](const RunningAction& r) { return &r == ra; });
  trace_.Add(Indent() + "host: reset " + Quote(done.name));
  return Call(plugin, done.resetVerb, instance, done.name);
}

void Host::Deliver(const Event& ev) {
  switch (ev.kind) {
    case Event::Kind::Change:
      Call(ev.plugin, ev.verb, ev.instance, ev.name);
      break;
    case Event::Kind::Transmitted: {
      // Reported to the action that asked it, also when that action has
      // already answered 0x30003: its reset waits for this report.
      RunningAction* ra = ev.action.empty() ? nullptr : FindRunning(ev.instance, ev.plugin, ev.action);
      if (ra == nullptr) {
        trace_.Add(Indent() + "host: " + Quote(ev.name) + " sent (no action waiting)");
        break;
      }
      auto& failing = MachineOf(ev.instance).failing;
      auto it = failing.find(ev.name);
      // A failure set by FailTransmission is reported once and then removed, so the next
      // transmission of that variable succeeds.
      if (it != failing.end()) {
        const std::string text = it->second;
        failing.erase(it);
        DeliverError(ev.instance, ev.plugin, ev.name, text, ev.action);
      } else {
        DeliverPartFinished(ev.instance, ev.plugin, ev.name, ev.action);
      }
      break;
    }
    case Event::Kind::Finished: {
      // If the action was already reset or replaced, its finish is dropped.
      if (FindRunning(ev.instance, ev.plugin, ev.name) == nullptr) break;
      if (TransmissionQueued(ev.instance, ev.plugin, ev.name)) {
        // The event is requeued at the back; the pump's event limit bounds how often this can
        // repeat.
        events_.push_back(ev);  // the reset comes after the action's pending reports
        break;
      }
      DeliverReset(ev.instance, ev.plugin, ev.name);
      break;
    }
  }
}

void Host::Pump() {
  // The verbs delivered here do not pump again on return: the loop goes on,
  // so a plug-in that keeps asking meets the event limit, not a deep stack.
  const bool outer = !pumping_;
  pumping_ = true;
  size_t delivered = 0;
  while (!events_.empty()) {
    // The limit counts deliveries within this pump only. When it is exceeded, every remaining
    // event is discarded.
    if (++delivered > options_.eventLimit) {
      trace_.Add(Indent() + "host: event limit reached, " + std::to_string(events_.size()) + " events dropped");
      events_.clear();
      break;
    }
    // The event is copied before it is popped, since Deliver may push more events.
    const Event ev = events_.front();
    events_.pop_front();
    Deliver(ev);
  }
  if (outer) pumping_ = false;
}

void Host::Override(int32_t code, const std::string& name, int32_t result, std::optional<Datum> reply) {
  // Answer searches the overrides from the newest down, so a later override shadows an earlier
  // one, and the name "*" matches any name.
  overrides_.push_back({code, name, result, std::move(reply)});
}

// An unknown instance gets an empty list created for it.
const std::vector<std::string>& Host::Vetoes(int32_t instance) { return vetoes_[instance]; }

int32_t Host::Dispatch(int32_t instance, int32_t code, const char* name, HostBuffer* io) {
  CallRecord rec;
  rec.instance = instance;
  rec.code = code;
  rec.name = name ? name : "";
  // A call without a buffer answers -1 and is not counted toward the fault position.
  if (io == nullptr) {
    trace_.Add(Indent() + "  ACTIONDLL(" + std::to_string(instance) + ", " + Hex(code) + ") without a buffer");
    return -1;
  }
  ++callCount_;
  // Calls are numbered from 1, so a fault set at 3 hits the third buffered call, and 0 disables
  // fault injection.
  const bool faulted = fault_.at != 0 && callCount_ == fault_.at;
  // The buffers are copied and described only for whoever looks at them: the
  // trace, the record of calls, an injected fault.
  const bool traced = trace_.Wanted();
  const bool detailed = traced || options_.recordCalls || faulted;
  if (options_.recordCalls) rec.plugin = TopPlugin();
  if (detailed) rec.in = Datum::FromBuffer(*io);
  // Take sets this flag when sent data stays the plug-in's; it is cleared before and after each
  // call.
  leftInBuffer_ = false;
  if (faulted && fault_.kind == InjectedFault::Kind::Result) {
    // Failed before the host did anything: what was sent stays the plug-in's.
    rec.result = fault_.result;
    faultHit_ = true;
    notes_.push_back("fault injected: " + DescribeFault(fault_));
  } else {
    // The pointer is compared afterwards to tell whether an integer answer was written into the
    // plug-in's own block.
    const void* sent = io->data;
    rec.result = Answer(instance, code, rec.name, *io);
    // Data left in the buffer is the plug-in's own, not a reply.
    if (detailed && !leftInBuffer_) {
      rec.out = Datum::FromBuffer(*io);
      if (rec.result == 0) rec.shape = ClassifyReply(rec.out, sent != nullptr && io->data == sent);
    }
    if (faulted) {
      const auto fits = MalformationsFor(rec.shape);
      // A fault whose kind does not fit the reply's shape is not applied, and faultHit_ stays
      // false.
      if (std::find(fits.begin(), fits.end(), fault_.kind) != fits.end()) {
        Malform(fault_.kind, rec.shape, *io);
        faultHit_ = true;
        notes_.push_back("fault injected: " + DescribeFault(fault_));
      }
    }
  }
  leftInBuffer_ = false;
  if (traced) {
    trace_.Add(Indent() + "  ACTIONDLL(" + std::to_string(instance) + ", " + Hex(code) + " " + CodeName(code) + ", " +
               Quote(rec.name) + ") " + Describe(rec.in) + " -> " + std::to_string(rec.result) + " " + Describe(rec.out));
    for (const auto& note : notes_) trace_.Add(Indent() + "    " + note);
  }
  // Notes are cleared on every call, whether or not they were traced.
  notes_.clear();
  if (!options_.recordCalls) return rec.result;
  calls_.push_back(std::move(rec));
  return calls_.back().result;
}

}  // namespace sis::host

// The host entry the plug-ins look up in the process with dlsym.
SIS_HOST_ENTRY int32_t SIS_STDCALL ACTIONDLL(int32_t instance, int32_t code, const char* name, HostBuffer* io) {
  sis::host::Host* host = sis::host::Host::Current();
  // With no Host alive, the plug-in gets -1.
  if (host == nullptr) return -1;
  return host->Dispatch(instance, code, name, io);
}
