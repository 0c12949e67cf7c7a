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

}  // namespace sis

#endif
