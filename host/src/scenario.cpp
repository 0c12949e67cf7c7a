/*
 * Reads a scenario, which is a JSON object holding a Trimset, an optional plug-in folder, a
 * language, a timer period, the result for unanswered codes and a list of steps. Parse checks
 * every step against a dry host that holds only the Trimset, so a bad step is reported before any
 * plug-in loads. Run builds a fresh host, loads the plug-ins and sends each step through Step,
 * which validates and then acts, and stops before acting when dry. Expect compares the trace,
 * values, vetoes, transmissions, resets and the running action. cursor_ and windowStart_ record
 * which trace lines later expectations can still read, so Run can trim the rest. Steps that Step
 * does not recognise go to an optional extension.
 */
#include "sis/host/scenario.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>

#include "sis/platform/text.h"
#include "json_input.h"
#include "scenario_steps.h"

namespace sis::host {

using nlohmann::json;

namespace {

// Any stat failure, a missing path included, counts as not a folder.
bool IsDir(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/b.json" gives "a", "/b.json" gives "/" because slash 0 keeps the root, and "b.json" with no
// slash gives ".".
std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Empty and absolute paths are returned unchanged. Base "scen" with "ts.json" gives
// "scen/ts.json".
std::string Resolve(const std::string& baseDir, const std::string& path) {
  return path.empty() || path[0] == '/' ? path : baseDir + "/" + path;
}

// The codes are the same ones main uses for --lang. The comma expression sets the error and
// returns false.
bool ParseLanguage(const json& j, int32_t& language, std::string& error) {
  if (j == "en") language = 1033;
  else if (j == "fr") language = 1036;
  else return (error = "lang: expected \"en\" or \"fr\", got " + Excerpt(j), false);
  return true;
}

// Only checks that the key is present, so a null value passes.
bool Need(const json& step, const char* key, const std::string& where, std::string& error) {
  if (step.contains(key)) return true;
  error = where + ": needs \"" + key + "\"";
  return false;
}

// Short-circuits, so ParseText runs only when the key exists. Its errors are labelled "where.key".
bool GetText(const json& step, const char* key, const std::string& where, std::string& out, std::string& error) {
  return Need(step, key, where, error) && ParseText(step[key], where + "." + key, out, error);
}

// A text may be given per host language, {"en": text, "fr": text}: the one
// of `language` is taken.
bool TextList(const json& j, const std::string& where, std::vector<std::string>& out, std::string& error,
              int32_t language = 1033) {
  // Appends to `out` without clearing it. On an error, the items parsed before it stay in `out`.
  // The per-language form needs exactly the two keys, both holding strings. Callers that pass no
  // language get the "en" entry.
  if (!j.is_array()) return (error = where + ": expected a list of texts", false);
  for (const auto& item : j) {
    if (item.is_object() && item.size() == 2 && item.contains("en") && item.contains("fr") &&
        item["en"].is_string() && item["fr"].is_string()) {
      out.push_back(item[language == 1036 ? "fr" : "en"].get<std::string>());
      continue;
    }
    if (!item.is_string()) return (error = where + ": expected a list of texts", false);
    out.push_back(item.get<std::string>());
  }
  return true;
}

// The keys each host step takes besides "do" and "instance": a misspelt key
// is reported rather than silently ignored. Null: not a host step.
const std::vector<std::string>* StepKeys(const std::string& what) {
  // Built once, on the first call. Steps missing from this map get null, so their keys go
  // unchecked here and the extension checks them.
  static const std::map<std::string, std::vector<std::string>> keys = {
      {"open", {}}, {"close", {}}, {"connect", {}}, {"disconnect", {}}, {"pump", {}}, {"clear_overrides", {}},
      {"save", {"expect", "vetoed"}}, {"begin", {"action", "verb"}}, {"call", {"plugin", "export", "name"}},
      {"text", {"plugin", "export", "args", "expect"}}, {"format", {"plugin", "export", "args", "expect"}},
      {"set", {"name", "value"}}, {"advance", {"ms"}},
      {"fail_transmission", {"name", "text"}}, {"fail_reset", {"fail"}},
      {"override", {"code", "name", "result", "reply"}}, {"part_finished", {"plugin", "name"}},
      {"error", {"plugin", "name", "text"}}, {"reset", {"plugin", "action"}},
      {"expect", {"trace", "absent", "values", "vetoed", "resets", "transmitted", "running"}},
  };
  auto it = keys.find(what);
  return it == keys.end() ? nullptr : &it->second;
}

// A step's plug-in must be one the Trimset lists.
bool KnownPlugin(const Trimset& ts, const std::string& plugin, const std::string& where, std::string& error) {
  // Checked even on the dry run, so a misnamed plug-in fails before any library is loaded.
  if (ts.Plugin(plugin) != nullptr) return true;
  error = where + ": no plug-in " + plugin + " in the Trimset";
  return false;
}

// True when an expectation on the trace ("trace", "absent") is among the
// steps, also inside a window's actions.
bool LooksAtTrace(const json& j) {
  // Recurses into every value of every object and array, so an expect nested under any key counts.
  // An expect that checks only values or vetoes does not count.
  if (j.is_object()) {
    if (j.contains("do") && j["do"] == "expect" && (j.contains("trace") || j.contains("absent"))) return true;
    for (const auto& item : j) if (LooksAtTrace(item)) return true;
  } else if (j.is_array()) {
    for (const auto& item : j) if (LooksAtTrace(item)) return true;
  }
  return false;
}

// Trace lines an expectation can look back on.
constexpr size_t kTraceWindow = 100000;

}  // namespace

// Stops at the first unknown key in the object's iteration order. With an empty `where`, the
// message has no prefix.
bool OnlyStepKeys(const json& step, const std::vector<std::string>& allowed, const std::string& where,
                  std::string& error) {
  for (auto it = step.begin(); it != step.end(); ++it) {
    const std::string& k = it.key();
    if (k == "do" || k == "instance" || std::find(allowed.begin(), allowed.end(), k) != allowed.end()) continue;
    error = (where.empty() ? "" : where + ": ") + "unknown key \"" + ExcerptKey(k) + "\"";
    return false;
  }
  return true;
}

// The compile-time folder comes first. Otherwise the program's own folder is used, preferring its
// "plugins" subfolder. If readlink fails, the fallback is ".".
std::string DefaultPluginDir() {
  if (IsDir(SIS_DEFAULT_PLUGIN_DIR)) return SIS_DEFAULT_PLUGIN_DIR;
  char exe[PATH_MAX] = {};
  // readlink does not add a terminating NUL, so only the returned length n is used. The size minus
  // one and the zeroed buffer keep the string terminated anyway.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string dir = n > 0 ? DirOf(std::string(exe, static_cast<size_t>(n))) : ".";
  return IsDir(dir + "/plugins") ? dir + "/plugins" : dir;
}

struct ScenarioRunner::Impl {
  bool Load(const std::string& path, std::string& error);
  bool Parse(const json& scenario, const std::string& baseDir, std::string& error);
  int Run(const RunSettings& settings, std::ostream& out, std::string& error);
  bool Step(Host& host, const json& step, size_t index, bool dry, std::ostream& out, std::string& error);
  bool Expect(Host& host, const json& step, size_t index, std::ostream& out, std::string& error, bool dry);

  // Kept as JSON, so each Run parses its own fresh Trimset and no writes carry over from an
  // earlier run.
  json trimset_;
  json steps_;
  std::string pluginDir_;
  int32_t language_ = 1033;
  // In milliseconds. Advance divides by it to count timer periods, and Run passes it to the host.
  int32_t timerPeriod_ = 100;
  int32_t unanswered_ = 1;
  ScenarioExtension* extension_ = nullptr;
  // Outlives Run, so LastHost can inspect the finished run. It is replaced only by the next Run.
  std::unique_ptr<Host> host_;
  // An ordered "trace" expectation begins its search at this index, which counts trace lines from
  // the start of the run.
  size_t cursor_ = 0;       // trace line after the last one an expectation matched
  // An "absent" expectation searches from here. It moves to the end of the trace after every real
  // expectation, whether it passed or failed.
  size_t windowStart_ = 0;  // trace line where the steps since the last expectation began
  int failures_ = 0;
  bool traceExpected_ = false;  // some expectation (maybe nested) looks at the trace
};

ScenarioRunner::ScenarioRunner() : impl_(std::make_unique<Impl>()) {}

ScenarioRunner::~ScenarioRunner() = default;

bool ScenarioRunner::Load(const std::string& path, std::string& error) { return impl_->Load(path, error); }

// `baseDir` is what relative "trimset" and "plugins" paths are resolved against.
bool ScenarioRunner::LoadText(std::string_view text, const std::string& baseDir, std::string& error) {
  json j;
  return ParseJsonText(text, j, error) && impl_->Parse(j, baseDir, error);
}

void ScenarioRunner::SetExtension(ScenarioExtension* extension) { impl_->extension_ = extension; }

int ScenarioRunner::Run(const RunSettings& settings, std::ostream& out, std::string& error) {
  return impl_->Run(settings, out, error);
}

// Null before the first Run.
Host* ScenarioRunner::LastHost() { return impl_->host_.get(); }

// Relative paths in the scenario resolve against the scenario file's folder. Parse errors are
// prefixed with the scenario path.
bool ScenarioRunner::Impl::Load(const std::string& path, std::string& error) {
  json j;
  if (!ReadJsonFile(path, j, error)) return false;
  if (!Parse(j, DirOf(path), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Keys are checked before anything else, so a misspelt key is reported even when the Trimset is
// also bad.
bool ScenarioRunner::Impl::Parse(const json& j, const std::string& baseDir, std::string& error) {
  if (!j.is_object()) return (error = "expected an object", false);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "trimset" && k != "plugins" && k != "lang" && k != "timerPeriod" && k != "unanswered" && k != "steps")
      return (error = "unknown key \"" + ExcerptKey(k) + "\"", false);
  }
  if (!j.contains("trimset")) return (error = "a scenario needs a \"trimset\"", false);
  // A string is a Trimset file, resolved like "plugins". Anything else is taken as an inline
  // Trimset.
  if (j["trimset"].is_string()) {
    const std::string path = Resolve(baseDir, j["trimset"].get<std::string>());
    if (!ReadJsonFile(path, trimset_, error)) return false;
  } else {
    trimset_ = j["trimset"];
  }
  Trimset check;
  // The Trimset is parsed here only to validate it and to seed the dry host. trimset_ keeps the
  // JSON.
  if (!ParseTrimset(trimset_, check, error)) return (error = "trimset: " + error, false);
  if (j.contains("plugins")) {
    if (!j["plugins"].is_string()) return (error = "plugins: expected a folder", false);
    pluginDir_ = Resolve(baseDir, j["plugins"].get<std::string>());
  }
  if (j.contains("lang") && !ParseLanguage(j["lang"], language_, error)) return false;
  if (j.contains("timerPeriod") && !ParseInt32(j["timerPeriod"], "timerPeriod", timerPeriod_, error)) return false;
  if (j.contains("unanswered") && !ParseInt32(j["unanswered"], "unanswered", unanswered_, error)) return false;
  // A missing "steps" is an empty list, which makes a valid scenario with nothing to run.
  steps_ = j.value("steps", json::array());
  if (!steps_.is_array()) return (error = "steps: expected a list", false);
  traceExpected_ = LooksAtTrace(steps_);
  // Check every step before anything runs, against a host that has the Trimset.
  Host dry;
  dry.Attach(std::make_unique<Trimset>(std::move(check)));
  // A stream with no buffer discards anything written to it. A dry step never reaches its output
  // anyway.
  std::ostream null(nullptr);
  for (size_t i = 0; i < steps_.size(); ++i)
    if (!Step(dry, steps_[i], i, true, null, error)) return false;
  return true;
}

// Settings override the scenario. A language of 0 means the scenario's language, a missing failure
// means the scenario's unanswered_, and an empty folder falls back to the scenario's folder and
// then DefaultPluginDir. Returns 2 for bad input or a failed load, 1 for any failure and 0
// otherwise.
int ScenarioRunner::Impl::Run(const RunSettings& settings, std::ostream& out, std::string& error) {
  HostOptions options;
  options.language = settings.language != 0 ? settings.language : language_;
  options.timerPeriod = timerPeriod_;
  options.failure = settings.failure ? *settings.failure : unanswered_;
  options.recordCalls = false;  // expectations look at the trace, the Trimset and the machine only
  options.warnings = settings.warnings;
  // Destroys the old host before the new one is constructed, so two hosts never hold plug-ins at
  // once.
  host_.reset();  // the previous run's plug-ins end first
  host_ = std::make_unique<Host>(options);
  if (settings.trace) host_->GetTrace().Echo(&out);
  auto ts = std::make_unique<Trimset>();
  if (!ParseTrimset(trimset_, *ts, error)) return 2;
  host_->Attach(std::move(ts));
  const std::string dir =
      !settings.pluginDir.empty() ? settings.pluginDir : !pluginDir_.empty() ? pluginDir_ : DefaultPluginDir();
  // Reset so that Run can be called again on the same runner.
  cursor_ = windowStart_ = 0;
  failures_ = 0;
  // Captured by reference, so steps the extension runs through the callback report the index of
  // the outer step running at that moment.
  size_t current = 0;
  // Started is called before LoadAll, so the extension gets the host before any plug-in is loaded.
  if (extension_ != nullptr) {
    extension_->Started(*host_, [this, &out, &current](const json& step, std::string& why) {
      return Step(*host_, step, current, false, out, why);
    });
  }
  if (!host_->LoadAll(dir, &error)) return 2;
  for (size_t i = 0; i < steps_.size(); ++i) {
    current = i;
    std::string why;
    // A failed step is counted and printed, and the scenario goes on to the next step.
    if (!Step(*host_, steps_[i], i, false, out, why)) {
      ++failures_;
      out << "FAIL " << why << '\n';
    }
    // The trace keeps only what expectations still look at: nothing when the
    // scenario has none on the trace, else the lines since the last match,
    // at most kTraceWindow of them.
    Trace& t = host_->GetTrace();
    // `keep` is an absolute line index. With no trace expectations it is the trace size, which
    // forgets everything. Otherwise it is the older of the two search starts.
    size_t keep = traceExpected_ ? std::min(cursor_, windowStart_) : t.Size();
    // A trace of 250000 lines with keep 0 leaves 250000 unread lines, more than 100000, so keep
    // becomes 150000.
    if (t.Size() - std::min(keep, t.Size()) > kTraceWindow) keep = t.Size() - kTraceWindow;
    t.Forget(keep);
  }
  if (extension_ != nullptr) {
    // Each fault the extension reports when the run ends counts as one more failure.
    for (const auto& fault : extension_->Finished(*host_)) {
      ++failures_;
      out << "FAIL " << fault << '\n';
    }
  }
  // Counts failures, not failed steps, so an expect with three problems adds three.
  out << "scenario: " << steps_.size() << " steps, " << failures_ << " failed\n";
  return failures_ == 0 ? 0 : 1;
}

// Every step is validated in full before the dry return, so Parse catches the same errors Run
// would hit. The instance defaults to the host's first instance, or to 1 when the host has none.
bool ScenarioRunner::Impl::Step(Host& host, const json& step, size_t index, bool dry, std::ostream& out, std::string& error) {
  if (!step.is_object() || !step.contains("do") || !step["do"].is_string())
    return (error = "steps[" + std::to_string(index) + "]: expected {\"do\": ...}", false);
  const std::string what = step["do"].get<std::string>();
  const std::string where = "step " + std::to_string(index + 1) + " (" + what + ")";
  const int32_t defaultInstance = host.Instances().empty() ? 1 : host.Instances().front();
  int32_t instance = defaultInstance;
  if (step.contains("instance") && !ParseInt32(step["instance"], where + ".instance", instance, error)) return false;
  Trimset* ts = host.Find(instance);
  // Checked before the key check, so a wrong instance hides any misspelt keys.
  if (ts == nullptr) return (error = where + ": no Trimset on instance " + std::to_string(instance), false);
  if (const std::vector<std::string>* keys = StepKeys(what); keys && !OnlyStepKeys(step, *keys, where, error))
    return false;

  if (what == "open" || what == "close" || what == "connect" || what == "disconnect" || what == "pump") {
    if (dry) return true;
    if (what == "open") host.Open(instance);
    else if (what == "close") host.Close(instance);
    else if (what == "connect") host.Connect(instance);
    else if (what == "disconnect") host.Disconnect(instance);
    else host.Pump();
    return true;
  }
  if (what == "save") {
    std::string expect;
    if (step.contains("expect")) {
      // A non-string "expect" becomes empty and is then rejected as neither word.
      expect = step["expect"].is_string() ? step["expect"].get<std::string>() : "";
      if (expect != "allowed" && expect != "vetoed")
        return (error = where + ".expect: expected \"allowed\" or \"vetoed\"", false);
    }
    std::vector<std::string> vetoed;
    if (step.contains("vetoed") && !TextList(step["vetoed"], where + ".vetoed", vetoed, error)) return false;
    if (dry) return true;
    const bool allowed = host.Save(instance);
    std::string vetoes;
    for (const auto& v : host.Vetoes(instance)) vetoes += (vetoes.empty() ? "" : ", ") + v;
    // With no "expect", the verdict itself is not checked.
    if (!expect.empty() && (expect == "allowed") != allowed) {
      error = where + ": save\n  - expected: " + expect + "\n  + actual:   " +
              (allowed ? "allowed" : "vetoed by " + vetoes);
      return false;
    }
    // Vetoes are compared in order, as the host lists them.
    if (step.contains("vetoed") && host.Vetoes(instance) != vetoed) {
      error = where + ": vetoes\n  - expected: " + json(vetoed).dump() + "\n  + actual:   " +
              json(host.Vetoes(instance)).dump();
      return false;
    }
    return true;
  }
  if (what == "begin") {
    std::string action, verb;
    if (!GetText(step, "action", where, action, error)) return false;
    if (step.contains("verb") && !ParseText(step["verb"], where + ".verb", verb, error)) return false;
    Action* a = ts->FindAction(action);
    // The action must exist and its plug-in must be listed. The verb defaults to empty.
    if (a == nullptr || ts->Plugin(a->plugin) == nullptr)
      return (error = where + ": no plug-in action \"" + sis::AnsiToUtf8(action) + "\" in the Trimset", false);
    if (dry) return true;
    if (!host.Begin(instance, action, verb)) return (error = where + ": " + host.LastError(), false);
    return true;
  }
  if (what == "call") {
    std::string plugin, exportName, name;
    if (!GetText(step, "plugin", where, plugin, error) || !GetText(step, "export", where, exportName, error) ||
        !KnownPlugin(*ts, plugin, where, error))
      return false;
    if (step.contains("name") && !ParseText(step["name"], where + ".name", name, error)) return false;
    if (dry) return true;
    if (!host.Call(plugin, exportName, instance, name)) return (error = where + ": " + host.LastError(), false);
    return true;
  }
  if (what == "text" || what == "format") {
    // "format": a value text export, args (value, flag), no instance.
    const bool format = what == "format";
    // "format" takes a value and a flag, with no instance. "text" takes up to three integers.
    // Missing arguments stay 0, so args [5] calls with 5, 0, 0.
    const size_t most = format ? 2 : 3;
    std::string plugin, exportName, expect;
    int32_t args[3] = {0, 0, 0};
    if (!GetText(step, "plugin", where, plugin, error) || !GetText(step, "export", where, exportName, error) ||
        !KnownPlugin(*ts, plugin, where, error))
      return false;
    if (step.contains("args")) {
      const json& a = step["args"];
      if (!a.is_array() || a.size() > most)
        return (error = where + (format ? ".args: expected a value and a flag" : ".args: expected up to three integers"),
                false);
      for (size_t i = 0; i < a.size(); ++i)
        if (!ParseInt32(a[i], where + ".args", args[i], error)) return false;
    }
    const bool check = step.contains("expect");
    if (check) {
      // One text, or one per host language {"en": text, "fr": text}.
      const json& e = step["expect"];
      const bool perLanguage = e.is_object() && e.size() == 2 && e.contains("en") && e.contains("fr");
      // Only the entry for the host's language is parsed. The dry host uses its default language,
      // so the other entry is never checked.
      const json& chosen = perLanguage ? e[host.Options().language == 1036 ? "fr" : "en"] : e;
      if (!ParseText(chosen, where + ".expect", expect, error)) return false;
    }
    if (dry) return true;
    std::string text;
    const bool called = format ? host.CallValueText(plugin, exportName, args[0], args[1], text)
                               : host.CallText(plugin, exportName, instance, args[0], args[1], args[2], text);
    if (!called)
      return (error = where + ": " + (host.LastError().empty() ? plugin + " " + exportName + " gave no text" : host.LastError()), false);
    if (check && text != expect) {
      error = where + ": " + exportName + "\n  - expected: \"" + sis::AnsiToUtf8(expect) + "\"\n  + actual:   \"" +
              sis::AnsiToUtf8(text) + "\"";
      return false;
    }
    return true;
  }
  if (what == "set") {
    std::string name;
    if (!GetText(step, "name", where, name, error) || !Need(step, "value", where, error)) return false;
    const Variable* var = ts->Find(name);
    if (var == nullptr) return (error = where + ": no variable \"" + sis::AnsiToUtf8(name) + "\"", false);
    // Starts from a copy of the variable, so the parsed value has the variable's kind and its
    // other fields.
    Variable value = *var;
    if (!ParseValue(step["value"], var->kind, where + ".value", value, error)) return false;
    if (dry) return true;
    host.SetValue(instance, name, value.Value());
    return true;
  }
  if (what == "advance") {
    int32_t ms = 0;
    if (!Need(step, "ms", where, error) || !ParseInt32(step["ms"], where + ".ms", ms, error)) return false;
    // The period is clamped to at least 1, so a timer period of 0 cannot divide by zero. With 1500
    // ms and 100 ms periods this gives 15, which is compared with timerLimit. A negative ms gives
    // a negative count and passes.
    const int64_t periods = ms / std::max<int32_t>(timerPeriod_, 1);
    if (periods > static_cast<int64_t>(host.Options().timerLimit)) {
      return (error = where + ".ms: " + std::to_string(ms) + " ms is " + std::to_string(periods) + " timer periods of " +
                      std::to_string(timerPeriod_) + " ms, more than the " +
                      std::to_string(host.Options().timerLimit) + " one advance may cover",
              false);
    }
    if (dry) return true;
    if (!host.Advance(ms)) return (error = where + ": " + host.LastError(), false);
    return true;
  }
  if (what == "fail_transmission") {
    // The text defaults to "Transmission error" when the step gives none.
    std::string name, text = "Transmission error";
    if (!GetText(step, "name", where, name, error)) return false;
    if (step.contains("text") && !ParseText(step["text"], where + ".text", text, error)) return false;
    if (!dry) host.FailTransmission(instance, name, text);
    return true;
  }
  if (what == "fail_reset") {
    if (step.contains("fail") && !step["fail"].is_boolean()) return (error = where + ".fail: expected true or false", false);
    // With no "fail" key the reset fails, because the value defaults to true.
    const bool fail = step.value("fail", true);
    if (!dry) host.FailMachineReset(instance, fail);
    return true;
  }
  if (what == "override") {
    int32_t code = 0, result = 0;
    // "name" defaults to "*", "result" defaults to 0, and with no "reply" the override sends none.
    std::string name = "*";
    std::optional<Datum> reply;
    if (!Need(step, "code", where, error) || !ParseInt32(step["code"], where + ".code", code, error)) return false;
    if (step.contains("name") && !ParseText(step["name"], where + ".name", name, error)) return false;
    if (step.contains("result") && !ParseInt32(step["result"], where + ".result", result, error)) return false;
    if (step.contains("reply")) {
      Datum d;
      if (!ParseDatum(step["reply"], where + ".reply", d, error)) return false;
      reply = d;
    }
    if (!dry) host.Override(code, name, result, reply);
    return true;
  }
  if (what == "clear_overrides") {
    if (!dry) host.ClearOverrides();
    return true;
  }
  if (what == "part_finished" || what == "error" || what == "reset") {
    std::string plugin, name, text = "Transmission error", action;
    if (!GetText(step, "plugin", where, plugin, error) || !KnownPlugin(*ts, plugin, where, error)) return false;
    // "name" is required by every step here except "reset". "text" is used only by "error" and
    // "action" only by "reset", but each is parsed whenever present.
    if (what != "reset" && !GetText(step, "name", where, name, error)) return false;
    if (step.contains("text") && !ParseText(step["text"], where + ".text", text, error)) return false;
    if (step.contains("action") && !ParseText(step["action"], where + ".action", action, error)) return false;
    if (dry) return true;
    const bool ok = what == "part_finished" ? host.DeliverPartFinished(instance, plugin, name)
                    : what == "error"       ? host.DeliverError(instance, plugin, name, text)
                                            : host.DeliverReset(instance, plugin, action);
    // A false result from the host is reported as the plug-in having no action running.
    if (!ok) return (error = where + ": " + plugin + " has no action running", false);
    return true;
  }
  if (what == "expect") return Expect(host, step, index, out, error, dry);
  if (extension_ != nullptr) {
    std::string why;
    // Lets the extension run inner steps with the same index and dry flag.
    const StepRunner nested = [&](const json& inner, std::string& innerError) {
      return Step(host, inner, index, dry, out, innerError);
    };
    if (extension_->Step(host, step, dry, nested, why)) return true;
    // If the extension declines without a reason, the step falls through to "unknown step".
    if (!why.empty()) return (error = where + ": " + why, false);
  }
  return (error = where + ": unknown step", false);
}

bool ScenarioRunner::Impl::Expect(Host& host, const json& step, size_t index, std::ostream& out, std::string& error,
                            bool dry) {
  const std::string where = "step " + std::to_string(index + 1) + " (expect)";
  int32_t instance = host.Instances().empty() ? 1 : host.Instances().front();
  // The result is not checked because Step already parsed the same value before dispatching here.
  // The same holds for `ts` being non-null.
  if (step.contains("instance")) ParseInt32(step["instance"], where, instance, error);
  Trimset* ts = host.Find(instance);
  std::vector<std::string> trace, absent, vetoed, transmitted;
  const int32_t language = host.Options().language;
  // Only "trace" and "absent" accept per-language entries here. "vetoed" and "transmitted" take
  // the "en" entry.
  if (step.contains("trace") && !TextList(step["trace"], where + ".trace", trace, error, language)) return false;
  if (step.contains("absent") && !TextList(step["absent"], where + ".absent", absent, error, language)) return false;
  if (step.contains("vetoed") && !TextList(step["vetoed"], where + ".vetoed", vetoed, error)) return false;
  if (step.contains("transmitted") && !TextList(step["transmitted"], where + ".transmitted", transmitted, error))
    return false;
  // -1 leaves the count of machine resets unchecked.
  int32_t resets = -1;
  if (step.contains("resets") && !ParseInt32(step["resets"], where + ".resets", resets, error)) return false;
  std::vector<std::pair<std::string, Variable>> values;
  if (step.contains("values")) {
    if (!step["values"].is_object()) return (error = where + ".values: expected {\"NAME\": value}", false);
    for (auto it = step["values"].begin(); it != step["values"].end(); ++it) {
      std::string name;
      // Keys are run through ParseText like any other text, so names match the form the Trimset
      // uses.
      if (!ParseText(json(it.key()), where + ".values", name, error)) return false;
      const Variable* var = ts ? ts->Find(name) : nullptr;
      if (var == nullptr) return (error = where + ".values: no variable \"" + ExcerptKey(it.key()) + "\"", false);
      Variable expected = *var;
      // A text may be expected per host language, {"en": text, "fr": text}.
      const json& v = it.value();
      // The per-language form is only accepted for text variables. For other kinds, an object goes
      // straight to ParseValue.
      const bool perLanguage = var->kind == Kind::Text && v.is_object() && v.size() == 2 && v.contains("en") &&
                               v.contains("fr") && v["en"].is_string() && v["fr"].is_string();
      const json& chosen = perLanguage ? v[host.Options().language == 1036 ? "fr" : "en"] : v;
      if (!ParseValue(chosen, var->kind, where + ".values." + ExcerptKey(it.key()), expected, error)) return false;
      values.emplace_back(name, expected);
    }
  }
  // null expects no running action. A string names the action expected to be running.
  if (step.contains("running") && !step["running"].is_null() && !step["running"].is_string())
    return (error = where + ".running: expected an action name or null", false);
  if (dry) return true;

  const Trace& t = host.GetTrace();
  std::vector<std::string> problems;
  size_t at = cursor_;
  for (const auto& line : trace) {
    const size_t found = t.Find(line, at);
    if (found == Trace::npos) {
      std::string p = "trace: not found in order: \"" + line + "\"\n  trace since the last match" +
                      (at < t.First() ? " (only its last " + std::to_string(kTraceWindow) + " lines are kept)" : "") +
                      ":\n";
      for (size_t i = std::max(at, t.First()); i < t.Size(); ++i) p += "    " + t.Line(i) + "\n";
      problems.push_back(p);
      break;
    }
    at = found + 1;
  }
  for (const auto& line : absent) {
    // "absent" looks at every line since the previous expectation, whatever the position of the
    // last ordered match.
    const size_t found = t.Find(line, windowStart_);
    if (found != Trace::npos) problems.push_back("trace: unexpected line: " + t.Line(found));
  }
  for (const auto& [name, expected] : values) {
    const Variable* actual = ts->Find(name);
    if (actual->Value() != expected.Value()) {
      // Prints the first entry of the JSON that ValueToJson builds for each side.
      problems.push_back("value of " + sis::AnsiToUtf8(name) + "\n  - expected: " + ValueToJson(expected).begin()->dump() +
                         "\n  + actual:   " + ValueToJson(*actual).begin()->dump());
    }
  }
  if (step.contains("vetoed") && host.Vetoes(instance) != vetoed) {
    auto list = [](const std::vector<std::string>& v) { return json(v).dump(); };
    problems.push_back("vetoes\n  - expected: " + list(vetoed) + "\n  + actual:   " + list(host.Vetoes(instance)));
  }
  if (step.contains("transmitted")) {
    std::vector<std::string> actual;
    // Only transmissions on this instance with a value of -1 are listed, as UTF-8 names in the
    // order the host recorded them.
    for (const auto& tr : host.Transmissions())
      if (tr.instance == instance && tr.value == -1) actual.push_back(sis::AnsiToUtf8(tr.variable));
    if (actual != transmitted)
      problems.push_back("transmitted\n  - expected: " + json(transmitted).dump() + "\n  + actual:   " + json(actual).dump());
  }
  if (resets >= 0 && host.MachineResets(instance) != resets) {
    problems.push_back("machine resets\n  - expected: " + std::to_string(resets) +
                       "\n  + actual:   " + std::to_string(host.MachineResets(instance)));
  }
  if (step.contains("running")) {
    std::string actual;
    // If several plug-ins have an action running, the last one in the Trimset's plug-in order is
    // reported.
    for (const auto& p : ts->plugins)
      if (const RunningAction* ra = host.Running(instance, p.name)) actual = ra->name;
    const std::string expected = step["running"].is_null() ? "" : step["running"].get<std::string>();
    if (actual != expected)
      problems.push_back("running action\n  - expected: " + (expected.empty() ? "none" : expected) +
                         "\n  + actual:   " + (actual.empty() ? "none" : actual));
  }
  // Only a pass moves cursor_ past the last ordered match. After a failure, the next expectation
  // searches from the same point again.
  if (problems.empty()) {
    cursor_ = at;
    windowStart_ = t.Size();
    return true;
  }
  // All but the last problem are printed here; the runner prints the last.
  for (size_t i = 0; i + 1 < problems.size(); ++i) out << "FAIL " << where << ": " << problems[i] << '\n';
  failures_ += static_cast<int>(problems.size()) - 1;
  error = where + ": " + problems.back();
  windowStart_ = t.Size();
  return false;
}

}  // namespace sis::host
