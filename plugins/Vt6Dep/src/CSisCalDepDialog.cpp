/*
 * This dialog edits each channel's configuration word table, one tab per channel: which variable
 * it records and against which second variable, whether it records a minimum or a maximum, its
 * immediate and cumulative alarms, and its recorded results. The constructor repairs every table
 * into the edits_ list before the window exists. OnInitDialog builds the tabs. ShowTab,
 * ShowResults and EnableEditing fill and enable the controls from the current tab's working table.
 * Validate writes the edit fields back into that table whenever the tab changes or OK is pressed.
 * MapStep and Rebuild write the channel's map straight into the trimset during the session, and
 * OnCancel writes back each map snapshot taken by Repair. OnOK puts the variable ids back into the
 * tables and fills the changedTables_ and unchangedMaps_ bitmasks, one bit per channel.
 */
#include "CSisCalDepDialog.h"

#include <cstdio>
#include <utility>

#include "DepModel.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/map_edit.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"
#include "sis/platform/text.h"

namespace res = vt6dep::res;
using namespace vt6dep;

namespace {

// A variable id of -1 is stored as low word 0 and high word kNoneHigh. Resolve treats a low word
// of 0 as meaning no variable.
constexpr uint16_t kNoneHigh = 0xFFFF;
// When Rebuild copies a map header, a header whose first word carries kAxisFlagOld also gets
// kAxisFlagNew.
constexpr uint16_t kAxisFlagOld = 0x80;
constexpr uint16_t kAxisFlagNew = 0x40;

// SetId splits a 32-bit id across two words, low half first. For example, 0x00050003 is written as
// t[low] = 3 and t[low + 1] = 5.
void SetId(sis::WordTable& t, size_t low, int32_t id) {
  if (id == -1) {
    t[low] = 0;
    t[low + 1] = kNoneHigh;
  } else {
    t[low] = static_cast<uint16_t>(static_cast<uint32_t>(id) & 0xFFFF);
    t[low + 1] = static_cast<uint16_t>(static_cast<uint32_t>(id) >> 16);
  }
}

// Unsigned gives the plain decimal text used in the edit fields and result fields.
std::wstring Unsigned(uint32_t v) { return std::to_wstring(v); }

}  // namespace

// Each channel is repaired inside the constructor, so the repaired_ callback can run before
// OnInitDialog.
CSisCalDepDialog::CSisCalDepDialog(const sis::TrimsetAccess& trimset, std::vector<DepDialogChannel> channels,
                                   uint32_t categories, bool mayModify, std::wstring title,
                                   std::function<void(size_t)> repaired, sis::CSisReport* report)
    : Dialog(res::kDepDialog), trimset_(trimset), channels_(std::move(channels)), categories_(categories),
      mayModify_(mayModify), title_(std::move(title)), repaired_(std::move(repaired)), report_(report) {
  edits_.resize(channels_.size());
  for (size_t i = 0; i < channels_.size(); ++i) Repair(i);
}

// Resolve returns -1 when the low word is 0 or when the trimset knows no variable name for the id.
// Otherwise it returns the id unchanged.
int32_t CSisCalDepDialog::Resolve(uint16_t low, int32_t id) const {
  if (low == 0) return -1;
  return trimset_.ReadVariableName(id) ? id : -1;
}

std::string CSisCalDepDialog::NameOf(int32_t id) const {
  if (id == -1) return {};
  return trimset_.ReadVariableName(id).value_or(std::string());
}

// ReadMapClass returns nothing when the channel's map cannot be read. Elsewhere in this file,
// class 1 allows minimum recording and class 2 allows maximum recording; any other class forbids
// recording.
std::optional<int32_t> CSisCalDepDialog::ReadMapClass(size_t i) const {
  const auto map = trimset_.ReadWordTable(channels_[i].mapName.c_str());
  if (!map) return std::nullopt;
  return MapClass(*map, edits_[i].second != -1);
}

// The automatic repair of a channel when the dialog is built.
void CSisCalDepDialog::Repair(size_t i) {
  Edit& e = edits_[i];
  // The untouched table is kept so OnOK can tell whether the channel changed at all.
  e.original = channels_[i].table;
  e.table = e.original;
  // The table is padded or cut to kConfigWords. Its header is then forced: word 0 holds twice the
  // word count and words 1 to 3 hold 2, 8 and 10.
  e.table.resize(kConfigWords, 0);
  e.table[0] = 2 * kConfigWords;
  e.table[1] = 2, e.table[2] = 8, e.table[3] = 10;
  sis::WordTable& t = e.table;
  e.data = Resolve(t[kDataLow], Identifier(t, kDataLow));
  e.second = Resolve(t[kSecondLow], Identifier(t, kSecondLow));
  bool repaired = false;
  uint16_t& mode = t[kModeWord];
  // Having both recording bits set counts as invalid, so both are cleared.
  if ((mode & kRecordingBits) == kRecordingBits) {
    mode &= static_cast<uint16_t>(~kRecordingBits);
    repaired = true;
  }
  // A data variable without any recording bit is dropped. Dropping it also drops the second
  // variable and the alarms in the next step.
  if (e.data != -1 && !(mode & kRecordingBits)) e.data = -1;
  if (e.data == -1) {
    e.second = -1;
    if (mode & (kRecordingBits | kAlarmBits)) repaired = true;
    mode &= static_cast<uint16_t>(~(kRecordingBits | kAlarmBits));
  }
  // cls is 0 when there is no data and -1 when the map is unreadable. Either value fails both the
  // minimum check (which needs 1) and the maximum check (which needs 2), so recording stops.
  const int32_t cls = e.data == -1 ? 0 : ReadMapClass(i).value_or(-1);
  if (((mode & kMinRecording) && cls != 1) || ((mode & kMaxRecording) && cls != 2)) {
    mode &= static_cast<uint16_t>(~kRecordingBits);
    e.data = e.second = -1;
    repaired = true;
  }
  // An alarm cannot stand without recording.
  if ((mode & kAlarmBits) && !(mode & kRecordingBits)) {
    mode &= static_cast<uint16_t>(~kAlarmBits);
    repaired = true;
  }
  // Each of the four time and count words is capped at kTimeLimit.
  for (size_t w : {kImmediateTime, kCumulativeOn, kCumulativeOff, kOvershootCount}) {
    if (t[w] > kTimeLimit) {
      t[w] = kTimeLimit;
      repaired = true;
    }
  }
  // Comparing against the raw table ids means that an id dropped because it had no name also
  // counts as a repair. The callback runs only when edits are allowed and a callback was given.
  const int32_t tableData = t[kDataLow] == 0 ? -1 : Identifier(t, kDataLow);
  const int32_t tableSecond = t[kSecondLow] == 0 ? -1 : Identifier(t, kSecondLow);
  if ((repaired || e.data != tableData || e.second != tableSecond) && mayModify_ && repaired_) repaired_(i);
  // These repaired values become the baseline for the change flags. initialMap is the map that
  // OnCancel and MapStep restore, and it is empty when the map could not be read.
  e.initData = e.data;
  e.initSecond = e.second;
  e.changes = 0;
  e.initialMap = trimset_.ReadWordTable(channels_[i].mapName.c_str()).value_or(sis::WordTable{});
}

// This returns false once PlaceUnderReport has moved the focus to the report.
bool CSisCalDepDialog::OnInitDialog() {
  SetTitle(title_);
  if (sis::Control* help = Item(res::kHelpStatic)) help->SetText(sis::LoadString(res::kHelpText));
  picker_.Read(trimset_, categories_, sis::LoadString(res::kNoData));
  if (sis::Control* tabs = Item(res::kTabs)) {
    for (size_t i = 0; i < edits_.size(); ++i) {
      wchar_t number[16];
      // "%.1u" prints the one-based channel number with at least one digit.
      std::swprintf(number, 16, L"%.1u", static_cast<unsigned>(i + 1));
      tabs->AddItem(sis::LoadString(res::kTabLabel) + L"  " + number);
    }
    tabs->SetSelection(0);
  }
  tab_ = 0;
  ShowTab();
  return !PlaceUnderReport();
}

// The dialog moves only under a report that exists and has lines: it is placed just below the
// report's bottom edge, and the focus goes back to the report.
bool CSisCalDepDialog::PlaceUnderReport() {
  if (report_ == nullptr || !report_->IsCreated() || !report_->HasLines()) return false;
  MoveTo(report_->Left(), report_->Top() + report_->Height());
  report_->SetFocus();
  return true;
}

// The combo preselects the variable's name, or the no-data row when the id is -1. The static text
// shows the label of the selected row. Only the combo is shown when editing is allowed, and only
// the static text otherwise.
void CSisCalDepDialog::FillCombo(int32_t combo, int32_t statik, int32_t id) {
  sis::Control* c = Item(combo);
  if (!c) return;
  picker_.Fill(*c, sis::LoadString(res::kNoData), true, 0, NameOf(id));
  const int32_t row = c->Selection();
  std::wstring text = sis::LoadString(res::kNoData);
  if (const std::string* name = picker_.NameAt(row)) {
    if (const auto label = trimset_.ReadLabel(name->c_str())) text = sis::AnsiToWide(*label);
  }
  c->Show(mayModify_);
  if (sis::Control* s = Item(statik)) {
    s->SetText(text);
    s->Show(!mayModify_);
  }
}

void CSisCalDepDialog::ShowTab() {
  if (edits_.empty()) return;
  Edit& e = edits_[tab_];
  sis::WordTable& t = e.table;
  FillCombo(res::kDataCombo, res::kDataStatic, e.data);
  FillCombo(res::kSecondCombo, res::kSecondStatic, e.second);
  // Without data, the alarm bits and the four time and count words are cleared in the working
  // table itself, not just on screen.
  if (e.data == -1) {
    t[kModeWord] &= static_cast<uint16_t>(~kAlarmBits);
    for (size_t w : {kImmediateTime, kCumulativeOn, kCumulativeOff, kOvershootCount}) t[w] = 0;
  }
  Item(res::kImmediate)->SetCheck(t[kModeWord] & kImmediateAlarm);
  Item(res::kCumulative)->SetCheck(t[kModeWord] & kCumulativeAlarm);
  Item(res::kImmediateTime)->SetText(Unsigned(t[kImmediateTime]));
  Item(res::kCumulativeOn)->SetText(Unsigned(t[kCumulativeOn]));
  Item(res::kCumulativeOff)->SetText(Unsigned(t[kCumulativeOff]));
  Item(res::kOvershootCount)->SetText(Unsigned(t[kOvershootCount]));
  ShowResults();
  EnableEditing();
}

void CSisCalDepDialog::EnableEditing() {
  const Edit& e = edits_[tab_];
  // While a map editor is open, the variable combos and the tabs are locked as well. The time
  // fields also follow their checkboxes.
  const bool edit = mayModify_ && !mapEditing_;
  const bool data = e.data != -1;
  const bool immediate = Item(res::kImmediate)->IsChecked(), cumulative = Item(res::kCumulative)->IsChecked();
  Item(res::kImmediate)->Enable(edit && data);
  Item(res::kCumulative)->Enable(edit && data);
  Item(res::kImmediateTime)->Enable(edit && data && immediate);
  for (int32_t id : {res::kCumulativeOn, res::kCumulativeOff, res::kOvershootCount}) {
    Item(id)->Enable(edit && data && cumulative);
  }
  Item(res::kResetRecording)->Enable(edit);
  Item(res::kEditMap)->Enable(edit);
  Item(res::kDataCombo)->Enable(!mapEditing_);
  Item(res::kSecondCombo)->Enable(!mapEditing_);
  Item(res::kTabs)->Enable(!mapEditing_);
  Item(res::kCancel)->Show(mayModify_);
}

void CSisCalDepDialog::ShowResults() {
  Edit& e = edits_[tab_];
  sis::WordTable& t = e.table;
  std::wstring value, count;
  int32_t label = res::kNoValue;
  // Without data, the recording bits are cleared in the table. The result fields are left blank
  // and the label says no value.
  if (e.data == -1) {
    t[kModeWord] &= static_cast<uint16_t>(~kRecordingBits);
  } else {
    // The extreme value and the count are shown only after at least one overshoot. The value is
    // formatted through the data variable, and the raw decimal is used when no format is returned.
    if (t[kOvershoots] != 0) {
      const std::string name = NameOf(e.data);
      const auto shown = trimset_.FormatValue(name.c_str(), t[kExtremeValue]);
      value = shown ? sis::AnsiToWide(*shown) : Unsigned(t[kExtremeValue]);
      count = Unsigned(t[kOvershoots]);
    }
    if (t[kModeWord] & kMinRecording) label = res::kRecordedMin;
    if (t[kModeWord] & kMaxRecording) label = res::kRecordedMax;
  }
  Item(res::kResultLabel)->SetText(sis::LoadString(label));
  Item(res::kValueText)->SetText(value);
  Item(res::kCountText)->SetText(count);
  // longAt joins two words, low word first. For example, words 0x0010 and 0x0002 give 0x00020010,
  // which is 131088.
  auto longAt = [&t](size_t w) { return static_cast<uint32_t>(t[w]) | (static_cast<uint32_t>(t[w + 1]) << 16); };
  Item(res::kExtremeTimeText)->SetText(DurationText(longAt(kExtremeTime)));
  Item(res::kTotalTimeText)->SetText(DurationText(longAt(kTotalTime)));
}

// Box returns true only when the user answers Yes.
bool CSisCalDepDialog::Box(int32_t text, sis::BoxKind kind) const {
  return sis::ShowMessageIds(kind, trimset_.MachineName(), {text}) == sis::kIdYes;
}

std::optional<uint32_t> CSisCalDepDialog::ReadEdit(int32_t id) const {
  const std::string text = sis::WideToAnsi(Item(id)->Text());
  // Only 1 to 9 decimal digits are accepted, so the largest value, 999999999, fits in uint32_t.
  // Empty text, signs or spaces return nothing.
  if (text.empty() || text.size() > 9) return std::nullopt;
  uint32_t v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + static_cast<uint32_t>(ch - '0');
  }
  return v;
}

bool CSisCalDepDialog::Validate() {
  // A read-only dialog, or one with no channels, always validates.
  if (!mayModify_ || edits_.empty()) return true;
  Edit& e = edits_[tab_];
  sis::WordTable& t = e.table;
  const auto immediate = ReadEdit(res::kImmediateTime), on = ReadEdit(res::kCumulativeOn),
             off = ReadEdit(res::kCumulativeOff), count = ReadEdit(res::kOvershootCount);
  // All four fields must parse, even those whose alarm is unchecked.
  if (!immediate || !on || !off || !count) return false;
  // The recording mode is rebuilt from the map class. If the map cannot be read, no recording bit
  // is left set.
  t[kModeWord] &= static_cast<uint16_t>(~kRecordingBits);
  if (e.data != -1) {
    if (const auto cls = ReadMapClass(tab_)) {
      if (*cls == 1) {
        t[kModeWord] |= kMinRecording;
      } else if (*cls == 2) {
        t[kModeWord] |= kMaxRecording;
      } else {
        Box(res::kMapForbids);
        return false;
      }
    }
  }
  // The alarm bits are rebuilt from the checkboxes. A value is stored only after its bound check
  // passes, and the comma expressions show the box and then return false.
  t[kModeWord] &= static_cast<uint16_t>(~kAlarmBits);
  if (Item(res::kImmediate)->IsChecked()) {
    t[kModeWord] |= kImmediateAlarm;
    if (*immediate > kTimeLimit) return Box(res::kImmediateBounds), false;
    t[kImmediateTime] = static_cast<uint16_t>(*immediate);
  }
  if (Item(res::kCumulative)->IsChecked()) {
    t[kModeWord] |= kCumulativeAlarm;
    if (*on > kTimeLimit) return Box(res::kCumulativeOnBounds), false;
    if (*off > kTimeLimit) return Box(res::kCumulativeOffBounds), false;
    if (*count > kTimeLimit) return Box(res::kOvershootBounds), false;
    t[kCumulativeOn] = static_cast<uint16_t>(*on);
    t[kCumulativeOff] = static_cast<uint16_t>(*off);
    t[kOvershootCount] = static_cast<uint16_t>(*count);
  }
  // A pending variable change sends the user through the map step. A result of -1 keeps the tab
  // open.
  if ((e.changes & (kDataChanged | kSecondChanged)) && MapStep() == -1) return false;
  // When the variables differ from the baseline and any recording word is nonzero, the user is
  // asked. Any answer other than No clears the recording.
  if (e.data != e.initData || e.second != e.initSecond) {
    bool recorded = false;
    for (size_t w = kOvershoots; w <= kLastRecordingWord; ++w) recorded = recorded || t[w] != 0;
    if (recorded) {
      const int answer = sis::ShowMessageIds(sis::BoxKind::Question, trimset_.MachineName(), {res::kResetQuestion});
      if (answer != sis::kIdNo) ResetRecording();
    }
  }
  return true;
}

// MapStep returns the map class, 1 or 2, or -1 when there is no usable data variable, no readable
// map, or the class forbids recording.
int32_t CSisCalDepDialog::MapStep() {
  Edit& e = edits_[tab_];
  const char* map = channels_[tab_].mapName.c_str();
  if (e.data == -1 && e.second != -1) {
    Box(res::kSecondNeedsData);
    e.second = -1;
    // The flag is set only when the cleared second variable still differs from the baseline.
    e.changes = e.second != e.initSecond ? (e.changes | kSecondChanged) : (e.changes & ~kSecondChanged);
    ShowTab();
    return -1;
  }
  // Changed variables rebuild the map. When the variables are back at the baseline, a map rebuilt
  // earlier is replaced by the snapshot.
  if (e.data != e.initData || e.second != e.initSecond) {
    Rebuild();
  } else if (e.changes & (kRebuiltData | kRebuiltSecond)) {
    trimset_.WriteWordTable(e.initialMap, map);
    e.changes &= ~(kRebuiltData | kRebuiltSecond);
  }
  // The host may run its own editor and tell us of the map meanwhile: the
  // tab stays disabled until it answers.
  mapEditing_ = true;
  EnableEditing();
  const bool accepted = sis::EditMapWithScales(trimset_, map, e.data, e.second);
  mapEditing_ = false;
  // The dialog may have closed while the editor ran, and then nothing more is touched.
  if (IsEnded()) return -1;
  EnableEditing();
  if (accepted) {
    // Accepting with baseline variables makes the edited map the new snapshot that Cancel and
    // MapStep restore.
    if (e.data == e.initData && e.second == e.initSecond) {
      if (auto now = trimset_.ReadWordTable(map)) e.initialMap = std::move(*now);
    }
    e.changes &= ~(kDataChanged | kSecondChanged);
  }
  if (e.data == -1) return -1;
  const auto cls = ReadMapClass(tab_);
  if (!cls) return -1;
  if (*cls == 1 || *cls == 2) {
    Item(res::kResultLabel)->SetText(sis::LoadString(*cls == 1 ? res::kRecordedMin : res::kRecordedMax));
    return *cls;
  }
  Box(res::kMapForbids);
  return -1;
}

void CSisCalDepDialog::Rebuild() {
  Edit& e = edits_[tab_];
  const char* map = channels_[tab_].mapName.c_str();
  // Rebuild runs only when editing is allowed, the map's rebuildable property is nonzero and the
  // map has at least 9 words. Words 3 to 8 are copied as the header.
  if (!mayModify_) return;
  if (trimset_.ReadProperty(sis::code::kMapRebuildable, map).value_or(0) == 0) return;
  const auto current = trimset_.ReadWordTable(map);
  if (!current || current->size() < 9) return;
  auto breakpoint = [this](int32_t id) -> uint16_t {
    if (id == -1) return 0;
    const std::string name = NameOf(id);
    if (name.empty()) return 0;
    return static_cast<uint16_t>(trimset_.ReadProperty(sis::code::kBreakpointValue, name.c_str()).value_or(0));
  };
  sis::WordTable header(current->begin() + 3, current->begin() + 9);
  if (header[0] & kAxisFlagOld) header[0] |= kAxisFlagNew;
  sis::WordTable out;
  // A new data variable resets the map to a single cell: {0, 1, 1}, then the six header words,
  // then the two breakpoints, then a zero cell. That is 12 words, so word 0 becomes 24.
  if (e.changes & kDataChanged) {
    out = {0, 1, 1};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), {breakpoint(e.data), breakpoint(e.second), 0});
    e.changes |= kRebuiltData | kRebuiltSecond;
  } else if (e.changes & kSecondChanged) {
    const auto cls = MapClass(*current, true);  // the words hold every cell
    if (!cls) return;
    // The cells follow the line and column breakpoints. For example, with 3 lines and 4 columns,
    // the cells start at word 16 and line l's first cell is at 16 + 4l. The first column is kept
    // under the single new column breakpoint.
    const size_t lines = (*current)[1], columns = (*current)[2];
    out = {0, static_cast<uint16_t>(lines), 1};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), current->begin() + 9, current->begin() + 9 + static_cast<ptrdiff_t>(lines));
    out.push_back(breakpoint(e.second));
    const size_t cells = 9 + lines + columns;
    for (size_t l = 0; l < lines; ++l) out.push_back(columns ? (*current)[cells + l * columns] : 0);
    e.changes |= kRebuiltSecond;
  } else {
    return;
  }
  // Word 0 receives the size in bytes, twice the word count, before the map is written.
  out[0] = static_cast<uint16_t>(out.size() * 2);
  trimset_.WriteWordTable(out, map);
}

// ResetRecording seeds the extreme value with the variable's high bound for minimum recording and
// its low bound otherwise. It uses 0 to 0xFFFF when no variable or range is known, then zeroes the
// recording words and redraws the tab.
void CSisCalDepDialog::ResetRecording() {
  Edit& e = edits_[tab_];
  sis::WordTable& t = e.table;
  const std::string name = NameOf(e.data);
  sis::ValueRange range{0, 0xFFFF};
  if (!name.empty()) range = trimset_.ReadValueRange(name.c_str()).value_or(range);
  t[kExtremeValue] = static_cast<uint16_t>((t[kModeWord] & kMinRecording) ? range.high : range.low);
  for (size_t w = kOvershoots; w <= kLastRecordingWord; ++w) t[w] = 0;
  ShowTab();
}

void CSisCalDepDialog::OnCommand(int32_t id, sis::Notify code) {
  if (edits_.empty()) return Dialog::OnCommand(id, code);
  Edit& e = edits_[tab_];
  switch (id) {
    case res::kTabs:
      if (code == sis::Notify::TabChange) {
        const int32_t page = Item(res::kTabs)->Selection();
        // A tab change validates the tab being left first. If that fails, the old tab is selected
        // again and stays shown.
        if (!Validate()) {
          Item(res::kTabs)->SetSelection(static_cast<int32_t>(tab_));
          return;
        }
        if (page >= 0 && static_cast<size_t>(page) < edits_.size()) tab_ = static_cast<size_t>(page);
        ShowTab();
      }
      return;
    case res::kDataCombo:
    case res::kSecondCombo:
      if (code == sis::Notify::SelChange) {
        const std::string* name = picker_.NameAt(Item(id)->Selection());
        const int32_t chosen = name ? trimset_.ReadVariableId(name->c_str()).value_or(-1) : -1;
        // A data change redraws the whole tab, because having no data clears the alarms. The
        // change flags are set only when the new id differs from the baseline.
        if (id == res::kDataCombo) {
          e.data = chosen;
          if (e.data != e.initData) e.changes |= kDataChanged;
          ShowTab();
        } else {
          e.second = chosen;
          if (e.second != e.initSecond) e.changes |= kSecondChanged;
        }
      }
      return;
    case res::kImmediate:
    case res::kCumulative:
      if (code == sis::Notify::Clicked) EnableEditing();
      return;
    case res::kEditMap:
      if (code == sis::Notify::Clicked && mayModify_) MapStep();
      return;
    case res::kResetRecording:
      if (code == sis::Notify::Clicked && mayModify_) ResetRecording();
      return;
    default:
      Dialog::OnCommand(id, code);
  }
}

void CSisCalDepDialog::OnOK() {
  // A read-only dialog simply closes. Otherwise only the tab currently shown is validated, because
  // earlier tabs were validated when they were left.
  if (!mayModify_) {
    EndDialog(sis::kIdOk);
    return;
  }
  if (!Validate()) return;
  changedTables_ = unchangedMaps_ = 0;
  for (size_t i = 0; i < edits_.size(); ++i) {
    Edit& e = edits_[i];
    SetId(e.table, kDataLow, e.data);
    SetId(e.table, kSecondLow, e.second);
    const auto map = trimset_.ReadWordTable(channels_[i].mapName.c_str());
    // Bit i of unchangedMaps_ marks channel i's map as equal to its snapshot. Bit i of
    // changedTables_ marks a table that differs from the one first read.
    if (map && *map == e.initialMap) unchangedMaps_ |= 1u << i;
    if (e.table != e.original) changedTables_ |= 1u << i;
  }
  EndDialog(sis::kIdOk);
}

// When editing is allowed, every map that differs from its snapshot, or can no longer be read, is
// written back. Channels with an empty snapshot are skipped.
void CSisCalDepDialog::OnCancel() {
  if (mayModify_) {
    for (size_t i = 0; i < edits_.size(); ++i) {
      const char* map = channels_[i].mapName.c_str();
      const auto now = trimset_.ReadWordTable(map);
      if (!edits_[i].initialMap.empty() && (!now || *now != edits_[i].initialMap)) {
        trimset_.WriteWordTable(edits_[i].initialMap, map);
      }
    }
  }
  EndDialog(sis::kIdCancel);
}

// OnHelp shows a help text for each control and its label. Any other id is passed to the base
// dialog.
void CSisCalDepDialog::OnHelp(int32_t id) {
  int32_t text = 0;
  switch (id) {
    case res::kDataCombo: case res::kDataLabel: text = res::kHelpData; break;
    case res::kSecondCombo: case res::kSecondLabel: text = res::kHelpSecond; break;
    case res::kImmediateTime: case res::kImmediateLabel: text = res::kHelpImmediateTime; break;
    case res::kImmediate: text = res::kHelpImmediate; break;
    case res::kAlarmGroup: text = res::kHelpAlarm; break;
    case res::kCumulative: text = res::kHelpCumulative; break;
    case res::kResultLabel: case res::kValueText: text = res::kHelpResult; break;
    case res::kExtremeTimeLabel: case res::kExtremeTimeText: text = res::kHelpExtremeTime; break;
    case res::kTotalTimeLabel: case res::kTotalTimeText: text = res::kHelpTotalTime; break;
    case res::kCountLabel: case res::kCountText: text = res::kHelpCount; break;
    case res::kCumulativeOn: case res::kCumulativeOnLabel: text = res::kHelpCumulativeOn; break;
    case res::kCumulativeOff: case res::kCumulativeOffLabel: text = res::kHelpCumulativeOff; break;
    case res::kOvershootCount: case res::kOvershootsLabel: text = res::kHelpOvershoots; break;
    case res::kResetRecording: text = res::kHelpReset; break;
    default: return Dialog::OnHelp(id);
  }
  sis::ShowHelpPopup(sis::LoadString(text));
}
