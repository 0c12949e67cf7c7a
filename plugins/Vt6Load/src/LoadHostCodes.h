// Vt6Load's own codes that send data: the title and help lines written to a
// display (handed over) and the value sent to be formatted (kept).
#ifndef VT6LOAD_LOADHOSTCODES_H
#define VT6LOAD_LOADHOSTCODES_H

#include "sis/abi/host_codes.h"

namespace load {

inline constexpr sis::code::SentData kOwnSends[] = {
    {sis::code::kWriteTitleLines, sis::code::Sent::HandedOver},
    {sis::code::kWriteHelpLines, sis::code::Sent::HandedOver},
    {sis::code::kFormatValue, sis::code::Sent::Kept},
};

}  // namespace load

#endif
