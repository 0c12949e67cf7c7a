// The coil load map: coil loading angle by engine RPM (lines) and supply
// voltage (five columns, 8 to 16 volts), computed from the coil's loading
// times, and the reverse reading the coil dialog starts from.
#ifndef VT8MIS_MIS_COIL_MAP_H
#define VT8MIS_MIS_COIL_MAP_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sis/framework/tables.h"

namespace mis {

inline constexpr size_t kVoltages = 5;
using CoilTimes = std::array<int32_t, kVoltages>;  // microseconds at 8, 10, 12, 14, 16 volts

inline constexpr int64_t kFullCyclePeriod = 120000000;  // one engine cycle (720 degrees) at 1 RPM, in microseconds
inline constexpr int64_t kHalfCyclePeriod = 60000000;

// Ignition configurations the computation distinguishes.
enum class Ignition { Distributed, TwinSpark, FullStatic };

// The spark period constant; nullopt for a distributed ignition on 0
// cylinders (no spark period at all).
std::optional<int64_t> SparkPeriod(Ignition ignition, int32_t cylinders);

// The spark period of an engine configuration: ignition word bit 0
// distributed, bit 1 twin spark, bit 2 with phase type 0 semi static.
std::optional<int64_t> EngineSparkPeriod(const sis::WordTable& cnfeng, const sis::WordTable& cnfvlm);

// The coil load map for `times` with spark period `period`.
sis::WordTable ComputeCoilMap(const CoilTimes& times, int64_t period);

// The coil times table holding `times`.
sis::WordTable CoilTimesTable(const CoilTimes& times);

// Map shape accepted from the Trimset (word 0 consistent, the map rules).
bool CoilMapReadable(const sis::WordTable& map);
// A 16-bit table of exactly `words` words, consistent with its word 0.
bool TableReadable(const sis::WordTable& table, size_t words);

// The times the coil dialog opens with: the times table's when the map
// recomputed from it equals the current one, else read back from the map.
CoilTimes InitialTimes(const sis::WordTable& map, const sis::WordTable& times, const sis::WordTable& cnfeng,
                       const sis::WordTable& cnfvlm);

// The radio the ignition word checks; nullopt when none.
std::optional<Ignition> IgnitionOf(const sis::WordTable& cnfeng, const sis::WordTable& cnfvlm);

// The names of the coil load map and its times table. `hostMap`: the
// action's table when the host named one that exists.
struct CoilNames {
  std::string map;    // empty: no map found
  std::string times;  // empty: the map's name has no "_"
};
template <class Exists>
CoilNames ResolveCoilNames(const std::optional<std::string>& hostMap, const std::string& action, Exists exists) {
  CoilNames names;
  if (hostMap && !hostMap->empty() && exists(*hostMap)) {
    names.map = *hostMap;
  } else if (const size_t cut = action.find('_'); cut != std::string::npos && exists(action.substr(cut + 1))) {
    names.map = action.substr(cut + 1);
  }
  if (const size_t cut = names.map.find('_'); cut != std::string::npos) names.times = "TAB" + names.map.substr(cut);
  return names;
}

}  // namespace mis

#endif
