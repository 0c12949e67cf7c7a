/*
 * Validates the tables behind the sensor records and derives values from them. This covers the
 * shape of the record table, each record's sensor and supported words, the type table's selected
 * type, the flywheel condition and a rule's value. The statuses set by CheckTypeTable feed Savable
 * and the tuning checks.
 */
#include "SrnModel.h"

#include <bit>

#include "resource_ids.h"

namespace srn {

bool ShapeAccepted(const sis::LongTable& table) {
  // The first word gives the table's length in bytes. It must be at least 12 and must equal four
  // bytes per word.
  if (table.size() < kHeaderWords + 1) return false;
  const auto bytes = static_cast<uint32_t>(table[0]);
  if (bytes < 12 || bytes / 4 != table.size()) return false;
  // The words after the header must form whole records only.
  return (table.size() - kHeaderWords) % kRecordWords == 0;
}

bool RecordAccepted(uint32_t sensorWord, uint32_t supportedWord) {
  // Only the low 16 bits of each word are compared.
  const uint32_t sensor = sensorWord & 0xFFFF;
  const uint32_t supported = supportedWord & 0xFFFF;
  return (sensor == kRpmSensor || sensor == kCamSensor) && supported >= 1 && supported <= 3;
}

std::array<uint16_t, 5> ExpectedDescriptor(int32_t typeId, uint16_t supported, uint16_t sensor) {
  const auto id = static_cast<uint32_t>(typeId);
  // The type id is split into its low and high halves. For example, 0x00020005 gives 5, then 2.
  return {10, static_cast<uint16_t>(id & 0xFFFF), static_cast<uint16_t>(id >> 16), supported, sensor};
}

TypeCheck CheckTypeTable(const sis::WordTable& table, uint16_t supported) {
  TypeCheck check;
  // Any table other than exactly two words with a first word of 4 is marked unknown. No further
  // checks run on it.
  if (table.size() != 2 || table[0] != 4) {
    check.status = kStatusUnknown;
    check.faults.push_back(vt6srn::res::kUnknownStructure);
    return check;
  }
  const uint16_t type = table[1];
  bool fault = false;
  // Any bit set outside the supported type bits is a fault.
  if ((type & ~(supported & kTypeBits)) != 0) {
    check.faults.push_back(vt6srn::res::kTypeNotKnown);
    fault = true;
  }
  // Only the supported types count as selected: a type the ECU does not know
  // selects nothing.
  switch (std::popcount(static_cast<unsigned>(type & supported & kTypeBits))) {
    case 0:
      check.faults.push_back(vt6srn::res::kNoType);
      fault = true;
      break;
    case 2:
      check.faults.push_back(vt6srn::res::kManyTypes);
      fault = true;
      break;
    default: break;
  }
  check.status = fault ? kStatusFaulty : kStatusGood;
  return check;
}

bool FlywheelCondition(const sis::WordTable* table) {
  // A null table, a wrong size, or a first word that is not twice the word count gives false.
  if (!table || table->size() != kFlywheelWords || (*table)[0] != kFlywheelWords * 2) return false;
  return (*table)[11] != 0 && (*table)[13] != 0;
}

int32_t RuleValue(const sis::Rule& rule, bool flywheel) {
  // The rule counts as set when its first condition is non-zero. A set flywheel condition also
  // gives 1.
  const bool set = !rule.conditions.empty() && rule.conditions[0] != 0;
  return set || flywheel ? 1 : 0;
}

const std::vector<std::string>& RuleKeywords() {
  static const std::vector<std::string> keywords = {"CN0"};
  return keywords;
}

uint16_t InitialType(uint16_t selected, uint16_t supported) {
  // If the selection holds no supported type, inductive is chosen when supported, otherwise Hall.
  // For example, Hall selected with only inductive supported gives inductive.
  const uint16_t masked = selected & supported & kTypeBits;
  if (masked != 0) return masked;
  return (supported & kInductive) != 0 ? kInductive : kHall;
}

bool Savable(const std::vector<Record>& records) {
  for (const Record& r : records) {
    // A single faulty or unknown record blocks saving. An empty list is savable.
    if (r.status == kStatusFaulty || r.status == kStatusUnknown) return false;
  }
  return true;
}

std::optional<size_t> FirstRecordOf(const std::vector<Record>& records, uint16_t sensor) {
  for (size_t i = 0; i < records.size(); ++i) {
    // Only the first record of the sensor is returned, even when later records share it.
    if (records[i].sensor == sensor) return i;
  }
  return std::nullopt;
}

}  // namespace srn
