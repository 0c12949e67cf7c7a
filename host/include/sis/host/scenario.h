// Scripted sessions with expectations (docs/scenario-format.md). A scenario
// names a Trimset, then runs steps: host actions (open, begin, set, advance,
// connect, save ...), injected failures, and expectations on the trace, the
// Trimset's values, the vetoes and the machine. Every failed expectation is
// printed with what was expected and what happened.
#ifndef SIS_HOST_SCENARIO_H
#define SIS_HOST_SCENARIO_H

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "sis/host/host.h"

namespace sis::host {

struct RunSettings {
  std::string pluginDir;  // empty: the scenario's "plugins", else the default
  int32_t language = 0;   // 0: the scenario's "lang", else English
  bool trace = false;     // print the trace as it grows
  std::optional<int32_t> failure;  // result of unanswered codes; none: the scenario's, else 1
  std::ostream* warnings = nullptr;  // the host's warnings as they come (a missing satellite ...)
};

// More step kinds (the user-interface script); see the host's sources.
class ScenarioExtension;

class ScenarioRunner {
 public:
  ScenarioRunner();
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // Reads and checks the scenario; false with one line in `error`.
  bool Load(const std::string& path, std::string& error);
  // The same from the scenario's JSON text; file names in it are relative to `baseDir`.
  bool LoadText(std::string_view text, const std::string& baseDir, std::string& error);
  // Not owned; must outlive the runs.
  void SetExtension(ScenarioExtension* extension);

  // Runs the steps on a new host. 0: all expectations met; 1: some failed
  // (each printed to `out`); 2: the session could not start (`error`).
  int Run(const RunSettings& settings, std::ostream& out, std::string& error);

  // Hook for tests: the host of the last run, alive until the next.
  Host* LastHost();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The folder plug-ins are loaded from when none is given: the build tree's
// plugins folder, else "plugins" beside the executable, else its own folder.
std::string DefaultPluginDir();

}  // namespace sis::host

#endif
