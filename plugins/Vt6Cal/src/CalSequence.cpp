/*
 * Runs the motorised throttle sequence as a state machine that advances once per timer tick. Every
 * state change restarts the Stopwatch, so each wait and each averaging window is timed from that
 * state's start. The returned Step carries the motor commands and averages that the tick produced.
 */
#include "CalSequence.h"

#include "CalModel.h"

namespace cal {

uint32_t Stopwatch::Advance(std::optional<uint32_t> now) {
  uint32_t period = 0;
  if (now) {
    if (haveClock_) {
      period = *now - lastClock_;  // unsigned: a wrapped clock still gives the period
      lastPeriod_ = period;
    }
    haveClock_ = true;
    lastClock_ = *now;
  } else {
    period = lastPeriod_ != 0 ? lastPeriod_ : kNominalTick;
  }
  // Saturates at UINT32_MAX rather than wrapping, so a long wait never reads as a short one.
  elapsed_ = elapsed_ + period < elapsed_ ? UINT32_MAX : elapsed_ + period;
  return elapsed_;
}

ThrottleSequence::Step ThrottleSequence::Tick(std::optional<uint32_t> now, int32_t tension, int32_t strength) {
  Step step;
  if (state_ == kIdle) return step;

  const uint32_t elapsed = clock_.Advance(now);

  switch (state_) {
    case kIdle: break;
    case kStart:
      Reset();
      step.commands.push_back(OpenCommand(strength));
      state_ = kOpening;
      break;
    case kOpening:
      if (elapsed >= kSettle) {
        Reset();
        sum_ = tension;
        count_ = 1;
        state_ = kOpenedMeasure;
      }
      break;
    case kOpenedMeasure:
      if (elapsed < kMeasure) {
        sum_ += tension;
        ++count_;
      } else {
        Reset();
        state_ = kClosing;
        step.commands.push_back(CloseCommand(strength));
        // count_ is at least 1 because each measure starts from one sample. Example: 3 samples
        // summing 12000 give 4000.
        step.opened = static_cast<int32_t>(sum_ / count_);
      }
      break;
    case kClosing:
      if (elapsed >= kSettle) {
        Reset();
        // Below full strength, the motor first gets command 0 for kRelease before the closed
        // measure.
        if (strength >= kMaxStrength) {
          StartClosedMeasure(tension);
        } else {
          step.commands.push_back(0);
          state_ = kReleasing;
        }
      }
      break;
    case kReleasing:
      if (elapsed >= kRelease) {
        Reset();
        StartClosedMeasure(tension);
      }
      break;
    case kClosedMeasure:
      if (elapsed < kMeasure) {
        sum_ += tension;
        ++count_;
      } else {
        Reset();
        state_ = kIdle;
        step.commands.push_back(kStopCommand);
        step.closed = static_cast<int32_t>(sum_ / count_);
      }
      break;
  }
  return step;
}

void ThrottleSequence::StartClosedMeasure(int32_t tension) {
  sum_ = tension;
  count_ = 1;
  state_ = kClosedMeasure;
}

bool ThrottleSequence::Stop() {
  const bool wasRunning = state_ != kIdle;
  state_ = kIdle;
  return wasRunning;
}

}  // namespace cal
