/*
 * Drives the gearbox edit exchange for one instance. The exchange calls the delegate steps in
 * turn: FindTable names the gearbox table, BeginChecks refuses an unreceived table or an unknown
 * status without level 5 access, and RunDialog edits a prepared copy in a modal dialog and writes
 * it back. Flags on the owner mark the dialog as active, shown and written, and Reset clears them.
 * Tick and Disconnected reach the dialog only while the exchange serves the same action and a
 * dialog is shown.
 */
#include "GeaEditing.h"

#include "CSisCalGeaDialog.h"
#include "GeaFlags.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace res = vt6gea::res;

GeaEditing::GeaEditing(sis::Instance& owner, GeaConfiguration& config, std::function<void()> check)
    : owner_(owner),
      config_(config),
      check_(std::move(check)),
      // A begin while the dialog is shown is refused; otherwise it takes the
      // exchange over, unless the exchange was reset while the box was shown.
      exchange_(owner, *this,
                sis::BeginRules{.running = sis::flag::kTransmission,
                                .refusing = gea::flag::kDialogShown,
                                .needsOpen = true,
                                .finishWhenResetMeanwhile = true},
                res::kGearboxTitle) {}

void GeaEditing::Begin(const char* action) {
  exchange_.SetParts({config_.gearboxName});
  exchange_.Begin(action);
}

bool GeaEditing::FindTable(sis::TransmissionExchange&, const char*, std::string& table, int32_t& number) {
  // The active flag stays set until a completed RunDialog or a Reset clears it.
  owner_.Set(gea::flag::kDialogActive);
  table = config_.gearboxName;
  number = 0;
  return true;
}

bool GeaEditing::BeginChecks(sis::TransmissionExchange&) {
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  const char* table = config_.gearboxName.c_str();
  bool received = false;
  if (trimset.VariableExists(table)) {
    const auto bits = trimset.ReadAttributes(table);
    // When the attribute bits cannot be read the class is 0, which counts as not received.
    const uint32_t cls = bits ? static_cast<uint32_t>(*bits) & sis::code::kAttributeClassMask : 0;
    received = cls == sis::code::kClassReadOnly || cls == sis::code::kClassTunable ||
               cls == sis::code::kClassTunableMarked;
  }
  if (!received) {
    sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(), {res::kNotReceived});
    return false;
  }
  // Only level 5 access, which opens the full dialog, may edit a table whose status is unknown.
  if (config_.status == gea::kStatusUnknown && !config_.levelAtMost5) {
    sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(), {owner_.Texts().majorError});
    return false;
  }
  return true;
}

std::wstring GeaEditing::DialogTitle(sis::TransmissionExchange&) {
  return sis::LoadString(res::kGearboxTitle) + sis::kTitleJoiner + owner_.MachineName();
}

bool GeaEditing::RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) {
  const std::wstring machine = owner_.MachineName();
  // The dialog edits a prepared copy; config_.gearbox changes only after a successful write below.
  GeaEditSession session(gea::PrepareForDialog(config_.gearbox, config_.status, config_.descriptor,
                                               config_.classes.switchClass),
                         config_.descriptor, config_.classes.switchClass, machine);
  const std::wstring recordingTitle = sis::LoadString(res::kRecordingTitle) + sis::kTitleJoiner + machine;
  std::unique_ptr<GeaGearboxDialog> dialog;
  // Level 5 access gets the full dialog; any other access gets the restricted one.
  if (config_.levelAtMost5) {
    dialog = std::make_unique<CSisCalGeaDialog>(*this, session, title, recordingTitle);
  } else {
    dialog = std::make_unique<CSisCliGeaDialog>(*this, session, title, recordingTitle);
  }
  // dialog_ is set only for the modal run, so that Tick and Disconnected can reach the dialog, and
  // it is cleared before any return.
  dialog_ = dialog.get();
  owner_.Set(gea::flag::kDialogShown);
  const int result = owner_.RunModal(*dialog);
  owner_.Clear(gea::flag::kDialogShown);
  dialog_ = nullptr;
  // Cancel, a closed instance or an exchange that has ended (for example by Reset) drops the
  // edits, and kDialogActive is not cleared here.
  if (result != sis::kIdOk || !owner_.Has(sis::flag::kOpen) || !exchange.Running()) return false;

  // The copy is written when it differs from the table; a refused write has
  // finished the action and nothing is sent.
  const sis::WordTable edited = session.Table();
  // The edited copy replaces config_.gearbox only when the write step succeeded, the exchange
  // still runs and part bit 0 is not yet marked complete.
  if (exchange.WriteStep({edited}, 1) && exchange.Running() && (exchange.CompletedMask() & 1) == 0) {
    owner_.Set(gea::flag::kDialogWrote);
    config_.gearbox = edited;
  }
  owner_.Clear(gea::flag::kDialogActive);
  return true;
}

void GeaEditing::RefreshDisplays() {
  // The check runs only while the instance is open.
  if (owner_.Has(sis::flag::kOpen)) check_();
}

void GeaEditing::PartFinished(const char* part) {
  // Reports about other tables are ignored.
  if (exchange_.Running() && config_.gearboxName == part) exchange_.PartFinished(part);
}

void GeaEditing::TransmissionError(const char* part) {
  if (exchange_.Running() && config_.gearboxName == part) exchange_.TransmissionError(part);
}

void GeaEditing::Reset(const char* action) {
  // Resets for any other action are ignored.
  if (!Serving(action)) return;
  exchange_.Reset(action);  // ends both dialogs as cancelled; a deferred check runs
  owner_.Clear(gea::flag::kDialogActive | gea::flag::kDialogWrote | sis::flag::kRefreshPending |
               sis::flag::kResetWanted);
}

void GeaEditing::Tick(const char* action) {
  if (Serving(action) && dialog_) dialog_->Tick();
}

void GeaEditing::Disconnected(const char* action) {
  // The box is shown only while the gears recording window is open.
  if (!Serving(action) || !dialog_ || !dialog_->RecordingShown()) return;
  sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(), {res::kConnectionOff});
  if (dialog_) dialog_->CancelRecording();
}
