/*
 * Dialog that lets the user pick the vertical scale variable of a map. It reads the current choice
 * from words 3 and 4 of the session's structure, lists candidates through the picker, and on OK
 * writes the chosen identifier back into those words. The horizontal scale is shown but cannot be
 * changed, and the advanced box refills the list.
 */
#include "sis/framework/map_scale_dialog.h"

#include "sis/platform/message_box.h"
#include "sis/platform/module.h"

namespace sis {

MapScaleDialog::MapScaleDialog(const TrimsetAccess& trimset, MapScaleControls controls, MapScaleSession session,
                               std::wstring title)
    : Dialog(controls.templateId), trimset_(trimset), controls_(controls), session_(std::move(session)),
      title_(std::move(title)) {}

bool MapScaleDialog::OnInitDialog() {
  SetTitle(title_);
  WordTable& s = session_.structure;
  // Padding to five words keeps words 3 and 4 addressable for short structures.
  if (s.size() < 5) s.resize(5, 0);
  choice_ = -1;
  choiceName_.clear();
  // Word 3 at 0 is "none chosen"; an identifier that names nothing is none too.
  if (s[3] != 0) {
    // Word 3 is the low half and word 4 the high half of the identifier.
    const auto id = static_cast<int32_t>(static_cast<uint32_t>(s[4]) << 16 | s[3]);
    if (auto name = trimset_.ReadVariableName(id)) {
      choice_ = id;
      choiceName_ = std::move(*name);
    }
  }
  if (!session_.cancellable) {
    // A session that is not cancellable disables Cancel, and OnCancel then ignores it too.
    if (Control* cancel = Item(controls_.cancel)) cancel->Enable(false);
  }
  if (Control* combo = Item(controls_.horizontal)) {
    if (session_.horizontal) {
      combo->AddItem(*session_.horizontal);
      combo->SetSelection(0);
    }
    combo->Enable(false);
  }
  if (Control* advanced = Item(controls_.advanced)) advanced->SetCheck(session_.advanced);
  // Candidates are read once here; FillList only refilters them.
  picker_.Read(trimset_, session_.selectMask, LoadString(controls_.noData));
  FillList();
  return true;
}

void MapScaleDialog::FillList() {
  Control* combo = Item(controls_.vertical);
  if (!combo) return;
  const Control* advanced = Item(controls_.advanced);
  // The current choice's name is passed so it stays listed and selected.
  picker_.Fill(*combo, LoadString(controls_.noData), advanced && advanced->IsChecked(), session_.usualMask,
               choiceName_);
}

void MapScaleDialog::OnCommand(int32_t id, Notify code) {
  if (id == controls_.advanced && code == Notify::Clicked) {
    FillList();
    return;
  }
  if (id == controls_.vertical && code == Notify::SelChange) {
    // The none row, or a name whose identifier cannot be read, leaves no choice.
    const std::string* name = picker_.NameAt(Item(controls_.vertical)->Selection());
    const auto chosen = name ? trimset_.ReadVariableId(name->c_str()) : std::nullopt;
    if (chosen) {
      choice_ = *chosen;
      choiceName_ = *name;
    } else {
      choice_ = -1;
      choiceName_.clear();
    }
    return;
  }
  Dialog::OnCommand(id, code);
}

void MapScaleDialog::OnOK() {
  WordTable& s = session_.structure;
  if (choice_ == -1) {
    // No choice is stored as 0, 0xFFFF, which OnInitDialog reads back as none.
    s[3] = 0;
    s[4] = 0xFFFF;
  } else {
    s[3] = static_cast<uint16_t>(static_cast<uint32_t>(choice_) & 0xFFFF);
    s[4] = static_cast<uint16_t>(static_cast<uint32_t>(choice_) >> 16);
  }
  EndDialog(kIdOk);
}

void MapScaleDialog::OnCancel() {
  if (session_.cancellable) EndDialog(kIdCancel);
}

}  // namespace sis
