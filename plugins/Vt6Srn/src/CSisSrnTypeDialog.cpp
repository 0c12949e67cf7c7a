/*
 * Lets the user pick between an inductive and a Hall effect sensor for one record, in a modal
 * dialog. The radio buttons are enabled from the supported-types word of the expected descriptor,
 * and the initial choice comes from word 1 of the type table. On OK the choice is written back to
 * word 1 of the copied table, where the caller reads it through Table().
 */
#include "CSisSrnTypeDialog.h"

#include "SrnModel.h"
#include "resource_ids.h"
#include "sis/platform/message_box.h"
#include "sis/platform/shell.h"
#include "sis/platform/module.h"

namespace res = vt6srn::res;

namespace {

// Indices into the expected descriptor: word 3 holds the supported types and word 4 holds the
// sensor.
constexpr size_t kSupported = 3;
constexpr size_t kSensor = 4;

}  // namespace

CSisSrnTypeDialog::CSisSrnTypeDialog(const std::array<uint16_t, 5>& expected, sis::WordTable table,
                                     std::wstring title)
    : Dialog(res::kTypeDialog), expected_(expected), table_(std::move(table)), title_(std::move(title)) {
  // A table with fewer than two words is replaced by a fresh two-word table, so reading and
  // writing `table_[1]` stays in range.
  if (table_.size() < 2) table_ = sis::MakeWordTable(2);
  selected_ = srn::InitialType(table_[1], expected_[kSupported]);
}

bool CSisSrnTypeDialog::OnInitDialog() {
  SetTitle(title_);
  if (sis::Control* warning = Item(res::kWarning)) warning->SetText(sis::LoadString(res::kTypeWarning));
  const bool rpm = expected_[kSensor] == srn::kRpmSensor;
  if (sis::Control* tuning = Item(res::kTuning)) {
    tuning->SetText(sis::LoadString(rpm ? res::kRpmTypeTuning : res::kCamTypeTuning));
  }
  picture_.SubclassDlgItem(Item(res::kPicture));
  const uint16_t supported = expected_[kSupported];
  // Exactly one radio button starts checked: inductive when the initial type has its bit,
  // otherwise Hall.
  const bool inductive = (selected_ & srn::kInductive) != 0;
  if (sis::Control* c = Item(res::kInductive)) {
    c->Enable((supported & srn::kInductive) != 0);
    c->SetCheck(inductive);
  }
  if (sis::Control* c = Item(res::kHall)) {
    c->Enable((supported & srn::kHall) != 0);
    c->SetCheck(!inductive);
  }
  return true;
}

void CSisSrnTypeDialog::OnOK() {
  const sis::Control* inductive = Item(res::kInductive);
  // Hall is written whenever the inductive button is absent or unchecked.
  table_[1] = inductive && inductive->IsChecked() ? srn::kInductive : srn::kHall;
  EndDialog(sis::kIdOk);
}

void CSisSrnTypeDialog::OnHelp(int32_t id) {
  if (id == res::kInductive || id == res::kHall || id == res::kTypeGroup) {
    sis::ShowHelpPopup(sis::LoadString(res::kHelpType));
    return;
  }
  Dialog::OnHelp(id);
}
