// Reading the sensor configuration: the configuration table, its rules text
// and the records with their type tables. Any fault fails the whole reading.
#ifndef VT6SRN_SRN_READING_H
#define VT6SRN_SRN_READING_H

#include <optional>
#include <string>

#include "SrnModel.h"
#include "sis/framework/trimset_access.h"

class SrnReader {
 public:
  explicit SrnReader(const sis::TrimsetAccess& trimset) : trimset_(trimset) {}

  // False on any fault; `config` is then left empty.
  bool Read(const std::string& table, srn::Configuration& config) const;
  // "TAB_CNFVLM" when it exists, is available and reads as a word table.
  std::optional<sis::WordTable> ReadFlywheel() const;

 private:
  bool ReadAll(const std::string& table, srn::Configuration& config) const;

  const sis::TrimsetAccess& trimset_;
};

#endif
