/*
 * Runs a test of one injection or ignition channel. A channel button chooses the pending command,
 * and the run button starts or stops it by sending a command table through hooks_.apply, then
 * waits for the host to rewrite the same table. Tick marks a wait as late after kLateAfter, and
 * Disconnected freezes the test. The flags running_, awaiting_, late_ and disconnected_ are shared
 * by every handler, and Refresh derives the buttons' state and texts from them after each change.
 */
#include "CSisCalTmoDialog.h"

#include <array>

#include "TmoModel.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace res = mortmo::res;

namespace {

// Indexed by channel, so a button's position gives the channel number kept in pending_'s low bits.
constexpr std::array<int32_t, tmo::kChannels> kInjectionButtons{res::kInjectionA, res::kInjectionB,
                                                                  res::kInjectionC, res::kInjectionD};
constexpr std::array<int32_t, tmo::kChannels> kIgnitionButtons{res::kIgnitionA, res::kIgnitionB, res::kIgnitionC,
                                                                 res::kIgnitionD};

}  // namespace

CSisCalTmoDialog::CSisCalTmoDialog(std::wstring title, uint16_t coilTime, Hooks hooks)
    : Dialog(res::kTestDialog), title_(std::move(title)), coilTime_(coilTime), hooks_(std::move(hooks)),
      link_(sis::LoadString(res::kSafetyPage)) {}

bool CSisCalTmoDialog::OnInitDialog() {
  SetTitle(title_);
  picture_.SubclassDlgItem(Item(res::kPicture));
  link_.Attach(Item(res::kSafetyLink));
  // The ECU starts from a stopped test whatever the table held.
  Send(tmo::CommandTable(tmo::kRun, 0, 0));
  return true;
}

void CSisCalTmoDialog::OnCommand(int32_t id, sis::Notify code) {
  if (link_.OnCommand(id, code)) return;
  if (code == sis::Notify::Clicked) {
    for (uint16_t ch = 0; ch < tmo::kChannels; ++ch) {
      if (id == kInjectionButtons[ch] || id == kIgnitionButtons[ch]) {
        // The channel cannot change while a test runs.
        if (running_) return;
        pending_ = static_cast<uint16_t>((id == kInjectionButtons[ch] ? tmo::kInjection : tmo::kIgnition) | ch);
        Refresh();
        return;
      }
    }
    if (id == res::kRunButton) {
      // The run button does nothing until a channel is chosen, while a sent table is unconfirmed,
      // or after a disconnection.
      if (pending_ == 0 || awaiting_ || disconnected_) return;
      if (running_) {
        running_ = false;
        Send(tmo::CommandTable(tmo::kRun, 0, 0));
      } else {
        running_ = true;
        const bool injection = (pending_ & tmo::kInjection) != 0;
        // Injection uses the fixed kInjectionDuration, and ignition uses the coil time given to
        // the constructor; both use kRunPeriod.
        Send(tmo::CommandTable(static_cast<uint16_t>(pending_ | tmo::kRun),
                               injection ? tmo::kInjectionDuration : coilTime_, tmo::kRunPeriod));
      }
      return;
    }
  }
  Dialog::OnCommand(id, code);
}

void CSisCalTmoDialog::OnHelp(int32_t id) {
  if (id == res::kRunButton) {
    sis::ShowHelpPopup(sis::LoadString(res::kHelpRun));
    return;
  }
  // Group boxes and every id from kInjectionA to kIgnitionD get the channels help.
  if (id == res::kInjectionGroup || id == res::kIgnitionGroup || (id >= res::kInjectionA && id <= res::kIgnitionD)) {
    sis::ShowHelpPopup(sis::LoadString(res::kHelpChannels));
    return;
  }
  Dialog::OnHelp(id);
}

void CSisCalTmoDialog::Send(const sis::WordTable& table) {
  sent_ = table;
  // Waits only when connected and apply succeeded; sentAt_ is only set then, so Tick has a start
  // time only for a wait.
  awaiting_ = !disconnected_ && hooks_.apply(table);
  late_ = false;
  sentAt_ = awaiting_ ? hooks_.clock() : std::nullopt;
  Refresh();
}

void CSisCalTmoDialog::Confirmed() {
  if (!awaiting_) return;
  awaiting_ = false;
  late_ = false;
  Refresh();
}

void CSisCalTmoDialog::TableRewritten(const sis::WordTable& table) {
  // Only a rewrite equal to the last table sent counts as the answer.
  if (table == sent_) Confirmed();
}

void CSisCalTmoDialog::Tick() {
  if (!awaiting_ || late_ || !sentAt_) return;
  const auto now = hooks_.clock();
  // The clock wraps: the unsigned difference stays right across the wrap.
  if (now && *now - *sentAt_ >= kLateAfter) {
    late_ = true;
    Refresh();
  }
}

void CSisCalTmoDialog::Disconnected() {
  // Nothing here clears disconnected_, so the run button stays disabled from then on.
  disconnected_ = true;
  awaiting_ = false;
  late_ = false;
  running_ = false;
  Refresh();
}

void CSisCalTmoDialog::Exit() {
  if (awaiting_) {
    // Yes and No come with the question box only.
    const int answer = sis::ShowMessageIds(sis::BoxKind::Question, hooks_.machine, {res::kLeaveQuestion});
    // A reset may have closed the dialog while the question was shown.
    if (answer != sis::kIdYes || IsEnded()) return;
  }
  EndDialog(sis::kIdOk);
}

void CSisCalTmoDialog::Refresh() {
  for (uint16_t ch = 0; ch < tmo::kChannels; ++ch) {
    for (int32_t id : {kInjectionButtons[ch], kIgnitionButtons[ch]}) {
      if (sis::Control* c = Item(id)) c->Enable(!running_);
    }
  }
  if (sis::Control* run = Item(res::kRunButton)) {
    if (pending_ != 0) {
      // The low two bits give channel 0 to 3, added to the A text id of the matching run or stop
      // string.
      const int32_t ch = pending_ & 0x3;
      const bool injection = (pending_ & tmo::kInjection) != 0;
      const int32_t base = injection ? (running_ ? res::kStopInjectionA : res::kRunInjectionA)
                                     : (running_ ? res::kStopIgnitionA : res::kRunIgnitionA);
      run->SetText(sis::LoadString(base + ch));
    }
    run->Enable(pending_ != 0 && !awaiting_ && !disconnected_);
  }
  if (sis::Control* label = Item(res::kWaitLabel)) {
    // The label is emptied when no answer is awaited.
    label->SetText(awaiting_ ? sis::LoadString(late_ ? res::kNoAnswer : res::kWaiting) : std::wstring());
  }
}
