/*
 * Builds a Configuration from the host in a fixed order: the run options, the named limit
 * constants, the command configuration table, the compiled and inputs names, the two rules texts,
 * then each output's record, part table, description and maps. Any failed read returns nullopt and
 * drops the partial configuration, so a caller gets either a complete configuration or none.
 * Reader wraps each host read so that failures can be chained with || and &&, and it moves a value
 * in only when the read succeeds.
 */
#include "CmdReading.h"

#include <utility>
#include <vector>

namespace vt6cmd {
namespace {

constexpr int32_t kRunOptionsQuery = 5;

const std::vector<std::string>& ConditionKeywords() {
  // These keywords are conditions CN0..CN8, which GeneralRuleValue reads by index.
  static const std::vector<std::string> keywords = {"CN0", "CN1", "CN2", "CN3", "CN4", "CN5", "CN6", "CN7", "CN8"};
  return keywords;
}

// Reads in the order the host is asked; every read below stops at the first failure.
class Reader {
 public:
  Reader(const sis::TrimsetAccess& trimset, Configuration& config) : ts_(trimset), config_(config) {}

  bool Name(int32_t id, std::string& name) const {
    auto read = ts_.ReadVariableName(id);
    if (read) name = std::move(*read);
    return read.has_value();
  }

  bool Table(const std::string& name, sis::WordTable& table) const {
    auto read = ts_.ReadWordTable(name.c_str());
    if (read) table = std::move(*read);
    return read.has_value();
  }

  bool Rules(const std::string& textName, std::vector<sis::Rule>& rules) const {
    auto read = sis::ReadRules(ts_, textName.c_str(), ConditionKeywords());
    if (read) rules = std::move(*read);
    return read.has_value();
  }

  // r0..r3 of each output after its record passed; twins must point back.
  bool Outputs(const sis::LongTable& table, size_t count) const {
    config_.outputs.assign(count, Output{});
    std::vector<OutputRecord> records;
    for (size_t i = 0; i < count; ++i) {
      // r points at output i's record: word 0 is the part id, words 1 and 2 are the map ids, and
      // word 3 is the description id.
      const int32_t* r = &table[cnf::kHeaderWords + cnf::kRecordWords * i];
      Output& o = config_.outputs[i];
      // The record is checked against the output count before any of its identifiers are used.
      o.record = RecordAt(table, i);
      if (!RecordValid(o.record, count)) return false;
      records.push_back(o.record);
      o.partId = r[0];
      if (!Name(r[0], o.part) || !Table(o.part, o.table)) return false;
      if (!Name(r[3], o.description)) return false;
      // Maps are read only when the run options allow them.
      if (!config_.mapsFlag) continue;
      // A map is present when the low 16 bits of its id are nonzero; the two maps must be both
      // present or both absent.
      const bool pilot = (r[1] & 0xFFFF) != 0;
      const bool second = (r[2] & 0xFFFF) != 0;
      if (pilot != second) return false;
      if (pilot) {
        if (!Name(r[1], o.pilotMap) || !Name(r[2], o.secondMap)) return false;
        o.pilotMapId = r[1];
        o.secondMapId = r[2];
      }
    }
    // Twin links are checked only after every record has passed on its own.
    return TwinsPointBack(records);
  }

 private:
  const sis::TrimsetAccess& ts_;
  Configuration& config_;
};

}  // namespace

std::optional<Configuration> ReadConfiguration(const sis::TrimsetAccess& ts, const std::string& tableName) {
  Configuration config;
  const Reader read(ts, config);
  if (const auto option = ts.QueryNumber(kRunOptionsQuery)) {
    // For example, option 4 sets both flags, 5 sets only the maps flag, and 6 sets neither; a
    // failed query keeps the defaults.
    config.optionFlag = *option <= 4;
    config.mapsFlag = *option <= 5;
  }
  Limits& l = config.limits;
  const std::pair<const char*, int32_t*> constants[] = {
      {"VALUSER_LSTSEL", &l.lstSel}, {"VALUSER_LSTUTI", &l.lstUti}, {"MIN_CMDNREL", &l.minNRel},
      {"MAX_CMDNREL", &l.maxNRel},   {"MIN_CMDPREL", &l.minPRel},   {"MAX_CMDPREL", &l.maxPRel},
      {"MIN_CMDPSFT", &l.minPSft},   {"MAX_CMDPSFT", &l.maxPSft},   {"MIN_CMDPPIT", &l.minPPit},
      {"MAX_CMDPPIT", &l.maxPPit},   {"MIN_CMDAREL", &l.minARel},   {"MAX_CMDAREL", &l.maxARel},
  };
  // A constant that cannot be read keeps its default value.
  for (const auto& [name, value] : constants) *value = ts.ReadConstant(name).value_or(*value);
  // A zero lstSel makes the whole configuration unusable.
  if (l.lstSel == 0) return std::nullopt;

  const auto table = ts.ReadLongTable(tableName.c_str());
  if (!table) return std::nullopt;
  const auto count = OutputCount(*table);
  if (!count) return std::nullopt;
  const sis::LongTable& t = *table;
  if (!read.Name(t[cnf::kCompiled], config.compiledName)) return std::nullopt;
  if (!read.Name(t[cnf::kInputs], config.inputsName) || !read.Table(config.inputsName, config.inputs)) {
    return std::nullopt;
  }
  std::string rulesName;
  // A general rules text that cannot be named is not an error; one that is named but fails to read
  // is.
  if (read.Name(t[cnf::kGeneralRules], rulesName) && !read.Rules(rulesName, config.generalRules)) return std::nullopt;
  // Without a second text there are no per-output rules; a text that exists
  // has one rule per output.
  const bool outputRules = read.Name(t[cnf::kOutputRules], rulesName);
  if (outputRules && !read.Rules(rulesName, config.outputRules)) return std::nullopt;
  if (!read.Outputs(t, *count)) return std::nullopt;
  // For example, three outputs need exactly three output rules.
  if (outputRules && config.outputRules.size() != *count) return std::nullopt;
  return config;
}

}  // namespace vt6cmd
