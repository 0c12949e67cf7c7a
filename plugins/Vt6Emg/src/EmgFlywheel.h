// The flywheel description tables and the timing words of the flywheel
// table, computed from the cylinder count and the flywheel word (teeth in the
// low byte, tooth positions in the high byte). Pure: no host calls.
#ifndef VT6EMG_EMG_FLYWHEEL_H
#define VT6EMG_EMG_FLYWHEEL_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "sis/framework/tables.h"

namespace emg {

// The flywheel table's words this computation writes; the others are kept.
namespace wheel {
inline constexpr size_t kWheel = 1;      // teeth | positions << 8
inline constexpr size_t kTiming0 = 2;    // 257 n - 258
inline constexpr size_t kSyncRpm = 3;    // kept
inline constexpr size_t kReserved = 4;   // kept
inline constexpr size_t kTiming5 = 5;    // words 5 to 10
inline constexpr size_t kPhaseType = 11;
inline constexpr size_t kPhaseMark = 12;
inline constexpr size_t kPhaseMarks = 13;  // marks | start tooth << 8
inline constexpr size_t kAuxPhase = 14;    // 14 to 16
inline constexpr size_t kWords = 17;
}  // namespace wheel

// Teeth minus positions: the kinds of flywheel the ECU knows.
enum class WheelKind { Regular, MissingOne, MissingTwo, ExtraOne, Unknown };

inline int32_t Teeth(uint16_t flywheelWord) { return flywheelWord & 0xFF; }
inline int32_t Positions(uint16_t flywheelWord) { return flywheelWord >> 8; }
WheelKind KindOf(int32_t teethMinusPositions);

struct FlywheelTables {
  std::array<sis::WordTable, 4> descriptions;  // empty after a failure
  std::array<uint16_t, 7> timing{};            // flywheel table words kTimingWords, in that order
};
inline constexpr std::array<size_t, 7> kTimingWords = {2, 5, 6, 7, 8, 9, 10};

// False (and empty tables) for an unknown flywheel, a wheel of fewer than
// three teeth or no cylinders.
bool ComputeFlywheel(int32_t cylinders, uint16_t flywheelWord, FlywheelTables& out);

// `wheelTable` with its timing words replaced by those of `computed`.
sis::WordTable WithTiming(const sis::WordTable& wheelTable, const FlywheelTables& computed);

// Integer division rounding up from half the divisor: floor(x / y) + 1 when
// x mod y >= floor(y / 2). Ties go up for an even y; for an odd y the step
// comes half a unit early, which is what the ECU expects.
uint64_t RoundDiv(uint64_t x, uint64_t y);
// x mod m in 0 .. m - 1 for any sign of x (m > 0).
int32_t Wrap(int32_t x, int32_t m);

}  // namespace emg

#endif
