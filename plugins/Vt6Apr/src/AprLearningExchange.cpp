/*
 * Runs the learning exchange between the dialog, the Trimset and the Learning calculation. Begin
 * opens the action, refuses it when the machine is not connected or the configuration is unchecked
 * or malformed, and shows the dialog. OnStart and OnContinue write and transmit command 1, then
 * CommandSent loads the maps and starts the calculation. Each Sample then steps it and writes the
 * maps back, while StateChanged asks the ECU to record. generation_ and depth_ guard against the
 * exchange being replaced, or the dialog destroyed, while a handler or message box runs.
 */
#include "AprLearningExchange.h"

#include <utility>

#include "AprChecks.h"
#include "AprHostCodes.h"
#include "AprMaps.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/begin_gate.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace apr {
namespace {

namespace res = vt6apr::res;

constexpr int32_t kRecordState = 3;
constexpr int32_t kOffState = 0;
constexpr int32_t kRecordRequest = 1;  // 0x40050 value asking the ECU to record
constexpr const char* kLambda = "LAMBDA_0";

// Counts a dialog handler while it runs.
class Depth {
 public:
  // While depth_ is above 0, DestroyDialog keeps the dialog in retired_ instead of freeing it,
  // since a handler still on the stack is using it.
  explicit Depth(int32_t& depth) : depth_(depth) { ++depth_; }
  ~Depth() { --depth_; }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;

 private:
  int32_t& depth_;
};

}  // namespace

LearningExchange::LearningExchange(sis::Instance& instance, Configuration& config, std::function<void()> check,
                                   std::function<bool(int32_t)> writeCommand)
    : in_(instance), config_(config), check_(std::move(check)), writeCommand_(std::move(writeCommand)) {}

LearningExchange::~LearningExchange() = default;

void LearningExchange::Finish() const { in_.Trimset().ActionFinished(action_.c_str()); }

void LearningExchange::DestroyDialog() {
  if (!dialog_) return;
  dialog_->DestroyWindow();
  if (depth_ > 0) {
    retired_.push_back(std::move(dialog_));
  } else {
    dialog_.reset();
  }
}

void LearningExchange::Begin(const char* action) {
  // Retired dialogs are freed only here, when no handler is running.
  if (depth_ == 0) retired_.clear();
  const bool wasRunning = Running();
  sis::BeginRules rules;
  rules.running = flag::kLearningExchange;
  rules.finishWhenResetMeanwhile = false;
  if (!sis::OpenBegin(in_, action, rules)) return;
  if (wasRunning) {
    // A new request takes the exchange over from the start.
    DestroyDialog();
    learning_ = false;
    reloadPending_ = false;
  }
  action_ = action;
  // Each accepted request gets a new generation, so a handler waiting on a message box can tell
  // that its exchange was replaced.
  ++generation_;
  const sis::TrimsetAccess& ts = in_.Trimset();
  const auto machine = ts.ReadMachineState();
  int32_t refusal = 0;
  // Checked in this order: connection (no state, or −1), then an unchecked configuration, then a
  // malformed one. A faulty configuration still opens the dialog.
  if (!machine || *machine == -1) {
    refusal = res::kConnectionOff;
  } else if (config_.status == kNotChecked) {
    refusal = res::kNotReceived;
  } else if (config_.status == kDataMalformed) {
    refusal = res::kFormatUnknown;
  }
  if (refusal != 0) {
    sis::ShowMessageIds(sis::BoxKind::Error, in_.MachineName(), {refusal});
    Finish();
    return;
  }
  auto dialog = std::make_unique<CSisCalAprDialog>(*this, sis::CurrentModule());
  dialog->SetTitle(sis::LoadString(res::kDialogTitle) + sis::LoadString(res::kTitleSeparator) + in_.MachineName());
  if (!dialog->Create()) {
    Finish();
    return;
  }
  // The new dialog replaces the old one only once it has been created.
  DestroyDialog();  // one left by an exchange whose reset never came
  dialog_ = std::move(dialog);
  dialog_->ShowHelp(sis::LoadString(res::kHelpText));
  // The second flag enables continuing only on well-formed, compatible maps.
  const bool resumable = MapWellFormed(config_.injection) && MapWellFormed(config_.quality) &&
                         MapsCompatible(config_.injection, config_.quality);
  dialog_->EnableStart(true, resumable);
  dialog_->EnableWindow(true);
  dialog_->ShowWindow(true);
}

void LearningExchange::OnStart() {
  Depth depth(depth_);
  if (!Running() || learning_) return;
  // A restart over a compatible quality map with any cell set asks first. Otherwise it restarts
  // without asking.
  if (MapsCompatible(config_.injection, config_.quality) && AnyCellSet(config_.quality)) {
    const uint32_t generation = generation_;
    const int answer = sis::ShowMessageIds(sis::BoxKind::Question, in_.MachineName(), {res::kResetQuestion});
    // The host may have ended the exchange, or begun another, while the question was shown.
    if (!Running() || generation != generation_ || !dialog_) return;
    if (answer != sis::kIdYes) return;
  }
  SendStart(true);
}

void LearningExchange::OnContinue() {
  Depth depth(depth_);
  if (!Running() || learning_) return;
  SendStart(false);
}

void LearningExchange::OnStop() {
  Depth depth(depth_);
  if (!Running()) return;
  config_.command = 0;
  Finish();
}

void LearningExchange::SendStart(bool restart) {
  restart_ = restart;
  const sis::TrimsetAccess& ts = in_.Trimset();
  // The flag is set before the write so its change notice is ignored, and cleared when the write
  // fails. When the state reads −1 the command is written but not transmitted and the action stays
  // open; a missing state finishes it.
  config_.ownCommandWrite = true;
  if (!ts.WriteProperty(sis::code::kWriteValue, config_.commandName.c_str(), 1)) {
    config_.ownCommandWrite = false;
    Finish();
    return;
  }
  config_.command = 1;
  const auto machine = ts.ReadMachineState();
  if (!machine) {
    Finish();
    return;
  }
  if (*machine == -1) return;
  if (!ts.Transmit(config_.commandName.c_str())) Finish();
}

void LearningExchange::CommandSent(const char* name) {
  // Acts only on the command's own sent notice, and only before learning starts.
  if (!Running() || learning_ || config_.commandName != name) return;
  if (dialog_) dialog_->EnableStart(false, false);
  const sis::TrimsetAccess& ts = in_.Trimset();
  auto injection = ts.ReadWordTable(config_.injectionName.c_str());
  auto quality = ts.ReadWordTable(config_.qualityName.c_str());
  if (injection) config_.injection = std::move(*injection);
  if (quality) config_.quality = std::move(*quality);
  if (!injection || !quality || !MapWellFormed(config_.injection) || !MapWellFormed(config_.quality)) {
    Finish();
    return;
  }
  sis::WordTable working;
  // A restart builds an empty quality map on the injection map. Continuing keeps the quality map
  // and gives it the injection map's breakpoints.
  if (restart_) {
    working = EmptyQualityMap(config_.injection);
  } else {
    if (!MapsCompatible(config_.injection, config_.quality)) {
      Finish();
      return;
    }
    working = config_.quality;
    CopyBreakpoints(config_.injection, working);
  }
  calc_.Start(config_.injection, working);
  calc_.written = config_.quality;
  // At start only the quality map is written. A failure has already finished the action.
  if (!WriteMaps(false)) return;
  learning_ = true;
  recordSent_ = false;
  stateShown_ = false;
  calc_.written = calc_.quality;
  calc_.ComputeFrontier();
}

bool LearningExchange::SendIfConnected(const std::string& name) const {
  const sis::TrimsetAccess& ts = in_.Trimset();
  const auto machine = ts.ReadMachineState();
  if (!machine) return false;
  // A machine state of −1 counts as success without transmitting.
  return *machine == -1 || ts.Transmit(name.c_str());
}

bool LearningExchange::WriteMap(const sis::WordTable& map, const std::string& name, bool& own) {
  // The own-write flag is set first so the write's notice is ignored once; it is cleared when the
  // write fails.
  own = true;
  if (!in_.Trimset().WriteWordTable(map, name.c_str())) {
    own = false;
    return false;
  }
  return SendIfConnected(name);
}

bool LearningExchange::WriteMaps(bool injectionToo) {
  bool ok = true;
  // The quality map is written only if it changed, and the injection map only after the quality
  // write succeeded. After each success config_ holds the written copy.
  if (calc_.quality != config_.quality) {
    ok = WriteMap(calc_.quality, config_.qualityName, config_.ownQualityWrite);
    if (ok) config_.quality = calc_.quality;
  }
  if (ok && injectionToo) {
    ok = WriteMap(calc_.injection, config_.injectionName, config_.ownInjectionWrite);
    if (ok) config_.injection = calc_.injection;
  }
  if (!ok) {
    Finish();
    return false;
  }
  calc_.written = calc_.quality;
  return true;
}

void LearningExchange::Sample(const char* name) {
  if (!Running() || config_.dataName != name) return;
  auto data = in_.Trimset().ReadWordTable(name);
  if (!data) return;
  // The data table is stored even when the sample is then rejected.
  config_.data = std::move(*data);
  // Only whole samples on maps the calculation can walk.
  if (!learning_ || !DataTableValid(config_.data) || !MapWellFormed(calc_.injection) ||
      !MapWellFormed(calc_.quality) || !MapsCompatible(calc_.injection, calc_.quality)) {
    return;
  }
  calc_.Step(config_.data);
  if (reloadPending_) {
    // The maps changed in the Trimset meanwhile: they win over this sample.
    calc_.injection = config_.injection;
    calc_.quality = config_.quality;
    reloadPending_ = false;
  }
  WriteMaps(true);
}

void LearningExchange::StateChanged() {
  if (!Running()) return;
  const sis::TrimsetAccess& ts = in_.Trimset();
  if (dialog_) {
    const auto text = ts.QueryText(code::kStateText, config_.stateName.c_str(), 0, sis::OnFail::Silent);
    if (text) dialog_->ShowState(sis::AnsiToWide(*text));
  }
  if (!learning_) return;
  // The record request goes out once each time state 3 is entered; leaving state 3 rearms it.
  if (config_.state == kRecordState) {
    if (!recordSent_) {
      recordSent_ = true;
      ts.WriteProperty(sis::code::kTransmit, config_.dataName.c_str(), kRecordRequest);
    }
  } else {
    recordSent_ = false;
  }
  // Off after a state has already been seen ends the exchange. The action finishes only if the
  // same exchange still runs once the box closes. A first notice of Off is tolerated.
  if (config_.state == kOffState && stateShown_) {
    const uint32_t generation = generation_;
    sis::ShowMessageIds(sis::BoxKind::Error, in_.MachineName(), {res::kDataNotReceived});
    if (Running() && generation == generation_) Finish();
    return;
  }
  stateShown_ = true;
}

void LearningExchange::Connected() {
  if (!Running()) return;
  const auto lambda = in_.Trimset().ReadVariableId(kLambda, sis::OnFail::Silent);
  // The exchange goes on after a connection only if LAMBDA_0 is a wired measurement; the state
  // watch then starts over.
  if (lambda && config_.wired.count(*lambda) != 0) {
    stateShown_ = false;
  } else {
    Finish();
  }
}

void LearningExchange::Reset(const char* action) {
  // Only the exchange's own action resets it. The command 0 goes out through the callback, and the
  // configuration check runs again last.
  if (!Running() || action_ != action) return;
  DestroyDialog();
  writeCommand_(0);
  config_.command = 0;
  in_.Clear(flag::kLearningExchange);
  learning_ = false;
  reloadPending_ = false;
  check_();
}

// Unlike Reset, it writes no command, runs no check and ignores the action.
void LearningExchange::Abandon() {
  DestroyDialog();
  in_.Clear(flag::kLearningExchange);
  learning_ = false;
  reloadPending_ = false;
}

void LearningExchange::TransmissionError(const char* name, const std::string& item) {
  if (!Running() || item != name) return;
  sis::ReportTransmissionError(in_, name, action_);
}

}  // namespace apr
