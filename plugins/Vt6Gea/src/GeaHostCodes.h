// Vt6Gea's own host codes that send data, and what becomes of it: the state
// given to the linked variables stays the plug-in's whatever the answer.
#ifndef VT6GEA_GEA_HOST_CODES_H
#define VT6GEA_GEA_HOST_CODES_H

#include "sis/abi/host_codes.h"

namespace gea {

inline constexpr sis::code::SentData kOwnSends[] = {
    {sis::code::kSetStateFlag, sis::code::Sent::Kept},  // the table's state
};

}  // namespace gea

#endif
