/*
 * Averages one gear at a time and collects each gear's mean.
 */
#include "GeaRecorder.h"

bool GeaRecorder::Start(uint32_t value, uint32_t now) {
  if (recording_ || Finished()) return false;
  sum_ = value;
  samples_ = 1;
  mean_ = value;
  elapsed_ = 0;
  start_ = now;
  recording_ = true;
  return true;
}

// The mean is the integer average of every sample, the first one included: samples 1000, 1002 and
// 1001 give 1001. The recording stops as soon as the mean exceeds the cap.
GeaRecorder::Step GeaRecorder::Tick(uint32_t value, uint32_t now) {
  sum_ += value;
  if (samples_ < UINT32_MAX) ++samples_;
  const uint64_t mean = sum_ / samples_;
  if (mean > gea::kMaxMillivolts) {
    recording_ = false;
    return Step::TooHigh;
  }
  mean_ = static_cast<uint32_t>(mean);
  elapsed_ = now - start_;  // modulo 2^32: a wrapping clock still counts forward
  if (elapsed_ < kRecordMilliseconds) return Step::Measuring;
  recording_ = false;
  means_.push_back(mean_);
  ++current_;
  return Finished() ? Step::Finished : Step::NextGear;
}
