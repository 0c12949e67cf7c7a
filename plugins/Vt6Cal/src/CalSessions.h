// The decisions of the calibration dialogs, apart from their windows, so
// that tests drive them without a host: what a record button keeps, where the
// focus goes, the spins' limits, the tables built on Validate, the motorised
// throttle sequence and the tick-over position recording.
#ifndef VT6CAL_CAL_SESSIONS_H
#define VT6CAL_CAL_SESSIONS_H

#include <cstdint>
#include <optional>
#include <string>

#include "CalModel.h"
#include "CalSequence.h"
#include "sis/framework/tables.h"

namespace cal {

// Throttle or pedal calibration (one table): record mini, record maxi, validate.
class PotSession {
 public:
  // `missing`, `tooClose`: the texts of the two refusals of Validate.
  PotSession(sis::WordTable table, int32_t missing, int32_t tooClose);

  void Actual(int32_t tension) { actual_ = tension; }
  // False (nothing recorded) before any tension was received.
  bool RecordMini();
  bool RecordMaxi();
  // Builds the table; the text of the refusal, or 0 when built.
  int32_t Validate();

  std::optional<int32_t> ActualTension() const { return actual_; }
  std::optional<int32_t> Mini() const { return mini_; }
  std::optional<int32_t> Maxi() const { return maxi_; }
  int32_t Focus() const { return focus_; }
  const sis::WordTable& Table() const { return table_; }

 private:
  sis::WordTable table_;
  int32_t missing_, tooClose_;
  std::optional<int32_t> actual_, mini_, maxi_;
  int32_t focus_;
};

// Pedal and motorised throttle calibration (two tables).
class PdbSession {
 public:
  PdbSession(sis::WordTable pedal, sis::WordTable throttle);

  void PedalActual(int32_t tension) { pedalActual_ = tension; }
  void ThrottleActual(int32_t tension) { throttleActual_ = tension; }
  bool RecordReleased();
  bool RecordPushed();

  // "Throttle calibration": the closed and opened tensions are forgotten and
  // the sequence starts at the next tick.
  void StartThrottle();
  // One timer tick of the sequence; its motor commands, in order.
  ThrottleSequence::Step Tick(std::optional<uint32_t> now);
  // Stops the sequence; true when the motor must be given back (stop command).
  bool StopSequence() { return sequence_.Stop(); }
  bool SequenceRunning() const { return sequence_.Running(); }
  ThrottleSequence::State SequenceState() const { return sequence_.CurrentState(); }

  // Spin steps (+1 or -1). Strength: a negative step raises it, within
  // 50..100. Closed and opened: moved by the step within the learned span,
  // only when both are known. False when nothing moved.
  bool SpinStrength(int32_t step);
  bool SpinClosed(int32_t step);
  bool SpinOpened(int32_t step);

  // Builds both tables, pedal first; the text of the refusal, or 0.
  int32_t Validate();

  int32_t Strength() const { return strength_; }
  std::optional<int32_t> PedalActualTension() const { return pedalActual_; }
  std::optional<int32_t> ThrottleActualTension() const { return throttleActual_; }
  std::optional<int32_t> Released() const { return released_; }
  std::optional<int32_t> Pushed() const { return pushed_; }
  std::optional<int32_t> Closed() const { return closed_; }
  std::optional<int32_t> Opened() const { return opened_; }
  int32_t ClosedLearned() const { return closedLearned_; }
  int32_t OpenedLearned() const { return openedLearned_; }
  int32_t Focus() const { return focus_; }
  const sis::WordTable& Pedal() const { return pedal_; }
  const sis::WordTable& Throttle() const { return throttle_; }

 private:
  sis::WordTable pedal_, throttle_;
  std::optional<int32_t> pedalActual_, throttleActual_, released_, pushed_, closed_, opened_;
  int32_t closedLearned_ = 0, openedLearned_ = 0;
  int32_t strength_ = kMaxStrength;
  int32_t focus_;
  ThrottleSequence sequence_;
};

// Tick-over tuning: the three values, the actual position and its recording.
class TickOverSession {
 public:
  static constexpr uint32_t kRecordTime = 5000;  // ms; also the progress bar's range

  struct Values {
    int32_t base = 0;    // tick-over RPM target
    int32_t offset = 0;  // cut-off RPM offset
    int32_t angle = 0;   // tick-over position threshold
  };
  explicit TickOverSession(Values values) : values_(values) {}

  void Actual(int32_t position) { actual_ = position; }
  // "Record" at clock reading `now`: the threshold restarts from 0.
  void StartRecording(std::optional<uint32_t> now);
  // One timer tick while recording: the threshold follows the highest actual
  // position; the recording ends after 5 seconds. True when it changed.
  bool Tick(std::optional<uint32_t> now);
  bool Recording() const { return recording_; }
  // The progress bar: elapsed milliseconds, 0 once stopped.
  int32_t Progress() const { return progress_; }

  Values& Edit() { return values_; }
  const Values& Current() const { return values_; }

 private:
  Values values_;
  std::optional<int32_t> actual_;
  bool recording_ = false;
  Stopwatch clock_;
  int32_t progress_ = 0;
};

// A whole number typed in an edit, within [low, high]; nullopt otherwise.
std::optional<int32_t> ParseInRange(const std::wstring& text, int32_t low, int32_t high);

}  // namespace cal

#endif
