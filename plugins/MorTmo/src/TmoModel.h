// The engine commands test table and the coil loading time: pure functions on
// the Trimset's words, without the host.
#ifndef MORTMO_MODEL_H
#define MORTMO_MODEL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sis/framework/tables.h"

namespace tmo {

inline constexpr int32_t kStatusNotReceived = -2;
inline constexpr int32_t kStatusUnusable = -1;
inline constexpr int32_t kStatusErrors = 0;
inline constexpr int32_t kStatusValid = 1;

// The test command table: byte size, command word, duration, period.
inline constexpr size_t kCommandWords = 4;
inline constexpr uint16_t kRun = 0x8000;
inline constexpr uint16_t kInjection = 0x2000;
inline constexpr uint16_t kIgnition = 0x4000;
inline constexpr uint16_t kUnknownBits = 0x1F00;
inline constexpr uint16_t kChannelBits = 0x00FF;
// Channels A to D; the ECU drives no fifth channel.
inline constexpr uint16_t kChannels = 4;
inline constexpr uint16_t kInjectionDuration = 10000;
inline constexpr uint16_t kRunPeriod = 1000;

struct CheckResult {
  int32_t status = kStatusValid;
  std::vector<int32_t> messages;  // string-table texts, in order
};

// Check of a received test command table.
CheckResult CheckCommandTable(const sis::WordTable& table);

// The table commanding `command` (0x8000 alone: stopped) for `duration`, every `period` ms.
sis::WordTable CommandTable(uint16_t command, uint16_t duration, uint16_t period);

// The coil loading time for `rpm` and the supply `voltage` from the map, or -1
// when the map breaks the map rules. The lookup interpolates in 64-bit integers
// and truncates towards zero, first along X, then along Y.
int32_t CoilLoadingTime(const sis::WordTable& map, int64_t rpm, int64_t voltage);
inline constexpr int64_t kCoilTestRpm = 3000;

}  // namespace tmo

#endif
