/*
 * Implements the output, pilot map and standard-page dialogs over one shared CCmdEditSession. Each
 * dialog or page hands loading and control commands to a COutputControls built on that same
 * session. On OK, each asks the session for the problems of the outputs it edits. When any problem
 * exists, it shows them through ShowRefusal and stays open. The dialog ends with OK only when no
 * problems are left, so whoever writes the session's tables afterwards gets tables that raised no
 * message for that mask.
 */
#include "CmdDialogs.h"

#include "resource_ids.h"
#include "sis/platform/message_box.h"
#include "sis/platform/shell.h"
#include "sis/platform/module.h"

using namespace vt6cmd;

namespace {

// A mask with the low `count` bits set; from 32 on it is every bit, because shifting a 32-bit 1 by
// 32 or more is undefined. Example: count 3 gives 0b111 = 7.
uint32_t AllOutputs(size_t count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u; }

}  // namespace

// --- Output dialog -------------------------------------------------------------

CSisCalAffDialog::CSisCalAffDialog(CCmdEditSession& session, size_t index, std::wstring machine, bool advancedChoice)
    : sis::Dialog(res::kOutputDialog), session_(session), index_(index), machine_(std::move(machine)),
      controls_(*this, session, index, advancedChoice) {}

// Partner returns -1 when there is none, so the partner's bit is added only for a real twin.
// Example: index 2 with partner 5 gives 0x04 | 0x20 = 0x24.
uint32_t CSisCalAffDialog::EditedMask() const {
  uint32_t mask = 1u << index_;
  const int32_t j = session_.Partner(index_);
  if (j >= 0) mask |= 1u << j;
  return mask;
}

bool CSisCalAffDialog::OnInitDialog() {
  controls_.Load();
  return true;
}

void CSisCalAffDialog::OnOK() {
  // Problems also counts repeated codes across all outputs, so a clash with an output outside this
  // mask still refuses OK.
  const auto problems = session_.Problems(EditedMask());
  if (!problems.empty()) {
    ShowRefusal(machine_, problems);
    return;
  }
  EndDialog(sis::kIdOk);
}

void CSisCalAffDialog::OnCommand(int32_t id, sis::Notify code) {
  // A command the controls do not consume falls through to the base dialog's own handling.
  if (!controls_.OnCommand(id, code)) sis::Dialog::OnCommand(id, code);
}

void CSisCalAffDialog::OnHelp(int32_t) { sis::ShowHelpPopup(sis::LoadString(res::kHelpOutput)); }

// --- Pilot map dialog ----------------------------------------------------------

CSisCalMapDialog::CSisCalMapDialog(CCmdEditSession& session, size_t index, std::wstring machine, bool advancedChoice)
    : sis::Dialog(res::kMapDialog), session_(session), index_(index), machine_(std::move(machine)),
      controls_(*this, session, index, advancedChoice) {}

bool CSisCalMapDialog::OnInitDialog() {
  controls_.Load();
  return true;
}

void CSisCalMapDialog::OnOK() {
  // Only the map's own output is checked here, without its partner's bit, unlike the output
  // dialog's EditedMask.
  const auto problems = session_.Problems(1u << index_);
  if (!problems.empty()) {
    ShowRefusal(machine_, problems);
    return;
  }
  EndDialog(sis::kIdOk);
}

void CSisCalMapDialog::OnCommand(int32_t id, sis::Notify code) {
  if (!controls_.OnCommand(id, code)) sis::Dialog::OnCommand(id, code);
}

void CSisCalMapDialog::OnHelp(int32_t) { sis::ShowHelpPopup(sis::LoadString(res::kHelpMap)); }

// --- Standard pages --------------------------------------------------------------

CSisCalAuxPage::CSisCalAuxPage(CCmdEditSession& session, size_t index)
    : sis::PropertyPage(res::kStandardPage), controls_(*this, session, index, false) {}

bool CSisCalAuxPage::OnInitDialog() {
  controls_.Load();
  return true;
}

// A partner edited on another page may have changed this output.
bool CSisCalAuxPage::OnSetActive() {
  controls_.Load();
  return true;
}

void CSisCalAuxPage::OnCommand(int32_t id, sis::Notify code) {
  if (!controls_.OnCommand(id, code)) sis::PropertyPage::OnCommand(id, code);
}

void CSisCalAuxPage::OnHelp(int32_t) { sis::ShowHelpPopup(sis::LoadString(res::kHelpStandard)); }

CSisCalAuxDialog::CSisCalAuxDialog(CCmdEditSession& session, std::wstring title, std::wstring machine)
    : sis::PropertySheet(std::move(title)), session_(session), machine_(std::move(machine)) {
  // Pages are created in index order, so page i edits output i. pages_ keeps them alive as long as
  // the sheet, since AddPage receives only a raw pointer.
  for (size_t i = 0; i < session.Count(); ++i) {
    pages_.push_back(std::make_unique<CSisCalAuxPage>(session, i));
    AddPage(pages_.back().get());
  }
}

bool CSisCalAuxDialog::OnInitDialog() {
  if (sis::Control* tab = Item(kSheetTabId)) {
    // A missing tab control leaves the default tab names. The loop stops at whichever is smaller:
    // the output count or the tab control's item count.
    for (size_t i = 0; i < session_.Count() && static_cast<int32_t>(i) < tab->ItemCount(); ++i) {
      tab->SetItemText(static_cast<int32_t>(i), 0, session_.Output(i).label);
    }
  }
  return sis::PropertySheet::OnInitDialog();
}

void CSisCalAuxDialog::OnOK() {
  // Every output is checked at once, so a message from any page refuses the whole sheet. The base
  // OnOK runs only when none remain.
  const auto problems = session_.Problems(AllOutputs(session_.Count()));
  if (!problems.empty()) {
    ShowRefusal(machine_, problems);
    return;
  }
  sis::PropertySheet::OnOK();
}
