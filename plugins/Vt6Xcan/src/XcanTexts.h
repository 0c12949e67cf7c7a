// Texts the plug-in composes from its string table.
#ifndef VT6XCAN_TEXTS_H
#define VT6XCAN_TEXTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "XcanConfig.h"

namespace xcan {

// `text` with "%1" (and "%2") replaced.
std::wstring Fill(std::wstring text, const std::wstring& first, const std::wstring& second = L"");
// A number in upper-case hexadecimal, without prefix, at least `digits` long.
std::wstring Hex(uint32_t value, int digits = 1);
// The report heading of frame `index` (from 0).
std::wstring FrameHeading(size_t index, const FrameReport& frame);
// The frames label: its text and the maximum.
std::wstring FramesLabel(uint32_t maxFrames);
// The text of a bus type bit (0: not activated).
int32_t BusText(uint16_t bus);

}  // namespace xcan

#endif
