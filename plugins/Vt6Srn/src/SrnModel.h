// The RPM sensors configuration as the instance keeps it, and its pure
// checks: the shape of the sensor configuration table, the fields of a
// record, the sensor type table, the flywheel condition of the rules and
// whether the configuration can be saved. No host call here.
#ifndef VT6SRN_SRN_MODEL_H
#define VT6SRN_SRN_MODEL_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

namespace srn {

// Sensor word of a record (low 16 bits).
inline constexpr uint16_t kRpmSensor = 0xFFFF;
inline constexpr uint16_t kCamSensor = 0;

// Sensor types, bits of the type table's word 1 and of the supported types.
inline constexpr uint16_t kInductive = 1;
inline constexpr uint16_t kHall = 2;
inline constexpr uint16_t kTypeBits = kInductive | kHall;

// Check status of a record.
inline constexpr int32_t kStatusUnchecked = -2;
inline constexpr int32_t kStatusUnknown = -1;  // the type table's structure is unknown
inline constexpr int32_t kStatusFaulty = 0;    // a wrong type selection: blocks the save
inline constexpr int32_t kStatusGood = 1;

// Sensor configuration table: byte size, rules text, then records of four words.
inline constexpr size_t kHeaderWords = 2;
inline constexpr size_t kRecordWords = 4;

// The flywheel description table the rules look at, and its words they use.
inline constexpr const char* kFlywheelTable = "TAB_CNFVLM";
inline constexpr size_t kFlywheelWords = 17;

// The fixed ignition advance of the TDC tuning, and its released values.
inline constexpr const char* kAdvanceMin = "AVANCE_MINI_0";
inline constexpr const char* kAdvanceMax = "AVANCE_MAXI_0";
inline constexpr uint16_t kAdvanceReleasedMin = 0;
inline constexpr uint16_t kAdvanceReleasedMax = 0xFFFF;

struct Record {
  uint16_t sensor = kRpmSensor;
  uint16_t supported = 0;
  std::string angleName;  // the reference angle variable
  std::string typeName;   // the sensor type table
  sis::WordTable type;    // its words as last read
  // What the dialog is given: 10, the type table id (low, high), the
  // supported types, the sensor word.
  std::array<uint16_t, 5> expected{};
  int32_t status = kStatusUnchecked;
};

struct Configuration {
  std::vector<Record> records;
  std::vector<sis::Rule> rules;
  std::vector<std::wstring> lines;  // report line per record
};

// The sensor configuration table's shape: word count = word 0 / 4, at least
// three words, and whole records after the header.
bool ShapeAccepted(const sis::LongTable& table);
// A record's sensor word and supported types.
bool RecordAccepted(uint32_t sensorWord, uint32_t supportedWord);
std::array<uint16_t, 5> ExpectedDescriptor(int32_t typeId, uint16_t supported, uint16_t sensor);

// The check of a sensor type table: its status and the string numbers of its
// faults, in the order they are reported.
struct TypeCheck {
  int32_t status = kStatusGood;
  std::vector<int32_t> faults;
};
TypeCheck CheckTypeTable(const sis::WordTable& table, uint16_t supported);

// The flywheel condition: the table was found usable (exactly 17 words, word
// 0 = 34) and its words 11 and 13 are both set. Null: not found or not available.
bool FlywheelCondition(const sis::WordTable* table);
// The value sent for a rule: 1 when its condition is set or the flywheel
// condition holds.
int32_t RuleValue(const sis::Rule& rule, bool flywheel);
// The CN0 keyword list of the rules text.
const std::vector<std::string>& RuleKeywords();

// The type the sensor type dialog opens with: the selection masked with the
// supported types, or the first supported type when none remains.
uint16_t InitialType(uint16_t selected, uint16_t supported);

// No record with status 0 or -1.
bool Savable(const std::vector<Record>& records);
// The first record of `sensor`, or none.
std::optional<size_t> FirstRecordOf(const std::vector<Record>& records, uint16_t sensor);

}  // namespace srn

#endif
