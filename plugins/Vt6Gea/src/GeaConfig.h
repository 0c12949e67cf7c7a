// The gearbox configuration table and its rules, without a host: the table
// formats and their migration, the default table, the switch input classes
// from the compiled inputs table, the check and the dialog's normalisation.
//
// Table (16-bit words, 11 + 3k): 0 byte size, 1 gap time (ms), 2 downshift
// RPM, 3 upshift RPM, 4 upshift accelerator, 5 switch word, 6 downshift level,
// 7 upshift level (mV), 8 9 10 the linked variables' values, then k gear
// records (low, high, name code).
#ifndef VT6GEA_GEA_CONFIG_H
#define VT6GEA_GEA_CONFIG_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sis/framework/tables.h"

namespace gea {

// Configuration status of the table.
inline constexpr int32_t kStatusNotChecked = -2;
inline constexpr int32_t kStatusUnknown = -1;
inline constexpr int32_t kStatusErrors = 0;
inline constexpr int32_t kStatusValid = 1;

// Table words.
inline constexpr size_t kGap = 1;
inline constexpr size_t kDownRpm = 2;
inline constexpr size_t kUpRpm = 3;
inline constexpr size_t kUpThrottle = 4;
inline constexpr size_t kSwitchWord = 5;
inline constexpr size_t kDownLevel = 6;
inline constexpr size_t kUpLevel = 7;
inline constexpr size_t kLinkedA = 8;
inline constexpr size_t kLinkedB = 9;
inline constexpr size_t kLinkedC = 10;
inline constexpr size_t kHeaderWords = 11;
inline constexpr size_t kRecordWords = 3;

// Switch word bits.
inline constexpr uint16_t kOnOffSwitch = 0x0001;
inline constexpr uint16_t kAnalogSwitch = 0x0002;
inline constexpr uint16_t kSwitchTypeBits = kOnOffSwitch | kAnalogSwitch;
inline constexpr uint16_t kCutUpshift = 0x0800;
inline constexpr uint16_t kCutDownshift = 0x1000;
inline constexpr uint16_t kWholeTimeUpshift = 0x2000;
inline constexpr uint16_t kAllowedSwitchBits = 0x3803;

// Input channel classes that allow each switch type.
inline constexpr uint32_t kOnOffClasses = 0x38;
inline constexpr uint32_t kAnalogClasses = 0x28;
inline constexpr uint32_t kSwitchConfiguredClasses = 0x3C;
inline constexpr uint32_t kClassUnknown = 0x8000;

// Limits.
inline constexpr uint16_t kMaxGap = 10000;
inline constexpr uint16_t kMaxRpm = 60000;
inline constexpr uint16_t kMaxThrottle = 1000;
inline constexpr uint16_t kMaxMillivolts = 5000;
inline constexpr uint16_t kOnOffUpLevel = 0xFFFF;
inline constexpr uint16_t kLowestC = 0x8000;

// Gear name codes.
inline constexpr uint16_t kReverse = 0x7FFF;
inline constexpr uint16_t kNeutral = 0x8000;

// The descriptor words the rules use.
struct Descriptor {
  uint32_t maxGears = 0;    // forward gear codes allowed (word 12)
  uint32_t boundB = 0;      // upper bound of linked variable B (word 13)
  uint32_t switchBits = 0;  // switch word bits allowed (word 14)
};

// Descriptor words 12 to 14 as read: false when one breaks its rule.
bool DescriptorOk(const Descriptor& d);

enum class Format { Current, A, B, Unknown };

// The table's format by its word count (word 0 must give the same count).
Format FormatOf(const sis::WordTable& t);
// A format A or B table in the current format; word 10 gets 0x8000.
sis::WordTable Migrate(const sis::WordTable& t, Format from);
// The table written when the ECU's table is unknown: one neutral gear.
sis::WordTable DefaultTable();

// Number of gear records of a current-format table.
inline size_t GearCount(const sis::WordTable& t) {
  return t.size() > kHeaderWords ? (t.size() - kHeaderWords) / kRecordWords : 0;
}
inline size_t RecordAt(size_t gear) { return kHeaderWords + kRecordWords * gear; }

// The input classes of the gear position and switch measurements.
struct InputClasses {
  uint32_t position = kClassUnknown;
  uint32_t switchClass = kClassUnknown;
  bool Configured() const {
    return (position & kSwitchConfiguredClasses) != 0 && (switchClass & kSwitchConfiguredClasses) != 0;
  }
};
// From the compiled inputs table (nullopt: not usable), by the two key identifiers.
InputClasses EvaluateClasses(const std::optional<sis::WordTable>& compiled, int32_t positionKey, int32_t switchKey);

// What the check of a current-format table found: its status and the string
// numbers of its report lines, in order.
struct CheckResult {
  int32_t status = kStatusNotChecked;
  std::vector<int32_t> lines;
};
// Gears, thresholds, switch word and switch levels of a current-format table.
CheckResult CheckTable(const sis::WordTable& t, const Descriptor& d, uint32_t switchClass);

// The dialog's working copy, prepared by status: the default table for an
// unknown format, every value brought into its range below status 1, the
// downshift cut and word 10 settled for every status.
sis::WordTable PrepareForDialog(const sis::WordTable& t, int32_t status, const Descriptor& d, uint32_t switchClass);
// An on-off switch neither cuts ignition at downshift nor keeps word 10 below 0x8000.
void SettleOnOff(sis::WordTable& t);

// Gear display names: "REVERSE", "NEUTRAL" or the forward gear's number.
struct GearName {
  enum class Kind { Reverse, Neutral, Forward } kind;
  uint32_t number = 0;  // forward gear n
};
GearName NameOf(uint16_t code);

// Windows from the gears' recorded means (millivolts), in gear order: low
// and high limits reaching 40 % towards each neighbour by mean. `apart` is
// false when two means are equal, so that some gears could not be told apart.
struct GearWindow {
  uint16_t low = 0;
  uint16_t high = 0;
};
struct Windows {
  std::vector<GearWindow> windows;
  bool apart = true;
};
Windows ComputeWindows(const std::vector<uint32_t>& means);

}  // namespace gea

#endif
