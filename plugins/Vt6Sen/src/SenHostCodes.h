// Vt6Sen's own host codes that send data, and what becomes of it: none of
// them hands data over, so the plug-in frees what it sent whatever the answer.
#ifndef VT6SEN_SEN_HOST_CODES_H
#define VT6SEN_SEN_HOST_CODES_H

#include "sis/abi/host_codes.h"

namespace sen {

inline constexpr sis::code::SentData kOwnSends[] = {
    {sis::code::kSetStateFlag, sis::code::Sent::Kept},       // int 0 or 1
    {sis::code::kFormatValue, sis::code::Sent::Kept},        // the value to format; a text back
    {sis::code::kChannelUse, sis::code::Sent::Kept},         // int 0; a text back
    {sis::code::kChannelText, sis::code::Sent::Kept},        // text
    {sis::code::kAttachStateTexts, sis::code::Sent::Kept},   // the 16 texts, NUL-separated
    {sis::code::kRemoveStateTexts, sis::code::Sent::Kept},   // int -1
};

}  // namespace sen

#endif
