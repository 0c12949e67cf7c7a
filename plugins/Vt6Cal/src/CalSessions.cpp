/*
 * Keeps the dialog decisions as plain state. Each session stores the last tension or position
 * received, copies it when a record button is pressed, and moves the focus on. On Validate it
 * builds its tables through CalModel and returns a string number for a refusal. PdbSession drives
 * a ThrottleSequence and keeps its averages as the bounds of the spins. TickOverSession tracks the
 * highest position over a timed recording.
 */
#include "CalSessions.h"

#include <cwctype>

#include "resource_ids.h"
#include "sis/framework/integer_entry.h"

namespace res = vt6cal::res;

namespace cal {

// --- Throttle or pedal -----------------------------------------------------------

PotSession::PotSession(sis::WordTable table, int32_t missing, int32_t tooClose)
    : table_(std::move(table)), missing_(missing), tooClose_(tooClose), focus_(res::kRecordMini) {}

bool PotSession::RecordMini() {
  // Nothing is recorded before the first tension arrives; a second press overwrites the earlier
  // value.
  if (!actual_) return false;
  mini_ = actual_;
  focus_ = res::kRecordMaxi;
  return true;
}

bool PotSession::RecordMaxi() {
  if (!actual_) return false;
  maxi_ = actual_;
  focus_ = res::kOk;
  return true;
}

int32_t PotSession::Validate() {
  // A refusal returns before table_ is touched, so the table keeps its earlier contents.
  switch (BuildFromTensions(table_, mini_, maxi_)) {
    case BuildFault::Missing: return missing_;
    case BuildFault::TooClose: return tooClose_;
    case BuildFault::None: break;
  }
  return 0;
}

// --- Pedal and motorised throttle ----------------------------------------------------

PdbSession::PdbSession(sis::WordTable pedal, sis::WordTable throttle)
    : pedal_(std::move(pedal)), throttle_(std::move(throttle)), focus_(res::kRecordReleased) {}

bool PdbSession::RecordReleased() {
  if (!pedalActual_) return false;
  released_ = pedalActual_;
  focus_ = res::kRecordPushed;
  return true;
}

bool PdbSession::RecordPushed() {
  if (!pedalActual_) return false;
  pushed_ = pedalActual_;
  focus_ = res::kThrottleCalibration;
  return true;
}

void PdbSession::StartThrottle() {
  closed_.reset();
  opened_.reset();
  sequence_.Start();
}

ThrottleSequence::Step PdbSession::Tick(std::optional<uint32_t> now) {
  // Until the first throttle measurement arrives, the sequence averages tension 0.
  ThrottleSequence::Step step = sequence_.Tick(now, throttleActual_.value_or(0), strength_);
  // Each new run replaces the learned bounds that SpinClosed and SpinOpened keep to.
  if (step.opened) opened_ = openedLearned_ = *step.opened;
  if (step.closed) {
    closed_ = closedLearned_ = *step.closed;
    focus_ = res::kOk;
  }
  return step;
}

bool PdbSession::SpinStrength(int32_t step) {
  const int32_t next = strength_ - step;
  // Example: strength 70 with step -1 becomes 71; at 100, a step of -1 is refused.
  if (step == 0 || next < kMinStrength || next > kMaxStrength) return false;
  strength_ = next;
  return true;
}

namespace {

// Moves `value` by `step` when the result stays within [a, b] (either order).
bool MoveWithin(std::optional<int32_t>& value, int32_t step, int32_t a, int32_t b) {
  const int32_t low = a < b ? a : b;
  const int32_t high = a < b ? b : a;
  const int32_t next = *value + step;
  if (step == 0 || next < low || next > high) return false;
  value = next;
  return true;
}

}  // namespace

bool PdbSession::SpinClosed(int32_t step) {
  if (!closed_ || !opened_) return false;
  // Example: with learned closed 500 and opened 4500, closed 500 with step -1 is refused and with
  // +1 becomes 501. Closed stays between its learned value and the current opened one.
  return MoveWithin(closed_, step, closedLearned_, *opened_);
}

bool PdbSession::SpinOpened(int32_t step) {
  if (!closed_ || !opened_) return false;
  return MoveWithin(opened_, step, *closed_, openedLearned_);
}

int32_t PdbSession::Validate() {
  // When the throttle part is refused, pedal_ has already been rebuilt.
  switch (BuildFromTensions(pedal_, released_, pushed_)) {
    case BuildFault::Missing: return res::kPdbPedalMissing;
    case BuildFault::TooClose: return res::kPdbPedalTooClose;
    case BuildFault::None: break;
  }
  switch (BuildThrottle(throttle_, closed_, opened_, closedLearned_, openedLearned_)) {
    case BuildFault::Missing: return res::kPdbThrottleMissing;
    case BuildFault::TooClose: return res::kPdbThrottleTooClose;
    case BuildFault::None: break;
  }
  return 0;
}

// --- Tick-over -------------------------------------------------------------------------

void TickOverSession::StartRecording(std::optional<uint32_t> now) {
  values_.angle = 0;
  recording_ = true;
  progress_ = 0;
  clock_ = Stopwatch{};
  // A fresh Stopwatch has no earlier reading, so this only sets the baseline at elapsed 0. If the
  // reading is unreadable, it already counts 100 ms.
  clock_.Advance(now);  // the reading the recording's time starts from
}

bool TickOverSession::Tick(std::optional<uint32_t> now) {
  if (!recording_) return false;
  const uint32_t elapsed = clock_.Advance(now);
  bool changed = false;
  // The threshold restarted from 0, so only positive positions raise it.
  if (actual_ && *actual_ > values_.angle) {
    values_.angle = *actual_;
    changed = true;
  }
  // Example: at elapsed 3200 the bar shows 3200 of 5000; at 5000 or more the recording stops and
  // the bar returns to 0.
  if (elapsed >= kRecordTime) {
    recording_ = false;
    progress_ = 0;
  } else {
    progress_ = static_cast<int32_t>(elapsed);
  }
  return changed;
}

std::optional<int32_t> ParseInRange(const std::wstring& text, int32_t low, int32_t high) {
  return sis::ParseIntegerInRange(text, low, high);
}

}  // namespace cal
