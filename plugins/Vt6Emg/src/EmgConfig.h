// The engine configuration as Vt6Emg holds it: the six tables it tunes, the
// four capability images the ECU declares, and the words they hold.
#ifndef VT6EMG_EMG_CONFIG_H
#define VT6EMG_EMG_CONFIG_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "EmgFlywheel.h"
#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

namespace emg {

// The engine table's words.
namespace engine {
inline constexpr size_t kCylinders = 1;
inline constexpr size_t kInjection = 2;
inline constexpr size_t kIgnition = 3;
inline constexpr size_t kDelay = 4;
inline constexpr size_t kWords = 5;
inline constexpr size_t kFormerWords = 4;  // cylinders, ignition, delay: no injection word
}  // namespace engine

namespace wheel {
inline constexpr size_t kFormerWords = 14;
}  // namespace wheel

// Ignition word bits.
inline constexpr uint16_t kDistributed = 1;
inline constexpr uint16_t kTwinSpark = 2;
inline constexpr uint16_t kStatic = 4;

// The cylinder counts the ECU may accept, bit i of the cylinder mask for the
// i-th count.
inline constexpr std::array<int32_t, 9> kCylinderCounts = {1, 2, 3, 4, 5, 6, 8, 10, 12};
// 1 << index of `count` in kCylinderCounts, 0 for any other count.
uint32_t CylinderBit(int32_t count);

// The six tables, in the order of the descriptor and of their transmission.
enum TableIndex : size_t { kEngineTable = 0, kWheelTable = 1, kFirstDescription = 2, kTableCount = 6 };

// Capability images: word 0 their byte size, then the words below.
struct Capabilities {
  sis::WordTable cylinders;  // [1] cylinder mask
  sis::WordTable phase;      // [1] phase type mask
  sis::WordTable ignition;   // [1] modes, [2] channels, [3] distributed outputs, [4] highest delay
  sis::WordTable injection;  // [1] configurations, [2] channels
};

// The images of the ECU's 32-bit capability tables; nullopt-like empty table
// when the table is refused.
sis::WordTable CylinderImage(const sis::LongTable& table);
sis::WordTable PhaseImage(const sis::LongTable& table);
sis::WordTable IgnitionImage(const sis::LongTable& table);
sis::WordTable InjectionImage(const sis::LongTable& table);

// A word of a table, 0 when the table is shorter.
inline uint16_t At(const sis::WordTable& t, size_t i) { return i < t.size() ? t[i] : 0; }

// The tables as one set: engine, flywheel, description tables 1 to 4.
using TableSet = std::array<sis::WordTable, kTableCount>;

struct Configuration {
  std::array<std::string, kTableCount> names;
  TableSet tables;
  Capabilities caps;
  std::vector<sis::Rule> rules;
  int32_t status = -2;  // -2 not checked, -1 format unknown, 0 errors, 1 valid
  bool connectionPending = false;
};

// The dependency rules' condition keywords.
std::vector<std::string> RuleKeywords();
// Whether `rule` holds for the engine table (CN0/CN1 injection and cylinders,
// CN2/CN3 and CN4/CN5 ignition and cylinders).
bool RuleActive(const sis::Rule& rule, const sis::WordTable& engineTable);

}  // namespace emg

#endif
