/*
 * Reads the RPM sensors configuration from the Trimset into a `srn::Configuration`. `ReadAll`
 * reads the long table and checks its shape, then reads the rules text if word 1 names one. It
 * then builds one record from each four-word group, with its reference angle name, type table name
 * and the type table's words. `Read` empties `config` before and after a failed `ReadAll`, so a
 * partly filled configuration never remains. `ReadFlywheel` is separate and stands alone: it
 * returns the flywheel table only when the variable exists and its listable property reads
 * non-zero.
 */
#include "SrnReading.h"

#include "sis/abi/host_codes.h"

bool SrnReader::Read(const std::string& table, srn::Configuration& config) const {
  config = srn::Configuration{};
  // Records are appended to `config` as they are read, so a failure partway leaves earlier records
  // behind; the reset below removes them.
  if (ReadAll(table, config)) return true;
  config = srn::Configuration{};
  return false;
}

bool SrnReader::ReadAll(const std::string& table, srn::Configuration& config) const {
  const auto words = trimset_.ReadLongTable(table.c_str());
  // A missing table and a table of the wrong shape fail alike, before any other read.
  if (!words || !srn::ShapeAccepted(*words)) return false;

  // A rules text is optional; one that is named must be read and accepted.
  if (const auto rulesName = trimset_.ReadVariableName((*words)[1])) {
    auto rules = sis::ReadRules(trimset_, rulesName->c_str(), srn::RuleKeywords());
    if (!rules) return false;
    config.rules = std::move(*rules);
  }

  // The records start after the two header words and step by four. For example, a table of 10
  // words gives records at words 2 and 6.
  for (size_t at = srn::kHeaderWords; at + srn::kRecordWords <= words->size(); at += srn::kRecordWords) {
    const int32_t* w = &(*words)[at];
    srn::Record r;
    auto angleName = trimset_.ReadVariableName(w[1]);
    if (!angleName) return false;
    // The full 32-bit words are checked before they are narrowed, so bits above the low 16 can
    // still reject a record.
    if (!srn::RecordAccepted(static_cast<uint32_t>(w[0]), static_cast<uint32_t>(w[3]))) return false;
    r.sensor = static_cast<uint16_t>(static_cast<uint32_t>(w[0]) & 0xFFFF);
    r.supported = static_cast<uint16_t>(static_cast<uint32_t>(w[3]) & 0xFFFF);
    auto typeName = trimset_.ReadVariableName(w[2]);
    if (!typeName) return false;
    auto type = trimset_.ReadWordTable(typeName->c_str());
    if (!type) return false;
    r.angleName = std::move(*angleName);
    r.typeName = std::move(*typeName);
    r.type = std::move(*type);
    // The descriptor takes the raw type table id from w[2], the same word used above to look up
    // the table's name.
    r.expected = srn::ExpectedDescriptor(w[2], r.supported, r.sensor);
    config.records.push_back(std::move(r));
  }
  // One empty report line per record, so that `lines` and `records` have the same size.
  config.lines.assign(config.records.size(), std::wstring());
  return true;
}

std::optional<sis::WordTable> SrnReader::ReadFlywheel() const {
  const char* name = srn::kFlywheelTable;
  if (!trimset_.VariableExists(name)) return std::nullopt;
  // A failed property read counts as 0, so the table is then treated as not available.
  if (trimset_.ReadProperty(sis::code::kListable, name, sis::OnFail::Silent).value_or(0) == 0) return std::nullopt;
  return trimset_.ReadWordTable(name);
}
