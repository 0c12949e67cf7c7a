// The motorised throttle sequence: the ECU opens the throttle, the opened
// tension is averaged, it closes the throttle (released by a 0 command first
// at reduced strength), the closed tension is averaged, and the motor is
// given back to the ECU (0xFFFF). One step per timer tick.
//
// Time is measured by adding the differences of successive clock readings in
// unsigned 32 bits, so that a clock wrapping past 2^32 goes on counting; a
// reading that failed counts as the last good period (or kNominalTick), so
// that a failing clock neither stops the sequence nor makes it jump ahead.
#ifndef VT6CAL_CAL_SEQUENCE_H
#define VT6CAL_CAL_SEQUENCE_H

#include <cstdint>
#include <optional>
#include <vector>

namespace cal {

// Milliseconds since a restart, from successive clock readings (see above).
class Stopwatch {
 public:
  static constexpr uint32_t kNominalTick = 100;
  void Restart() { elapsed_ = 0; }
  // Takes one reading (nullopt: unreadable); the milliseconds since the restart.
  uint32_t Advance(std::optional<uint32_t> now);
  uint32_t Elapsed() const { return elapsed_; }

 private:
  uint32_t elapsed_ = 0;
  bool haveClock_ = false;
  uint32_t lastClock_ = 0;
  uint32_t lastPeriod_ = 0;
};

class ThrottleSequence {
 public:
  enum State : int32_t {
    kIdle = 0,
    kStart = 1,
    kOpening = 2,
    kOpenedMeasure = 4,
    kClosing = 8,
    kReleasing = 16,
    kClosedMeasure = 32,
  };
  static constexpr uint32_t kSettle = 2000;    // ms for the throttle to reach an end
  static constexpr uint32_t kRelease = 1000;   // ms at command 0 before closing
  static constexpr uint32_t kMeasure = 500;    // ms of averaging

  // What one tick asks of the host and the dialog.
  struct Step {
    std::vector<int32_t> commands;   // motor commands, in order
    std::optional<int32_t> opened;   // the opened average, now known
    std::optional<int32_t> closed;   // the closed average, now known (sequence over)
  };

  State CurrentState() const { return state_; }
  bool Running() const { return state_ != kIdle; }
  // The "Throttle calibration" button: the next tick opens the throttle.
  void Start() { state_ = kStart; }
  // One tick at clock reading `now` (nullopt: unreadable) with the last
  // measured throttle tension, at command strength `strength`.
  Step Tick(std::optional<uint32_t> now, int32_t tension, int32_t strength);
  // Stops the sequence; true when it was running, so that the caller gives
  // the motor back with the stop command.
  bool Stop();

 private:
  void Reset() { clock_.Restart(); }
  void StartClosedMeasure(int32_t tension);

  State state_ = kIdle;
  Stopwatch clock_;  // since the state's start
  int64_t sum_ = 0;
  int64_t count_ = 0;
};

}  // namespace cal

#endif
