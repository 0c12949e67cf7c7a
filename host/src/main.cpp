// trialhost: loads the plug-ins a Trimset names and drives them as the
// Dravix host would, for trials. Exit codes: 0 good, 1 a save was vetoed or an
// expectation failed, 2 bad input, 3 the host crashed under a sanitizer (its
// report is on stderr). A crash never exits with a verdict's code.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "sis/host/host.h"
#include "sis/host/scenario.h"
#include "sis/host/session_report.h"
#include "sis/host/trimset_json.h"

#include "scenario_steps.h"
#include "validation.h"

// In the sanitizer build a report ends the process with 3, not the default 1
// that would read as "vetoed". ASAN_OPTIONS / UBSAN_OPTIONS given by the
// caller still take precedence.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() { return "exitcode=3"; }
extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() { return "exitcode=3"; }

namespace {

using namespace sis::host;

struct Common {
  std::string pluginDir;
  std::string lang = "en";
  bool trace = false;
  int32_t unanswered = 1;
  CLI::Option* unansweredOption = nullptr;
};

void AddCommon(CLI::App* cmd, Common& c) {
  cmd->add_option("--plugins", c.pluginDir, "Folder of the plug-in libraries");
  cmd->add_option("--lang", c.lang, "Host language: en or fr")->check(CLI::IsMember({"en", "fr"}));
  cmd->add_flag("--trace", c.trace, "Print every export and ACTIONDLL call");
  c.unansweredOption =
      cmd->add_option("--unanswered", c.unanswered, "Result of a code the Trimset does not answer (default 1)");
}

int Fail(const std::string& error) {
  std::cerr << "trialhost: " << error << '\n';
  return 2;
}

// Opens the Trimset in a host, runs every function and the save verbs; prints
// what the plug-ins showed and the verdict. `out` gets the Trimset when given.
int CheckOrSave(const std::string& path, const std::string* outPath, const Common& c) {
  auto ts = std::make_unique<Trimset>();
  std::string error;
  if (!LoadTrimsetFile(path, *ts, error)) return Fail(error);
  HostOptions options;
  options.language = c.lang == "fr" ? 1036 : 1033;
  options.failure = c.unanswered;
  options.recordCalls = false;  // the report needs what the plug-ins showed, not every call
  options.warnings = &std::cerr;
  Host host(options);
  if (c.trace) host.GetTrace().Echo(&std::cout);
  host.GetTrace().Keep(false);  // printed with --trace, never looked back on
  const int32_t instance = ts->instance;
  Trimset& trimset = host.Attach(std::move(ts));
  SessionReport report(host);
  if (!host.LoadAll(c.pluginDir.empty() ? DefaultPluginDir() : c.pluginDir, &error)) return Fail(error);
  const bool allowed = report.Check(instance, std::cout);
  if (outPath == nullptr) return allowed ? 0 : 1;
  if (!allowed) {
    std::cout << "not written: the save was vetoed\n";
    return 1;
  }
  if (!SaveTrimsetFile(trimset, *outPath, error)) return Fail(error);
  std::cout << "written: " << *outPath << '\n';
  return 0;
}

}  // namespace

static int Main(int argc, char** argv) {
  CLI::App app{"Trial host for the Dravix plug-ins"};
  app.require_subcommand(1);

  Common checkOpts, runOpts, saveOpts;
  std::string checkPath, scenarioPath, savePath, saveOut;
  CLI::App* check = app.add_subcommand("check", "Open a Trimset, show every function's reports and the save verdict");
  check->add_option("TRIMSET", checkPath, "Trimset file (JSON)")->required();
  AddCommon(check, checkOpts);
  CLI::App* run = app.add_subcommand("run", "Run a scripted session and check its expectations");
  run->add_option("SCENARIO", scenarioPath, "Scenario file (JSON)")->required();
  AddCommon(run, runOpts);
  CLI::App* save = app.add_subcommand("save", "As check, then write the Trimset with the plug-ins' writes");
  save->add_option("TRIMSET", savePath, "Trimset file (JSON)")->required();
  save->add_option("OUT", saveOut, "File to write")->required();
  AddCommon(save, saveOpts);

  ValidateOptions validate;
  std::string validateLang = "en";
  CLI::App* val = app.add_subcommand("validate", "Run plug-ins through batteries of host faults and hostile calls");
  val->add_option("PLUGIN", validate.plugins, "Plug-ins to validate, as the Trimset names them")->required();
  val->add_option("--trimset", validate.trimsetPath, "Trimset file (JSON) that names the plug-ins")->required();
  val->add_option("--plugins", validate.pluginDir, "Folder of the plug-in libraries");
  val->add_option("--lang", validateLang, "Host language: en or fr")->check(CLI::IsMember({"en", "fr"}));
  CLI::Option* seed = val->add_option("--seed", validate.seed, "Seed of the sample of faults (printed when sampling)");
  val->add_flag("--only-failed", validate.onlyFailed, "Print only the batteries that failed");
  val->add_option("--jobs", validate.jobs, "Runs at a time (default: the number of processors)")->check(CLI::Range(1, 64));
  val->add_option("--max-runs", validate.maxRuns, "Host-fault runs per plug-in; more are sampled (default 0: all)");
  val->add_option("--timeout", validate.timeoutSeconds, "Seconds after which a run counts as hung (default 60)")
      ->check(CLI::Range(0.1, 3600.0));
  val->add_option("--replay", validate.replay, "Run only this run (as a FAIL line gives it)");
  val->add_flag("--trace", validate.trace, "With --replay: print the whole conversation");
  validate.jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "trialhost: " << e.what() << '\n';
    return 2;
  }

  if (check->parsed()) return CheckOrSave(checkPath, nullptr, checkOpts);
  if (val->parsed()) {
    validate.language = validateLang == "fr" ? 1036 : 1033;
    if (seed->count() == 0) validate.seed = std::random_device{}();
    validate.self = argv[0];
    return Validate(validate, std::cout, std::cerr);
  }
  if (save->parsed()) return CheckOrSave(savePath, &saveOut, saveOpts);

  UiScenario ui;  // outlives the runner, whose host ends the plug-ins
  ScenarioRunner runner;
  runner.SetExtension(&ui);
  std::string error;
  if (!runner.Load(scenarioPath, error)) return Fail(error);
  RunSettings settings;
  settings.pluginDir = runOpts.pluginDir;
  if (run->count("--lang") != 0) settings.language = runOpts.lang == "fr" ? 1036 : 1033;
  settings.trace = runOpts.trace;
  settings.warnings = &std::cerr;
  if (runOpts.unansweredOption->count() != 0) settings.failure = runOpts.unanswered;
  const int rc = runner.Run(settings, std::cout, error);
  if (rc == 2) return Fail(error);
  return rc;
}

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {  // never an abort: whatever input caused it is bad input
    return Fail(e.what());
  }
}
