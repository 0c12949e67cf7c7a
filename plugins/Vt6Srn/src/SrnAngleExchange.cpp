/*
 * Drives a live reference angle action for the host. Begin opens the record's dialog, and the
 * dialog reports back through the sink methods. Each sink method writes the trimset and, when a
 * machine is connected, transmits. PartFinished and Reset come from the host and may arrive while
 * a dialog handler is still running. Dialog windows are destroyed at once, but their objects are
 * kept in `retired_` until `inHandler_` returns to zero.
 */
#include "SrnAngleExchange.h"

#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/module.h"

namespace sflag = srn::flag;

namespace {

// Counts a dialog handler for as long as it runs.
class HandlerScope {
 public:
  // The referenced counter is raised for the scope's lifetime, so nesting depth is tracked even
  // when the handler returns early.
  explicit HandlerScope(int32_t& depth) : depth_(depth) { ++depth_; }
  ~HandlerScope() { --depth_; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  int32_t& depth_;
};

}  // namespace

SrnAngleExchange::~SrnAngleExchange() {
  // Library end or instance freed: the windows first, then the objects.
  DestroyDialogs();
  // Cleared unconditionally here, since no dialog handler can be running while the exchange itself
  // is destroyed.
  retired_.clear();
}

CSisSrnAngleDialog* SrnAngleExchange::Shown() const {
  // The TDC dialog is checked first. A dialog whose window failed or was destroyed counts as not
  // shown.
  if (tdc_ && tdc_->IsCreated()) return tdc_.get();
  if (cam_ && cam_->IsCreated()) return cam_.get();
  return nullptr;
}

const srn::Record* SrnAngleExchange::InExchange() const {
  // A `record_` of -1 or an index past the records means no record is in the exchange.
  if (record_ < 0 || static_cast<size_t>(record_) >= config_.records.size()) return nullptr;
  return &config_.records[static_cast<size_t>(record_)];
}

void SrnAngleExchange::DestroyDialogs() {
  // The window goes now, but the object moves to `retired_`. The handler that led here, such as
  // OnOK calling AngleAccepted, may still be running on that object's stack.
  for (auto* dialog : {&tdc_, &cam_}) {
    if (!*dialog) continue;
    (*dialog)->DestroyWindow();
    retired_.push_back(std::move(*dialog));
  }
  FreeRetired();
}

void SrnAngleExchange::FreeRetired() {
  if (inHandler_ == 0) retired_.clear();
}

void SrnAngleExchange::Begin(const char* action, uint16_t sensor) {
  sis::Instance& in = instance_;
  const bool rpm = sensor == srn::kRpmSensor;
  // A failed begin leaves the current dialog and `record_` as they were. BeginOnRecord has already
  // finished the action or refused it.
  const auto index =
      srn::BeginOnRecord(in, config_, action, rpm ? sflag::kAngleRpm : sflag::kAngleCam, sensor, action_);
  if (!index) return;
  // Started again: one dialog only, on the value as it stands now.
  DestroyDialogs();
  in.Clear(sflag::kAngleShown);
  record_ = static_cast<int32_t>(*index);
  const srn::Record& r = config_.records[*index];
  // An unreadable starting value finishes the action before any dialog is made.
  const auto start = in.Trimset().ReadValue(r.angleName.c_str());
  if (!start) {
    Finish();
    return;
  }
  const std::wstring title = sis::LoadString(rpm ? vt6srn::res::kTdcAngleTitle : vt6srn::res::kCamAngleTitle) +
                             sis::kTitleJoiner + in.MachineName();
  auto& slot = rpm ? tdc_ : cam_;
  slot = std::make_unique<CSisSrnAngleDialog>(rpm, static_cast<uint16_t>(*start), title, *this);
  // A dialog that failed to create has never run a handler, so it is freed at once instead of
  // being retired.
  if (!slot->Create()) {
    slot.reset();
    Finish();
    return;
  }
  slot->EnableWindow(true);
  slot->ShowWindow(true);
  // While this flag is set, PartFinished ignores the reports of live transmissions.
  in.Set(sflag::kAngleShown);
}

void SrnAngleExchange::AngleChanged(uint16_t value) {
  HandlerScope scope(inHandler_);
  const srn::Record* r = InExchange();
  if (!Running() || !r) return;
  const std::string name = r->angleName;  // the record may go with a nested close
  if (!instance_.Trimset().WriteProperty(sis::code::kWriteValue, name.c_str(), value)) {
    Finish();
    return;
  }
  // A failed write or transmission finishes the action, but the dialog stays until the host resets
  // or closes the exchange.
  if (sis::MachineConnected(instance_) && !instance_.Trimset().Transmit(name.c_str())) Finish();
}

bool SrnAngleExchange::WriteAdvance(uint16_t low, uint16_t high) {
  const sis::TrimsetAccess& ts = instance_.Trimset();
  if (!ts.WriteProperty(sis::code::kWriteValue, srn::kAdvanceMin, low) ||
      !ts.WriteProperty(sis::code::kWriteValue, srn::kAdvanceMax, high)) {
    Finish();
    return false;
  }
  // Sent only to a machine that is connected: a file or an absent machine
  // keeps the written values.
  if (sis::MachineConnected(instance_) && (!ts.Transmit(srn::kAdvanceMin) || !ts.Transmit(srn::kAdvanceMax))) {
    Finish();
    return false;
  }
  return true;
}

bool SrnAngleExchange::ReleaseAdvance() {
  // Without a created TDC dialog there is no fixed advance to release, which counts as success.
  if (!tdc_ || !tdc_->IsCreated()) return true;
  return WriteAdvance(srn::kAdvanceReleasedMin, srn::kAdvanceReleasedMax);
}

void SrnAngleExchange::AdvanceChanged(uint16_t value) {
  HandlerScope scope(inHandler_);
  if (!Running()) return;
  // The same value goes to both limits, which fixes the advance at that position.
  WriteAdvance(value, value);
}

void SrnAngleExchange::AngleAccepted() {
  HandlerScope scope(inHandler_);
  if (!Running()) return;
  if (!ReleaseAdvance()) return;
  // The tuned value is written already.
  instance_.Clear(sflag::kAngleShown);
  DestroyDialogs();
  Finish();
}

void SrnAngleExchange::AngleCancelled(uint16_t start) {
  HandlerScope scope(inHandler_);
  if (!Running()) return;
  if (!ReleaseAdvance()) return;
  const srn::Record* r = InExchange();
  if (!r) return;
  const std::string name = r->angleName;
  // The flag is cleared before the write-back, so the report of this last transmission passes the
  // check in PartFinished and ends the action.
  instance_.Clear(sflag::kAngleShown);
  DestroyDialogs();
  if (!instance_.Trimset().WriteProperty(sis::code::kWriteValue, name.c_str(), start)) {
    Finish();
    return;
  }
  // Without a connected machine no transmission report will come, so the action is finished here.
  if (!sis::MachineConnected(instance_)) {
    Finish();
    return;
  }
  // The end of this last transmission finishes the action.
  if (!instance_.Trimset().Transmit(name.c_str())) Finish();
}

void SrnAngleExchange::PartFinished(const char* name) {
  const srn::Record* r = InExchange();
  // Reports of the live transmissions arrive while the dialog is shown: only
  // the last one, after Cancel, ends the action.
  if (!Running() || !r || instance_.Has(sflag::kAngleShown) || r->angleName != name) return;
  Finish();
}

void SrnAngleExchange::TransmissionError(const char* name) {
  const srn::Record* r = InExchange();
  if (!Running() || !r || r->angleName != name) return;
  // The error is only reported. Finishing is left to the transmission's end or to Reset.
  sis::ReportTransmissionError(instance_, name, action_);
}

void SrnAngleExchange::Reset(const char* action) {
  sis::Instance& in = instance_;
  // A reset for a different action, or while nothing runs, is ignored.
  if (!Running() || action_ != action) return;
  DestroyDialogs();
  // The flag is cleared before each check. The loop repeats for as long as it is found set again
  // after a check.
  while (in.Has(sflag::kRecheck)) {
    in.Clear(sflag::kRecheck);
    if (InExchange()) check_(static_cast<size_t>(record_));
  }
  in.Clear(sflag::kAngleRunning | sflag::kAngleShown);
  record_ = -1;
}

// Unlike Reset, this leaves the running flags as they are.
void SrnAngleExchange::Closed() {
  DestroyDialogs();
  instance_.Clear(sflag::kAngleShown);
  record_ = -1;
}
