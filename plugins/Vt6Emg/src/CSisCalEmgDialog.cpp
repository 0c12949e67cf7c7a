/*
 * Runs a four-tab dialog that edits engine, phase, ignition and injection settings through one
 * shared emg::CEmgEditSession. Each page's Refresh fills its controls from the session, and its
 * Validate reads them back into a choice handed to the matching Apply method of the session. On
 * the engine and ignition pages, a nonzero result is a text id shown in an error box, and the page
 * is kept. The dialog creates all four pages at init, refreshes a page each time it is shown and
 * validates the shown page before switching tabs. On OK it validates that page again, reports
 * session_.Check() through report_, and closes only when no check line is left.
 */
#include "CSisCalEmgDialog.h"

#include <cstdio>

#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace {

namespace res = vt6emg::res;

// Tab order: engine, phases, ignition, injection; their titles and help texts.
constexpr std::array<int32_t, 4> kTabTitles = {res::kEngineTab, res::kPhaseTab, res::kIgnitionTab, res::kInjectionTab};
// Indexed like kTabTitles and pages_: ShowPage(i) puts kTabHelps[i] in the note text.
constexpr std::array<int32_t, 4> kTabHelps = {res::kEngineHelp, res::kPhaseHelp, res::kIgnitionHelp,
                                              res::kInjectionHelp};

// Context help: the first and last control of each group and its text.
struct HelpRange {
  int32_t first;
  int32_t last;
  int32_t text;
};
// Ranges are inclusive, and OnHelp uses the first one that holds the id; an id in no range shows
// no help.
constexpr HelpRange kHelpRanges[] = {
    {1090, 1093, res::kHelpIgnitionType}, {1084, 1087, res::kHelpRails}, {1080, 1083, res::kHelpInjectionType},
    {1061, 1061, res::kHelpPhase},        {1064, 1065, res::kHelpPhase}, {1067, 1067, res::kHelpPhase},
    {1070, 1070, res::kHelpPhase},        {1073, 1074, res::kHelpPhase}, {1096, 1098, res::kHelpDelay},
    {1050, 1054, res::kHelpFlywheel},     {1056, 1057, res::kHelpFlywheel}, {1063, 1063, res::kHelpCylinders},
    {1132, 1132, res::kHelpCylinders},    {1174, 1174, res::kHelpCylinders}, {1108, 1108, res::kHelpSync},
    {1111, 1111, res::kHelpSync},         {1134, 1134, res::kHelpSync},
};

// A two-digit entry as the combos show counts.
std::wstring TwoDigits(int32_t v) {
  // Precision 2 on %u pads with zeros to two digits: 5 gives "05", while 12 stays "12".
  wchar_t text[16];
  std::swprintf(text, std::size(text), L"%.2u", static_cast<unsigned>(v));
  return text;
}

// Entries first..last; the one showing `selected` is chosen (else the first).
void FillRange(sis::Control* combo, int32_t first, int32_t last, int32_t selected, bool twoDigits) {
  // combo is null when the page lacks the control; then nothing is filled.
  if (!combo) return;
  combo->DeleteAllItems();
  int32_t chosen = 0;
  for (int32_t v = first; v <= last; ++v) {
    // chosen is a position, not a value: first 10 and selected 12 give position 2. A selected
    // value outside the range, such as the -1 that OnCommand passes, leaves the first entry
    // chosen.
    if (v == selected) chosen = v - first;
    combo->AddItem(twoDigits ? TwoDigits(v) : std::to_wstring(v));
  }
  // When first is greater than last, the combo is left empty with no selection.
  combo->SetSelection(combo->ItemCount() > 0 ? chosen : -1);
}

// The value of a combo filled by FillRange from `first`.
int32_t RangeValue(const sis::Control* combo, int32_t first) {
  // Inverse of FillRange: position 2 from first 10 gives 12; no combo or no selection gives first.
  return combo && combo->Selection() >= 0 ? first + combo->Selection() : first;
}

// Checks only the control whose id equals checked and clears the rest; ids without a control are
// skipped.
void CheckOne(sis::Dialog& page, std::initializer_list<int32_t> radios, int32_t checked) {
  for (int32_t id : radios) {
    if (sis::Control* c = page.Item(id)) c->SetCheck(id == checked);
  }
}

bool Checked(const sis::Dialog& page, int32_t id) {
  const sis::Control* c = page.Item(id);
  return c && c->IsChecked();
}

void EnableItem(sis::Dialog& page, int32_t id, bool on) {
  if (sis::Control* c = page.Item(id)) c->Enable(on);
}

}  // namespace

// --- Pages --------------------------------------------------------------------------

void CSisCalEmgPage::OnHelp(int32_t id) {
  for (const HelpRange& r : kHelpRanges) {
    if (id >= r.first && id <= r.last) {
      sis::ShowHelpPopup(sis::LoadString(r.text));
      return;
    }
  }
}

void CSisCalEmgPage::Refuse(int32_t text) const {
  sis::ShowMessageIds(sis::BoxKind::Error, machine_, {text});
}

// Engine page: cylinders, flywheel, synchronisation RPM.

CSisCalMot::CSisCalMot(emg::CEmgEditSession& session, const std::wstring& machine)
    : CSisCalEmgPage(res::kEnginePage, session, machine) {}

namespace {
// Parallel to emg::kWheelDifferences: radio i stands for the difference kWheelDifferences[i].
constexpr std::array<int32_t, 4> kWheelRadios = {res::kWheelRegular, res::kWheelMissingOne, res::kWheelMissingTwo,
                                                 res::kWheelExtra};
}  // namespace

// The cylinder combo lists CylinderChoices() and selects the position of the session's count, or
// else the first entry; Validate maps the position back through the same list.
void CSisCalMot::Refresh() {
  const auto choice = session_.InitialEngine();
  const auto counts = session_.CylinderChoices();
  if (sis::Control* combo = Item(res::kCylinders)) {
    combo->DeleteAllItems();
    int32_t chosen = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      if (counts[i] == choice.cylinders) chosen = static_cast<int32_t>(i);
      combo->AddItem(TwoDigits(counts[i]));
    }
    combo->SetSelection(counts.empty() ? -1 : chosen);
  }
  for (size_t i = 0; i < kWheelRadios.size(); ++i) {
    if (sis::Control* c = Item(kWheelRadios[i])) c->SetCheck(emg::kWheelDifferences[i] == choice.difference);
  }
  EnableItem(*this, res::kWheelRegular, session_.RegularWheelAllowed());
  FillRange(Item(res::kTeeth), emg::kFirstTeeth, emg::kLastTeeth, choice.teeth, true);
  if (sis::Control* edit = Item(res::kSyncRpm)) edit->SetText(choice.syncRpm);
}

// difference stays -2 when no wheel radio is checked; otherwise the last checked radio wins. A
// nonzero result from ApplyEngine is a text id, shown while the page stays.
bool CSisCalMot::Validate() {
  emg::CEmgEditSession::EngineChoice choice;
  const auto counts = session_.CylinderChoices();
  const sis::Control* combo = Item(res::kCylinders);
  const int32_t at = combo ? combo->Selection() : -1;
  // The position is mapped back to a count; no selection, or a position past the list, gives 0.
  choice.cylinders = at >= 0 && static_cast<size_t>(at) < counts.size() ? counts[static_cast<size_t>(at)] : 0;
  choice.difference = -2;
  for (size_t i = 0; i < kWheelRadios.size(); ++i) {
    if (Checked(*this, kWheelRadios[i])) choice.difference = emg::kWheelDifferences[i];
  }
  choice.teeth = RangeValue(Item(res::kTeeth), emg::kFirstTeeth);
  if (const sis::Control* edit = Item(res::kSyncRpm)) choice.syncRpm = edit->Text();
  const int32_t refused = session_.ApplyEngine(choice);
  if (refused != 0) {
    Refuse(refused);
    return false;
  }
  return true;
}

// Phase page: type, marks, start tooth.

namespace {
// Session phase types 1 to 5 map to their labels; any other value, 0 included, shows the no-phase
// label.
int32_t PhaseTypeText(int32_t type) {
  switch (type) {
    case 1: return res::kPhaseMarksState;
    case 2: return res::kPhaseMarksPosition;
    case 3: return res::kPhaseRegular;
    case 4: return res::kPhaseMissing;
    case 5: return res::kPhaseExtra;
    default: return res::kNoPhase;
  }
}
constexpr int32_t kPhaseControls[] = {res::kPhaseMarks, res::kPhaseStart, res::kPhaseMarksLabel,
                                      res::kPhaseType,  res::kPhaseTypeLabel, res::kPhaseStartLabel};
}  // namespace

CSisCalPha::CSisCalPha(emg::CEmgEditSession& session, const std::wstring& machine)
    : CSisCalEmgPage(res::kPhasePage, session, machine) {}

// The combo holds PhaseTypes() in order, so its position indexes that list; no selection, or a
// position past its end, gives type 0.
int32_t CSisCalPha::SelectedType() const {
  const auto types = session_.PhaseTypes();
  const sis::Control* combo = Item(res::kPhaseType);
  const int32_t at = combo ? combo->Selection() : -1;
  return at >= 0 && static_cast<size_t>(at) < types.size() ? types[static_cast<size_t>(at)] : 0;
}

// Marks are listed over the type's range from MarksFor, and start teeth from 0 to LastStartTooth.
// Marks are disabled for type 0, and both combos are disabled when only one type is offered.
void CSisCalPha::FillForType(int32_t type, int32_t marks, int32_t start) {
  const emg::MarkRange range = session_.MarksFor(type);
  FillRange(Item(res::kPhaseMarks), range.first, range.last, marks, true);
  FillRange(Item(res::kPhaseStart), 0, session_.LastStartTooth(type), start, false);
  const bool onlyNoPhase = session_.PhaseTypes().size() == 1;
  EnableItem(*this, res::kPhaseMarks, type != 0 && !onlyNoPhase);
  EnableItem(*this, res::kPhaseStart, !onlyNoPhase);
}

void CSisCalPha::Refresh() {
  const auto types = session_.PhaseTypes();
  const auto& phase = session_.Phase();
  if (sis::Control* combo = Item(res::kPhaseType)) {
    combo->DeleteAllItems();
    int32_t chosen = 0;
    for (size_t i = 0; i < types.size(); ++i) {
      if (types[i] == phase.type) chosen = static_cast<int32_t>(i);
      combo->AddItem(sis::LoadString(PhaseTypeText(types[i])));
    }
    combo->SetSelection(chosen);
  }
  // Runs after the type combo is filled, because SelectedType reads its selection.
  FillForType(SelectedType(), phase.marks, phase.start);
  const bool onlyNoPhase = types.size() == 1;
  // When only one type is offered, this disables even the controls that FillForType has just
  // enabled.
  for (int32_t id : kPhaseControls) {
    if (onlyNoPhase) EnableItem(*this, id, false);
  }
}

void CSisCalPha::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kPhaseType && code == sis::Notify::SelChange) {
    // A new type gets fresh ranges; -1 matches no entry, so the first mark and the first start
    // tooth are chosen.
    FillForType(SelectedType(), -1, -1);
    return;
  }
  CSisCalEmgPage::OnCommand(id, code);
}

// Marks are read relative to the same range.first that FillForType used for the chosen type. The
// result of ApplyPhase is not looked at, so this page always lets the tab change.
bool CSisCalPha::Validate() {
  emg::CEmgEditSession::PhaseChoice choice;
  choice.type = SelectedType();
  choice.marks = RangeValue(Item(res::kPhaseMarks), session_.MarksFor(choice.type).first);
  choice.start = RangeValue(Item(res::kPhaseStart), 0);
  session_.ApplyPhase(choice);
  return true;
}

// Ignition page: mode and delay.

namespace {
constexpr std::array<int32_t, 3> kIgnitionRadios = {res::kDistributedRadio, res::kTwinSparkRadio, res::kStaticRadio};
constexpr std::array<uint16_t, 3> kIgnitionModes = {emg::kDistributed, emg::kTwinSpark, emg::kStatic};
}  // namespace

CSisCalAll::CSisCalAll(emg::CEmgEditSession& session, const std::wstring& machine)
    : CSisCalEmgPage(res::kIgnitionPage, session, machine) {}

// Radio i is enabled when its mode bit is in AllowedIgnition(), and checked when its mode equals
// the initial one; the label shows the highest delay from the session.
void CSisCalAll::Refresh() {
  const uint16_t allowed = session_.AllowedIgnition();
  const uint16_t mode = session_.InitialIgnition();
  for (size_t i = 0; i < kIgnitionRadios.size(); ++i) {
    EnableItem(*this, kIgnitionRadios[i], (allowed & kIgnitionModes[i]) != 0);
    if (sis::Control* c = Item(kIgnitionRadios[i])) c->SetCheck(kIgnitionModes[i] == mode);
  }
  if (sis::Control* label = Item(res::kDelayRange)) {
    label->SetText(sis::LoadString(res::kDelayLabel) + sis::LoadString(res::kDelayRangeOpen) +
                   std::to_wstring(session_.HighestDelay()) + sis::LoadString(res::kDelayRangeClose));
  }
  if (sis::Control* edit = Item(res::kDelay)) edit->SetText(session_.InitialDelay());
}

// With no radio checked the mode is kStatic, and with several the last one wins. A missing edit
// sends an empty delay text; a nonzero result is a refusal text id.
bool CSisCalAll::Validate() {
  uint16_t mode = emg::kStatic;
  for (size_t i = 0; i < kIgnitionRadios.size(); ++i) {
    if (Checked(*this, kIgnitionRadios[i])) mode = kIgnitionModes[i];
  }
  const sis::Control* edit = Item(res::kDelay);
  const int32_t refused = session_.ApplyIgnition(mode, edit ? edit->Text() : std::wstring());
  if (refused != 0) {
    Refuse(refused);
    return false;
  }
  return true;
}

// Injection page: type and rails.

namespace {
constexpr std::array<int32_t, 3> kTypeRadios = {res::kSemiSequentialRadio, res::kSequentialRadio, res::kDirectRadio};
constexpr std::array<int32_t, 3> kRailRadios = {res::kOneRailRadio, res::kRailOneToTwoRadio, res::kRailOneToBothRadio};
}  // namespace

CSisCalEss::CSisCalEss(emg::CEmgEditSession& session, const std::wstring& machine)
    : CSisCalEmgPage(res::kInjectionPage, session, machine) {}

// Returns the index of the first checked radio, so the order of kTypeRadios is the type numbering
// passed to the session; none checked gives kSemiSequential.
int32_t CSisCalEss::SelectedType() const {
  for (size_t i = 0; i < kTypeRadios.size(); ++i) {
    if (Checked(*this, kTypeRadios[i])) return static_cast<int32_t>(i);
  }
  return emg::kSemiSequential;
}

// Rail radios are enabled by RailsAllowed for the selected type; checkedAllowed stays false when
// no checked rail is allowed, which includes the case where none is checked.
void CSisCalEss::EnableRails() {
  const int32_t type = SelectedType();
  bool checkedAllowed = false;
  for (size_t r = 0; r < kRailRadios.size(); ++r) {
    const bool allowed = session_.RailsAllowed(type, static_cast<int32_t>(r));
    EnableItem(*this, kRailRadios[r], allowed);
    checkedAllowed = checkedAllowed || (allowed && Checked(*this, kRailRadios[r]));
  }
  // A type without the chosen rails falls back on one rail.
  if (!checkedAllowed) CheckOne(*this, {res::kOneRailRadio, res::kRailOneToTwoRadio, res::kRailOneToBothRadio},
                                res::kOneRailRadio);
}

void CSisCalEss::Refresh() {
  const uint16_t allowed = session_.AllowedInjection();
  const auto choice = session_.InitialInjection();
  for (size_t i = 0; i < kTypeRadios.size(); ++i) {
    // Type i is enabled when bit i of AllowedInjection() is set: a mask of 5 enables the first and
    // third radios.
    EnableItem(*this, kTypeRadios[i], (allowed & (1u << i)) != 0);
    if (sis::Control* c = Item(kTypeRadios[i])) c->SetCheck(static_cast<int32_t>(i) == choice.type);
  }
  for (size_t r = 0; r < kRailRadios.size(); ++r) {
    if (sis::Control* c = Item(kRailRadios[r])) c->SetCheck(static_cast<int32_t>(r) == choice.rails);
  }
  // Runs after the radios are checked, so the fallback sees the initial rails.
  EnableRails();
}

// A click on a type radio rechecks the rails before any other handling; other commands go to the
// base page.
void CSisCalEss::OnCommand(int32_t id, sis::Notify code) {
  for (int32_t radio : kTypeRadios) {
    if (id == radio && code == sis::Notify::Clicked) {
      EnableRails();
      return;
    }
  }
  CSisCalEmgPage::OnCommand(id, code);
}

bool CSisCalEss::Validate() {
  emg::CEmgEditSession::InjectionChoice choice;
  choice.type = SelectedType();
  for (size_t r = 0; r < kRailRadios.size(); ++r) {
    // The last checked rail radio wins; with none checked, rails keeps the InjectionChoice's own
    // value.
    if (Checked(*this, kRailRadios[r])) choice.rails = static_cast<int32_t>(r);
  }
  session_.ApplyInjection(choice);
  return true;
}

// --- The dialog ----------------------------------------------------------------------------

CSisCalEmgDialog::CSisCalEmgDialog(emg::CEmgEditSession& session, std::wstring machine,
                                   std::function<void(const std::wstring&)> report)
    : sis::Dialog(res::kEngineDialog), session_(session), machine_(std::move(machine)), report_(std::move(report)) {}

CSisCalEmgDialog::~CSisCalEmgDialog() {
  for (auto& page : pages_) {
    if (page) page->DestroyWindow();
  }
}

// Titles are added in kTabTitles order, so a tab's index is its pages_ index. All four pages are
// created before any is shown; a creation failure shows an error box and ends the dialog with
// kIdCancel.
bool CSisCalEmgDialog::OnInitDialog() {
  if (sis::Control* tab = Item(res::kTabs)) {
    for (int32_t title : kTabTitles) tab->AddItem(sis::LoadString(title));
  }
  pages_[0] = std::make_unique<CSisCalMot>(session_, machine_);
  pages_[1] = std::make_unique<CSisCalPha>(session_, machine_);
  pages_[2] = std::make_unique<CSisCalAll>(session_, machine_);
  pages_[3] = std::make_unique<CSisCalEss>(session_, machine_);
  for (auto& page : pages_) {
    if (!page->Create()) {
      sis::ShowMessageIds(sis::BoxKind::Error, machine_, {res::kPagesFailed});
      EndDialog(sis::kIdCancel);
      return true;
    }
  }
  ShowPage(0);
  return true;
}

// shown_ is set first, so ActivePane and later validation follow the new page. The page is
// refreshed every time it is shown, so it reflects what other pages applied to the session.
void CSisCalEmgDialog::ShowPage(int32_t index) {
  shown_ = index;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]) pages_[i]->ShowWindow(static_cast<int32_t>(i) == index);
  }
  pages_[static_cast<size_t>(index)]->Refresh();
  if (sis::Control* tab = Item(res::kTabs)) tab->SetSelection(index);
  if (sis::Control* help = Item(res::kNoteText)) help->SetText(sis::LoadString(kTabHelps[static_cast<size_t>(index)]));
}

// Falls back on the dialog itself when no page is shown or the shown page was not created.
sis::Dialog* CSisCalEmgDialog::ActivePane() {
  if (shown_ < 0 || !pages_[static_cast<size_t>(shown_)]) return this;
  return pages_[static_cast<size_t>(shown_)].get();
}

void CSisCalEmgDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kTabs && code == sis::Notify::TabChange) {
    sis::Control* tab = Item(res::kTabs);
    const int32_t wanted = tab ? tab->Selection() : shown_;
    // The tab control has already moved. No move, an index out of range, or a failed Validate
    // leaves shown_ unchanged; a failed Validate also moves the tab back.
    if (wanted == shown_ || wanted < 0 || wanted >= static_cast<int32_t>(pages_.size())) return;
    if (!pages_[static_cast<size_t>(shown_)]->Validate()) {
      tab->SetSelection(shown_);
      return;
    }
    ShowPage(wanted);
    return;
  }
  sis::Dialog::OnCommand(id, code);
}

// Validates the shown page first, then reports the session's check lines through report_ whether
// they are empty or not; any line keeps the dialog open.
void CSisCalEmgDialog::OnOK() {
  if (shown_ >= 0 && !pages_[static_cast<size_t>(shown_)]->Validate()) return;
  const emg::CheckLines lines = session_.Check();
  if (report_) report_(emg::RenderLines(lines));
  if (!lines.empty()) return;
  EndDialog(sis::kIdOk);
}
