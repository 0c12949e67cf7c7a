// The host's map editor (0x40060): the map is edited with the variables that
// index its lines and columns. The question is 8 bytes, the 64-bit value
// column variable * 2^32 + line variable with both identifiers signed, so a
// line variable of -1 ("none") borrows from the column half: it is not the
// two words side by side.
#ifndef SIS_FRAMEWORK_MAP_EDIT_H
#define SIS_FRAMEWORK_MAP_EDIT_H

#include <cstdint>

#include "sis/framework/trimset_access.h"

namespace sis {

// The 64-bit question for a map indexed by `line` and `column` (identifiers, -1 for none).
int64_t MapEditPayload(int32_t line, int32_t column);

// Asks the host to edit `map` with those scale variables; true when it
// accepted (a non-zero answer). A failed call shows the host's box.
bool EditMapWithScales(const TrimsetAccess& trimset, const char* map, int32_t line, int32_t column);

// The same question for a map a plug-in has just written, with the scales
// the map has now (0x40061 line, 0x40063 column): the host may refuse it
// (its axes do not suit the scales, the user declined). False when it
// answered 0 or a call failed (after the host error box).
bool HostAcceptsMap(const TrimsetAccess& trimset, const char* map);

}  // namespace sis

#endif
