// The host's acceptance of a map a plug-in has just written: the map's line
// and column scale variables are read and handed to the host, which may refuse
// the map (its axes do not suit the scales, the user declined).
#ifndef SIS_FRAMEWORK_MAP_ACCEPTANCE_H
#define SIS_FRAMEWORK_MAP_ACCEPTANCE_H

#include <cstdint>

#include "sis/framework/trimset_access.h"

namespace sis {

// The 64-bit question of the acceptance: horizontal (column) scale
// identifier times 2^32 plus the vertical (line) one, both signed.
constexpr int64_t MapAcceptanceKey(int32_t horizontal, int32_t vertical) {
  return static_cast<int64_t>(horizontal) * (int64_t{1} << 32) + static_cast<int64_t>(vertical);
}

// Reads the scales of `map` (0x40061 vertical, 0x40063 horizontal) and asks
// the host to accept it (0x40060). True when the host answered non-zero;
// false when it answered 0 or a call failed (after the host error box).
bool HostAcceptsMap(const TrimsetAccess& trimset, const char* map);

}  // namespace sis

#endif
