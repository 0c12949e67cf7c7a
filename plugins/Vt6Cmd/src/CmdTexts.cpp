/*
 * Turns codes, modes and fixed-point values into display text.
 */
#include "CmdTexts.h"

#include <cstdio>

#include "resource_ids.h"
#include "sis/platform/module.h"

namespace vt6cmd {

int32_t CodeTextId(uint16_t code, bool throttlePairedAsynchronous) {
  // The asynchronous throttle text applies only to the positive throttle code.
  if (code == kThrottlePositive && throttlePairedAsynchronous) return res::kThrottleAsynchronous;
  const CodeInfo* info = FindCode(code);
  // An unknown code shows the error description.
  return info ? info->text : res::kErrorDescription;
}

std::wstring ModeLine(uint16_t mode) {
  // Either push-pull bit selects the push-pull line.
  return sis::LoadString((mode & (kModePushPullSync | kModePushPull)) ? res::kPushPullLine : res::kStandardLine);
}

std::wstring CodeLine(const sis::WordTable& t, bool throttlePairedAsynchronous) {
  const uint16_t code = t[word::kCode];
  const bool inverted = (t[word::kMode] & kModeInverted) != 0;
  std::wstring text = sis::LoadString(CodeTextId(code, throttlePairedAsynchronous));
  // 0x1000 gets a ground note chosen by the inverted bit; codes up to 0x1FFF get only an inverted
  // suffix; codes from 0x2000 also show the parameter, in Hz up to 0x281F and in Pls above. Codes
  // below 0x1000 get the bare text.
  if (code == 0x1000) {
    text += L" (" + sis::LoadString(inverted ? res::kToGround : res::kNotToGround) + L")";
  } else if (code > 0x1000 && code < 0x2000) {
    if (inverted) text += sis::LoadString(res::kInverted);
  } else if (code >= 0x2000) {
    if (inverted) text += sis::LoadString(res::kInverted);
    text += L" (" + std::to_wstring(t[word::kParameter]) + (code <= 0x281F ? L" Hz)" : L" Pls)");
  }
  return text;
}

std::string Fraction(uint64_t value, int bits, int decimals) {
  const uint64_t one = uint64_t{1} << bits;
  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const uint64_t integer = value / one;
  // The fraction is truncated, not rounded. For example, with bits 8, decimals 2 and value 640:
  // one is 256, integer is 2, fraction is (128*100)/256 = 50, giving "2.50".
  const uint64_t fraction = ((value % one) * scale) / one;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%llu.%0*llu", static_cast<unsigned long long>(integer), decimals,
                static_cast<unsigned long long>(fraction));
  return buffer;
}

std::string SignedFraction(uint32_t value, uint32_t centre, int bits, int decimals, uint32_t scale) {
  const bool below = value < centre;
  // The distance is taken in 64 bits before scaling. For example, value 100, centre 128 and scale
  // 1 give "-" followed by Fraction(28, ...); a value equal to the centre gives "+".
  const uint64_t distance = (below ? uint64_t{centre} - value : uint64_t{value} - centre) * scale;
  return (below ? "-" : "+") + Fraction(distance, bits, decimals);
}

}  // namespace vt6cmd
