#include "CSisCalMapScaleDialog.h"

#include "SenModel.h"
#include "SenReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace res = vt6sen::res;

CSisCalMapScaleDialog::CSisCalMapScaleDialog(const sis::TrimsetAccess& trimset, SenMapScaleSession session,
                                             std::wstring title)
    : Dialog(res::kMapScaleDialog), trimset_(trimset), session_(std::move(session)), title_(std::move(title)) {}

bool CSisCalMapScaleDialog::OnInitDialog() {
  SetTitle(title_);
  if (session_.structureStatus == sen::kStatusUsable) {
    structure_ = session_.structure;
    choice_ = sen::StructureScaleId(structure_);
  } else {
    structure_ = {10, 1, 2, 0, 0xFFFF};
    choice_ = -1;
    cancellable_ = false;  // a structure that has not passed its check must be rewritten
    if (sis::Control* cancel = Item(res::kCancel)) cancel->Enable(false);
  }
  if (choice_ != -1) {
    std::optional<std::string> name;
    if (structure_[3] != 0) name = trimset_.ReadVariableName(choice_);
    if (name) {
      choiceName_ = std::move(*name);
    } else {
      choice_ = -1;
      choiceName_.clear();
    }
  }

  // The horizontal scale: the label of the average map's column scale variable.
  std::optional<std::wstring> horizontal;
  const std::string& map = session_.averageMap;
  if (!map.empty()) {
    if (const auto id = trimset_.ReadProperty(sis::code::kReadColumnScale, map.c_str())) {
      if (const auto name = trimset_.ReadVariableName(*id)) horizontal = SenLabel(trimset_, *name);
    }
  }
  if (sis::Control* combo = Item(res::kHorizontal)) {
    combo->AddItem(horizontal.value_or(sis::LoadString(res::kNoData)));
    combo->SetSelection(0);
    combo->Enable(false);
  }
  if (sis::Control* advanced = Item(res::kAdvanced)) advanced->SetCheck(session_.advanced);
  picker_.Read(trimset_, session_.selectMask, sis::LoadString(res::kNoData));
  FillList();
  return true;
}

void CSisCalMapScaleDialog::FillList() {
  sis::Control* combo = Item(res::kVertical);
  if (!combo) return;
  const bool advanced = Item(res::kAdvanced) && Item(res::kAdvanced)->IsChecked();
  picker_.Fill(*combo, sis::LoadString(res::kNoData), advanced, session_.usualMask, choiceName_);
}

void CSisCalMapScaleDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kAdvanced && code == sis::Notify::Clicked) {
    FillList();
    return;
  }
  if (id == res::kVertical && code == sis::Notify::SelChange) {
    const std::string* name = picker_.NameAt(Item(res::kVertical)->Selection());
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

void CSisCalMapScaleDialog::OnOK() {
  if (choice_ == -1) {
    structure_[3] = 0;
    structure_[4] = 0xFFFF;
  } else {
    structure_[3] = static_cast<uint16_t>(static_cast<uint32_t>(choice_) & 0xFFFF);
    structure_[4] = static_cast<uint16_t>(static_cast<uint32_t>(choice_) >> 16);
  }
  EndDialog(sis::kIdOk);
}

void CSisCalMapScaleDialog::OnCancel() {
  if (cancellable_) EndDialog(sis::kIdCancel);
}
