// Scenario steps beyond the host's own: the extension interface through which
// the user-interface steps (box, dialog, file) join the scenario runner.
#ifndef SIS_HOST_SCENARIO_STEPS_H
#define SIS_HOST_SCENARIO_STEPS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sis/host/host.h"
#include "sis/host/scenario.h"
#include "sis/host/scripted_ui.h"

namespace sis::host {

// Runs one step now (for steps nested in another, such as host events inside
// a dialog's script); false with a reason.
using StepRunner = std::function<bool(const nlohmann::json& step, std::string& error)>;

class ScenarioExtension {
 public:
  virtual ~ScenarioExtension() = default;
  // A run's host exists; no plug-in is loaded yet.
  virtual void Started(Host& host, StepRunner runStep) = 0;
  // A step whose "do" the runner does not know: true when done (or, when
  // `dry`, well formed); false with `error` empty when it is not one of its own.
  // `nested` runs (when dry: checks) a step held inside this one.
  virtual bool Step(Host& host, const nlohmann::json& step, bool dry, const StepRunner& nested,
                    std::string& error) = 0;
  // The steps are over: faults found on the way (unanswered boxes ...).
  virtual std::vector<std::string> Finished(Host& host) = 0;
};

// False with "WHERE: unknown key \"KEY\"" when a step has a key other than "do",
// "instance" and `allowed`.
bool OnlyStepKeys(const nlohmann::json& step, const std::vector<std::string>& allowed, const std::string& where,
                  std::string& error);

// Scenario steps "box", "dialog" and "file": each queues the answer to the
// next box, modal dialog or file dialog, which must come in that order. A box
// or dialog without an answer, or an answer never used, fails the scenario.
// "window" acts at once on a modeless window the plug-ins show.
class UiScenario : public ScenarioExtension {
 public:
  void Started(Host& host, StepRunner runStep) override;
  bool Step(Host& host, const nlohmann::json& step, bool dry, const StepRunner& nested, std::string& error) override;
  std::vector<std::string> Finished(Host& host) override;
  ScriptedUi* Ui() { return ui_.get(); }

 private:
  // "window": acts at once on a modeless window shown by a plug-in.
  bool WindowStep(Host& host, const nlohmann::json& step, bool dry, const StepRunner& nested, std::string& error);

  std::unique_ptr<ScriptedUi> ui_;
};

}  // namespace sis::host

#endif
