#include "sis/host/session_report.h"

#include <algorithm>
#include <cctype>

#include "sis/platform/text.h"
#include "json_input.h"
#include "scenario_steps.h"

namespace sis::host {
namespace {

// The words of the check report, in the host language. French puts a
// non-breaking space before a colon and quotes with « ».
struct ReportWords {
  const char* nothingOpened;  // a function the host opens no table of
  const char* reportBefore;   // around a report window's title
  const char* reportAfter;
  const char* emptyReport;
  const char* noFault;        // the function showed nothing
  const char* atSave;         // before the kind of a message the save verb showed
  const char* vetoedHere;     // the function refused the save
  const char* verdictAllowed;
  const char* verdictVetoed;  // followed by the functions that refused
  const char* error;
  const char* warning;
  const char* question;
  const char* information;
};

const ReportWords kEnglish{"(no table to check)",
                           "Report \"",
                           "\"",
                           "(no line)",
                           "No fault reported",
                           "At save, ",
                           "Save vetoed by this function",
                           "== Save: allowed",
                           "== Save: vetoed by",
                           "error message",
                           "warning",
                           "question",
                           "information message"};
const ReportWords kFrench{"(aucune table \u00e0 contr\u00f4ler)",
                          "Rapport \u00ab\u00a0",
                          "\u00a0\u00bb",
                          "(aucune ligne)",
                          "Aucune erreur signal\u00e9e",
                          "\u00c0 la sauvegarde, ",
                          "Sauvegarde refus\u00e9e par cette fonction",
                          "== Sauvegarde\u00a0: autoris\u00e9e",
                          "== Sauvegarde\u00a0: refus\u00e9e par",
                          "message d'erreur",
                          "avertissement",
                          "question",
                          "message d'information"};

const char* const kHeading = "   ";  // a report title or a message kind, under the function
const char* const kRow = "      ";   // report rows and message lines, under their heading

std::string KindText(const ReportWords& w, const std::string& kind) {
  if (kind == "error") return w.error;
  if (kind == "warning") return w.warning;
  if (kind == "question") return w.question;
  if (kind == "information") return w.information;
  return kind;
}

// A message box: its kind as a heading, then each line of its text.
void PrintMessage(std::ostream& out, const ReportWords& w, const ScriptedUi::Message& m, bool atSave) {
  std::string heading = (atSave ? std::string(w.atSave) : std::string()) + KindText(w, m.kind);
  if (!atSave && !heading.empty()) heading[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(heading[0])));
  out << kHeading << heading << '\n';
  size_t start = 0;
  while (true) {
    const size_t nl = m.text.find('\n', start);
    out << kRow << m.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start) << '\n';
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

}  // namespace

// One section per function in the Trimset's order: the tables it opened,
// its report windows with their rows, the messages it showed while opening
// and while saving, and whether it refused the save; the verdict comes last.
bool SessionReport::Check(int32_t instance, std::ostream& out) {
  Trimset* ts = host_.Find(instance);
  if (ts == nullptr) return true;
  const ReportWords& w = host_.Options().language == 1036 ? kFrench : kEnglish;
  host_.Open(instance);
  const size_t opened = ui_.Messages().size();
  const bool allowed = host_.Save(instance);
  const std::vector<std::string> vetoes = host_.Vetoes(instance);
  for (const PluginEntry& entry : ts->plugins) {
    out << "== " << entry.name;
    for (const auto& table : entry.open) out << ' ' << sis::AnsiToUtf8(table);
    if (entry.open.empty()) out << ' ' << w.nothingOpened;
    out << '\n';
    bool shown = false;
    for (const auto& report : ui_.Reports()) {
      if (report.plugin != entry.name || !report.visible) continue;
      shown = true;
      out << kHeading << w.reportBefore << report.title << w.reportAfter << '\n';
      // Blank rows part a report's sections: kept inside, left out at the end.
      size_t rows = report.rows.size();
      while (rows > 0 && report.rows[rows - 1].empty()) --rows;
      if (rows == 0) out << kRow << w.emptyReport << '\n';
      for (size_t i = 0; i < rows; ++i) out << (report.rows[i].empty() ? "" : kRow) << report.rows[i] << '\n';
    }
    for (size_t i = 0; i < ui_.Messages().size(); ++i) {
      if (ui_.Messages()[i].plugin != entry.name) continue;
      shown = true;
      PrintMessage(out, w, ui_.Messages()[i], i >= opened);
    }
    const bool vetoed = std::find(vetoes.begin(), vetoes.end(), entry.name) != vetoes.end();
    if (vetoed) out << kHeading << w.vetoedHere << '\n';
    if (!shown && !vetoed && !entry.open.empty()) out << kHeading << w.noFault << '\n';
    out << '\n';
  }
  if (allowed) {
    out << w.verdictAllowed << '\n';
  } else {
    out << w.verdictVetoed;
    for (size_t i = 0; i < vetoes.size(); ++i) out << (i == 0 ? " " : ", ") << vetoes[i];
    out << '\n';
  }
  host_.Close(instance);
  return allowed;
}

// A step's "expect": one text, or one per host language so that a scenario
// runs in both.
static bool ReadExpect(Host& host, const nlohmann::json& step, std::string& expect, std::string& error) {
  if (!step.contains("expect")) return true;
  const nlohmann::json& e = step["expect"];
  const bool perLanguage = e.is_object() && e.size() == 2 && e.contains("en") && e.contains("fr") &&
                           e["en"].is_string() && e["fr"].is_string();
  if (!e.is_string() && !perLanguage)
    return (error = "expect: expected a text or {\"en\": text, \"fr\": text}", false);
  expect = perLanguage ? e[host.Options().language == 1036 ? "fr" : "en"].get<std::string>() : e.get<std::string>();
  return true;
}

void UiScenario::Started(Host& host, StepRunner runStep) {
  ui_ = std::make_unique<ScriptedUi>(host, true);
  ui_->SetFaultHandler([](const std::string&) {});  // reported with the scenario's failures
  // The window scripts hold steps as JSON text, read back here.
  ui_->SetStepRunner([runStep = std::move(runStep)](const std::string& text, std::string& error) {
    const nlohmann::json step = nlohmann::json::parse(text, nullptr, false);
    if (step.is_discarded()) return (error = "not a step: " + text, false);
    return runStep(step, error);
  });
}

bool UiScenario::Step(Host& host, const nlohmann::json& step, bool dry, const StepRunner& nested, std::string& error) {
  const std::string what = step["do"].get<std::string>();
  if (what == "window") return WindowStep(host, step, dry, nested, error);
  if (what != "box" && what != "dialog" && what != "file") return false;
  // The runner puts the step's place in front of an error.
  if (!OnlyStepKeys(step, {"expect", "actions", what == "box" ? "answer" : "path"}, "", error)) return false;
  UiAnswer answer;
  if (!ReadExpect(host, step, answer.expect, error)) return false;
  if (what == "box") {
    answer.kind = UiAnswer::Kind::Box;
    answer.button = "ok";
    if (step.contains("answer")) answer.button = step["answer"].is_string() ? step["answer"].get<std::string>() : "";
    if (answer.button != "ok" && answer.button != "yes" && answer.button != "no")
      return (error = "answer: expected ok, yes or no", false);
  } else if (what == "dialog") {
    answer.kind = UiAnswer::Kind::Dialog;
    if (!step.contains("actions") || !step["actions"].is_array())
      return (error = "needs \"actions\": a list of control actions, \"ok\", \"cancel\" or host steps", false);
    for (const auto& a : step["actions"]) {
      if (!a.is_string() && !(a.is_object() && a.contains("do")))
        return (error = "actions: " + Excerpt(a) + " is neither a control action nor a step", false);
      if (a.is_object() && dry && !nested(a, error)) return (error = "actions: " + error, false);
      answer.actions.push_back(a.is_string() ? a.get<std::string>() : a.dump());
    }
  } else {
    answer.kind = UiAnswer::Kind::File;
    if (step.contains("path") && !step["path"].is_null()) {
      if (!step["path"].is_string()) return (error = "path: expected a file name or null", false);
      answer.path = step["path"].get<std::string>();
    }
  }
  // A box's or file dialog's actions: host steps while it waits.
  if (what != "dialog" && step.contains("actions")) {
    if (!step["actions"].is_array()) return (error = "actions: expected a list of host steps", false);
    for (const auto& a : step["actions"]) {
      if (!a.is_object() || !a.contains("do")) return (error = "actions: " + Excerpt(a) + " is not a host step", false);
      if (dry && !nested(a, error)) return (error = "actions: " + error, false);
      answer.actions.push_back(a.dump());
    }
  }
  if (!dry && ui_) ui_->Push(std::move(answer));
  return true;
}

bool UiScenario::WindowStep(Host& host, const nlohmann::json& step, bool dry, const StepRunner& nested,
                            std::string& error) {
  if (!OnlyStepKeys(step, {"expect", "actions"}, "", error)) return false;
  std::string expect;
  if (!ReadExpect(host, step, expect, error)) return false;
  if (!step.contains("actions") || !step["actions"].is_array())
    return (error = "needs \"actions\": a list of control actions, \"ok\", \"cancel\" or host steps", false);
  std::vector<std::string> actions;
  for (const auto& a : step["actions"]) {
    if (!a.is_string() && !(a.is_object() && a.contains("do")))
      return (error = "actions: " + Excerpt(a) + " is neither a control action nor a step", false);
    if (a.is_object() && dry && !nested(a, error)) return (error = "actions: " + error, false);
    actions.push_back(a.is_string() ? a.get<std::string>() : a.dump());
  }
  if (!dry && ui_) ui_->DriveWindow(expect, actions);
  return true;
}

std::vector<std::string> UiScenario::Finished(Host&) {
  std::vector<std::string> faults = ui_ ? ui_->TakeFaults() : std::vector<std::string>{};
  if (ui_ && ui_->PendingAnswers() != 0)
    faults.push_back("ui: " + std::to_string(ui_->PendingAnswers()) + " answer(s) never used");
  return faults;
}

}  // namespace sis::host
