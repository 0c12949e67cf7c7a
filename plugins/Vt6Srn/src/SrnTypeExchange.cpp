/*
 * Runs the sensor type exchange for one action at a time. `Begin` picks the sensor's record
 * through `BeginOnRecord` and runs the modal dialog on a copy of its type table. On OK, a changed
 * table is written and flagged `kTypeChanged`, and `SendStep` then either transmits it or finishes
 * at once. `PartFinished` ends the action when the host reports that record's table, and
 * `TransmissionError` reports a failure on it. `generation_` counts begins, resets and closes, so
 * a modal run that returns after any of them does nothing more. `editing_` marks the record shown
 * in the dialog, and `DefersCheck` holds back that record's checks under `kRecheck` until `Reset`.
 */
#include "SrnTypeExchange.h"

#include "CSisSrnTypeDialog.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"

namespace sflag = srn::flag;

void SrnTypeExchange::Begin(const char* action, uint16_t sensor) {
  sis::Instance& in = instance_;
  const bool rpm = sensor == srn::kRpmSensor;
  // A begin for the same sensor while its dialog is shown starts again: that
  // dialog ends and what it leaves behind is ignored.
  const bool restart = in.Has(rpm ? sflag::kTypeRpm : sflag::kTypeCam);
  const auto index = srn::BeginOnRecord(in, config_, action, rpm ? sflag::kTypeRpm : sflag::kTypeCam, sensor, action_);
  if (!index) return;
  // Taken before the modal run: a later begin, reset or close increments it, which makes this run
  // stale.
  const uint32_t generation = ++generation_;
  if (restart) in.CancelModals();
  in.Clear(sflag::kTypeChanged);
  record_ = static_cast<int32_t>(*index);
  editing_ = record_;

  const srn::Record& r = config_.records[*index];
  const std::wstring title = sis::LoadString(rpm ? vt6srn::res::kRpmTypeTitle : vt6srn::res::kCamTypeTitle) +
                             sis::kTitleJoiner + in.MachineName();
  CSisSrnTypeDialog dialog(r.expected, r.type, title);
  const int result = in.RunModal(dialog);
  // A reset, a close or a new begin while the dialog was shown ended this run.
  if (generation != generation_ || !Running()) return;
  editing_ = -1;
  // Cancel, or a record index no longer in range, ends the action with nothing written.
  if (result != sis::kIdOk || *index >= config_.records.size()) {
    Finish();
    return;
  }
  srn::Record& record = config_.records[*index];
  // Only a table that differs from the record's is written. If the write fails, the action ends
  // and the record keeps its old words.
  if (dialog.Table() != record.type) {
    if (!in.Trimset().WriteWordTable(dialog.Table(), record.typeName.c_str())) {
      Finish();
      return;
    }
    record.type = dialog.Table();
    // Set only on a write, so that an unchanged type sends nothing.
    in.Set(sflag::kTypeChanged);
  }
  SendStep(*index);
}

void SrnTypeExchange::SendStep(size_t index) {
  sis::Instance& in = instance_;
  // Without a change, or without a connected machine, the action ends at once with no
  // transmission.
  if (!in.Has(sflag::kTypeChanged) || !sis::MachineConnected(in)) {
    Finish();
    return;
  }
  // After a successful transmit, the end comes later through `PartFinished`.
  if (!in.Trimset().Transmit(config_.records[index].typeName.c_str())) Finish();
}

void SrnTypeExchange::PartFinished(const char* name) {
  // Reports that arrive when no exchange runs, or whose record is out of range, are ignored.
  if (!Running() || record_ < 0 || static_cast<size_t>(record_) >= config_.records.size()) return;
  if (config_.records[static_cast<size_t>(record_)].typeName == name) Finish();
}

void SrnTypeExchange::TransmissionError(const char* name) {
  if (!Running() || record_ < 0 || static_cast<size_t>(record_) >= config_.records.size()) return;
  if (config_.records[static_cast<size_t>(record_)].typeName == name) {
    sis::ReportTransmissionError(instance_, name, action_);
  }
}

void SrnTypeExchange::Reset(const char* action) {
  sis::Instance& in = instance_;
  // Only the reset of the running action counts.
  if (!Running() || action_ != action) return;
  ++generation_;
  in.CancelModals();
  // The flag is cleared before each check, so a check that sets it again runs one more round.
  while (in.Has(sflag::kRecheck)) {
    in.Clear(sflag::kRecheck);
    if (record_ >= 0 && static_cast<size_t>(record_) < config_.records.size()) check_(static_cast<size_t>(record_));
  }
  in.Clear(sflag::kTypeRunning | sflag::kTypeChanged);
  editing_ = -1;
  record_ = -1;
}

bool SrnTypeExchange::DefersCheck(size_t index) {
  // Only the record whose table the dialog edits defers its check.
  if (editing_ < 0 || static_cast<size_t>(editing_) != index) return false;
  instance_.Set(sflag::kRecheck);
  return true;
}

void SrnTypeExchange::Closed() {
  ++generation_;
  instance_.CancelModals();
  instance_.Clear(sflag::kRecheck);
  editing_ = -1;
  record_ = -1;
}
