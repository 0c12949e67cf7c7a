// Reads the inputs configuration table and everything it names into a
// configuration: constants, query 5, channel list, rules, records, maps and
// structures, activation values and labels.
#ifndef VT6SEN_READING_H
#define VT6SEN_READING_H

#include <cstdint>
#include <optional>
#include <string>

#include "SenConfiguration.h"
#include "sis/framework/trimset_access.h"

class SenReader {
 public:
  explicit SenReader(const sis::TrimsetAccess& trimset) : trimset_(trimset) {}

  // False on a major error; `config` is then partly filled.
  bool Read(const std::string& table, SenConfiguration& config) const;

 private:
  bool ReadTables(const std::string& table, SenConfiguration& config) const;
  bool ReadRecords(const sis::LongTable& table, SenConfiguration& config) const;
  std::optional<std::string> Resolve(int32_t id) const { return trimset_.ReadVariableName(id); }
  bool Available(const char* name) const;

  const sis::TrimsetAccess& trimset_;
};

// The label of a named item as a display text; nothing asked for an empty name.
std::optional<std::wstring> SenLabel(const sis::TrimsetAccess& trimset, const char* name);

#endif
