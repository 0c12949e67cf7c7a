// The RPM limiter configuration: the supported targets of the opening table,
// the limiter table of 15 words (12 in its older form) and its check.
#ifndef VT7LIM_CONFIG_H
#define VT7LIM_CONFIG_H

#include <cstddef>
#include <cstdint>

#include "sis/framework/tables.h"

namespace lim {

inline constexpr int32_t kStatusNotChecked = -2;
inline constexpr int32_t kStatusUnknown = -1;
inline constexpr int32_t kStatusErrors = 0;
inline constexpr int32_t kStatusUsable = 1;

inline constexpr size_t kTableWords = 15;
inline constexpr size_t kOldTableWords = 12;

// Target bits of word 1 and of the supported targets word.
inline constexpr uint16_t kInjection = 0x0001;
inline constexpr uint16_t kIgnition = 0x0002;
inline constexpr uint16_t kTargets = kInjection | kIgnition;
inline constexpr uint16_t kGradualRise = 0x8000;

// Words of the limiter table.
enum Word : size_t {
  kTarget = 1, kRaceLimit = 2, kLaunchLimit = 3, kMinimumTime = 6, kLaunchLoss = 7, kReinitSpeed = 8,
  kReinitWait = 9, kRaceLoss = 10, kCutOffRange = 11, kRiseTime = 12,
};
inline constexpr size_t kLaunchLimiters = 3;

// The supported targets word as the ECU may give it: injection or ignition,
// nothing in bits 2 to 14.
bool SupportedTargetsValid(uint16_t supported);

// The older 12-word form, which a file may be upgraded from.
bool IsOldForm(const sis::WordTable& t);
// The table with its three rise times at 0 and word 0 at 30.
sis::WordTable Upgraded(sis::WordTable t);

struct CheckResult {
  int32_t status = kStatusNotChecked;
  int32_t message = 0;  // string number, 0 when none
};

CheckResult CheckTable(const sis::WordTable& t, uint16_t supported);

}  // namespace lim

#endif
