/*
 * Runs the engine configuration for one instance: it reads the configuration at run, checks it and
 * forwards the edit exchange's verbs. CheckAndApply is the centre. RunCheck migrates the engine
 * and flywheel tables, then tests presence, format, description shapes, and the phase, wheel,
 * injection and ignition checks. It sets config_.status (1 passed, 0 failed, -1 format unknown),
 * marks the engine table and fills the report. Only a passing check applies the rules and sends a
 * pending connection update. Change notices re-read a table and run the check again, except for
 * the instance's own writes, which the plugin flags absorb, and during the dialog, when the check
 * is deferred.
 */
#include "Vt6EmgInstance.h"

#include <utility>

#include "EmgChecks.h"
#include "EmgReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/connection_update.h"
#include "sis/framework/messages.h"

namespace {

namespace res = vt6emg::res;
namespace code = sis::code;

// Instance flags of the engine configuration, beside the framework's.
constexpr uint32_t kWritingDescriptions = sis::flag::kFirstPluginFlag;  // a change notice only re-reads
// Each echo flag absorbs the next notice for its table after a migration write; that notice clears
// the flag.
constexpr uint32_t kIgnoreEngineEcho = sis::flag::kFirstPluginFlag << 1;
constexpr uint32_t kIgnoreWheelEcho = sis::flag::kFirstPluginFlag << 2;

constexpr const char* kListSelection = "VALUSER_LSTSEL";

// Callers mask the attribute word with kAttributeClassMask first; any other class refuses the
// table.
bool KnownClass(uint32_t cls) {
  return cls == code::kClassReadOnly || cls == code::kClassTunable || cls == code::kClassTunableMarked;
}

}  // namespace

CVt6EmgInstance::CVt6EmgInstance(const sis::InstanceContext& context)
    : sis::Instance(context),
      editing_(*this, config_, kWritingDescriptions,
               [this] { return TablesPresent(); }, [this] { CheckAndApply(); }) {}

CVt6EmgInstance::~CVt6EmgInstance() = default;

// --- Run, close and save -------------------------------------------------------------

bool CVt6EmgInstance::ReadConfiguration() {
  // Cleared first, so a failed read leaves an empty configuration and no plugin flag set.
  ClearConfiguration();
  // The list selection must be set: without it the host cannot show the function.
  if (Trimset().ReadConstant(kListSelection).value_or(0) == 0) return false;
  auto read = emg::ReadConfiguration(Trimset(), tableName);
  if (!read) return false;
  config_ = std::move(*read);
  // The part names come from config_.names, so this call must follow the move.
  editing_.SetParts();
  return true;
}

void CVt6EmgInstance::Opened() {
  BuildReport(checkLines, 0);
  // The report is built before the first check writes its general line into it.
  CheckAndApply();
}

// Status 1 passes; 0 (failed) and -1 (format unknown) fail.
bool CVt6EmgInstance::FinalCheck() { return config_.status != 0 && config_.status != -1; }

void CVt6EmgInstance::ClearConfiguration() {
  config_ = emg::Configuration{};
  checkLines = sis::ReportLines{};
  Clear(kWritingDescriptions | kIgnoreEngineEcho | kIgnoreWheelEcho);
}

// --- Check ---------------------------------------------------------------------------

int32_t CVt6EmgInstance::TableIndex(const char* name) const {
  for (size_t i = 0; i < config_.names.size(); ++i) {
    // Empty names never match, so an unread configuration finds no table.
    if (!config_.names[i].empty() && config_.names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void CVt6EmgInstance::Migrate(size_t table, uint32_t echoFlag) {
  const char* name = config_.names[table].c_str();
  // Only instances numbered below kFirstMachineInstance migrate, and only a table that exists and
  // has a known class.
  if (Number() >= sis::kFirstMachineInstance || !Trimset().VariableExists(name)) return;
  const auto bits = Trimset().ReadAttributes(name).value_or(code::kAttributesUnknown);
  if (!KnownClass(static_cast<uint32_t>(bits) & code::kAttributeClassMask)) return;
  const auto migrated =
      table == emg::kEngineTable ? emg::MigrateEngine(config_.tables[table]) : emg::MigrateWheel(config_.tables[table]);
  // An empty result leaves the table as it is, with no write.
  if (!migrated) return;
  // The host may report the write while it runs or after: the flag is set
  // first so that its notice is ignored either way.
  Set(echoFlag);
  if (!Trimset().WriteWordTable(*migrated, name)) {
    // After a failed write the flag is dropped and the working copy keeps the old table.
    Clear(echoFlag);
    return;
  }
  config_.tables[table] = *migrated;
}

bool CVt6EmgInstance::TablesPresent() const {
  for (const std::string& name : config_.names) {
    if (name.empty() || !Trimset().VariableExists(name.c_str())) return false;
    const auto bits = Trimset().ReadAttributes(name.c_str()).value_or(code::kAttributesUnknown);
    if (!KnownClass(static_cast<uint32_t>(bits) & code::kAttributeClassMask)) return false;
  }
  return true;
}

bool CVt6EmgInstance::KeepDescriptions(emg::CheckLines& lines) {
  const auto expected = emg::ExpectedDescriptions(config_.tables);
  // With nothing computed there is nothing to compare, and that counts as kept.
  if (!expected) return true;
  bool same = true;
  // The flywheel table and every table after it are compared.
  for (size_t i = emg::kWheelTable; i < emg::kTableCount; ++i) same = same && (*expected)[i] == config_.tables[i];
  if (same) return true;
  // Machine instances do not write here, so stale descriptions become a check line and a failure.
  if (Number() >= sis::kFirstMachineInstance) {
    lines.push_back({res::kDescriptionsStale});
    return false;
  }
  // While this flag is set, OnChange only re-reads the notified tables. A failed write keeps the
  // old working copy and still returns true.
  Set(kWritingDescriptions);
  for (size_t i = emg::kWheelTable; i < emg::kTableCount; ++i) {
    if ((*expected)[i] == config_.tables[i]) continue;
    if (Trimset().WriteWordTable((*expected)[i], config_.names[i].c_str())) config_.tables[i] = (*expected)[i];
  }
  Clear(kWritingDescriptions);
  return true;
}

bool CVt6EmgInstance::RunCheck() {
  Migrate(emg::kEngineTable, kIgnoreEngineEcho);
  Migrate(emg::kWheelTable, kIgnoreWheelEcho);
  // Absent tables end the check without touching the status, the error mark or the report.
  if (!TablesPresent()) return false;

  emg::CheckLines lines;
  if (!emg::FormatKnown(config_.tables)) {
    lines.push_back({res::kEngineTableUnknown});
    config_.status = -1;
  } else if (!emg::DescriptionShapesOk(config_.tables)) {
    lines.push_back({res::kDescriptionsShape});
    config_.status = 0;
  } else {
    const emg::WheelVerdict wheel = emg::CheckPhaseAndWheel(config_.tables, config_.caps, lines);
    bool passed = wheel.passed;
    // Each check is called before the &&, so every check adds its lines even after an earlier
    // failure; descriptions are compared only when the verdict found both the wheel and the
    // cylinders good.
    if (wheel.wheelGood && wheel.cylindersGood) passed = KeepDescriptions(lines) && passed;
    passed = emg::CheckInjection(config_.tables, config_.caps, lines) && passed;
    passed = emg::CheckIgnition(config_.tables, config_.caps, lines) && passed;
    config_.status = passed ? 1 : 0;
  }

  const char* engineName = config_.names[emg::kEngineTable].c_str();
  if (config_.status == 1) {
    // A pass clears the engine table's error mark. A failure sets it only on tunable classes and
    // leaves read-only tables alone.
    Trimset().WriteProperty(code::kErrorMark, engineName, 0);
  } else {
    const auto bits = Trimset().ReadAttributes(engineName).value_or(code::kAttributesUnknown);
    const uint32_t cls = static_cast<uint32_t>(bits) & code::kAttributeClassMask;
    if (cls == code::kClassTunable || cls == code::kClassTunableMarked) {
      Trimset().WriteProperty(code::kErrorMark, engineName, 1);
    }
  }
  checkLines.general = emg::RenderLines(lines);
  if (sis::CSisReport* report = Report(0)) report->SetLine(-1, checkLines.general);
  return config_.status == 1;
}

void CVt6EmgInstance::CheckAndApply() {
  // The rules and any pending connection update wait for a passing check.
  if (!RunCheck()) return;
  ApplyRules();
  if (config_.connectionPending) ConnectionUpdate();
}

// --- Rules and connection ---------------------------------------------------------------

void CVt6EmgInstance::ApplyRules() const {
  for (const sis::Rule& rule : config_.rules) {
    // Each rule gets 1 when it is active against the engine table, otherwise 0.
    sis::ApplyRule(Trimset(), rule, emg::RuleActive(rule, config_.tables[emg::kEngineTable]) ? 1 : 0);
  }
}

void CVt6EmgInstance::ConnectionUpdate() {
  for (const sis::Rule& rule : config_.rules) {
    if (emg::RuleActive(rule, config_.tables[emg::kEngineTable])) sis::SendConnectionValues(Trimset(), rule.variables);
  }
  // Pending is cleared even when no rule is active.
  config_.connectionPending = false;
}

void CVt6EmgInstance::OnConnect(const char*) {
  // Only open machine instances react. A connection that comes before a passing check is
  // remembered and then sent by the next CheckAndApply that passes.
  if (!Has(sis::flag::kOpen) || Number() < sis::kFirstMachineInstance) return;
  if (config_.status == 1) {
    ConnectionUpdate();
  } else {
    config_.connectionPending = true;
  }
}

// Disconnection and timer ticks change nothing in the engine configuration.
void CVt6EmgInstance::OnNothing(const char*) {}

// --- Change notices ----------------------------------------------------------------------

void CVt6EmgInstance::OnChange(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  // The notice of a migration's own write.
  if (Has(kIgnoreEngineEcho) && config_.names[emg::kEngineTable] == name) {
    Clear(kIgnoreEngineEcho);
    return;
  }
  if (Has(kIgnoreWheelEcho) && config_.names[emg::kWheelTable] == name) {
    Clear(kIgnoreWheelEcho);
    return;
  }
  // Notices without a value, and notices for tables outside the configuration, are ignored.
  if (Trimset().ValuePresent(name).value_or(0) == 0) return;
  const int32_t index = TableIndex(name);
  if (index < 0) return;
  // A failed read keeps the old copy, but the checks below still run.
  if (auto table = Trimset().ReadWordTable(name)) config_.tables[static_cast<size_t>(index)] = std::move(*table);
  // KeepDescriptions is rewriting tables: the table is only re-read, with no nested check.
  if (Has(kWritingDescriptions)) return;
  // While the dialog runs the check waits for the end of the exchange.
  if (editing_.DialogActive()) {
    // The exchange's RefreshDisplays later runs CheckAndApply.
    Set(sis::flag::kRefreshPending);
    return;
  }
  CheckAndApply();
}

// --- Edit exchange ------------------------------------------------------------------------

void CVt6EmgInstance::OnBegin(const char* action) { editing_.Begin(action); }
// Part and error notices go straight to the exchange.
void CVt6EmgInstance::OnPartFinished(const char* part) { editing_.Exchange().PartFinished(part); }
void CVt6EmgInstance::OnTransmissionError(const char* part) { editing_.Exchange().TransmissionError(part); }
void CVt6EmgInstance::OnReset(const char* action) { editing_.Reset(action); }
