/*
 * Performs one validation run inside the child process. RunOnce copies the Trimset down to a
 * single plug-in and builds a Host with an optional injected fault. It also builds a ValidationUi
 * backend that answers every box and dialog, loads the plug-in, and drives it through Run's clean
 * sequence or one named hostile scenario. Run records where actions began and where function runs
 * were probed, then Broken checks the host's call log and the Trimset's tables for the first
 * broken invariant. The outcome and call log return to the parent as line-based text, written by
 * SerializeOutcome and read by ParseOutcome, using the keys calls, hit, broken, call and end.
 */
#include "validation_run.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

#include "sis/abi/host_codes.h"
#include "sis/host/host.h"
#include "sis/platform/backend.h"
#include "sis/platform/dialog.h"

namespace sis::host {
namespace {

// Answers every box and dialog at once: in OK mode dialogs are validated
// (and cancelled when their validation keeps them open) and questions get
// Yes; in Cancel mode dialogs are cancelled and questions get No. Modeless
// windows (not report windows) are kept to be closed the same way.
class ValidationUi : public sis::Backend {
 public:
  // Registers itself as the backend for its lifetime. Copying is deleted because each copy's
  // destructor would clear the backend.
  ValidationUi() { sis::SetBackend(this); }
  ~ValidationUi() override { sis::SetBackend(nullptr); }
  ValidationUi(const ValidationUi&) = delete;
  ValidationUi& operator=(const ValidationUi&) = delete;

  // Chooses the mode; Run sets it before the steps whose dialogs it should answer.
  bool ok = true;

  int MessageBox(sis::BoxKind kind, const std::wstring&) override {
    if (kind == sis::BoxKind::Question) return ok ? sis::kIdYes : sis::kIdNo;
    return sis::kIdOk;
  }
  // Tries OK first, then cancels if the dialog is still open. The returned code follows the mode,
  // whatever the dialog did.
  int RunModal(sis::Dialog& dialog) override {
    if (ok) dialog.OnOK();
    if (!dialog.IsEnded()) dialog.OnCancel();
    return ok ? sis::kIdOk : sis::kIdCancel;
  }
  // Report windows are ignored, and a window shown again is not listed twice.
  void WindowShown(sis::Dialog& dialog) override {
    if (dialog.ReportListId() == 0 && std::find(windows_.begin(), windows_.end(), &dialog) == windows_.end())
      windows_.push_back(&dialog);
  }
  void WindowHidden(sis::Dialog& dialog) override { Forget(dialog); }
  void WindowDestroyed(sis::Dialog& dialog) override { Forget(dialog); }
  bool FileOpen(const std::wstring&, const std::wstring&, std::string&) override { return false; }

  // Closes the modeless windows shown now as their user would, inside a
  // frame of their plug-in (their handlers may end or destroy others).
  void CloseWindows(Host& host, const std::string& plugin) {
    // At most 8 rounds, so windows whose handlers keep opening others cannot loop forever. Each
    // round takes the oldest window still listed.
    for (int round = 0; round < 8 && !windows_.empty(); ++round) {
      sis::Dialog* window = windows_.front();
      std::erase(windows_, window);
      // Cleared each round, so the check inside sees only dialogs hidden or destroyed by this
      // window's own handlers.
      closed_.clear();
      host.InWindow(plugin, "validation", [&] {
        if (ok) window->OnOK();
        // When OnOK already hid or destroyed the window, OnCancel is not sent to it.
        if (std::find(closed_.begin(), closed_.end(), window) == closed_.end() && !window->IsEnded())
          window->OnCancel();
      });
    }
    closed_.clear();
  }

 private:
  void Forget(sis::Dialog& dialog) {
    std::erase(windows_, &dialog);
    closed_.push_back(&dialog);
  }
  std::vector<sis::Dialog*> windows_;
  std::vector<sis::Dialog*> closed_;  // hidden or destroyed while being closed: not touched again
};

// Prefixes passed to entry_.Verb to name the plug-in's standard exports.
constexpr const char* kVerbPrefixes[] = {"RUN", "CLS", "SAV", "VAL", "MAP", "SEN", "CON",
                                         "DEC", "TIM", "DEB", "FEM", "ERR", "RST"};

class Run {
 public:
  Run(const RunSetup& setup, Host& host, Trimset& ts, const PluginEntry& entry, ValidationUi& ui)
      : setup_(setup), host_(host), ts_(ts), entry_(entry), ui_(ui) {
    // Keeps only the actions of this run's plug-in.
    for (const Action& a : ts_.Actions())
      if (a.plugin == entry_.name) actions_.push_back(a);
  }

  // The steps run in order: probed opening, each watch, save, disconnect and reconnect, one timer
  // period, then every action twice, first in OK mode and then in Cancel mode.
  void Clean() {
    OpenProbed();
    for (const Watch& w : entry_.watches) host_.Call(entry_.name, w.verb, ts_.instance, w.variable);
    host_.Save(ts_.instance);
    host_.Disconnect(ts_.instance);
    host_.Connect(ts_.instance);
    host_.Advance(host_.Options().timerPeriod);
    for (const bool ok : {true, false}) {
      for (const Action& a : actions_) {
        ui_.ok = ok;
        Begin(a);
        // Whatever the host has not delivered yet, in the order it would.
        host_.DeliverPartFinished(ts_.instance, entry_.name, a.table, a.name);
        // This explicit error is delivered before the reset closes the action.
        host_.DeliverError(ts_.instance, entry_.name, a.table, "validation: transfer refused", a.name);
        host_.DeliverReset(ts_.instance, entry_.name, a.name);
      }
    }
    host_.Close(ts_.instance);
  }

  void Hostile(const std::string& which) {
    if (which.starts_with("instance ")) {
      // The instance number follows the 9-character "instance " prefix; for example, "instance
      // 1024" gives 1024. Each verb and text export is called with it while the real instance is
      // open.
      const int32_t n = static_cast<int32_t>(std::stol(which.substr(9)));
      host_.Open(ts_.instance);
      for (const std::string& verb : Verbs()) host_.Call(entry_.name, verb, n, NameFor(verb));
      for (const auto& [name, style] : entry_.textExports) {
        std::string text;
        host_.CallText(entry_.name, name, n, 0, 0, 0, text);
      }
      host_.Close(ts_.instance);
    } else if (which == "null names" || which == "empty names" || which == "long names") {
      const std::string longName(10000, 'A');
      const char* name = which == "null names" ? nullptr : which == "empty names" ? "" : longName.c_str();
      host_.Open(ts_.instance);
      // Cancel mode means any dialog raised by these odd calls is cancelled.
      ui_.ok = false;
      for (const std::string& verb : Verbs()) host_.CallRaw(entry_.name, verb, ts_.instance, name);
      host_.Close(ts_.instance);
    } else if (which == "reset before begin") {
      host_.Open(ts_.instance);
      // Each action's reset arrives before that action was ever begun.
      for (const Action& a : actions_) host_.Call(entry_.name, ResetVerb(a), ts_.instance, a.name);
      ui_.ok = false;
      for (const Action& a : actions_) Begin(a);
      host_.Close(ts_.instance);
    } else if (which == "unknown part") {
      host_.Open(ts_.instance);
      // A part name that no table of the Trimset is expected to carry.
      const std::string unknown = "VALIDATION_NO_SUCH_TABLE";
      for (const Action& a : actions_) {
        host_.Call(entry_.name, FinishedVerb(a), ts_.instance, unknown);
        host_.Call(entry_.name, ErrorVerb(a), ts_.instance, unknown);
        ui_.ok = true;
        Begin(a);
        host_.Call(entry_.name, FinishedVerb(a), ts_.instance, unknown);
        host_.Call(entry_.name, ErrorVerb(a), ts_.instance, unknown);
        host_.DeliverReset(ts_.instance, entry_.name, a.name);
      }
      host_.Close(ts_.instance);
    } else if (which == "close twice") {
      host_.Open(ts_.instance);
      // Closing twice, then saving and beginning on the closed instance, before a normal reopen
      // and close.
      host_.Close(ts_.instance);
      host_.Close(ts_.instance);
      host_.Save(ts_.instance);
      ui_.ok = true;
      for (const Action& a : actions_) {
        Begin(a);
        host_.DeliverReset(ts_.instance, entry_.name, a.name);
      }
      host_.Open(ts_.instance);
      host_.Close(ts_.instance);
    }
  }

  // The first broken invariant of what happened, or "".
  std::string Broken() const {
    // Each begun action needs a kActionFinished call on this instance with its name, at or after
    // its begin index; for example, begun at call 40, calls 40 onward are searched.
    for (const auto& [action, at] : begun_)
      if (!Answered(action, at)) return "action \"" + action + "\" begun and never answered with 0x30003";
    // Only the first unanswered run is reported.
    for (const auto& [table, at] : unansweredRuns_)
      return "the run of \"" + table + "\" failed (a second run read the Trimset again) without answering 0x30003";
    for (const Variable& v : ts_.Variables()) {
      if (v.kind == Kind::Words || v.kind == Kind::Map) {
        MapParts parts;
        // Words and Map tables must start with twice their word count; for example, 5 words need
        // words[0] equal to 10. A Map must also split into its parts.
        if (v.words.empty() || v.words[0] != v.words.size() * 2 || (v.kind == Kind::Map && !SplitMap(v.words, parts)))
          return "table \"" + v.name + "\" left inconsistent";
      } else if (v.kind == Kind::Longs) {
        // Longs tables must start with four times their count; for example, 3 longs need longs[0]
        // equal to 12.
        if (v.longs.empty() || static_cast<size_t>(v.longs[0]) != v.longs.size() * 4)
          return "table \"" + v.name + "\" left inconsistent";
      }
    }
    return "";
  }

 private:
  // Runs every function; a run that neither answered nor left its instance
  // open (a second run reads the Trimset again) failed without telling.
  void OpenProbed() {
    // When a second RUN makes no calls, the instance is taken as left open and nothing is
    // recorded. When it makes calls but still no answer, the table is recorded with the index of
    // the first try.
    for (const std::string& table : entry_.open) {
      const size_t from = host_.Calls().size();
      host_.Call(entry_.name, entry_.Verb("RUN"), ts_.instance, table);
      if (AnsweredSince(table, from)) continue;
      const size_t before = host_.Calls().size();
      host_.Call(entry_.name, entry_.Verb("RUN"), ts_.instance, table);
      if (host_.Calls().size() != before && !AnsweredSince(table, before)) unansweredRuns_.emplace_back(table, from);
    }
  }

  void Begin(const Action& a) {
    // Actions that end at their reset are not expected to answer, so they are not tracked.
    if (!a.endsAtReset) begun_.emplace_back(a.name, host_.Calls().size());
    host_.Begin(ts_.instance, a.name);
    // Windows the action showed are closed at once, in the current mode.
    ui_.CloseWindows(host_, entry_.name);
  }

  // Searches the host's call log from index from to its end.
  bool AnsweredSince(const std::string& name, size_t from) const {
    const auto& calls = host_.Calls();
    for (size_t i = from; i < calls.size(); ++i)
      if (calls[i].code == sis::code::kActionFinished && calls[i].instance == ts_.instance && calls[i].name == name)
        return true;
    return false;
  }
  bool Answered(const std::string& action, size_t from) const { return AnsweredSince(action, from); }

  // When an action names no verb of its own, the plug-in's default verb with the standard prefix
  // is used.
  std::string FinishedVerb(const Action& a) const { return a.finished.empty() ? entry_.Verb("FEM") : a.finished; }
  std::string ErrorVerb(const Action& a) const { return a.error.empty() ? entry_.Verb("ERR") : a.error; }
  std::string ResetVerb(const Action& a) const { return a.reset.empty() ? entry_.Verb("RST") : a.reset; }

  // Every verb the plug-in exports among those the host knows of.
  std::vector<std::string> Verbs() const {
    // The set removes duplicates and sorts the names. Only names the loaded plug-in exports as a
    // symbol are kept, so with no loaded plug-in the list is empty.
    std::set<std::string> names;
    for (const char* prefix : kVerbPrefixes) names.insert(entry_.Verb(prefix));
    for (const Watch& w : entry_.watches) names.insert(w.verb);
    for (const Action& a : actions_)
      for (const std::string& v : {a.begin, a.finished, a.error, a.reset})
        if (!v.empty()) names.insert(v);
    std::vector<std::string> out;
    LoadedPlugin* p = host_.Plugin(entry_.name);
    for (const std::string& n : names)
      if (p != nullptr && p->Symbol(n) != nullptr) out.push_back(n);
    return out;
  }

  // A name the verb would be given in a real session.
  std::string NameFor(const std::string& verb) const {
    // Preference order: a watch's variable, then the first action's table or name by prefix, then
    // an action the verb begins or resets, then the first open table or "".
    for (const Watch& w : entry_.watches)
      if (w.verb == verb) return w.variable;
    const std::string prefix = verb.substr(0, 3);
    if ((prefix == "FEM" || prefix == "ERR") && !actions_.empty()) return actions_.front().table;
    if ((prefix == "DEB" || prefix == "RST") && !actions_.empty()) return actions_.front().name;
    for (const Action& a : actions_)
      if (verb == a.begin || verb == a.reset) return a.name;
    return entry_.open.empty() ? std::string() : entry_.open.front();
  }

  const RunSetup& setup_;
  Host& host_;
  Trimset& ts_;
  const PluginEntry& entry_;
  ValidationUi& ui_;
  std::vector<Action> actions_;
  std::vector<std::pair<std::string, size_t>> begun_;
  std::vector<std::pair<std::string, size_t>> unansweredRuns_;
};

// Keeps each field on one line of the serialized outcome, because ParseOutcome reads it line by
// line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

// The names ParsePlan accepts after "hostile:".
const std::vector<std::string>& HostileRuns() {
  static const std::vector<std::string> kRuns{
      "instance -1", "instance 1024",      "instance 2147483647", "null names", "empty names",
      "long names",  "reset before begin", "unknown part",        "close twice",
  };
  return kRuns;
}

RunOutcome RunOnce(const RunSetup& setup, const RunPlan& plan) {
  RunOutcome outcome;
  // Works on a copy, so the caller's Trimset is untouched, and drops every other plug-in's entry.
  auto ts = std::make_unique<Trimset>(*setup.trimset);
  std::erase_if(ts->plugins, [&](const PluginEntry& e) { return e.name != setup.plugin; });
  if (ts->plugins.empty()) {
    outcome.broken = "the Trimset does not name " + setup.plugin;
    return outcome;
  }
  // The entry is copied before ts is moved into the host.
  const PluginEntry entry = ts->plugins.front();
  {
    HostOptions options;
    options.language = setup.language;
    Host host(options);
    if (setup.trace != nullptr) host.GetTrace().Echo(setup.trace);
    ValidationUi ui;
    // The fault is injected before the Trimset is attached and the plug-in loaded.
    if (plan.kind == RunPlan::Kind::Fault) host.Inject(plan.fault);
    Trimset& attached = host.Attach(std::move(ts));
    std::string error;
    if (!host.Load(setup.pluginDir, entry, &error)) {
      outcome.broken = "cannot load: " + error;
      return outcome;
    }
    Run run(setup, host, attached, entry, ui);
    if (plan.kind == RunPlan::Kind::Hostile) {
      run.Hostile(plan.hostile);
    } else {
      run.Clean();
    }
    // Broken is checked before UnloadAll; the call count and log are read after it.
    outcome.broken = run.Broken();
    outcome.faultHit = host.FaultHit();
    // Library end: every instance freed (the sanitizer's leak check sees the rest).
    host.UnloadAll();
    outcome.calls = host.CallCount();
    for (const CallRecord& c : host.Calls()) outcome.log.push_back({c.code, c.name, c.shape});
  }
  return outcome;
}

std::string SerializeOutcome(const RunOutcome& o) {
  std::ostringstream out;
  // For example, "calls 12", "hit 0", "broken ", then one "call CODE SHAPE NAME" line per call,
  // and "end" last.
  out << "calls " << o.calls << '\n' << "hit " << (o.faultHit ? 1 : 0) << '\n';
  out << "broken " << OneLine(o.broken) << '\n';
  for (const CallSummary& c : o.log)
    out << "call " << c.code << ' ' << static_cast<int>(c.shape) << ' ' << OneLine(c.name) << '\n';
  out << "end\n";
  return out.str();
}

// Unknown keys are skipped. Without an end line the result is false, marking an outcome the child
// never finished writing.
bool ParseOutcome(const std::string& text, RunOutcome& o) {
  std::istringstream in(text);
  std::string line;
  bool ended = false;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "calls") {
      o.calls = std::stoul(rest);
    } else if (key == "hit") {
      o.faultHit = rest == "1";
    } else if (key == "broken") {
      o.broken = rest;
    } else if (key == "call") {
      std::istringstream fields(rest);
      CallSummary c;
      int shape = 0;
      fields >> c.code >> shape;
      // Skips the single space after the shape, so the name keeps any inner spaces.
      fields.get();
      std::getline(fields, c.name);
      c.shape = static_cast<ReplyShape>(shape);
      o.log.push_back(std::move(c));
    } else if (key == "end") {
      ended = true;
    }
  }
  return ended;
}

}  // namespace sis::host
