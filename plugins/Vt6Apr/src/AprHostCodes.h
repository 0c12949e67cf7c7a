// Host codes of the self-learning plug-in's own, and how the data it sends
// with them is owned.
#ifndef VT6APR_APR_HOST_CODES_H
#define VT6APR_APR_HOST_CODES_H

#include "sis/abi/host_codes.h"

namespace apr::code {

// The display text of the learning state's current value; the integer sent
// (a pair of 16-bit indexes, both 0) stays the plug-in's.
inline constexpr int32_t kStateText = sis::code::kStateText;

inline constexpr sis::code::SentData kOwnSends[] = {
    {kStateText, sis::code::Sent::Kept},
};

}  // namespace apr::code

#endif
