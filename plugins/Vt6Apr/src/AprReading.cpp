/*
 * Fills a Configuration from the Trimset. The configuration long table holds variable ids; each id
 * is turned into a name, and the table or value of that name is read into the configuration.
 * ReadConfiguration returns false at the first failed read and leaves the configuration partly
 * filled. The rules table is optional. The status goes back to kNotChecked so that the next check
 * starts afresh.
 */
#include "AprReading.h"

#include <utility>

#include "AprChecks.h"
#include "sis/abi/host_codes.h"

namespace apr {
namespace {

const std::vector<std::string>& ConditionKeywords() {
  // The only condition keyword handed to sis::ReadRules.
  static const std::vector<std::string> keywords = {"CN0"};
  return keywords;
}

// The out-parameter is written only when the read succeeds; otherwise it keeps its old content.
bool Name(const sis::TrimsetAccess& ts, int32_t id, std::string& name) {
  auto read = ts.ReadVariableName(id);
  if (read) name = std::move(*read);
  return read.has_value();
}

bool Table(const sis::TrimsetAccess& ts, const std::string& name, sis::WordTable& table) {
  auto read = ts.ReadWordTable(name.c_str());
  if (read) table = std::move(*read);
  return read.has_value();
}

// The injection map's columns are a load axis when its column scale is the
// intake pressure or the air flow; when the scale cannot be named, when either
// of those exists.
bool LoadAxis(const sis::TrimsetAccess& ts, const std::string& injection) {
  static constexpr const char* kPressure = "PRS_INTAKE_0";
  static constexpr const char* kAirFlow = "AFL_INTAKE_0";
  // Read silently, so a missing column scale only drops to the existence test below.
  const auto scale = ts.ReadProperty(sis::code::kReadColumnScale, injection.c_str(), sis::OnFail::Silent);
  const auto name = scale ? ts.ReadVariableName(*scale) : std::nullopt;
  if (name) return *name == kPressure || *name == kAirFlow;
  return ts.VariableExists(kPressure) || ts.VariableExists(kAirFlow);
}

}  // namespace

void RebuildWired(const sis::TrimsetAccess& ts, Configuration& config) {
  config.wired = WiredMeasurements(config.compiled, ts.ReadAttributes(config.compiledName.c_str()));
}

bool ReadConfiguration(const sis::TrimsetAccess& ts, const std::string& tableName, Configuration& config) {
  const auto table = ts.ReadLongTable(tableName.c_str());
  // The table must have exactly cnf::kWords words and a first word equal to cnf::kByteSize.
  if (!table || table->size() != cnf::kWords || (*table)[0] != cnf::kByteSize) return false;
  const sis::LongTable& t = *table;
  if (!Name(ts, t[cnf::kCompiled], config.compiledName) || !Table(ts, config.compiledName, config.compiled)) {
    return false;
  }
  // The wired set depends on the compiled table just read and on its attributes, so it is rebuilt
  // here.
  RebuildWired(ts, config);
  if (!Name(ts, t[cnf::kCommand], config.commandName)) return false;
  const auto command = ts.ReadValue(config.commandName.c_str());
  if (!command) return false;
  config.command = *command;
  if (!Name(ts, t[cnf::kState], config.stateName)) return false;
  const auto state = ts.ReadValue(config.stateName.c_str());
  if (!state) return false;
  config.state = *state;
  if (!Name(ts, t[cnf::kData], config.dataName) || !Table(ts, config.dataName, config.data)) return false;
  if (!Name(ts, t[cnf::kInjection], config.injectionName) || !Table(ts, config.injectionName, config.injection)) {
    return false;
  }
  if (!Name(ts, t[cnf::kQuality], config.qualityName) || !Table(ts, config.qualityName, config.quality)) {
    return false;
  }
  // A rules id with no name means there are no rules. A named rules table that fails to read,
  // however, fails the whole read.
  if (Name(ts, t[cnf::kRules], config.rulesName)) {
    auto rules = sis::ReadRules(ts, config.rulesName.c_str(), ConditionKeywords());
    if (!rules) return false;
    config.rules = std::move(*rules);
  } else {
    config.rulesName.clear();
  }
  // The freshly read maps and data are not checked yet; the next Check decides the status.
  config.status = kNotChecked;
  config.loadAxis = LoadAxis(ts, config.injectionName);
  return true;
}

}  // namespace apr
