// What a reference angle dialog hands to the exchange that opened it. Any of
// these calls may end the exchange and destroy the dialog's window (the
// object itself lives on until the exchange frees it outside its handlers).
#ifndef VT6SRN_SRN_ANGLE_SINK_H
#define VT6SRN_SRN_ANGLE_SINK_H

#include <cstdint>

class SrnAngleSink {
 public:
  virtual ~SrnAngleSink() = default;
  // A new angle value chosen by the user.
  virtual void AngleChanged(uint16_t value) = 0;
  // A new fixed ignition advance (TDC dialog), for both limits.
  virtual void AdvanceChanged(uint16_t value) = 0;
  // OK and Cancel; Cancel hands back the value the dialog started with.
  virtual void AngleAccepted() = 0;
  virtual void AngleCancelled(uint16_t start) = 0;
};

#endif
