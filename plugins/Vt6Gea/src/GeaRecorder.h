// The gears recording's averaging, without a host: each gear's potentiometer
// value averaged over five seconds of the host clock, then the windows of
// every gear from the means. The clock is an unsigned 32-bit millisecond
// count, so a clock that wraps during a gear still measures its time.
#ifndef VT6GEA_GEA_RECORDER_H
#define VT6GEA_GEA_RECORDER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GeaConfig.h"

class GeaRecorder {
 public:
  static constexpr uint32_t kRecordMilliseconds = 5000;

  explicit GeaRecorder(size_t gears) : gears_(gears) {}

  enum class Step {
    Measuring,  // within the gear's five seconds: Elapsed() and Mean() to show
    NextGear,   // the gear is done, the next one waits
    Finished,   // every gear is done: Means() holds them
    TooHigh,    // a mean above 5000 mV: the recording is abandoned
  };

  bool Recording() const { return recording_; }
  bool Finished() const { return current_ >= gears_; }
  size_t Current() const { return current_; }
  size_t Gears() const { return gears_; }
  uint32_t Mean() const { return mean_; }
  uint32_t Elapsed() const { return elapsed_; }
  const std::vector<uint32_t>& Means() const { return means_; }

  // "Record and Next": starts the current gear; false (nothing changes)
  // while a gear is being recorded or when all are done.
  bool Start(uint32_t value, uint32_t now);
  // One timer tick while recording.
  Step Tick(uint32_t value, uint32_t now);
  // The clock could not be read: the current gear waits to be recorded again.
  void Abandon() { recording_ = false; }

 private:
  size_t gears_;
  size_t current_ = 0;
  bool recording_ = false;
  uint64_t sum_ = 0;  // wide enough for any number of samples of 32-bit values
  uint32_t samples_ = 0;
  uint32_t start_ = 0;
  uint32_t mean_ = 0;
  uint32_t elapsed_ = 0;
  std::vector<uint32_t> means_;
};

#endif
