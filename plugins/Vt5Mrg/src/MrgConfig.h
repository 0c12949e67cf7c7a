// The rev averaging structure and its check: five words (byte size, 1, 2,
// then the pilot map's vertical scale variable as low and high halves).
#ifndef VT5MRG_CONFIG_H
#define VT5MRG_CONFIG_H

#include <cstdint>
#include <functional>
#include <vector>

#include "sis/framework/tables.h"

namespace mrg {

inline constexpr int32_t kStatusNotChecked = -2;
inline constexpr int32_t kStatusUnknown = -1;
inline constexpr int32_t kStatusErrors = 0;
inline constexpr int32_t kStatusUsable = 1;

inline constexpr size_t kStructureWords = 5;
// Value of the scale variable that says "none" to the host.
inline constexpr int32_t kNoScale = -1;

struct CheckResult {
  int32_t status = kStatusNotChecked;
  std::vector<int32_t> messages;  // string numbers, in report order
};

// The structure's check; `resolves` tells whether an identifier names a variable.
CheckResult CheckStructure(const sis::WordTable& s, const std::function<bool(int32_t)>& resolves);

// The identifier of words 3 (low) and 4 (high).
int32_t ScaleId(const sis::WordTable& s);

// What the pilot map's vertical scale is set to after a check: none while the
// structure is unknown or not checked, or when word 3 chooses none.
int32_t PilotScale(const sis::WordTable& s, int32_t status);

}  // namespace mrg

#endif
