/*
 * A bus-type-only dialog that leaves the frames as parsed from the original table. It fills the
 * combo from the session's selector list and passes each selection change to the session. On OK it
 * asks the session to check the chosen bus against the reserved identifiers. Only when that check
 * passes does it take the session's bus table and close.
 */
#include "CSisCliXcaDialog.h"

#include "XcanTexts.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace res = vt6xcan::res;

CSisCliXcaDialog::CSisCliXcaDialog(xcan::XcanEditSession session, std::wstring title, std::wstring machine)
    : Dialog(res::kBusDialog), session_(std::move(session)), title_(std::move(title)), machine_(std::move(machine)) {}

bool CSisCliXcaDialog::OnInitDialog() {
  SetTitle(title_);
  sis::Control* combo = Item(res::kBusType);
  if (!combo) return true;
  buses_ = session_.SelectorBuses();
  const bool locked = session_.SelectorLocked();
  int32_t selection = 0;
  for (size_t i = 0; i < buses_.size(); ++i) {
    // When the bus is locked to a plain speed, the list holds only that bus, shown as one empty
    // entry.
    combo->AddItem(locked ? std::wstring() : sis::LoadString(xcan::BusText(buses_[i])));
    if (buses_[i] == session_.Bus()) selection = static_cast<int32_t>(i);
  }
  combo->SetSelection(selection);
  combo->Enable(!locked);
  return true;
}

void CSisCliXcaDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kBusType && code == sis::Notify::SelChange) {
    const int32_t row = Item(res::kBusType)->Selection();
    // A row outside the list, such as -1 for no selection, leaves the session's bus unchanged.
    if (row >= 0 && static_cast<size_t>(row) < buses_.size()) session_.SetBus(buses_[static_cast<size_t>(row)]);
    return;
  }
  Dialog::OnCommand(id, code);
}

void CSisCliXcaDialog::OnOK() {
  const auto verdict = session_.ValidateBus();
  // A nonzero message keeps the dialog open, and the table is not taken.
  if (verdict.message != 0) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine_, {verdict.message});
    return;
  }
  table_ = session_.BusTable();
  EndDialog(sis::kIdOk);
}
