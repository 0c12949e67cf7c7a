// The potentiometer calibration tables and the pure rules around them: the
// check of a table, the default table, building a table from two recorded
// tensions (or from a learned motorised throttle), and the motor commands.
//
// A calibration table is a 1 x 2 map (14 words): its single X breakpoint,
// the lower and higher tension (Y breakpoints, words 10 and 11) and the
// position in thousandths of full travel at each (words 12 and 13, 0 and
// 1000 or 1000 and 0).
#ifndef VT6CAL_CAL_MODEL_H
#define VT6CAL_CAL_MODEL_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sis/framework/tables.h"

namespace cal {

// Calibration status of a table.
inline constexpr int32_t kNotReceived = -2;
inline constexpr int32_t kStructureUnknown = -1;
inline constexpr int32_t kPositionsWrong = 0;
inline constexpr int32_t kValid = 1;

inline constexpr size_t kLowTension = 10;
inline constexpr size_t kHighTension = 11;
inline constexpr size_t kLowPosition = 12;
inline constexpr size_t kHighPosition = 13;
inline constexpr uint16_t kFullTravel = 1000;
inline constexpr int32_t kMinSpan = 1000;  // least difference of the two tensions

// The table a calibration starts from when the present one is unusable.
sis::WordTable DefaultTable();

struct TableCheck {
  int32_t status = kNotReceived;
  int32_t message = 0;  // string number of the report line, 0 for none
};
// The check of a received table: structure (map rules, 1 x 2), then positions.
TableCheck CheckTable(const sis::WordTable& table);

// Why a table cannot be built.
enum class BuildFault { None, Missing, TooClose };

// Words 10 to 13 from the tension recorded at the closed / released end
// (`atRest`) and at the open / pushed end (`atFull`).
BuildFault BuildFromTensions(sis::WordTable& table, std::optional<int32_t> atRest, std::optional<int32_t> atFull);

// Words 10 to 13 of a motorised throttle from its closed and opened tensions
// (moved by the user within the learned ones) and the learned averages: the
// tensions are pulled inside the learned span by a hundredth of it.
BuildFault BuildThrottle(sis::WordTable& table, std::optional<int32_t> closed, std::optional<int32_t> opened,
                         int32_t closedLearned, int32_t openedLearned);

// Motor commands of the motorised throttle for a command strength (50..100).
inline constexpr int32_t kStopCommand = 0xFFFF;
inline constexpr int32_t kMinStrength = 50;
inline constexpr int32_t kMaxStrength = 100;
int32_t OpenCommand(int32_t strength);
int32_t CloseCommand(int32_t strength);

}  // namespace cal

#endif
