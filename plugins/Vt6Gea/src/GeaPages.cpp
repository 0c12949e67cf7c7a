/*
 * Property pages of the gearbox dialogs. None of them touches the trimset: each page reads from
 * and writes to the shared GeaEditSession, and each one redraws its controls from the session
 * after every change. The gear pages keep the index of the gear on screen and refuse to leave it
 * while its window is reversed. The shift page checks its four edits only when the page is left.
 * The levels pages and the ignition page redraw each time they are shown, because the switch type
 * chosen on another page changes what they may offer.
 */
#include "GeaPages.h"

#include <cstdio>

#include "CSisCalRecDialog.h"
#include "GeaDialogHost.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace res = vt6gea::res;

namespace {

// Writes the value as a decimal number into the control; an id that the template lacks is skipped.
void ShowNumber(sis::Dialog& page, int32_t id, int32_t value) {
  if (sis::Control* c = page.Item(id)) c->SetText(std::to_wstring(value));
}

// Gives every slider and spin the same scale, 0 to gea::kMaxMillivolts, then moves it to `pos`; a
// null control is ignored.
void SetUpRange(sis::Control* c, int32_t pos) {
  if (!c) return;
  c->SetRange(0, gea::kMaxMillivolts);
  c->SetPos(pos);
}

// Maps the control id to its help string with GeaHelpText and shows that text in a popup.
void Help(int32_t control) { sis::ShowHelpPopup(sis::LoadString(GeaHelpText(control))); }

}  // namespace

// --- Gear pages ---------------------------------------------------------------------------

GeaGearPage::GeaGearPage(int32_t templateId, GearPageControls ids, GeaEditSession& session, GeaSheetOwner& owner)
    : PropertyPage(templateId), ids_(ids), session_(session), owner_(owner) {}

// Sets the scale of all four limit controls before any gear is shown, then starts on the first
// gear; FillTabs selects that tab and ShowGear fills in its limits.
bool GeaGearPage::OnInitDialog() {
  if (sis::Control* help = Item(ids_.helpText)) help->SetText(sis::LoadString(ids_.help));
  for (int32_t id : {ids_.lowSlider, ids_.lowSpin, ids_.highSlider, ids_.highSpin}) SetUpRange(Item(id), 0);
  current_ = 0;
  FillTabs();
  ShowGear();
  return true;
}

// Rebuilds one tab per gear from the session, labelled by its code, and reselects current_; the
// tabs are built again whenever the gear count changes.
void GeaGearPage::FillTabs() {
  sis::Control* tabs = Item(ids_.tabs);
  if (!tabs) return;
  tabs->DeleteAllItems();
  for (size_t g = 0; g < session_.Gears(); ++g) tabs->AddItem(GearLabel(session_.Code(g)));
  tabs->SetSelection(static_cast<int32_t>(current_));
}

// When current_ is past the gear count (for instance with no gears), the controls keep whatever
// they last showed. Derived pages add to this through the virtual override.
void GeaGearPage::ShowGear() {
  if (current_ >= session_.Gears()) return;
  if (sis::Control* tabs = Item(ids_.tabs)) tabs->SetSelection(static_cast<int32_t>(current_));
  const int32_t low = session_.Low(current_);
  const int32_t high = session_.High(current_);
  for (int32_t id : {ids_.lowSlider, ids_.lowSpin}) SetUpRange(Item(id), low);
  for (int32_t id : {ids_.highSlider, ids_.highSpin}) SetUpRange(Item(id), high);
  ShowNumber(*this, ids_.lowValue, low);
  ShowNumber(*this, ids_.highValue, high);
}

// Until the owner reports that it is set up, every move is allowed. After that, a gear whose
// window fails WindowOk keeps the page on it and shows the reversed-window warning.
bool GeaGearPage::LeaveGear() {
  if (!owner_.Initialised() || session_.WindowOk(current_)) return true;
  sis::ShowMessageIds(sis::BoxKind::Warning, session_.Machine(), {res::kWindowReversed});
  return false;
}

// When the tab control reports a change it has already moved its selection, so a refusal puts the
// selection back on current_. A chosen index past the count leaves current_ as it was.
void GeaGearPage::OnCommand(int32_t id, sis::Notify code) {
  if (id == ids_.tabs && code == sis::Notify::TabChange) {
    sis::Control* tabs = Item(ids_.tabs);
    const auto chosen = static_cast<size_t>(tabs->Selection());
    if (!LeaveGear()) {
      tabs->SetSelection(static_cast<int32_t>(current_));
      return;
    }
    if (chosen < session_.Gears()) current_ = chosen;
    ShowGear();
    return;
  }
  // The slider and the spin of one limit write the same session value. ShowGear then reads both
  // limits back, so the other control and the number follow: moving the low slider to 1200 sets
  // the low spin to 1200 and the low value text to "1200".
  const bool low = id == ids_.lowSlider || id == ids_.lowSpin;
  const bool high = id == ids_.highSlider || id == ids_.highSpin;
  if ((low || high) && (code == sis::Notify::Scroll || code == sis::Notify::DeltaPos)) {
    const int32_t value = Item(id)->Pos();
    if (low) {
      session_.SetLow(current_, value);
    } else {
      session_.SetHigh(current_, value);
    }
    ShowGear();
    return;
  }
  // The display is refreshed only when the recording ended with OK and therefore changed the
  // windows.
  if (id == ids_.record && code == sis::Notify::Clicked) {
    if (owner_.RecordGears()) ShowGear();
    return;
  }
  PropertyPage::OnCommand(id, code);
}

void GeaGearPage::OnHelp(int32_t id) { Help(id); }

CSisCalGeaPGear::CSisCalGeaPGear(GeaEditSession& session, GeaSheetOwner& owner)
    : GeaGearPage(res::kGearPage,
                  GearPageControls{res::kGearTabs, res::kLowSlider, res::kLowSpin, res::kLowValue, res::kHighSlider,
                                   res::kHighSpin, res::kHighValue, res::kRecordGears, res::kPageHelpGears,
                                   res::kGearPageHelp},
                  session, owner) {}

// The count combo lists 1 to maxGears, and counts_ holds the same numbers at the same indices. The
// selection is the gear count minus one, so 4 gears select index 3.
bool CSisCalGeaPGear::OnInitDialog() {
  const uint32_t maxGears = session_.Descriptor().maxGears;
  if (sis::Control* count = Item(res::kGearCount)) {
    counts_.clear();
    for (uint32_t n = 1; n <= maxGears; ++n) {
      counts_.push_back(n);
      count->AddItem(std::to_wstring(n) + L" " + sis::LoadString(n == 1 ? res::kGear : res::kGears));
    }
    count->SetSelection(static_cast<int32_t>(session_.Gears()) - 1);
  }
  // The first two entries are fixed labels; each later code shows as its offset from gea::kNeutral
  // in two digits, so kNeutral + 3 reads "03". This is filled before the base OnInitDialog because
  // the overridden ShowGear reads codes_.
  if (sis::Control* name = Item(res::kGearName)) {
    codes_ = session_.NameCodes();
    name->AddItem(sis::LoadString(res::kReverseName));
    name->AddItem(sis::LoadString(res::kNeutralName));
    for (size_t i = 2; i < codes_.size(); ++i) {
      wchar_t text[8];
      std::swprintf(text, 8, L"%.2u", static_cast<unsigned>(codes_[i] - gea::kNeutral));
      name->AddItem(text);
    }
  }
  return GeaGearPage::OnInitDialog();
}

// Selects the name entry whose code matches the current gear; if no entry matches, entry 1 stays
// selected.
void CSisCalGeaPGear::ShowGear() {
  GeaGearPage::ShowGear();
  if (current_ >= session_.Gears()) return;
  if (sis::Control* name = Item(res::kGearName)) {
    int32_t at = 1;  // a code not listed shows as neutral
    for (size_t i = 0; i < codes_.size(); ++i) {
      if (codes_[i] == session_.Code(current_)) at = static_cast<int32_t>(i);
    }
    name->SetSelection(at);
  }
}

// The count is changed only when the current gear may be left and the index is valid; otherwise
// the combo goes back to the current count. A gear past the new count moves to the last one: with
// current_ 5 and a new count of 4, current_ becomes 3.
void CSisCalGeaPGear::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kGearCount && code == sis::Notify::SelChange) {
    sis::Control* count = Item(res::kGearCount);
    const int32_t at = count->Selection();
    if (!LeaveGear() || at < 0 || static_cast<size_t>(at) >= counts_.size()) {
      count->SetSelection(static_cast<int32_t>(session_.Gears()) - 1);
      return;
    }
    session_.SetGearCount(counts_[static_cast<size_t>(at)]);
    if (current_ >= session_.Gears()) current_ = session_.Gears() - 1;
    FillTabs();
    ShowGear();
    return;
  }
  // Only the current tab's label is rewritten, since no other gear's code changed.
  if (id == res::kGearName && code == sis::Notify::SelChange) {
    const int32_t at = Item(res::kGearName)->Selection();
    if (at < 0 || static_cast<size_t>(at) >= codes_.size()) return;
    session_.SetCode(current_, codes_[static_cast<size_t>(at)]);
    if (sis::Control* tabs = Item(ids_.tabs)) {
      tabs->SetItemText(static_cast<int32_t>(current_), 0, GearLabel(session_.Code(current_)));
    }
    return;
  }
  GeaGearPage::OnCommand(id, code);
}

// Uses the same gear logic with the restricted dialog's control ids; there is no count or name
// combo here.
CSisCliGeaPGear::CSisCliGeaPGear(GeaEditSession& session, GeaSheetOwner& owner)
    : GeaGearPage(res::kPositionsPage,
                  GearPageControls{res::kPositionTabs, res::kPositionLowSlider, res::kPositionLowSpin,
                                   res::kPositionLowValue, res::kPositionHighSlider, res::kPositionHighSpin,
                                   res::kPositionHighValue, res::kPositionRecord, res::kPageHelpPositions,
                                   res::kPositionsPageHelp},
                  session, owner) {}

// --- Shift page ---------------------------------------------------------------------------

namespace {

// Index f pairs each edit with the session word GeaEditSession::kShiftWords[f]; the two arrays
// must keep the same order.
constexpr int32_t kShiftEdits[GeaEditSession::kShiftFields] = {res::kUpRpm, res::kUpThrottle, res::kDownRpm,
                                                              res::kGap};

}  // namespace

CSisCalGeaPShift::CSisCalGeaPShift(GeaEditSession& session, GeaSheetOwner& owner)
    : PropertyPage(res::kShiftPage), session_(session), owner_(owner) {}

// Shows each shift word of the session table as a decimal number.
bool CSisCalGeaPShift::OnInitDialog() {
  if (sis::Control* help = Item(res::kShiftPageHelp)) help->SetText(sis::LoadString(res::kPageHelpShift));
  for (size_t f = 0; f < GeaEditSession::kShiftFields; ++f) {
    ShowNumber(*this, kShiftEdits[f], session_.Table()[GeaEditSession::kShiftWords[f]]);
  }
  return true;
}

// Before the owner is set up, leaving is always allowed. An edit that is missing yields an empty
// text. ApplyShift either accepts all four texts or returns a fault, whose message is shown while
// the page stays active.
bool CSisCalGeaPShift::OnKillActive() {
  if (!owner_.Initialised()) return true;
  std::array<std::wstring, GeaEditSession::kShiftFields> texts;
  for (size_t f = 0; f < texts.size(); ++f) {
    if (sis::Control* edit = Item(kShiftEdits[f])) texts[f] = edit->Text();
  }
  const auto fault = session_.ApplyShift(texts);
  if (!fault) return true;
  sis::ShowMessageIds(sis::BoxKind::Warning, session_.Machine(), {fault->message});
  return false;
}

void CSisCalGeaPShift::OnHelp(int32_t id) { Help(id); }

// --- Switch pages ---------------------------------------------------------------------------

GeaLevelsPage::GeaLevelsPage(int32_t templateId, LevelControls ids, GeaEditSession& session)
    : PropertyPage(templateId), ids_(ids), session_(session) {}

// Shows the page's help text, then the levels.
bool GeaLevelsPage::OnInitDialog() {
  if (sis::Control* help = Item(ids_.helpText)) help->SetText(sis::LoadString(ids_.help));
  ShowLevels();
  return true;
}

// Redraws on every activation, because a type change on another page may have switched the levels
// on or off.
bool GeaLevelsPage::OnSetActive() {
  ShowLevels();
  return true;
}

// For an on-off switch both levels show 0 with empty value texts and disabled controls. For an
// analog switch each level word is capped at gea::kMaxMillivolts before it is shown, so a stored
// value above that cap shows as the cap.
void GeaLevelsPage::ShowLevels() {
  const bool analog = !session_.OnOff();
  const sis::WordTable& t = session_.Table();
  struct Level {
    int32_t slider, spin, value;
    size_t word;
  };
  for (const Level& l : {Level{ids_.upSlider, ids_.upSpin, ids_.upValue, gea::kUpLevel},
                         Level{ids_.downSlider, ids_.downSpin, ids_.downValue, gea::kDownLevel}}) {
    const int32_t shown = analog ? std::min<int32_t>(t[l.word], gea::kMaxMillivolts) : 0;
    for (int32_t id : {l.slider, l.spin}) {
      SetUpRange(Item(id), shown);
      if (sis::Control* c = Item(id)) c->Enable(analog);
    }
    if (sis::Control* value = Item(l.value)) {
      value->SetText(analog ? std::to_wstring(shown) : std::wstring());
      value->Enable(analog);
    }
  }
}

// Writes the moved control's position to the matching level word and redraws, so the partner
// control and the value text follow.
void GeaLevelsPage::OnCommand(int32_t id, sis::Notify code) {
  const bool up = id == ids_.upSlider || id == ids_.upSpin;
  const bool down = id == ids_.downSlider || id == ids_.downSpin;
  if ((up || down) && (code == sis::Notify::Scroll || code == sis::Notify::DeltaPos)) {
    if (session_.OnOff()) return;  // the levels do not apply to an on-off switch
    session_.SetLevel(up ? gea::kUpLevel : gea::kDownLevel, Item(id)->Pos());
    ShowLevels();
    return;
  }
  PropertyPage::OnCommand(id, code);
}

void GeaLevelsPage::OnHelp(int32_t id) { Help(id); }

CSisCalGeaPSwitch::CSisCalGeaPSwitch(GeaEditSession& session)
    : GeaLevelsPage(res::kSwitchPage,
                    LevelControls{res::kUpSlider, res::kUpSpin, res::kUpValue, res::kDownSlider, res::kDownSpin,
                                  res::kDownValue, res::kPageHelpSwitch, res::kSwitchPageHelp},
                    session) {}

// When SwitchInputText returns the no-switch id, that text is shown as is. Otherwise the first
// "%1" of the label template is replaced by the input's string.
bool CSisCalGeaPSwitch::OnInitDialog() {
  if (sis::Control* label = Item(res::kSwitchTypeText)) {
    const int32_t input = session_.SwitchInputText();
    if (input == res::kNoSwitchType) {
      label->SetText(sis::LoadString(res::kNoSwitchType));
    } else {
      std::wstring text = sis::LoadString(res::kSwitchTypeLabel);
      const size_t at = text.find(L"%1");
      if (at != std::wstring::npos) text.replace(at, 2, sis::LoadString(input));
      label->SetText(text);
    }
  }
  // selected_ becomes the entry equal to the table's switch bits under gea::kSwitchTypeBits; if
  // several match, the last one wins. With no match it stays -1 and no entry is selected.
  entries_ = session_.SwitchEntries();
  selected_ = -1;
  if (sis::Control* type = Item(res::kSwitchType)) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      type->AddItem(sis::LoadString(entries_[i] == gea::kOnOffSwitch ? res::kOnOffEntry : res::kAnalogEntry));
      if ((session_.Table()[gea::kSwitchWord] & gea::kSwitchTypeBits) == entries_[i]) {
        selected_ = static_cast<int32_t>(i);
      }
    }
    type->SetSelection(selected_);
  }
  return GeaLevelsPage::OnInitDialog();
}

// After ChooseSwitch the levels are redrawn, since choosing an on-off switch disables them.
void CSisCalGeaPSwitch::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kSwitchType && code == sis::Notify::SelChange) {
    const int32_t at = Item(res::kSwitchType)->Selection();
    if (at < 0 || static_cast<size_t>(at) >= entries_.size()) return;
    selected_ = at;
    session_.ChooseSwitch(entries_[static_cast<size_t>(at)]);
    ShowLevels();
    return;
  }
  GeaLevelsPage::OnCommand(id, code);
}

// Levels only, with the restricted dialog's control ids; there is no type combo.
CSisCliGeaPSwitch::CSisCliGeaPSwitch(GeaEditSession& session)
    : GeaLevelsPage(res::kLevelsPage,
                    LevelControls{res::kLevelsUpSlider, res::kLevelsUpSpin, res::kLevelsUpValue,
                                  res::kLevelsDownSlider, res::kLevelsDownSpin, res::kLevelsDownValue,
                                  res::kPageHelpSwitchLevels, res::kLevelsPageHelp},
                    session) {}

// --- Ignition page ---------------------------------------------------------------------------

CSisCalGeaPAll::CSisCalGeaPAll(GeaEditSession& session) : PropertyPage(res::kIgnitionPage), session_(session) {}

// Shows the help text, then fills the boxes exactly as each later activation does.
bool CSisCalGeaPAll::OnInitDialog() {
  if (sis::Control* help = Item(res::kIgnitionPageHelp)) help->SetText(sis::LoadString(res::kPageHelpIgnition));
  return OnSetActive();
}

// Each box is enabled when the session allows its bit and checked when the bit is set. The modify
// box is always disabled and checked. The downshift box shows as checked only while it is allowed.
bool CSisCalGeaPAll::OnSetActive() {
  auto show = [&](int32_t id, bool enabled, bool checked) {
    if (sis::Control* c = Item(id)) {
      c->Enable(enabled);
      c->SetCheck(checked);
    }
  };
  show(res::kCutUpshift, session_.Allowed(gea::kCutUpshift), session_.Bit(gea::kCutUpshift));
  show(res::kModifyUpshift, false, true);
  show(res::kWholeTime, session_.Allowed(gea::kWholeTimeUpshift), session_.Bit(gea::kWholeTimeUpshift));
  const bool down = session_.CutDownshiftAllowed();
  show(res::kCutDownshift, down, down && session_.Bit(gea::kCutDownshift));
  return true;
}

// Only three boxes map to a bit. Any other click, including the fixed modify box, gets 0 and goes
// to the base class. SetBit receives the box's new check state.
void CSisCalGeaPAll::OnCommand(int32_t id, sis::Notify code) {
  if (code == sis::Notify::Clicked) {
    const uint16_t bit = id == res::kCutUpshift      ? gea::kCutUpshift
                         : id == res::kWholeTime     ? gea::kWholeTimeUpshift
                         : id == res::kCutDownshift  ? gea::kCutDownshift
                                                     : 0;
    if (bit != 0) {
      if (sis::Control* c = Item(id)) session_.SetBit(bit, c->IsChecked());
      return;
    }
  }
  PropertyPage::OnCommand(id, code);
}

void CSisCalGeaPAll::OnHelp(int32_t id) { Help(id); }
