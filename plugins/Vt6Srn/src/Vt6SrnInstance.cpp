/*
 * Ties one Vt6Srn instance to the framework hooks. `ReadConfiguration` fills `config_` through
 * `SrnReader` and lists each record's type table as a part. `Opened` applies the rules, checks
 * every record and hands the report lines over before the framework opens. `CheckRecord` sets a
 * record's status, its error mark and its report line; both exchanges call it back through the
 * lambdas given here. `TakeChange` reloads a watched type table and checks it, unless the type
 * exchange defers the check while its dialog edits that table. A flywheel change reapplies the
 * rules and rechecks everything, but only while the function is open. `ClearConfiguration` closes
 * both exchanges before dropping the configuration.
 */
#include "Vt6SrnInstance.h"

#include "SrnReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

// Both exchanges keep references to `config_`, which is declared before them and so is built
// first.
CVt6SrnInstance::CVt6SrnInstance(const sis::InstanceContext& context)
    : Instance(context),
      type_(*this, config_, [this](size_t i) { CheckRecord(i); }),
      angle_(*this, config_, [this](size_t i) { CheckRecord(i); }) {}

// --- Opening, closing, saving ----------------------------------------------------

bool CVt6SrnInstance::ReadConfiguration() {
  // On failure `Read` leaves `config_` empty and `partNames` unchanged.
  if (!SrnReader(Trimset()).Read(tableName, config_)) return false;
  partNames.clear();
  for (const srn::Record& r : config_.records) partNames.push_back(r.typeName);
  return true;
}

void CVt6SrnInstance::Opened() {
  ApplyRules();
  CheckAll();
  checkLines.general.clear();
  // The report lines are in place before the framework's `Opened` runs.
  checkLines.parts = config_.lines;
  Instance::Opened();
}

// Saving is refused while any record is faulty (status 0) or of unknown structure (status -1).
bool CVt6SrnInstance::FinalCheck() { return srn::Savable(config_.records); }

void CVt6SrnInstance::ClearConfiguration() {
  // The dialogs first: nothing they show may outlive the configuration.
  angle_.Closed();
  type_.Closed();
  config_ = srn::Configuration{};
  partNames.clear();
}

void CVt6SrnInstance::ShowMajorErrorReport() {
  if (!Report(0)) BuildReport(sis::ReportLines{}, 1);
  if (sis::CSisReport* report = Report(0)) {
    report->SetLine(0, sis::LoadString(Texts().majorError));
    report->Refresh();
  }
}

// --- Checks and rules -----------------------------------------------------------------

void CVt6SrnInstance::ApplyRules() {
  const auto flywheel = SrnReader(Trimset()).ReadFlywheel();
  // A missing or unavailable flywheel table gives a null pointer, and the condition is then false.
  const bool condition = srn::FlywheelCondition(flywheel ? &*flywheel : nullptr);
  // Each rule is applied with the value from its own condition or the flywheel condition.
  for (const sis::Rule& rule : config_.rules) sis::ApplyRule(Trimset(), rule, srn::RuleValue(rule, condition));
}

void CVt6SrnInstance::CheckRecord(size_t index) {
  if (index >= config_.records.size()) return;
  srn::Record& r = config_.records[index];
  const char* table = r.typeName.c_str();
  // Missing, or of no known class: not checked. Only a tunable table is marked.
  const int32_t cls = Trimset().AttributeClass(table, false);
  if (cls == 0) return;
  const bool tunable = cls > 0;

  const srn::TypeCheck check = srn::CheckTypeTable(r.type, r.supported);
  r.status = check.status;
  // A good status clears the mark for any class. A bad status sets it only on a tunable table:
  // with a negative class the status and report line change, but the mark is left as it was.
  if (r.status == srn::kStatusGood) Trimset().WriteProperty(sis::code::kErrorMark, table, 0);
  if (r.status != srn::kStatusGood && tunable) Trimset().WriteProperty(sis::code::kErrorMark, table, 1);
  config_.lines[index] = sis::TextLines(check.faults);
  // A report that is shown gets the new line at the record's row.
  if (sis::CSisReport* report = Report(0)) report->SetLine(static_cast<int32_t>(index), config_.lines[index]);
}

void CVt6SrnInstance::CheckAll() {
  for (size_t i = 0; i < config_.records.size(); ++i) CheckRecord(i);
}

// --- Change verbs -------------------------------------------------------------------

bool CVt6SrnInstance::Watches(const char* name, sis::ChangeKind) const {
  for (const srn::Record& r : config_.records) {
    if (r.typeName == name) return true;
  }
  return false;
}

void CVt6SrnInstance::TakeChange(const char* name, sis::ChangeKind) {
  for (size_t i = 0; i < config_.records.size(); ++i) {
    srn::Record& r = config_.records[i];
    if (r.typeName != name) continue;
    auto table = Trimset().ReadWordTable(name);
    // An unreadable table keeps the old words, and no check runs.
    if (!table) return;
    r.type = std::move(*table);
    // Only the first record with this name is updated.
    if (!type_.DefersCheck(i)) CheckRecord(i);
    return;
  }
}

void CVt6SrnInstance::OnFlywheelChanged(const char*) {
  // Ignored before opening and after closing.
  if (!Has(sis::flag::kOpen)) return;
  ApplyRules();
  CheckAll();
}
