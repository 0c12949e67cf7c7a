/*
 * Shows and edits a LimEditSession. OnInitDialog sizes the window, fills the tabs, the check box
 * and the target combo from the session, and then ShowValues writes the session's texts into the
 * nine edits. StoreShown reads the controls back into an Entry and hands it to the session's
 * Store, prompting when a value is refused. A tab change stores the shown values before the
 * session switches tab, so the launch words of the tab being left are kept, and OK closes only
 * after a successful store. Every control lookup allows for a missing item.
 */
#include "CSisCalLimDialog.h"

#include "resource_ids.h"
#include "sis/framework/integer_entry.h"
#include "sis/platform/backend.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace {

namespace res = vt7lim::res;

// The edit of each of the session's edits, in its order.
constexpr int32_t kEditIds[lim::kEditCount] = {res::kRaceLimit,   res::kLaunchLimit, res::kRiseTime,
                                               res::kMinimumTime, res::kLaunchLoss,  res::kReinitSpeed,
                                               res::kReinitWait,  res::kRaceLoss,    res::kCutOffRange};

// Indexed by Target value (injection, ignition, both), so this order must follow the Target enum.
constexpr int32_t kTargetTexts[] = {res::kInjection, res::kIgnition, res::kBoth};

// Pixels of a template's height in dialog units, with the dialogs' 8-point
// font (13 pixels per 8 vertical units).
int32_t HeightInPixels(int32_t units) { return units * 13 / 8; }

}  // namespace

// The session arrives by value and is moved in, so the dialog edits its own table, which Table()
// returns after OK.
CSisCalLimDialog::CSisCalLimDialog(lim::LimEditSession session, std::wstring title)
    : Dialog(res::kLimDialog), session_(std::move(session)), title_(std::move(title)) {}

bool CSisCalLimDialog::OnInitDialog() {
  // Taller than three quarters of the desktop, the window is cut to that
  // height and scrolls; the backend shows the scroll bar.
  const int32_t full = HeightInPixels(Height());
  // FitToDesktop caps the window at three quarters of the desktop; a 900-pixel dialog on a
  // 1000-pixel desktop gets a 750-pixel window.
  const lim::ScrollLayout layout = lim::FitToDesktop(full, sis::DesktopSize().height);
  SetVerticalScroll(layout.height, full, layout.line);
  SetTitle(title_);
  if (sis::Control* note = Item(res::kNote)) note->SetText(sis::LoadString(res::kNoteText));
  if (sis::Control* tabs = Item(res::kLaunchTabs)) {
    const std::wstring label = sis::LoadString(res::kLaunchTab);
    // The tabs are named by the loaded label plus a 1-based number, "1" to "3", one per launch
    // limiter.
    for (size_t t = 0; t < lim::kLaunchLimiters; ++t) tabs->AddItem(label + L" " + std::to_wstring(t + 1));
    tabs->SetSelection(0);
  }
  // Keeps the session's tab in step with tab 0, selected just above, before the edits are filled.
  session_.ShowTab(0);
  if (sis::Control* rise = Item(res::kGradualRise)) {
    // Without the gradual rise bit in the supported word the box is disabled and GradualRise()
    // reports false, so it shows unchecked.
    rise->Enable(session_.GradualRiseAllowed());
    rise->SetCheck(session_.GradualRise());
  }
  if (sis::Control* combo = Item(res::kTarget)) {
    // The combo is filled in the session's row order, so a combo index is the row index that Store
    // reads back.
    for (lim::Target t : session_.TargetRows()) combo->AddItem(sis::LoadString(kTargetTexts[t]));
    combo->SetSelection(session_.TargetRow());
  }
  ShowValues();
  return true;
}

void CSisCalLimDialog::ShowValues() {
  for (size_t e = 0; e < lim::kEditCount; ++e) {
    // Edit e is the edit at kEditIds[e], so that array must list the edits in Edit enum order.
    if (sis::Control* edit = Item(kEditIds[e])) edit->SetText(session_.Text(static_cast<lim::Edit>(e)));
  }
}

bool CSisCalLimDialog::StoreShown() {
  lim::LimEditSession::Entry entry;
  for (size_t e = 0; e < lim::kEditCount; ++e) {
    if (const sis::Control* edit = Item(kEditIds[e])) entry.texts[e] = edit->Text();
  }
  // A missing combo leaves row 0, and a missing check box leaves gradual rise off.
  if (const sis::Control* combo = Item(res::kTarget)) entry.targetRow = combo->Selection();
  if (const sis::Control* rise = Item(res::kGradualRise)) entry.gradualRise = rise->IsChecked();
  const auto refusal = session_.Store(entry);
  if (!refusal) return true;
  // outOfRange marks a number that parses but lies above 65535, and it gets the 0 to 65535 range
  // prompt; any other refused text gets the unsigned-number prompt.
  const std::wstring prompt = refusal->outOfRange
                                  ? sis::RangePrompt(sis::LoadString(res::kIntegerRange), 0, 0xFFFF)
                                  : sis::LoadString(res::kUnsignedPrompt);
  sis::MessageBox(sis::BoxKind::Error, prompt);
  return false;
}

void CSisCalLimDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kLaunchTabs && code == sis::Notify::TabChange) {
    sis::Control* tabs = Item(res::kLaunchTabs);
    if (!StoreShown()) {
      // The refused value stays on its tab, for the user to correct.
      tabs->SetSelection(static_cast<int32_t>(session_.Tab()));
      return;
    }
    // ShowTab maps any selection outside 0 to 2, such as a negative one cast to size_t, to tab 0.
    session_.ShowTab(static_cast<size_t>(tabs->Selection()));
    ShowValues();
    return;
  }
  Dialog::OnCommand(id, code);
}

void CSisCalLimDialog::OnOK() {
  // A refused store leaves the dialog open with the prompt shown.
  if (StoreShown()) EndDialog(sis::kIdOk);
}

void CSisCalLimDialog::OnHelp(int32_t id) {
  int32_t text = 0;
  // A setting's group, label and edit share one help text; any other id goes to the base dialog's
  // help.
  switch (id) {
    case res::kTargetGroup: case res::kTarget: case res::kTargetLabel: text = res::kHelpTarget; break;
    case res::kRaceLimit: case res::kRaceLimitLabel: text = res::kHelpRace; break;
    case res::kLaunchLimit: case res::kLaunchLimitLabel: text = res::kHelpLaunch; break;
    case res::kRiseTime: case res::kRiseTimeLabel: text = res::kHelpRise; break;
    case res::kLeaveGroup: case res::kMinimumTime: case res::kMinimumTimeLabel: case res::kLaunchLossLabel:
    case res::kLaunchLoss: text = res::kHelpLeave; break;
    case res::kEnterGroup: case res::kReinitSpeed: case res::kReinitSpeedLabel: case res::kReinitWaitLabel:
    case res::kReinitWait: text = res::kHelpEnter; break;
    case res::kRaceLoss: case res::kRaceLossLabel: text = res::kHelpRaceLoss; break;
    case res::kCutOffRange: case res::kCutOffLabel: case res::kCutOffGroup: text = res::kHelpCutOff; break;
    case res::kLaunchTabs: text = res::kHelpTabs; break;
    case res::kGradualRise: text = res::kHelpGradualRise; break;
    default: return Dialog::OnHelp(id);
  }
  sis::ShowHelpPopup(sis::LoadString(text));
}
