/*
 * A modal dialog edits a session of frames, each with an identifier, a period, an extended flag
 * and a list of values, and copies out a table only when the session validates. Two cursors track
 * the selection: frame_ is the selected tab, and value_ is the selected row, or -1 for none. Each
 * edit goes to session_ or the current EditValue and is followed by a redraw. ShowTabs clamps
 * frame_ and calls ShowFrame, which clamps value_ and calls ShowValue, while ShowRow refreshes a
 * single row. Variable names are cached per reference in names_, and table_ is filled only by
 * OnOK.
 */
#include "CSisCalXcaDialog.h"

#include "XcanTexts.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace res = vt6xcan::res;

namespace {

// Rows of the byte combos: "none", then bytes 0 to 7.
uint8_t ByteOfRow(int32_t row) { return row >= 1 && row <= 8 ? static_cast<uint8_t>(row - 1) : xcan::kNoByte; }
// Row 0 is "none" and bytes 0 to 7 sit at rows 1 to 8, so byte 3 is row 4 and any byte above 7 is
// row 0. ByteOfRow reverses this.
int32_t RowOfByte(uint8_t byte) { return byte <= 7 ? byte + 1 : 0; }

}  // namespace

CSisCalXcaDialog::CSisCalXcaDialog(const sis::TrimsetAccess& trimset, xcan::XcanEditSession session,
                                   uint32_t categories, std::wstring title, std::wstring machine)
    : Dialog(res::kFrameDialog), trimset_(trimset), session_(std::move(session)), categories_(categories),
      title_(std::move(title)), machine_(std::move(machine)) {}

bool CSisCalXcaDialog::OnInitDialog() {
  SetTitle(title_);
  if (sis::Control* combo = Item(res::kBusType)) {
    buses_ = session_.EditorBuses();
    int32_t selection = 0;
    for (size_t i = 0; i < buses_.size(); ++i) {
      combo->AddItem(sis::LoadString(xcan::BusText(buses_[i])));
      if (buses_[i] == session_.Bus()) selection = static_cast<int32_t>(i);
    }
    combo->SetSelection(selection);
    // Picks the row whose bus equals the session's bus, or row 0 when none does, then writes that
    // bus back so the session matches the combo.
    session_.SetBus(buses_[static_cast<size_t>(selection)]);
  }
  if (sis::Control* label = Item(res::kFramesLabelText)) label->SetText(xcan::FramesLabel(session_.Bounds().maxFrames));
  if (sis::Control* list = Item(res::kValues)) {
    // Column 0 holds ValueText and column 1 holds BytesText, as filled by ShowFrame.
    list->InsertColumn(0, L"", 200);
    list->InsertColumn(1, L"", 100);
  }
  const std::wstring none = sis::LoadString(res::kNoByte);
  // Both byte combos get the rows RowOfByte and ByteOfRow expect: "none" first, then 0 to 7.
  for (int32_t id : {res::kLowByte, res::kHighByte}) {
    sis::Control* combo = Item(id);
    if (!combo) continue;
    combo->AddItem(none);
    for (int b = 0; b < 8; ++b) combo->AddItem(std::to_wstring(b));
  }
  // Must come before ShowTabs, because ShowValue fills the variable combo from the picker and
  // ValueText looks labels up in its candidates.
  picker_.Read(trimset_, categories_, sis::LoadString(res::kNoVariable));
  ShowTabs();
  return true;
}

xcan::EditFrame* CSisCalXcaDialog::CurrentFrame() {
  auto& frames = session_.Frames();
  // frame_ is unsigned, so only the upper bound needs checking. With no frames this is nullptr.
  return frame_ < frames.size() ? &frames[frame_] : nullptr;
}

xcan::EditValue* CSisCalXcaDialog::CurrentValue() {
  xcan::EditFrame* frame = CurrentFrame();
  if (!frame || value_ < 0 || static_cast<size_t>(value_) >= frame->values.size()) return nullptr;
  return &frame->values[static_cast<size_t>(value_)];
}

void CSisCalXcaDialog::Enable(int32_t id, bool enable) {
  if (sis::Control* c = Item(id)) c->Enable(enable);
}

void CSisCalXcaDialog::ShowTabs() {
  sis::Control* tabs = Item(res::kFrameTabs);
  const size_t count = session_.Frames().size();
  // After a delete frame_ can be past the end. It is pulled back to the new last tab, or to 0 when
  // none remain: with 3 frames and frame_ 2, a delete gives count 2 and frame_ 1.
  if (frame_ >= count) frame_ = count == 0 ? 0 : count - 1;
  if (tabs) {
    tabs->DeleteAllItems();
    for (size_t i = 0; i < count; ++i) {
      tabs->AddItem(xcan::Fill(sis::LoadString(res::kFrameNumber), std::to_wstring(i + 1)));
    }
    tabs->SetSelection(count == 0 ? -1 : static_cast<int32_t>(frame_));
  }
  ShowFrame();
}

void CSisCalXcaDialog::ShowFrame() {
  xcan::EditFrame* frame = CurrentFrame();
  const bool has = frame != nullptr;
  for (int32_t id : {res::kDeleteFrame, res::kIdentifier, res::kExtended, res::kPeriod, res::kValues}) Enable(id, has);
  Enable(res::kInsertValue, session_.CanInsertValue(frame_));
  if (sis::Control* c = Item(res::kIdentifier)) c->SetText(has ? frame->identifier : L"");
  if (sis::Control* c = Item(res::kPeriod)) c->SetText(has ? frame->period : L"");
  if (sis::Control* c = Item(res::kExtended)) c->SetCheck(has && frame->extended);
  if (sis::Control* list = Item(res::kValues)) {
    list->DeleteAllItems();
    if (has) {
      for (const xcan::EditValue& v : frame->values) {
        const int32_t row = list->AddItem(ValueText(v));
        list->SetItemText(row, 1, BytesText(v));
      }
    }
    // value_ is -1 with no rows. Otherwise a row kept from before the list was rebuilt stays
    // selected only if it still exists, and row 0 is chosen instead.
    if (!has || frame->values.empty()) {
      value_ = -1;
    } else if (value_ < 0 || static_cast<size_t>(value_) >= frame->values.size()) {
      value_ = 0;
    }
    list->SetSelection(value_);
  }
  ShowValue();
}

void CSisCalXcaDialog::ShowValue() {
  xcan::EditValue* value = CurrentValue();
  const xcan::EditFrame* frame = CurrentFrame();
  const bool has = value != nullptr;
  Enable(res::kDeleteValue, has);
  Enable(res::kVariableKind, has);
  Enable(res::kConstantKind, has);
  // Only the input matching value->constant is enabled, so a value is either a variable or a
  // constant.
  Enable(res::kVariable, has && !value->constant);
  Enable(res::kConstant, has && value->constant);
  // Standard frames place their values themselves.
  const bool placeable = has && frame->extended;
  Enable(res::kLowByte, placeable);
  Enable(res::kHighByte, placeable);
  if (sis::Control* c = Item(res::kVariableKind)) c->SetCheck(has && !value->constant);
  if (sis::Control* c = Item(res::kConstantKind)) c->SetCheck(has && value->constant);
  if (sis::Control* c = Item(res::kConstant)) c->SetText(has && value->constant ? value->number : L"");
  if (sis::Control* c = Item(res::kVariable)) {
    // Reference 0, or a constant value, fills the combo with no variable chosen.
    const std::string choice = has && !value->constant && value->reference != 0 ? VariableName(value->reference) : "";
    picker_.Fill(*c, sis::LoadString(res::kNoVariable), true, ~0u, choice);
  }
  if (sis::Control* c = Item(res::kLowByte)) c->SetSelection(has ? RowOfByte(value->low) : -1);
  if (sis::Control* c = Item(res::kHighByte)) c->SetSelection(has ? RowOfByte(value->high) : -1);
}

// Rewrites one row in place, leaving the list and its selection as they are, unlike ShowFrame.
void CSisCalXcaDialog::ShowRow(int32_t row) {
  sis::Control* list = Item(res::kValues);
  const xcan::EditFrame* frame = CurrentFrame();
  if (!list || !frame || row < 0 || static_cast<size_t>(row) >= frame->values.size()) return;
  const xcan::EditValue v = frame->values[static_cast<size_t>(row)];
  list->SetItemText(row, 0, ValueText(v));
  list->SetItemText(row, 1, BytesText(v));
}

// Each reference is read from the Trimset once. One it cannot name is cached as an empty string.
const std::string& CSisCalXcaDialog::VariableName(uint32_t reference) {
  auto found = names_.find(reference);
  if (found == names_.end()) {
    found = names_.emplace(reference, trimset_.ReadVariableName(static_cast<int32_t>(reference)).value_or("")).first;
  }
  return found->second;
}

// Prefers the picker's label for the variable's name, then the raw name. Reference 0 or an unnamed
// reference shows the no-variable text.
std::wstring CSisCalXcaDialog::ValueText(const xcan::EditValue& v) {
  if (v.constant) return xcan::Fill(sis::LoadString(res::kConstantRow), v.number);
  const std::string& name = v.reference != 0 ? VariableName(v.reference) : std::string();
  for (const auto& candidate : picker_.Candidates()) {
    if (candidate.name == name) return candidate.label;
  }
  return name.empty() ? sis::LoadString(res::kNoVariable) : sis::AnsiToWide(name);
}

std::wstring CSisCalXcaDialog::BytesText(const xcan::EditValue& v) const {
  // Any byte above 7 shows as "none", matching RowOfByte.
  auto byte = [](uint8_t b) { return b <= 7 ? std::to_wstring(b) : sis::LoadString(res::kNoByte); };
  return xcan::Fill(sis::LoadString(res::kBytesRow), byte(v.low), byte(v.high));
}

// frame and value are taken before dispatch, and each handler that edits them checks them first.
// Unmatched ids and notifications go to the base dialog.
void CSisCalXcaDialog::OnCommand(int32_t id, sis::Notify code) {
  xcan::EditFrame* frame = CurrentFrame();
  xcan::EditValue* value = CurrentValue();
  sis::Control* c = Item(id);
  if (id == res::kBusType && code == sis::Notify::SelChange) {
    const int32_t row = c->Selection();
    if (row >= 0 && static_cast<size_t>(row) < buses_.size()) session_.SetBus(buses_[static_cast<size_t>(row)]);
  } else if (id == res::kFrameTabs && code == sis::Notify::TabChange) {
    // A negative tab selection falls back to the first frame.
    frame_ = static_cast<size_t>(c->Selection() < 0 ? 0 : c->Selection());
    value_ = -1;
    ShowFrame();
  } else if (id == res::kInsertFrame && code == sis::Notify::Clicked) {
    // The new frame's index becomes the selection, and value_ is reset because the rows belong to
    // the old frame.
    frame_ = session_.InsertFrame(frame_);
    value_ = -1;
    ShowTabs();
  } else if (id == res::kDeleteFrame && code == sis::Notify::Clicked) {
    session_.DeleteFrame(frame_);
    value_ = -1;
    ShowTabs();
  } else if (id == res::kIdentifier && code == sis::Notify::EditChange && frame) {
    frame->identifier = c->Text();
  } else if (id == res::kPeriod && code == sis::Notify::EditChange && frame) {
    frame->period = c->Text();
  } else if (id == res::kExtended && code == sis::Notify::Clicked && frame) {
    // The whole frame is redrawn because ShowValue enables the byte combos from frame->extended.
    session_.SetExtended(frame_, c->IsChecked());
    ShowFrame();
  } else if (id == res::kValues && code == sis::Notify::SelChange) {
    value_ = c->Selection();
    ShowValue();
  } else if (id == res::kInsertValue && code == sis::Notify::Clicked) {
    // Inserts at the selected row, or at 0 when none is selected, and selects the row the session
    // returns.
    value_ = static_cast<int32_t>(session_.InsertValue(frame_, value_ < 0 ? 0 : static_cast<size_t>(value_)));
    ShowFrame();
  } else if (id == res::kDeleteValue && code == sis::Notify::Clicked && value) {
    session_.DeleteValue(frame_, static_cast<size_t>(value_));
    ShowFrame();
  } else if ((id == res::kVariableKind || id == res::kConstantKind) && code == sis::Notify::Clicked && value) {
    // Only the flag changes. number and reference are kept, so switching back shows the earlier
    // input.
    value->constant = id == res::kConstantKind;
    ShowRow(value_);
    ShowValue();
  } else if (id == res::kVariable && code == sis::Notify::SelChange && value) {
    const std::string* name = picker_.NameAt(c->Selection());
    // A picked name the Trimset cannot resolve leaves reference 0. A resolved one is cached so
    // ValueText needs no further lookup.
    const auto reference = name ? trimset_.ReadVariableId(name->c_str()) : std::nullopt;
    value->reference = reference ? static_cast<uint32_t>(*reference) : 0;
    if (reference) names_[value->reference] = *name;
    ShowRow(value_);
  } else if (id == res::kConstant && code == sis::Notify::EditChange && value) {
    value->number = c->Text();
    ShowRow(value_);
  } else if ((id == res::kLowByte || id == res::kHighByte) && code == sis::Notify::SelChange && value) {
    (id == res::kLowByte ? value->low : value->high) = ByteOfRow(c->Selection());
    ShowRow(value_);
  } else {
    Dialog::OnCommand(id, code);
  }
}

void CSisCalXcaDialog::OnOK() {
  const auto verdict = session_.Validate();
  if (verdict.message != 0) {
    // The frame concerned is shown with the message.
    if (verdict.frame != frame_ && verdict.frame < session_.Frames().size()) {
      frame_ = verdict.frame;
      value_ = -1;
      ShowTabs();
    }
    sis::ShowMessageIds(sis::BoxKind::Error, machine_, {verdict.message});
    return;
  }
  // table_ is copied only after validation passes, just before the dialog ends with OK.
  table_ = session_.Table();
  EndDialog(sis::kIdOk);
}
