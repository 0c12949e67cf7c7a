/*
 * Keeps a dialog's angle state as a 16-bit value and derives everything shown from it through the
 * SrnAngle functions. Each step computes a new value in hundredths and hands it to Take, which
 * reports only real changes. The advance position is kept apart, in whole degrees.
 */
#include "SrnAngleSession.h"

#include "SrnAngle.h"

int32_t SrnAngleSession::Hundredths() const { return srn::Hundredths(value_); }

int32_t SrnAngleSession::SliderPosition() const { return srn::SliderDegrees(value_); }

std::wstring SrnAngleSession::DegreesText() const { return srn::DegreesText(Hundredths()); }

std::wstring SrnAngleSession::FractionText() const { return srn::FractionText(Hundredths()); }

// The advance text stays empty until the first advance click sets a position.
std::wstring SrnAngleSession::AdvanceText() const { return advance_ < 0 ? std::wstring() : srn::AdvanceText(advance_); }

std::optional<uint16_t> SrnAngleSession::Take(uint16_t value) {
  // An unchanged value returns nothing, so the dialog neither redraws nor writes. This happens,
  // for example, when the slider is dropped on its current degree.
  if (value == value_) return std::nullopt;
  value_ = value;
  return value;
}

std::optional<uint16_t> SrnAngleSession::Slide(int32_t position) {
  // The double remainder maps negative positions into the cycle, so -1 becomes 719.
  const int32_t degrees = ((position % srn::kCycleDegrees) + srn::kCycleDegrees) % srn::kCycleDegrees;
  return Take(srn::ValueOfDegrees(degrees));
}

std::optional<uint16_t> SrnAngleSession::StrongSpin(int32_t direction) {
  return Take(srn::ValueOfHundredths(srn::StrongStep(Hundredths(), direction)));
}

std::optional<uint16_t> SrnAngleSession::WeakSpin(int32_t direction) {
  return Take(srn::ValueOfHundredths(srn::WeakStep(Hundredths(), direction)));
}

uint16_t SrnAngleSession::AdvanceSpin(int32_t direction) {
  // The first click sets 360 degrees, the no-advance position, whatever its direction.
  if (advance_ < 0) {
    advance_ = srn::kCycleDegrees / 2;
    return srn::kHalfCycle;
  }
  // Backward adds 719 instead of subtracting, so 0 goes to 719 without a negative remainder.
  advance_ = (advance_ + (direction > 0 ? 1 : srn::kCycleDegrees - 1)) % srn::kCycleDegrees;
  return srn::ValueOfDegrees(advance_);
}
