/*
 * Runs Vt6Cal's calibration exchanges with the machine: throttle or pedal potentiometer
 * calibration, the combined pedal and motorised throttle calibration, and the two tick-over
 * tunings. Each Begin call claims the exchange through Start, runs its modal dialog, and on OK
 * writes the result into the Trimset and transmits it. The host's later PartFinished,
 * TransmissionError, Reset, Measured, Disconnected and Timer calls go to the open dialog or close
 * the action. Shared state is the owner's flag bits, a generation counter bumped on every start,
 * and per-kind dialog pointers that are set only while RunModal runs. A finished_ flag, set by
 * Finish, stops further motor commands and transmissions.
 */
#include "CalExchanges.h"

#include <memory>

#include "CSisCalPdbDialog.h"
#include "CSisCalPotDialogs.h"
#include "CSisCalTickOverDialogs.h"
#include "CalDialogTexts.h"
#include "CalModel.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/begin_gate.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace res = vt6cal::res;

namespace {

// These are the Trimset names of the motor command, the three tick-over values, and the pedal and
// throttle position measurements.
constexpr const char* kMotorCommand = "FORCE_ELMOT_0";
constexpr const char* kBase = "BASE_REGRAL";
constexpr const char* kOffset = "OFFSET_REGRAL";
constexpr const char* kAngle = "OFFSET_ANGRAL";
constexpr const char* kPedalPosition = "POS_THROTPED_0";
constexpr const char* kThrottlePosition = "POS_THROTTLE_0";

}  // namespace

CalExchanges::CalExchanges(sis::Instance& owner, CalConfiguration& config, std::function<void()> check)
    : owner_(owner), config_(config), check_(std::move(check)) {}

uint32_t CalExchanges::Bit(Kind kind) {
  switch (kind) {
    case kPap: return calflag::kPap;
    case kPed: return calflag::kPed;
    case kPdb: return calflag::kPdb;
    case kRac: return calflag::kRac;
    case kRap: return calflag::kRap;
    case kKinds: break;
  }
  // kKinds has no flag and maps to 0.
  return 0;
}

void CalExchanges::Finish() {
  owner_.Trimset().ActionFinished(actionName_.c_str());
  finished_ = true;
}

bool CalExchanges::Current(uint32_t generation, Kind kind) const {
  // A RunModal result is acted on only if no Start ran meanwhile (same generation) and no Reset
  // cleared the kind's flag.
  return generation == generation_ && owner_.Has(Bit(kind));
}

// A pointer can outlive its dialog's end, so IsEnded is checked as well.
bool CalExchanges::DialogOpen(Kind kind) const { return dialogs_[kind] && !dialogs_[kind]->IsEnded(); }

void CalExchanges::EndDialog(Kind kind) {
  if (!DialogOpen(kind)) return;
  if (kind == kPdb && pdbDialog_) pdbDialog_->StopSequence();
  dialogs_[kind]->EndDialog(sis::kIdCancel);
}

bool CalExchanges::Start(const char* action, Kind kind) {
  const uint32_t bit = Bit(kind);
  // Any other calibration refuses this one; the same kind restarts.
  const sis::BeginRules rules{.running = bit,
                              .refusing = calflag::kAnyCalibration & ~bit,
                              .needsOpen = true,
                              .finishWhenResetMeanwhile = false};
  if (!sis::OpenBegin(owner_, action, rules)) return false;
  // The generation is bumped before the old dialog ends. The old Begin call, returning from its
  // RunModal, then sees a stale generation and stops.
  ++generation_;
  EndDialog(kind);  // a restart: the old dialog ends as cancelled
  actionName_ = action;
  finished_ = false;
  // Sent flags from an earlier run are cleared, so PartFinished counts only this run's
  // confirmations.
  if (kind == kPdb) owner_.Clear(calflag::kPedalSent | calflag::kThrottleSent);
  if (kind == kRac || kind == kRap) owner_.Clear(calflag::kTickOverSent);
  return true;
}

bool CalExchanges::ConnectedOrFinish() {
  const auto state = owner_.Trimset().ReadMachineState();
  if (state && *state != -1) return true;
  cal::ShowStop(owner_.MachineName(), res::kDisconnected);
  Finish();
  return false;
}

sis::WordTable CalExchanges::StartingTable(int32_t index) const {
  const auto i = static_cast<size_t>(index);
  // A table whose structure is unknown starts from the default table. The status and tables
  // vectors share their indices.
  return config_.status[i] == cal::kStructureUnknown ? cal::DefaultTable() : config_.tables[i];
}

std::wstring CalExchanges::Title(int32_t textId) const {
  return sis::LoadString(textId) + sis::kTitleJoiner + owner_.MachineName();
}

bool CalExchanges::Motor(int32_t command) {
  if (finished_) return false;  // the action is over: the machine may have left
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  // The command is written, then transmitted. If either step fails the action ends, and the false
  // result makes the dialog stop its sequence.
  if (!trimset.WriteProperty(sis::code::kWriteValue, kMotorCommand, command) || !trimset.Transmit(kMotorCommand)) {
    Finish();
    return false;
  }
  return true;
}

// --- Throttle and pedal ---------------------------------------------------------------

void CalExchanges::BeginPot(const char* action, Kind kind) {
  if (!Start(action, kind)) return;
  const uint32_t generation = generation_;
  if (!ConnectedOrFinish()) return;
  // The action name is also the name of its calibration table.
  const int32_t index = config_.Index(action);
  if (index < 0) {
    Finish();
    return;
  }
  inProgress_ = true;
  tableIndex_ = index;
  // The name is copied before the modal loop and compared again afterwards, so a configuration
  // that changed meanwhile ends the action instead.
  const std::string name = config_.tableNames[static_cast<size_t>(index)];
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  if (config_.status[static_cast<size_t>(index)] == cal::kNotReceived) {
    trimset.ShowTableError(name.c_str(), res::kNotReceived);
    // Finish is called only if no reset or restart happened while the error was shown.
    if (Current(generation, kind)) Finish();
    return;
  }

  // The caption is the host's action text in upper case, joined to the machine name. A missing
  // text leaves the first part empty.
  const std::wstring caption = sis::UpperWide(sis::AnsiToWide(trimset.ReadActionText(action).value_or(""))) +
                               sis::kTitleJoiner + owner_.MachineName();
  const sis::WordTable start = StartingTable(index);
  std::unique_ptr<CSisCalPotDialog> dialog;
  if (kind == kPap) {
    dialog = std::make_unique<CSisCalPapDialog>(start, caption, owner_.MachineName());
  } else {
    dialog = std::make_unique<CSisCalPedDialog>(start, caption, owner_.MachineName());
  }
  dialogs_[kind] = dialog.get();
  potDialog_ = dialog.get();
  const int result = owner_.RunModal(*dialog);
  // A restart may already have replaced these pointers, so they are cleared only if they still
  // point to this dialog.
  if (dialogs_[kind] == dialog.get()) {
    dialogs_[kind] = nullptr;
    potDialog_ = nullptr;
  }
  if (!Current(generation, kind)) return;  // reset or restarted meanwhile
  const auto i = static_cast<size_t>(index);
  if (result != sis::kIdOk || i >= config_.tableNames.size() || config_.tableNames[i] != name) {
    Finish();
    return;
  }
  const sis::WordTable& built = dialog->Session().Table();
  // The table is written only when the dialog changed it, but it is transmitted either way.
  if (built != config_.tables[i] && !trimset.WriteWordTable(built, name.c_str())) {
    Finish();  // the tables stay unstored: changes keep waiting for the reset
    return;
  }
  inProgress_ = false;
  if (finished_) return;  // nothing is sent to a machine that left
  // The action ends later, in PartFinished, once the host confirms this table.
  if (!trimset.Transmit(name.c_str())) Finish();
}

// --- Pedal and motorised throttle -------------------------------------------------------

void CalExchanges::BeginPdb(const char* action) {
  if (!Start(action, kPdb)) return;
  const uint32_t generation = generation_;
  if (!ConnectedOrFinish()) return;
  const std::string names = action;
  const size_t bar = names.find('|');
  // The action names two tables separated by '|', pedal first. Example: 'A|B' looks up A for the
  // pedal and B for the throttle. A missing bar or an unknown name ends the action.
  const int32_t pedal = bar == std::string::npos ? -1 : config_.Index(names.substr(0, bar));
  const int32_t throttle = bar == std::string::npos ? -1 : config_.Index(names.substr(bar + 1));
  if (pedal < 0 || throttle < 0) {
    Finish();
    return;
  }
  inProgress_ = true;
  pedalIndex_ = pedal;
  throttleIndex_ = throttle;
  const std::string pedalName = config_.tableNames[static_cast<size_t>(pedal)];
  const std::string throttleName = config_.tableNames[static_cast<size_t>(throttle)];
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  if (config_.status[static_cast<size_t>(pedal)] == cal::kNotReceived ||
      config_.status[static_cast<size_t>(throttle)] == cal::kNotReceived) {
    const std::wstring text = sis::AnsiToWide(trimset.ReadActionText(action).value_or(""));
    sis::ShowMessage(sis::BoxKind::Error, owner_.MachineName(), {text + sis::LoadString(res::kNotReceived)});
    if (Current(generation, kPdb)) Finish();
    return;
  }

  // The dialog lives in this stack frame. Its motor lambda calls Motor, so once the action has
  // finished, further commands are refused.
  CSisCalPdbDialog dialog(StartingTable(pedal), StartingTable(throttle), Title(res::kPdbTitle), owner_.MachineName(),
                          [this](int32_t command) { return Motor(command); });
  dialogs_[kPdb] = &dialog;
  pdbDialog_ = &dialog;
  const int result = owner_.RunModal(dialog);
  if (dialogs_[kPdb] == &dialog) {
    dialog.StopSequence();  // ended from outside while the motor was driven
    dialogs_[kPdb] = nullptr;
    pdbDialog_ = nullptr;
  }
  if (!Current(generation, kPdb)) return;
  if (result != sis::kIdOk || config_.Index(pedalName) != pedal || config_.Index(throttleName) != throttle) {
    Finish();
    return;
  }
  // Both tables are written as built, pedal first.
  if (!trimset.WriteWordTable(dialog.Session().Pedal(), pedalName.c_str()) ||
      !trimset.WriteWordTable(dialog.Session().Throttle(), throttleName.c_str())) {
    Finish();
    return;
  }
  inProgress_ = false;
  if (finished_) return;
  // The pedal is sent first, and a failure stops before the throttle is sent.
  if (!trimset.Transmit(pedalName.c_str()) || !trimset.Transmit(throttleName.c_str())) Finish();
}

// --- Tick-over ---------------------------------------------------------------------------

void CalExchanges::BeginTickOver(const char* action, Kind kind) {
  if (!Start(action, kind)) return;
  const uint32_t generation = generation_;
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  cal::TickOverSession::Values values;
  // The first value that cannot be read ends the action before any dialog opens.
  for (auto [name, value] : {std::pair{kBase, &values.base}, std::pair{kOffset, &values.offset},
                             std::pair{kAngle, &values.angle}}) {
    const auto read = trimset.ReadValue(name);
    if (!read) {
      if (Current(generation, kind)) Finish();
      return;
    }
    *value = *read;
  }
  const char* positionName = kind == kRac ? kPedalPosition : kThrottlePosition;
  // A failed position read is silent and leaves the dialog without an initial position.
  const auto position = trimset.ReadProperty(sis::code::kValue, positionName, sis::OnFail::Silent);
  std::unique_ptr<CSisCalTickOverDialog> dialog;
  if (kind == kRac) {
    dialog = std::make_unique<CSisCalRacDialog>(trimset, values, position, Title(res::kRacTitle));
  } else {
    dialog = std::make_unique<CSisCalRapDialog>(trimset, values, position, Title(res::kRapTitle));
  }
  dialogs_[kind] = dialog.get();
  tickOverDialog_ = dialog.get();
  const int result = owner_.RunModal(*dialog);
  if (dialogs_[kind] == dialog.get()) {
    dialogs_[kind] = nullptr;
    tickOverDialog_ = nullptr;
  }
  if (!Current(generation, kind)) return;
  if (result != sis::kIdOk) {
    Finish();
    return;
  }
  const cal::TickOverSession::Values& edited = dialog->Session().Current();
  const std::pair<const char*, int32_t> written[] = {{kBase, edited.base}, {kOffset, edited.offset},
                                                     {kAngle, edited.angle}};
  // All three values are written before any is sent, so a failed write sends nothing.
  for (const auto& [name, value] : written) {
    if (!trimset.WriteProperty(sis::code::kWriteValue, name, value)) {
      Finish();
      return;
    }
  }
  if (finished_) return;
  if (!sis::MachineConnected(owner_)) {
    Finish();  // a Trimset without a machine: written, nothing to send
    return;
  }
  for (const auto& [name, value] : written) {
    if (!trimset.Transmit(name)) {
      Finish();
      return;
    }
  }
}

// --- Transmission verbs --------------------------------------------------------------------

void CalExchanges::PartFinished(const char* name, Kind kind) {
  // Parts arriving for a kind that is no longer running are ignored.
  if (!owner_.Has(Bit(kind))) return;
  const std::string part = name;
  switch (kind) {
    case kPap:
    case kPed:
      if (tableIndex_ >= 0 && static_cast<size_t>(tableIndex_) < config_.tableNames.size() &&
          config_.tableNames[static_cast<size_t>(tableIndex_)] == part) {
        Finish();
      }
      return;
    case kPdb: {
      const auto named = [&](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < config_.tableNames.size() &&
               config_.tableNames[static_cast<size_t>(index)] == part;
      };
      if (named(pedalIndex_)) owner_.Set(calflag::kPedalSent);
      if (named(throttleIndex_)) owner_.Set(calflag::kThrottleSent);
      const uint32_t all = calflag::kPdb | calflag::kPedalSent | calflag::kThrottleSent;
      if (named(pedalIndex_) || named(throttleIndex_)) {
        // Example: with Pdb 0x800 set, a pedal confirmation adds 0x1000. The action ends only when
        // the throttle's 0x2000 also arrives, making flags & 0x3800 equal 0x3800.
        if ((owner_.flags & all) == all) Finish();
      }
      return;
    }
    case kRac:
    case kRap: {
      if (part == kBase) owner_.Set(calflag::kBaseSent);
      if (part == kOffset) owner_.Set(calflag::kOffsetSent);
      if (part == kAngle) owner_.Set(calflag::kAngleSent);
      const uint32_t all = Bit(kind) | calflag::kTickOverSent;
      // The action ends once all three tick-over parts, 0x1C0, are confirmed alongside the kind's
      // own flag.
      if ((part == kBase || part == kOffset || part == kAngle) && (owner_.flags & all) == all) Finish();
      return;
    }
    case kKinds: return;
  }
}

void CalExchanges::TransmissionError(const char* name, Kind kind) {
  if (!owner_.Has(Bit(kind))) return;
  sis::ReportTransmissionError(owner_, name, actionName_);
}

void CalExchanges::Reset(const char* action, Kind kind) {
  // A reset for another action, or for a kind that is not running, is ignored.
  if (!owner_.Has(Bit(kind)) || actionName_ != action) return;
  EndDialog(kind);
  // Tick-over runs clear only their own flags and leave kRecheckPending to the potentiometer
  // exchanges.
  if (kind == kRac || kind == kRap) {
    owner_.Clear(Bit(kind) | calflag::kTickOverSent);
    return;
  }
  // Table changes that waited for the end of the exchange are checked now.
  while (owner_.Has(calflag::kRecheckPending)) {
    // The flag is cleared before each check, so a check that sets it again is followed by another
    // one.
    owner_.Clear(calflag::kRecheckPending);
    check_();
  }
  owner_.Clear(Bit(kind) | calflag::kRecheckPending);
  if (kind == kPdb) owner_.Clear(calflag::kPedalSent | calflag::kThrottleSent);
  inProgress_ = false;
}

// --- Measurements, machine and timer ------------------------------------------------------

void CalExchanges::Measured(const char* name, Kind kind, bool throttle) {
  if (!owner_.Has(Bit(kind)) || !DialogOpen(kind)) return;
  const auto value = owner_.Trimset().ReadValue(name);
  // Openness is tested again after the read, so a measurement arriving after the dialog ended is
  // dropped.
  if (!value || !DialogOpen(kind)) return;
  switch (kind) {
    case kPap:
    case kPed:
      if (potDialog_) potDialog_->SetActual(*value);
      return;
    case kPdb:
      if (!pdbDialog_) return;
      if (throttle) {
        pdbDialog_->SetThrottle(*value);
      } else {
        pdbDialog_->SetPedal(*value);
      }
      return;
    case kRac:
    case kRap: {
      if (!tickOverDialog_) return;
      const auto text = owner_.Trimset().FormatSingleValue(name, *value);
      // The host's formatted text is shown when there is one; otherwise the value is shown as four
      // digits.
      tickOverDialog_->SetPosition(*value, text ? sis::AnsiToWide(*text) : cal::FourDigits(*value));
      return;
    }
    case kKinds: return;
  }
}

void CalExchanges::Disconnected(const char* name) {
  // Only potentiometer and Pdb exchanges react to a disconnection here. Tick-over runs check the
  // machine on Record and before sending.
  for (Kind kind : {kPap, kPdb, kPed}) {
    if (!owner_.Has(Bit(kind)) || actionName_ != name) continue;
    // The dialog stays until the host resets the exchange; a Validate
    // meanwhile stores but sends nothing (the action is finished).
    cal::ShowStop(owner_.MachineName(), res::kDisconnected);
    Finish();
    return;
  }
}

void CalExchanges::Timer(const char* name) {
  if (actionName_ != name) return;
  // A Pdb tick drives the motor sequence; otherwise the timer advances an open tick-over
  // recording.
  if (owner_.Has(calflag::kPdb) && DialogOpen(kPdb) && pdbDialog_) {
    pdbDialog_->Tick(owner_.Trimset().ReadClock());
    return;
  }
  for (Kind kind : {kRac, kRap}) {
    if (owner_.Has(Bit(kind)) && DialogOpen(kind) && tickOverDialog_) tickOverDialog_->RecordTick();
  }
}
