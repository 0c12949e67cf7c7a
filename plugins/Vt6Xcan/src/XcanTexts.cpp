/*
 * Builds the plug-in's user texts: placeholders filled in loaded strings, hexadecimal numbers,
 * frame headings, the frames label and the string of each bus type bit.
 */
#include "XcanTexts.h"

#include <array>
#include <cwchar>

#include "resource_ids.h"
#include "sis/platform/module.h"

namespace xcan {
namespace {

void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  // The search resumes after the inserted text, so a replacement that itself contains `what` is
  // not replaced again and the loop ends.
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

// "%1" goes first, so a `first` containing "%2" has that part replaced by `second` as well; an
// empty `second` just removes "%2".
std::wstring Fill(std::wstring text, const std::wstring& first, const std::wstring& second) {
  ReplaceAll(text, L"%1", first);
  ReplaceAll(text, L"%2", second);
  return text;
}

// "%0*X" pads with zeros to `digits`, e.g. Hex(7, 3) gives "007"; the 16-character buffer holds
// the 8 digits of any uint32_t and the terminator.
std::wstring Hex(uint32_t value, int digits) {
  std::array<wchar_t, 16> buffer{};
  std::swprintf(buffer.data(), buffer.size(), L"%0*X", digits, value);
  return buffer.data();
}

std::wstring FrameHeading(size_t index, const FrameReport& frame) {
  const std::wstring number = std::to_wstring(index + 1);
  if (!frame.hasIdentifier) return Fill(sis::LoadString(vt6xcan::res::kFrameNumber), number);
  // An 11-bit identifier gets three digits (0x7 shows as "007"), a 29-bit one no padding; the
  // shown frame number counts from 1.
  return Fill(sis::LoadString(vt6xcan::res::kFrameHeading), number, Hex(frame.identifier, frame.extended ? 1 : 3));
}

std::wstring FramesLabel(uint32_t maxFrames) {
  std::wstring count = sis::LoadString(vt6xcan::res::kFramesCount);
  // With a maximum of 3 the tests read "Emission frames ( maximum : 3 )": label text followed by
  // the filled count.
  ReplaceAll(count, L"%u", std::to_wstring(maxFrames));
  return sis::LoadString(vt6xcan::res::kFramesLabel) + count;
}

int32_t BusText(uint16_t bus) {
  switch (bus) {
    case kBus125k: return vt6xcan::res::kBus125k;
    case kBus250k: return vt6xcan::res::kBus250k;
    case kBus500k: return vt6xcan::res::kBus500k;
    case kBus1M: return vt6xcan::res::kBus1M;
    case kBusQuorex: return vt6xcan::res::kBusQuorex;
    case kBusQuorexExtended: return vt6xcan::res::kBusQuorexExtended;
    case kBusQuolite: return vt6xcan::res::kBusQuolite;
    case kBusQuoliteExtended: return vt6xcan::res::kBusQuoliteExtended;
    // Any other value, 0 included, gives kFirstBus.
    default: return vt6xcan::res::kFirstBus;
  }
}

}  // namespace xcan
