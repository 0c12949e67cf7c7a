/*
 * Builds the coil load map as a 16-bit word table and reads it back. ComputeCoilMap joins four
 * fixed RPM lines to one line per loading time, then fills every cell through Cell. Cell turns the
 * time allowed at that RPM into a 16-bit fraction of the 720-degree cycle, rounded through
 * hundredths and tenths of a degree. SparkPeriod, EngineSparkPeriod and IgnitionOf turn an
 * ignition choice or the engine tables into a spark period or a radio. InitialTimes recovers the
 * times a map came from.
 */
#include "MisCoilMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sis/framework/map_rules.h"

namespace mis {
namespace {

constexpr int64_t kCoilOffset = 750;  // microseconds kept free of loading in each spark period
constexpr int64_t kFixedLines[] = {100, 200, 500, 1000};
constexpr uint16_t kFirstVoltage = 8000;  // millivolts
constexpr uint16_t kVoltageStep = 2000;
constexpr size_t kIgnitionWord = 3;
constexpr size_t kCylindersWord = 1;
constexpr size_t kPhaseTypeWord = 11;
constexpr int64_t kDeriveFromRpm = 3000;

// Floor division and non-negative remainder, for values that may be negative.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

uint16_t Cell(int64_t rpm, int32_t time, int64_t period) {
  using ld = long double;
  // Caps the time at the spark period at this RPM minus 750 µs; at period 120000000, rpm 32000 and
  // time 3000, both bounds give 3000.
  const ld x = std::min(static_cast<ld>(time), static_cast<ld>(period) / static_cast<ld>(rpm) - ld{750});
  // Scales x into a 16-bit share of one engine cycle of 120000000 / rpm µs; the example gives
  // 52428.8 + 0.5 = 52429.3, kept unrounded.
  ld a = x * ld{65536} * static_cast<ld>(rpm) / ld{120000000} + ld{0.5};
  if (a >= ld{65535}) a = ld{65535};
  // Continuing the example, b is 57601 and d is 5760, and the result floors 5760 * 655360 / 72000
  // = 52428.8 to 52428. FloorDiv keeps this rounding right when x is negative.
  const auto b = static_cast<int64_t>(a * ld{72000} / ld{65536} + ld{0.5});  // hundredths of a degree
  const int64_t d = FloorDiv(b, 10) + (FloorMod(b, 10) >= 5 ? 1 : 0);      // tenths of a degree
  return static_cast<uint16_t>(FloorDiv(d * 655360, 72000));
}

}  // namespace

std::optional<int64_t> SparkPeriod(Ignition ignition, int32_t cylinders) {
  switch (ignition) {
    case Ignition::Distributed:
      if (cylinders == 0) return std::nullopt;
      return kFullCyclePeriod / cylinders;
    case Ignition::TwinSpark: return kHalfCyclePeriod;
    case Ignition::FullStatic: break;
  }
  return kFullCyclePeriod;
}

std::optional<int64_t> EngineSparkPeriod(const sis::WordTable& cnfeng, const sis::WordTable& cnfvlm) {
  const uint16_t ignition = cnfeng[kIgnitionWord];
  // Bit 0 decides before bits 1 and 2. Bit 2 gives the half period only with phase type 0, and a
  // word with none of these bits gives the full period.
  if (ignition & 0x1) return SparkPeriod(Ignition::Distributed, cnfeng[kCylindersWord]);
  if ((ignition & 0x2) || ((ignition & 0x4) && cnfvlm[kPhaseTypeWord] == 0)) return kHalfCyclePeriod;
  return kFullCyclePeriod;
}

std::optional<Ignition> IgnitionOf(const sis::WordTable& cnfeng, const sis::WordTable& cnfvlm) {
  const uint16_t ignition = cnfeng[kIgnitionWord];
  // Uses the same tests in the same order as EngineSparkPeriod, except that no bit set gives
  // nullopt rather than full static.
  if (ignition & 0x1) return Ignition::Distributed;
  if ((ignition & 0x2) || ((ignition & 0x4) && cnfvlm[kPhaseTypeWord] == 0)) return Ignition::TwinSpark;
  if (ignition & 0x4) return Ignition::FullStatic;
  return std::nullopt;
}

sis::WordTable ComputeCoilMap(const CoilTimes& times, int64_t period) {
  std::vector<int64_t> lines(std::begin(kFixedLines), std::end(kFixedLines));
  // Each time adds the RPM at which the time plus 750 µs fills one spark period. For example,
  // 120000000 / 3750 = 32000, and t = 0 gives 160000, which is capped at 65535.
  for (const int32_t t : times) lines.push_back(std::min<int64_t>(period / (t + kCoilOffset), 65535));
  std::sort(lines.begin(), lines.end());
  // Equal times, or a time landing on a fixed line, collapse into one line, so n runs from 5 to 9.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

  const size_t n = lines.size();
  // Word 0 is the size in bytes. Nine header words, n lines, 5 voltages and 5n cells make 14 + 6n
  // words.
  sis::WordTable map = {static_cast<uint16_t>(2 * (14 + 6 * n)), static_cast<uint16_t>(n), kVoltages, 0, 2, 0, 0, 0,
                        0xFFFF};
  for (const int64_t r : lines) map.push_back(static_cast<uint16_t>(r));
  for (size_t k = 0; k < kVoltages; ++k) map.push_back(static_cast<uint16_t>(kFirstVoltage + kVoltageStep * k));
  for (const int64_t r : lines) {
    for (const int32_t t : times) map.push_back(Cell(r, t, period));
  }
  return map;
}

sis::WordTable CoilTimesTable(const CoilTimes& times) {
  // Word 0 is the byte size of this 6-word table, 12.
  sis::WordTable table = {2 * (kVoltages + 1)};
  for (const int32_t t : times) table.push_back(static_cast<uint16_t>(t));
  return table;
}

bool TableReadable(const sis::WordTable& table, size_t words) {
  // Integer division lets an odd word 0 pass, such as 11 for 5 words.
  return table.size() == words && table[0] / 2 == words;
}

bool CoilMapReadable(const sis::WordTable& map) {
  // The size test passes only from 9 words upward.
  return map.size() * 2 > 17 && map[0] / 2 == map.size() && sis::maps::KeepsMapRules(map);
}

CoilTimes InitialTimes(const sis::WordTable& map, const sis::WordTable& times, const sis::WordTable& cnfeng,
                       const sis::WordTable& cnfvlm) {
  CoilTimes stored{};
  for (size_t k = 0; k < kVoltages; ++k) stored[k] = times[k + 1];
  // Only exact equality with the recomputed map keeps the stored times; without a spark period it
  // reads the map back instead.
  if (const auto period = EngineSparkPeriod(cnfeng, cnfvlm); period && ComputeCoilMap(stored, *period) == map) {
    return stored;
  }

  CoilTimes derived;
  // 15000, the dialog's largest time, stays wherever the map yields no value.
  derived.fill(15000);
  const size_t lines = map[sis::maps::kCountWord];
  const size_t columns = map[sis::maps::kLinesWord];
  for (size_t i = 0; i < lines; ++i) {
    const int64_t r = map[sis::maps::FirstX() + i];
    // Only the first line at 3000 RPM or more is read, because the break after the inner loop ends
    // the search.
    if (r < kDeriveFromRpm) continue;
    const int64_t c = kFullCyclePeriod / r;
    for (size_t k = 0; k < kVoltages && k < columns; ++k) {
      // A column whose voltage is not 8000 + 2000k stops the reading, and later times keep 15000.
      if (map[sis::maps::FirstY(map) + k] != kFirstVoltage + kVoltageStep * k) break;
      const int64_t v = map[sis::maps::FirstCell(map) + columns * i + k];
      // For example, at 4000 RPM c is 30000 µs per cycle, so a cell of 16384 gives 30000 * 16384 /
      // 65536 = 7500.
      derived[k] = static_cast<int32_t>(c * v / 65536);
    }
    break;
  }
  return derived;
}

}  // namespace mis
