// Reference angles: a 16-bit fraction of the 720-degree cycle (v stands for
// v * 720 / 65536 degrees), shown in hundredths of a degree rounded to a
// tenth, and the steps of the tuning dialogs.
#ifndef VT6SRN_SRN_ANGLE_H
#define VT6SRN_SRN_ANGLE_H

#include <cstdint>
#include <string>

namespace srn {

inline constexpr int32_t kCycleHundredths = 72000;  // 720 degrees
inline constexpr int32_t kCycleDegrees = 720;
inline constexpr uint16_t kHalfCycle = 0x8000;      // 360 degrees

// Hundredths of a degree of value v, rounded to a multiple of ten (5 up).
// Values close to the full cycle give 72000.
int32_t Hundredths(uint16_t value);
// The value of `hundredths` (0..71999) and of whole degrees (0..719).
uint16_t ValueOfHundredths(int32_t hundredths);
uint16_t ValueOfDegrees(int32_t degrees);
// Hundredths taken into 0..71999 (72000 is 0).
int32_t WrapHundredths(int32_t hundredths);
// The slider position of a value: its whole degrees in 0..719.
int32_t SliderDegrees(uint16_t value);

// The next (+1) or previous (-1) whole degree; from a whole degree, one
// degree on. Wraps within the cycle.
int32_t StrongStep(int32_t hundredths, int32_t direction);
// A tenth of a degree on or back, wrapping within the cycle.
int32_t WeakStep(int32_t hundredths, int32_t direction);

// Texts of the dialogs: whole degrees "%4u", hundredths "%0.2u", and the
// fixed advance from its position in degrees (360 is no advance).
std::wstring DegreesText(int32_t hundredths);
std::wstring FractionText(int32_t hundredths);
std::wstring AdvanceText(int32_t position);

}  // namespace srn

#endif
