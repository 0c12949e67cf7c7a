/*
 * Implements the two-point potentiometer calibration dialog and its throttle and pedal variants. A
 * cal::PotSession is built from the starting table and the kind's missing and too-close text ids.
 * SetActual feeds it each measured tension, the two record buttons ask it to keep the current
 * tension as mini or maxi, and OK asks it to validate. The variants only supply their CalPotTexts,
 * so the labels, help and refusal texts follow the kind.
 */
#include "CSisCalPotDialogs.h"

#include "CalDialogTexts.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"

namespace res = vt6cal::res;

CSisCalPotDialog::CSisCalPotDialog(const sis::WordTable& table, const CalPotTexts& texts, std::wstring title,
                                   std::wstring machine)
    : Dialog(res::kPotDialog),
      texts_(texts),
      session_(table, texts.missing, texts.tooClose),
      title_(std::move(title)),
      machine_(std::move(machine)) {}

bool CSisCalPotDialog::OnInitDialog() {
  SetTitle(title_);
  // Each label control is paired with the string id of the chosen kind, so one loop loads them
  // all.
  const std::pair<int32_t, int32_t> labels[] = {
      {res::kHelp, texts_.help}, {res::kActualLabel, texts_.actual}, {res::kMiniLabel, texts_.mini},
      {res::kMaxiLabel, texts_.maxi}};
  for (const auto& [id, text] : labels) {
    if (sis::Control* c = Item(id)) c->SetText(sis::LoadString(text));
  }
  actual_.Attach(Item(res::kActual));
  mini_.Attach(Item(res::kMini));
  maxi_.Attach(Item(res::kMaxi));
  // Only the actual tension is filled in here; mini and maxi are first written when a record is
  // accepted.
  Show(actual_, session_.ActualTension());
  return true;
}

void CSisCalPotDialog::Show(sis::CColorStatic& field, std::optional<int32_t> value) {
  if (sis::Control* c = field.Window()) c->SetText(cal::FourDigits(value));
}

void CSisCalPotDialog::SetActual(int32_t tension) {
  session_.Actual(tension);
  Show(actual_, tension);
}

void CSisCalPotDialog::OnCommand(int32_t id, sis::Notify code) {
  if (code == sis::Notify::Clicked && id == res::kRecordMini) {
    // The field is redrawn only when the session accepted the record.
    if (session_.RecordMini()) Show(mini_, session_.Mini());
    return;
  }
  if (code == sis::Notify::Clicked && id == res::kRecordMaxi) {
    if (session_.RecordMaxi()) Show(maxi_, session_.Maxi());
    return;
  }
  Dialog::OnCommand(id, code);
}

void CSisCalPotDialog::OnOK() {
  // A nonzero refusal is the id of the reason's text, and the dialog stays open so the user can
  // record again.
  if (const int32_t refusal = session_.Validate()) {
    cal::ShowStop(machine_, refusal);
    return;
  }
  EndDialog(sis::kIdOk);
}

CSisCalPapDialog::CSisCalPapDialog(const sis::WordTable& table, std::wstring title, std::wstring machine)
    : CSisCalPotDialog(table,
                       CalPotTexts{res::kThrottleHelp, res::kThrottleActual, res::kThrottleMini, res::kThrottleMaxi,
                                   res::kThrottleMissing, res::kThrottleTooClose},
                       std::move(title), std::move(machine)) {}

CSisCalPedDialog::CSisCalPedDialog(const sis::WordTable& table, std::wstring title, std::wstring machine)
    : CSisCalPotDialog(table,
                       CalPotTexts{res::kPedalHelp, res::kPedalActual, res::kPedalMini, res::kPedalMaxi,
                                   res::kPedalMissing, res::kPedalTooClose},
                       std::move(title), std::move(machine)) {}
