/*
 * Shows one output of the edit session in whichever dialog controls exist, and turns the user's
 * actions back into session calls. Load fills every control and caches the code, mode and axis
 * lists in the order their items were added, so OnCommand can map a combo box's selection index
 * back to a value. Load must run before OnCommand, because the cached lists start empty. Actions
 * that can change what is offered (a new code, the advanced check) call Load again, while a
 * parameter edit refreshes only the partner line.
 */
#include "CmdOutputControls.h"

#include <algorithm>

#include "CmdTexts.h"
#include "resource_ids.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace vt6cmd {
namespace {

// Only the two push-pull modes have their own names; any other value, including the standard mode,
// shows the standard text.
std::wstring ModeName(uint16_t mode) {
  if (mode == kModePushPullSync) return sis::LoadString(res::kModePushPullSync);
  if (mode == kModePushPull) return sis::LoadString(res::kModePushPull);
  return sis::LoadString(res::kModeStandard);
}

// Always uses the code's plain text, never the asynchronous throttle variant.
std::wstring CodeName(uint16_t code) { return sis::LoadString(CodeTextId(code, false)); }

}  // namespace

COutputControls::COutputControls(sis::Dialog& dialog, CCmdEditSession& session, size_t index, bool advancedChoice)
    : dialog_(dialog), session_(session), index_(index), advancedChoice_(advancedChoice) {}

void COutputControls::Load() {
  const sis::WordTable& t = session_.Table(index_);
  if (sis::Control* c = dialog_.Item(res::kLabel)) c->SetText(session_.Output(index_).label);
  // codes_ keeps the list order, so item k of the combo box is codes_[k]; a current code missing
  // from the list leaves no selection (-1).
  codes_ = session_.Codes(index_);
  if (sis::Control* c = dialog_.Item(res::kCode)) {
    c->DeleteAllItems();
    for (uint16_t code : codes_) c->AddItem(CodeName(code));
    const auto it = std::find(codes_.begin(), codes_.end(), t[word::kCode]);
    c->SetSelection(it == codes_.end() ? -1 : static_cast<int32_t>(it - codes_.begin()));
  }
  modes_ = session_.Modes(index_);
  if (sis::Control* c = dialog_.Item(res::kMode)) {
    c->DeleteAllItems();
    for (uint16_t m : modes_) c->AddItem(ModeName(m));
    // The inverted bit is cleared before matching, because the check box below shows that bit on
    // its own.
    const auto it = std::find(modes_.begin(), modes_.end(), static_cast<uint16_t>(t[word::kMode] & ~kModeInverted));
    c->SetSelection(it == modes_.end() ? -1 : static_cast<int32_t>(it - modes_.begin()));
    // With one mode or none there is nothing to choose, so the box is greyed.
    c->Enable(modes_.size() > 1);
  }
  if (sis::Control* c = dialog_.Item(res::kInvertedCheck)) {
    c->SetCheck((t[word::kMode] & kModeInverted) != 0);
    c->Enable(session_.InvertOffered(index_));
  }
  const auto [low, high] = session_.ParameterRange(index_);
  if (sis::Control* c = dialog_.Item(res::kParameter)) {
    c->SetText(std::to_wstring(t[word::kParameter]));
    // A high end of 0 means the code takes no parameter, and the range text below then shows the
    // no-parameter text instead.
    c->Enable(high > 0);
  }
  if (sis::Control* c = dialog_.Item(res::kRangeText)) {
    const CodeInfo* info = FindCode(t[word::kCode]);
    // Angular codes count pulses; every other code, and an unknown one, uses Hz. For example, low
    // 10 and high 500 on a non-angular code give the range text, " 10 - 500 ", then the Hz unit.
    const int32_t unit = info && info->family == ParamFamily::Angular ? res::kUnitPulses : res::kUnitHz;
    c->SetText(high == 0 ? sis::LoadString(res::kNoParameter)
                         : sis::LoadString(res::kRange) + L" " + std::to_wstring(low) + L" - " +
                               std::to_wstring(high) + L" " + sis::LoadString(unit));
  }
  FillAxis(res::kLineAxis, LineAxis(t), lineIds_);
  FillAxis(res::kColumnAxis, ColumnAxis(t), columnIds_);
  if (sis::Control* c = dialog_.Item(res::kAdvanced)) {
    c->SetCheck(t[word::kAdvanced] != 0);
    c->Show(advancedChoice_);
    c->Enable(advancedChoice_);
  }
  LoadPartner();
}

// The picker: "none", the variables offered (all of them when the output is
// tuned as advanced), and the current variable when the list lacks it.
void COutputControls::FillAxis(int32_t id, int32_t current, std::vector<int32_t>& ids) {
  sis::Control* c = dialog_.Item(id);
  if (!c) return;
  // The full variable list is used only when the advanced choice is offered and the output's
  // advanced word is set.
  const bool advanced = advancedChoice_ && session_.Table(index_)[word::kAdvanced] != 0;
  c->DeleteAllItems();
  // Entry 0 is -1, the "none" item, so item k of the box always maps to ids[k].
  ids.assign(1, -1);
  c->AddItem(sis::LoadString(res::kNoAxis));
  for (const AxisVariable& a : session_.Axes(advanced)) {
    ids.push_back(a.id);
    c->AddItem(sis::AnsiToWide(a.name));
  }
  auto it = std::find(ids.begin(), ids.end(), current);
  // A current variable outside the list is appended as "#id" and selected, so loading never
  // changes the stored axis. For example, current 42 gives a last item "#42".
  if (it == ids.end()) {
    ids.push_back(current);
    c->AddItem(L"#" + std::to_wstring(current));
    it = ids.end() - 1;
  }
  c->SetSelection(static_cast<int32_t>(it - ids.begin()));
  c->Enable(session_.AxesOffered(index_));
}

void COutputControls::LoadPartner() {
  sis::Control* c = dialog_.Item(res::kPartnerText);
  if (!c) return;
  // A negative partner index means the output has no partner.
  const int32_t j = session_.Partner(index_);
  if (j < 0) {
    c->SetText(sis::LoadString(res::kNoPartner));
    return;
  }
  const auto& partner = session_.Output(static_cast<size_t>(j));
  c->SetText(sis::LoadString(res::kPartner) + L" " + partner.label + sis::LoadString(res::kPartnerSeparator) +
            CodeName(partner.table[word::kCode]));
}

bool COutputControls::OnCommand(int32_t id, sis::Notify code) {
  sis::Control* c = dialog_.Item(id);
  if (!c) return false;
  // Returns the selection only when it indexes inside the given cached list, else -1, so a cleared
  // or stale selection never reads past the list.
  auto selected = [c](const auto& list) {
    const int32_t s = c->Selection();
    return s >= 0 && static_cast<size_t>(s) < list.size() ? static_cast<int32_t>(s) : -1;
  };
  switch (id) {
    case res::kCode:
      // Notifications other than a selection change are consumed but ignored.
      if (code != sis::Notify::SelChange || selected(codes_) < 0) return true;
      session_.SetCode(index_, codes_[static_cast<size_t>(selected(codes_))]);
      // A new code can change the offered modes, the parameter range, the unit and the partner
      // line, so every control is reloaded from the session.
      Load();
      return true;
    case res::kMode:
      if (code == sis::Notify::SelChange && selected(modes_) >= 0) {
        session_.SetMode(index_, modes_[static_cast<size_t>(selected(modes_))]);
      }
      return true;
    case res::kInvertedCheck:
      if (code == sis::Notify::Clicked) session_.SetInverted(index_, c->IsChecked());
      return true;
    case res::kParameter:
      if (code == sis::Notify::EditChange) {
        session_.SetParameterText(index_, c->Text());
        // Only the partner line follows a parameter edit; the other controls keep their state
        // while the user types.
        LoadPartner();
      }
      return true;
    case res::kLineAxis:
      if (code == sis::Notify::SelChange && selected(lineIds_) >= 0) {
        session_.SetLineAxis(index_, lineIds_[static_cast<size_t>(selected(lineIds_))]);
      }
      return true;
    case res::kColumnAxis:
      if (code == sis::Notify::SelChange && selected(columnIds_) >= 0) {
        session_.SetColumnAxis(index_, columnIds_[static_cast<size_t>(selected(columnIds_))]);
      }
      return true;
    case res::kAdvanced:
      if (code == sis::Notify::Clicked) {
        session_.SetAdvanced(index_, c->IsChecked());
        // Reloading rebuilds the axis pickers, whose lists depend on the advanced word.
        Load();
      }
      return true;
    default:
      // Ids not handled here return false, so the caller can handle them elsewhere.
      return false;
  }
}

// Joins the machine name, the refusal text, one line per problem resource id and the closing text,
// and shows them all in one warning box.
void ShowRefusal(const std::wstring& machine, const std::vector<int32_t>& problems) {
  std::wstring text = machine + L"\n" + sis::LoadString(res::kRefused);
  for (int32_t p : problems) text += L"\n" + sis::LoadString(p);
  text += L"\n" + sis::LoadString(res::kRefusedEnd);
  sis::MessageBox(sis::BoxKind::Warning, text);
}

}  // namespace vt6cmd
