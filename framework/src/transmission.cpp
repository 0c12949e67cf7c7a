/*
 * Runs one table-transfer action. Begin opens it, finds the action's table through the delegate,
 * and checks that each part is editable. It then shows the delegate's dialog and, once that
 * closes, reads the outcome WriteStep left in write_. SendStep transmits each part whose bit in
 * completedMask_ is still clear. PartFinished sets bits as the host reports parts done; once all
 * are set, it optionally resets the machine and finishes the action. Only the first 32 parts are
 * tracked. Reset cancels dialogs, drains pending refreshes and clears the running and reset flags.
 */
#include "sis/framework/transmission.h"

#include "sis/abi/host_codes.h"
#include "sis/framework/framework_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace sis {
namespace {

constexpr const char* kEngineRpm = "ENGINE_RPMMES_0";
constexpr const char* kMachineReset = "VSYS_RSTMAC";

}  // namespace

TransmissionExchange::TransmissionExchange(Instance& instance, ExchangeDelegate& delegate, BeginRules rules,
                                           int32_t defaultTitle)
    : instance_(instance), delegate_(delegate), rules_(rules), defaultTitle_(defaultTitle) {}

int32_t TransmissionExchange::PartIndex(const char* name) const {
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

size_t TransmissionExchange::PartLimit() const { return parts_.size() < 32 ? parts_.size() : 32; }

// Shifting 1u by 32 is undefined, hence the separate case. Example: 3 parts give 0b111; no parts
// give 0, which SendStep treats as already complete.
uint32_t TransmissionExchange::AllPartsMask() const {
  const size_t n = parts_.size();
  return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
}

void TransmissionExchange::Finish() const { instance_.Trimset().ActionFinished(actionName_.c_str()); }

// table receives the action's table name even when the delegate does not own it. number is that
// name's index in parts_, or -1 when it is not one of them.
bool ExchangeDelegate::FindTable(TransmissionExchange& exchange, const char* action, std::string& table,
                                 int32_t& number) {
  auto found = exchange.Owner().Trimset().ReadActionTable(action);
  if (!found) return false;
  table = std::move(*found);
  if (!OwnsTable(table)) return false;
  number = exchange.PartIndex(table.c_str());
  return true;
}

bool ExchangeDelegate::BeginChecks(TransmissionExchange&) { return true; }

std::wstring ExchangeDelegate::DialogTitle(TransmissionExchange& exchange) { return exchange.LabelTitle(); }

std::wstring TransmissionExchange::LabelTitle() const {
  const Instance& in = instance_;
  const auto label = in.Trimset().ReadLabel(actionTable_.c_str());
  std::wstring title = label ? AnsiToWide(*label) : LoadString(defaultTitle_);
  return title + kTitleJoiner + in.MachineName();
}

bool TransmissionExchange::Open(const char* action) {
  if (!OpenBegin(instance_, action, rules_)) return false;
  actionName_ = action;
  return true;
}

void TransmissionExchange::Begin(const char* action) {
  if (!Open(action)) return;
  actionTable_.clear();
  int32_t number = -1;
  if (!delegate_.FindTable(*this, action, actionTable_, number)) {
    Finish();  // the running flag stays until the reset verb
    return;
  }
  transferRunning_ = 1;
  transferTable_ = number;
  if (!PartsEditable() || !delegate_.BeginChecks(*this)) {
    Finish();
    return;
  }

  const std::wstring title = delegate_.DialogTitle(*this);
  // After the dialog, None means no WriteStep wrote during it; a WriteStep called while not
  // Running returns early and leaves None.
  write_ = WriteOutcome::None;
  if (!delegate_.RunDialog(*this, title)) {
    Finish();
    return;
  }
  // OK. A failed write has finished the action already; a reset while the
  // dialog was shown ended the exchange.
  if (write_ == WriteOutcome::Failed || !Running()) return;
  if (write_ == WriteOutcome::None) {  // nothing was handed to the write step
    Finish();
    return;
  }
  SendStep();
}

bool TransmissionExchange::PartsEditable() {
  const Instance& in = instance_;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const int32_t reason = delegate_.CannotEdit(static_cast<int32_t>(i));
    if (reason == 0) continue;
    in.Trimset().ShowTableError(parts_[i].c_str(), reason);
    return false;
  }
  return true;
}

// A part counts as complete at once if it is unselected, has no edited table, or already equals
// the edit on the host. Only parts actually written keep a clear bit for SendStep to transmit. The
// first failing write finishes the action and returns false, leaving earlier writes in place.
bool TransmissionExchange::WriteStep(const std::vector<WordTable>& edited, uint32_t selected) {
  const TrimsetAccess& trimset = instance_.Trimset();
  if (!Running()) return true;
  completedMask_ = 0;
  for (size_t i = 0; i < PartLimit(); ++i) {
    const uint32_t bit = 1u << i;
    if (!(selected & bit) || i >= edited.size()) {
      completedMask_ |= bit;
      continue;
    }
    const auto current = trimset.ReadWordTable(parts_[i].c_str());
    if (current && *current == edited[i]) {
      completedMask_ |= bit;
      continue;
    }
    if (!trimset.WriteWordTable(edited[i], parts_[i].c_str())) {
      write_ = WriteOutcome::Failed;
      transferRunning_ = 0;
      Finish();
      return false;
    }
  }
  write_ = WriteOutcome::Written;
  transferRunning_ = 0;
  return true;
}

// A failed state read shows the host error and counts as not connected, as does an instance number
// below kFirstMachineInstance.
bool MachineConnected(const Instance& instance) {
  if (instance.Number() < kFirstMachineInstance) return false;
  const auto state = instance.Trimset().ReadMachineState();
  return state && *state != -1;
}

void TransmissionExchange::SendStep() {
  Instance& in = instance_;
  const TrimsetAccess& trimset = in.Trimset();
  if (completedMask_ == AllPartsMask() || !MachineConnected(in)) {
    Finish();
    return;
  }
  // An unreadable engine speed counts as 0, so the reset question is asked, and any answer but Yes
  // drops the reset wish. With the engine running, only the information box is shown and the wish
  // stays set.
  if (in.Has(flag::kResetWanted)) {
    const int32_t rpm = trimset.ReadValue(kEngineRpm).value_or(0);
    if (rpm == 0) {
      if (ShowMessageIds(BoxKind::Question, in.MachineName(), {FrameworkText(res::kResetQuestion)}) != kIdYes) {
        in.Clear(flag::kResetWanted);
      }
    } else {
      ShowMessageIds(BoxKind::Information, in.MachineName(), {FrameworkText(res::kSwitchOffInfo)});
    }
    // The host may have reset the exchange while the box was shown: send nothing then.
    if (!Running()) {
      Finish();
      return;
    }
  }
  // A transmit only starts a part; completion arrives later through PartFinished. One failed
  // transmit finishes the action, even if other parts have already started.
  for (size_t i = 0; i < PartLimit(); ++i) {
    if (completedMask_ & (1u << i)) continue;
    if (!trimset.Transmit(parts_[i].c_str())) {
      Finish();
      return;
    }
  }
}

void TransmissionExchange::PartFinished(const char* part) {
  Instance& in = instance_;
  if (!Running()) return;
  const uint32_t all = AllPartsMask();
  // A report arriving after completion must not reset the machine again.
  if (completedMask_ == all) return;
  // Unknown names give -1 and parts past the 32nd have no bit, so neither changes the mask.
  const int32_t index = PartIndex(part);
  if (index >= 0 && index < 32) completedMask_ |= 1u << index;
  if (completedMask_ != all) return;
  if (in.Has(flag::kResetWanted) && !in.Trimset().Transmit(kMachineReset)) {
    ShowMessageIds(BoxKind::Error, in.MachineName(), {FrameworkText(res::kResetFailed)});
  }
  Finish();
}

void TransmissionExchange::TransmissionError(const char* part) {
  if (!Running() || PartIndex(part) < 0) return;
  ReportTransmissionError(instance_, part, actionName_);
}

// Only a reset for the running action is honoured. RefreshDisplays may set kRefreshPending again,
// which is why the loop runs until the flag stays clear.
void TransmissionExchange::Reset(const char* action) {
  Instance& in = instance_;
  if (!Running() || actionName_ != action) return;
  in.CancelModals();
  while (in.Has(flag::kRefreshPending)) {
    in.Clear(flag::kRefreshPending);
    delegate_.RefreshDisplays();
  }
  in.Clear(flag::kRefreshPending | rules_.running | flag::kResetWanted);
  transferRunning_ = 0;
}

// If a part's error state cannot be read, the action finishes without a message. An error state of
// 0 leaves the action running. Otherwise the box shows the machine, the host's error text when
// readable, and the abort note, and then the action finishes.
void ReportTransmissionError(const Instance& in, const char* part, const std::string& action) {
  const TrimsetAccess& trimset = in.Trimset();
  const auto failed = trimset.ReadProperty(code::kErrorState, part);
  if (!failed) {
    trimset.ActionFinished(action.c_str());
    return;
  }
  if (*failed == 0) return;
  std::wstring text =
      in.MachineName() + kLineBreak + LoadString(FrameworkText(res::kFinalTransmissionError)) + kLineBreak;
  if (const auto errorText = trimset.ReadErrorText(part)) text += *errorText + kLineBreak;
  MessageBox(BoxKind::Error, text + LoadString(FrameworkText(res::kActionAborted)));
  trimset.ActionFinished(action.c_str());
}

}  // namespace sis
