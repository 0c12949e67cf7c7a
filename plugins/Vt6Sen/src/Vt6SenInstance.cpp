/*
 * Runs one measurement-inputs instance: it reads the configuration, creates the three report
 * windows, runs the checks once the instance is open, and sends change and machine verbs to the
 * helpers. Every helper holds a reference to the single config_, so a table re-read here is at
 * once what the checks and exchanges see. ReadConfiguration must come before Opened, because the
 * checks write lines into windows that only Opened creates. Each change verb does nothing until
 * the instance is open. It drops the helper's own echo, re-reads the table, and checks it again
 * unless the running exchange puts that check off.
 */
#include "Vt6SenInstance.h"

#include "SenReading.h"
#include "SenReportLayout.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

// Members are built in header order (config_, maps_, assignment_, activation_, inputs_, average_),
// so each helper is built after everything it is given. The lambdas look windows up by index, so a
// missing window yields null.
CVt6SenInstance::CVt6SenInstance(const sis::InstanceContext& context)
    : Instance(context),
      maps_(Trimset(), config_, [this](size_t i) { return Report(i); }),
      assignment_(Trimset(), config_, maps_, [this](size_t i) { return Report(i); }),
      activation_(Trimset(), config_),
      inputs_(*this, config_, assignment_),
      average_(*this, config_, maps_) {}

// --- Opening, closing, saving ----------------------------------------------------

bool CVt6SenInstance::ReadConfiguration() {
  // Clearing first empties the parts of both exchanges. A failed read then leaves no parts from an
  // earlier read, though config_ may be partly filled.
  ClearConfiguration();
  if (!SenReader(Trimset()).Read(tableName, config_)) return false;
  // Only the inputs exchange gets a part, the assignment table. The average exchange keeps the
  // empty list set by ClearConfiguration.
  inputs_.Exchange().SetParts({config_.assignmentName});
  return true;
}

void CVt6SenInstance::ClearConfiguration() {
  config_ = SenConfiguration{};
  inputs_.Exchange().SetParts({});
  average_.Exchange().SetParts({});
}

void CVt6SenInstance::Opened() {
  CreateReports();
  // The conversion maps are checked one by one here only when CheckAssignment returns false.
  if (!assignment_.CheckAssignment()) {
    for (size_t i = 0; i < config_.records.size(); ++i) maps_.CheckConversionMap(i);
  }
  // Every record's average structure is checked, whatever the assignment check returned.
  for (size_t i = 0; i < config_.records.size(); ++i) maps_.CheckAverageStructure(i);
  activation_.Synchronise();
}

void CVt6SenInstance::CreateReports() {
  // The machine name is asked once for the three titles.
  const std::wstring machine = sis::kTitleJoiner + MachineName();
  for (int32_t title :
       {vt6sen::res::kInputsReportTitle, vt6sen::res::kMapsReportTitle, vt6sen::res::kAverageReportTitle}) {
    // Sharing config_.labels makes each window show one line per measurement under its label.
    AddReport(sen::ReportWindowLayout(), sis::LoadString(title) + machine, {}).ShareParts(config_.labels);
  }
  // The three windows are reached by indices 0, 1 and 2, in the order of the titles above, which
  // matches kInputsReport, kMapsReport and kAverageReport.
  for (size_t i = 0; i < 3; ++i) Report(i)->CreateWhenShown();
}

bool CVt6SenInstance::FinalCheck() { return sen::Savable(config_.status, config_.records); }

void CVt6SenInstance::ShowMajorErrorReport() {
  // A major error can come before Opened has created any window, so the inputs window is made here
  // on demand.
  if (!Report(sen::kInputsReport)) {
    sis::CSisReport& report = AddReport(sen::ReportWindowLayout(), ReportTitle(vt6sen::res::kInputsReportTitle), {});
    report.ShareParts(config_.labels);
    report.CreateWhenShown();
  }
  // The text goes to line -1 of the inputs window. The layout's generalClearsParts means a general
  // line replaces every measurement line.
  Report(sen::kInputsReport)->SetLine(-1, sis::LoadString(Texts().majorError));
}

// --- Change verbs -------------------------------------------------------------------

std::optional<sis::WordTable> CVt6SenInstance::ReadChanged(const char* name) const {
  // A presence that is absent or unreadable counts as zero, so the change is treated as not
  // present.
  if (Trimset().ValuePresent(name).value_or(0) == 0) return std::nullopt;
  return Trimset().ReadWordTable(name);
}

void CVt6SenInstance::OnTableChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.assignmentName != name) return;
  // A change that assignment_ reports as its own echo is consumed here and not re-read.
  if (assignment_.TakeOwnEcho()) return;
  auto table = ReadChanged(name);
  if (!table) return;
  config_.assignment = std::move(*table);
  // While the inputs exchange defers, the new table is stored but not checked. The tests show this
  // check running later, at the exchange's reset.
  if (!inputs_.DefersCheck()) assignment_.CheckAssignment();
}

void CVt6SenInstance::OnActivationChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.activationName != name) return;
  if (activation_.TakeOwnEcho()) return;
  auto table = ReadChanged(name);
  if (!table) return;
  config_.activation = std::move(*table);
  activation_.Synchronise();
}

void CVt6SenInstance::OnMapChanged(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  for (size_t i = 0; i < config_.records.size(); ++i) {
    sen::Measurement& m = config_.records[i];
    // Only the first record whose map has this name is handled. If that read fails, no later
    // record is tried.
    if (!m.HasMap() || m.name[sen::kMap] != name) continue;
    auto map = ReadChanged(name);
    if (!map) return;
    m.map = std::move(*map);
    maps_.CheckConversionMap(i);
    return;
  }
}

void CVt6SenInstance::OnStructureChanged(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  for (size_t i = 0; i < config_.records.size(); ++i) {
    sen::Measurement& m = config_.records[i];
    if (!m.HasStructure() || m.name[sen::kStructure] != name) continue;
    auto structure = ReadChanged(name);
    if (!structure) return;
    m.structure = std::move(*structure);
    if (!average_.DefersCheck(i)) maps_.CheckAverageStructure(i);
    return;
  }
}

void CVt6SenInstance::OnStateChanged(const char* name) {
  if (Has(sis::flag::kOpen)) activation_.CopyState(name);
}

// --- Machine verbs ------------------------------------------------------------------

void CVt6SenInstance::OnConnect(const char*) {
  // Instances numbered up to kLastFileInstance ignore connection verbs.
  if (!Has(sis::flag::kOpen) || Number() <= sis::kLastFileInstance) return;
  if (config_.status == sen::kStatusUsable) {
    assignment_.ApplyConnectionRules();
  } else {
    // While the configuration is not usable, the connection rules are only marked pending.
    config_.connectionRulesPending = true;
  }
}

void CVt6SenInstance::OnDisconnect(const char*) {
  if (!Has(sis::flag::kOpen) || Number() <= sis::kLastFileInstance) return;
  activation_.Disconnected();
}
