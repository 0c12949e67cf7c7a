// The decisions of a reference angle dialog, without the dialog: the value it
// started with, the current value and, in the TDC dialog, the fixed ignition
// advance position. Each step returns what the dialog hands on (a new angle
// value, a new advance) so that the dialog only shows and forwards.
#ifndef VT6SRN_SRN_ANGLE_SESSION_H
#define VT6SRN_SRN_ANGLE_SESSION_H

#include <cstdint>
#include <optional>
#include <string>

class SrnAngleSession {
 public:
  SrnAngleSession(uint16_t start, bool fixedAdvance) : start_(start), value_(start), fixedAdvance_(fixedAdvance) {}

  uint16_t Start() const { return start_; }
  uint16_t Value() const { return value_; }
  bool HasFixedAdvance() const { return fixedAdvance_; }
  // -1 until the first click of the advance spin.
  int32_t AdvancePosition() const { return advance_; }

  // Shown now: hundredths, slider position, texts.
  int32_t Hundredths() const;
  int32_t SliderPosition() const;
  std::wstring DegreesText() const;
  std::wstring FractionText() const;
  std::wstring AdvanceText() const;  // empty until set

  // The slider at `position` degrees: the new value when it changed.
  std::optional<uint16_t> Slide(int32_t position);
  // Strong (whole degree) and weak (tenth) spins, direction +1 or -1: the new
  // value when it changed.
  std::optional<uint16_t> StrongSpin(int32_t direction);
  std::optional<uint16_t> WeakSpin(int32_t direction);
  // The advance spin: the advance value to send (360 degrees at the first click).
  uint16_t AdvanceSpin(int32_t direction);

 private:
  std::optional<uint16_t> Take(uint16_t value);

  uint16_t start_;
  uint16_t value_;
  bool fixedAdvance_;
  int32_t advance_ = -1;
};

#endif
