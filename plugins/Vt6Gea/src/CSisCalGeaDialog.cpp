/*
 * Builds a gearbox dialog around a property sheet whose pages all edit one GeaEditSession, and
 * runs the gears recording above it. OnInitDialog asks the subclass for the sheet and its pages,
 * creates the sheet, and copies its tab strip into a tab control of this dialog, so tab clicks
 * arrive in OnCommand and are forwarded to the sheet. RecordGears runs the recording modally on a
 * copy of the session and applies the copy only when the recording ends with OK.
 */
#include "CSisCalGeaDialog.h"

#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace res = vt6gea::res;

// Scans inclusive id ranges in table order; the first range holding the id gives the help string,
// and an id in no range gets the general help.
int32_t GeaHelpText(int32_t control) {
  struct Entry {
    int32_t first, last, text;
  };
  static constexpr Entry kTable[] = {
      {res::kGearTabs, res::kGearTabs, res::kHelpGearTabs},
      {res::kGearCount, res::kGearCount, res::kHelpGearCount},
      {res::kGearCountLabel, res::kGearCountLabel, res::kHelpGearCount},
      {res::kGearName, res::kGearName, res::kHelpGearName},
      {res::kGearNameLabel, res::kGearNameLabel, res::kHelpGearName},
      {res::kLowValue, res::kHighValue, res::kHelpPositions},
      {res::kLowLabel, res::kLowLabel, res::kHelpPositions},
      {res::kHighLabel, res::kHighLabel, res::kHelpPositions},
      {res::kLowSpin, res::kLowSpin, res::kHelpPositions},
      {res::kLowSlider, res::kHighSpin, res::kHelpPositions},  // 1125 to 1129
      {res::kPositionLowLabel, res::kPositionHighSlider, res::kHelpPositions},  // 1133 to 1142
      {res::kUpRpm, res::kUpRpm, res::kHelpUpRpm},
      {res::kUpRpmLabel, res::kUpRpmLabel, res::kHelpUpRpm},
      {res::kDownRpm, res::kDownRpm, res::kHelpDownRpm},
      {res::kDownRpmLabel, res::kDownRpmLabel, res::kHelpDownRpm},
      {res::kUpThrottle, res::kUpThrottle, res::kHelpUpThrottle},
      {res::kUpThrottleLabel, res::kUpThrottleLabel, res::kHelpUpThrottle},
      {res::kGap, res::kGapLabel, res::kHelpGap},  // 1065, 1066
      {res::kRecordGears, res::kRecordLabel, res::kHelpRecord},  // 1082, 1083
      {res::kPositionRecord, res::kPositionRecordLabel, res::kHelpRecord},  // 1143, 1144
      {res::kSwitchType, res::kSwitchTypeText, res::kHelpSwitchType},  // 1097, 1098
      {res::kUpLevelLabel, res::kUpLevelNote, res::kHelpUpLevel},  // 1101 to 1105
      {res::kDownLevelLabel, res::kDownLevelNote, res::kHelpDownLevel},  // 1106 to 1110
      {res::kLevelsUpLabel, res::kLevelsUpSlider, res::kHelpUpLevel},  // 1146 to 1150
      {res::kLevelsDownLabel, res::kLevelsDownSlider, res::kHelpDownLevel},  // 1151 to 1155
      {res::kPositionTabs, res::kPositionTabs, res::kHelpGearTabsRestricted},
  };
  for (const Entry& e : kTable) {
    if (control >= e.first && control <= e.last) return e.text;
  }
  return res::kHelpGeneral;
}

GeaGearboxDialog::GeaGearboxDialog(GeaDialogHost& host, GeaEditSession& session, std::wstring title,
                                   std::wstring recordingTitle, bool full)
    : Dialog(res::kGearboxDialog),
      host_(host),
      session_(session),
      title_(std::move(title)),
      recordingTitle_(std::move(recordingTitle)),
      full_(full) {}

// Releases the sheet while pages_ still holds the pages it was given.
GeaGearboxDialog::~GeaGearboxDialog() { sheet_.reset(); }

// The sheet gets only a raw pointer and pages_ keeps ownership; sheet_ must already exist, so this
// is called from AddPages after MakeSheet.
void GeaGearboxDialog::AddPage(std::unique_ptr<sis::PropertyPage> page) {
  sheet_->AddPage(page.get());
  pages_.push_back(std::move(page));
}

bool GeaGearboxDialog::OnInitDialog() {
  SetTitle(title_);
  // initialised_ stays false until the tabs are mirrored, so OnOK does nothing during a partial or
  // failed setup.
  initialised_ = false;
  // The old sheet goes before the pages it points to, so a repeated init starts from a fresh sheet
  // and page set.
  sheet_.reset();
  pages_.clear();
  sheet_ = MakeSheet();
  AddPages();
  // The sheet lives over the frame; its tab strip is reached through this dialog.
  if (!sheet_ || !sheet_->Create() || !sheet_->Item(sis::PropertySheet::kSheetTabId)) {
    // Without a created sheet and its tab strip nothing can be shown, so the dialog ends as
    // cancelled.
    EndDialog(sis::kIdCancel);
    return true;
  }
  sis::Control* sheetTab = sheet_->Item(sis::PropertySheet::kSheetTabId);
  // This control gets the sheet's tab id and the same item texts, so the user's tab clicks reach
  // OnCommand.
  sis::Control& tab = AddControl(sis::PropertySheet::kSheetTabId, sis::ControlKind::Tab, L"");
  for (int32_t i = 0; i < sheetTab->ItemCount(); ++i) tab.AddItem(sheetTab->ItemText(i));
  for (int32_t i = 1; i < sheet_->PageCount(); ++i) sheet_->SetActivePage(i);
  sheet_->SetActivePage(0);
  SyncTab();
  initialised_ = true;
  return true;
}

void GeaGearboxDialog::SyncTab() {
  if (sis::Control* tab = Item(sis::PropertySheet::kSheetTabId)) tab->SetSelection(sheet_->ActiveIndex());
}

sis::Dialog* GeaGearboxDialog::ActivePane() {
  // Before the sheet is created the dialog itself is the pane, so callers always get a dialog.
  if (!sheet_ || !sheet_->IsCreated()) return this;
  return sheet_->ActivePane();
}

void GeaGearboxDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == sis::PropertySheet::kSheetTabId && code == sis::Notify::TabChange && sheet_) {
    // SetActivePage may keep the current page, so SyncTab puts the mirrored tab back on the page
    // that is really active.
    sheet_->SetActivePage(Item(id)->Selection());
    SyncTab();
    return;
  }
  Dialog::OnCommand(id, code);
}

void GeaGearboxDialog::OnHelp(int32_t id) { sis::ShowHelpPopup(sis::LoadString(GeaHelpText(id))); }

void GeaGearboxDialog::OnOK() {
  if (!sheet_ || !initialised_) return;
  // Every page is left once, from the one after the current round to it;
  // the first that refuses keeps the dialog open on it.
  const int32_t n = sheet_->PageCount();
  const int32_t current = sheet_->ActiveIndex();
  // With 4 pages and page 2 active the visits are 3, 0, 1, then 2, so when every page accepts the
  // loop ends on the starting page.
  for (int32_t step = 1; step <= n; ++step) {
    if (!sheet_->SetActivePage((current + step) % n)) {
      SyncTab();
      return;
    }
  }
  SyncTab();
  // Only the full dialog settles the on/off switch words before closing.
  if (full_) gea::SettleOnOff(session_.Table());
  // A recording still shown is ended as cancelled, so its result is never applied.
  CancelRecording();
  EndDialog(sis::kIdOk);
}

void GeaGearboxDialog::OnCancel() {
  CancelRecording();
  EndDialog(sis::kIdCancel);
}

bool GeaGearboxDialog::CancelRecording() {
  if (!recording_) return false;
  recording_->EndDialog(sis::kIdCancel);
  return true;
}

void GeaGearboxDialog::Tick() {
  if (recording_) recording_->Tick();
}

bool GeaGearboxDialog::RecordGears() {
  if (recording_) return false;
  if (!host_.MachineReady()) {
    sis::ShowMessageIds(sis::BoxKind::Error, session_.Machine(), {res::kConnectionOff});
    return false;
  }
  // The recording writes a copy; the windows reach the session only on OK.
  GeaEditSession copy = session_;
  std::unique_ptr<CSisCalRecDialog> dialog;
  if (full_) {
    dialog = std::make_unique<CSisCalRecDialog>(host_, copy, recordingTitle_);
  } else {
    dialog = std::make_unique<CSisCliRecDialog>(host_, copy, recordingTitle_);
  }
  // recording_ points at the dialog only during RunModal, so Tick and CancelRecording reach it
  // while it runs and never after.
  recording_ = dialog.get();
  const int result = host_.RunModal(*dialog);
  recording_ = nullptr;
  // If this dialog was ended during the recording, for instance by OnCancel, the copy is dropped
  // even when the recording reports OK.
  if (result != sis::kIdOk || !IsCreated() || IsEnded()) return false;
  session_ = std::move(copy);
  return true;
}

std::unique_ptr<sis::PropertySheet> CSisCalGeaDialog::MakeSheet() {
  return std::make_unique<CSisCalGeaPSheet>(sis::LoadString(res::kGearboxTitle));
}

void CSisCalGeaDialog::AddPages() {
  // The gear and shift pages also receive this dialog.
  AddPage(std::make_unique<CSisCalGeaPGear>(session_, *this));
  AddPage(std::make_unique<CSisCalGeaPShift>(session_, *this));
  AddPage(std::make_unique<CSisCalGeaPSwitch>(session_));
  AddPage(std::make_unique<CSisCalGeaPAll>(session_));
}

std::unique_ptr<sis::PropertySheet> CSisCliGeaDialog::MakeSheet() {
  return std::make_unique<CSisCliGeaPSheet>(sis::LoadString(res::kGearboxTitle));
}

void CSisCliGeaDialog::AddPages() {
  AddPage(std::make_unique<CSisCliGeaPGear>(session_, *this));
  AddPage(std::make_unique<CSisCliGeaPSwitch>(session_));
}
