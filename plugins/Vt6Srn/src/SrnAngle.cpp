/*
 * Converts a 16-bit angle value to hundredths of a degree and back, steps angles by whole degrees
 * or tenths, and formats the dialog texts. Every step function wraps its result into 0..71999, so
 * repeated steps stay within one cycle.
 */
#include "SrnAngle.h"

#include <cstdio>

namespace srn {
namespace {

// The snprintf output is narrow. Each char is widened into the wide string, which suits the
// digits, signs and spaces these formats produce.
std::wstring Formatted(const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

// 64-bit intermediates: 65535 * 72000 and 71999 * 65536 exceed 32 bits.
int32_t Hundredths(uint16_t value) {
  // Example: 65535 times 72000, divided by 65536, gives 71998. The rest is 8, so the result is
  // rounded up to 72000. Value 0x8000 gives exactly 36000.
  const int64_t exact = static_cast<int64_t>(value) * kCycleHundredths / 65536;
  const int64_t rest = exact % 10;
  return static_cast<int32_t>(exact - rest + (rest >= 5 ? 10 : 0));
}

uint16_t ValueOfHundredths(int32_t hundredths) {
  // The value is truncated, not rounded. For example, 36000 hundredths give 36000 * 65536 / 72000
  // = 32768.
  return static_cast<uint16_t>(static_cast<int64_t>(WrapHundredths(hundredths)) * 65536 / kCycleHundredths);
}

uint16_t ValueOfDegrees(int32_t degrees) { return ValueOfHundredths(degrees * 100); }

int32_t WrapHundredths(int32_t hundredths) {
  // The C++ remainder keeps the sign of its left operand, so -10 gives -10, and adding a cycle
  // makes it 71990.
  const int32_t r = hundredths % kCycleHundredths;
  return r < 0 ? r + kCycleHundredths : r;
}

int32_t SliderDegrees(uint16_t value) { return WrapHundredths(Hundredths(value)) / 100; }

int32_t StrongStep(int32_t hundredths, int32_t direction) {
  const int32_t h = WrapHundredths(hundredths);
  // Backward from 12.30 gives 12.00, and from 12.00 it gives 11.00. Backward from 0 gives -100,
  // which wraps to 71900.
  const int32_t whole = h / 100 * 100;
  if (direction > 0) return WrapHundredths(whole + 100);
  return WrapHundredths(h == whole ? whole - 100 : whole);
}

int32_t WeakStep(int32_t hundredths, int32_t direction) {
  return WrapHundredths(WrapHundredths(hundredths) + (direction > 0 ? 10 : -10));
}

std::wstring DegreesText(int32_t hundredths) { return Formatted("%4u", static_cast<unsigned>(hundredths / 100)); }

std::wstring FractionText(int32_t hundredths) {
  // A precision of 2 pads the hundredths with zeros, so 5 prints as "05".
  return Formatted("%0.2u", static_cast<unsigned>(hundredths % 100));
}

std::wstring AdvanceText(int32_t position) {
  // Positions below 360 read as negative advance. For example, 350 prints "- 10", because %3u pads
  // to three columns, and 360 prints "+  0".
  if (position < kCycleDegrees / 2) return Formatted("-%3u", static_cast<unsigned>(kCycleDegrees / 2 - position));
  return Formatted("+%3u", static_cast<unsigned>(position - kCycleDegrees / 2));
}

}  // namespace srn
