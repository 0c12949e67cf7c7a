/*
 * Loads the calibration configuration from the trimset and checks its tables. ReadConfiguration
 * resolves the sensor and command tables, an optional rules text and each calibration table and
 * input pair into a fresh CalConfiguration. Opened builds the report, then runs the homogeneity
 * control and the calibration check. The change verbs reload the named table and rerun the
 * matching check. Calibration checks wait while a potentiometer exchange has not stored its
 * tables, and config_.status decides FinalCheck.
 */
#include "Vt6CalInstance.h"

#include "CalModel.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/homogeneity.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace {

// Calibration configuration table (32-bit words): byte size, rules text,
// sensor table, command table, then (calibration table, input) pairs.
constexpr size_t kRulesWord = 1;
constexpr size_t kSensorWord = 2;
constexpr size_t kCommandWord = 3;
constexpr size_t kFirstPair = 4;

// These are the classes whose tables get checked. ClassMarkable leaves out read-only, so only
// tunable tables get an error mark.
bool ClassAccepted(uint32_t bits) {
  const uint32_t cls = bits & sis::code::kAttributeClassMask;
  return cls == sis::code::kClassReadOnly || cls == sis::code::kClassTunable || cls == sis::code::kClassTunableMarked;
}

bool ClassMarkable(uint32_t bits) {
  const uint32_t cls = bits & sis::code::kAttributeClassMask;
  return cls == sis::code::kClassTunable || cls == sis::code::kClassTunableMarked;
}

}  // namespace

CVt6CalInstance::CVt6CalInstance(const sis::InstanceContext& context)
    : Instance(context), exchanges_(*this, config_, [this] { CheckCalibrations(); }) {}

// --- Opening, closing, saving ----------------------------------------------------

bool CVt6CalInstance::ReadConfiguration() {
  ClearConfiguration();
  sis::TrimsetAccess& trimset = Trimset();
  trimset.ReadMachineName();
  const auto longs = trimset.ReadLongTable(tableName.c_str());
  // At least one pair is needed. Example: size 6 gives one pair at words 4 and 5; sizes 4 and 7
  // are refused.
  if (!longs || longs->size() < 5 || longs->size() % 2 != 0) return false;
  const sis::LongTable& t = *longs;
  // Filled in a local so that config_ is replaced only when every read below succeeds.
  CalConfiguration c;

  const auto sensor = trimset.ReadVariableName(t[kSensorWord]);
  const auto command = trimset.ReadVariableName(t[kCommandWord]);
  if (!sensor || !command) return false;
  c.sensorName = *sensor;
  c.commandName = *command;
  auto sensorTable = trimset.ReadWordTable(sensor->c_str());
  if (!sensorTable) return false;
  auto commandTable = trimset.ReadWordTable(command->c_str());
  if (!commandTable) return false;
  c.sensor = std::move(*sensorTable);
  c.command = std::move(*commandTable);
  // The rules text is optional: a reference that resolves to nothing means no rules.
  if (const auto rulesName = trimset.ReadVariableName(t[kRulesWord])) {
    auto rules = sis::ReadRules(trimset, rulesName->c_str(), sis::homogeneity::Keywords());
    // A rules text that is named but cannot be read fails the whole configuration.
    if (!rules) return false;
    c.rules = std::move(*rules);
  }
  for (size_t i = kFirstPair; i + 1 < t.size(); i += 2) {
    const auto table = trimset.ReadVariableName(t[i]);
    const auto input = trimset.ReadVariableName(t[i + 1]);
    if (!table || !input) return false;
    auto words = trimset.ReadWordTable(table->c_str());
    if (!words) return false;
    c.tableNames.push_back(*table);
    c.inputNames.push_back(*input);
    c.tables.push_back(std::move(*words));
    // A table stays kNotReceived until CheckCalibrations finds it present with an accepted class.
    c.status.push_back(cal::kNotReceived);
  }
  config_ = std::move(c);
  partNames = config_.tableNames;
  return true;
}

void CVt6CalInstance::Opened() {
  // The report starts hidden with one (empty) line per table.
  BuildReport(sis::ReportLines{}, static_cast<int32_t>(config_.tableNames.size()));
  // The report is built first because CheckCalibrations writes its lines through Report(0).
  ControlHomogeneity();
  CheckCalibrations();
}

bool CVt6CalInstance::FinalCheck() {
  for (int32_t s : config_.status) {
    // kNotReceived and kValid both pass, and an empty status list passes.
    if (s == cal::kStructureUnknown || s == cal::kPositionsWrong) return false;
  }
  return true;
}

// --- Checks -------------------------------------------------------------------------

void CVt6CalInstance::ControlHomogeneity() {
  const sis::TrimsetAccess& trimset = Trimset();
  config_.maps.sensors = sis::homogeneity::ReadSensorMap(trimset, config_.sensorName.c_str(), config_.sensor);
  config_.maps.commands = sis::homogeneity::ReadCommandMap(trimset, config_.commandName.c_str(), config_.command);
  // The maps are rebuilt from the current sensor and command tables before the rules are applied.
  sis::homogeneity::Apply(trimset, config_.rules, config_.maps);
}

void CVt6CalInstance::CheckCalibrations() {
  const sis::TrimsetAccess& trimset = Trimset();
  for (size_t i = 0; i < config_.tableNames.size(); ++i) {
    const char* name = config_.tableNames[i].c_str();
    const bool exists = trimset.VariableExists(name);
    const auto attributes = [&] {
      return static_cast<uint32_t>(trimset.ReadAttributes(name).value_or(sis::code::kAttributesUnknown));
    };
    int32_t message = 0;
    // A table the machine has not sent yet keeps its status and says nothing.
    if (exists && ClassAccepted(attributes())) {
      const cal::TableCheck check = cal::CheckTable(config_.tables[i]);
      config_.status[i] = check.status;
      message = check.message;
      if (check.status == cal::kValid) trimset.WriteProperty(sis::code::kErrorMark, name, 0);
    }
    // The stored status is used, so a table that was not rechecked this time but failed earlier is
    // still marked when it exists and is tunable.
    const int32_t status = config_.status[i];
    if ((status == cal::kPositionsWrong || status == cal::kStructureUnknown) && exists &&
        ClassMarkable(attributes())) {
      trimset.WriteProperty(sis::code::kErrorMark, name, 1);
    }
    if (sis::CSisReport* report = Report(0)) {
      // A table that was not checked this time has message 0, so its line is emptied.
      report->SetLine(static_cast<int32_t>(i), message ? sis::LoadString(message) : std::wstring());
    }
  }
}

// --- Change verbs ---------------------------------------------------------------------

std::optional<sis::WordTable> CVt6CalInstance::ReadChanged(const char* name) const {
  // A missing or zero presence value means the change is ignored.
  if (Trimset().ValuePresent(name).value_or(0) == 0) return std::nullopt;
  return Trimset().ReadWordTable(name);
}

void CVt6CalInstance::OnTableChanged(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  const int32_t index = config_.Index(name);
  if (index < 0) return;
  auto table = ReadChanged(name);
  if (!table) return;
  // The table is stored even when its check waits, so the deferred check sees the newest copy.
  config_.tables[static_cast<size_t>(index)] = std::move(*table);
  if (exchanges_.InProgress()) {
    Set(calflag::kRecheckPending);  // checked at the exchange's reset
  } else {
    CheckCalibrations();
  }
}

void CVt6CalInstance::OnSensorsChanged(const char* name) {
  // Only the configured sensor table is reloaded, and homogeneity is then controlled again with
  // it.
  if (!Has(sis::flag::kOpen) || config_.sensorName != name) return;
  auto table = ReadChanged(name);
  if (!table) return;
  config_.sensor = std::move(*table);
  ControlHomogeneity();
}

void CVt6CalInstance::OnCommandsChanged(const char* name) {
  // Works like OnSensorsChanged, for the configured command table.
  if (!Has(sis::flag::kOpen) || config_.commandName != name) return;
  auto table = ReadChanged(name);
  if (!table) return;
  config_.command = std::move(*table);
  ControlHomogeneity();
}
