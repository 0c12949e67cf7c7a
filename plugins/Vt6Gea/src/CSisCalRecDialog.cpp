/*
 * Runs the gears recording: the Next button starts measuring the current gear from the host's
 * potentiometer, timer ticks feed GeaRecorder until it moves on to the next gear or finishes, and
 * Finish turns the per-gear means into windows written into the session it was given. Each step
 * refreshes the state text, the progress bar and the gear label.
 */
#include "CSisCalRecDialog.h"

#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace res = vt6gea::res;

// Reverse and neutral get their own strings; any other code is the gear word followed by its
// forward number.
std::wstring GearLabel(uint16_t code) {
  const gea::GearName name = gea::NameOf(code);
  switch (name.kind) {
    case gea::GearName::Kind::Reverse: return sis::LoadString(res::kReverseName);
    case gea::GearName::Kind::Neutral: return sis::LoadString(res::kNeutralName);
    default: return sis::LoadString(res::kGear) + L" " + std::to_wstring(name.number);
  }
}

CSisCalRecDialog::CSisCalRecDialog(GeaDialogHost& host, GeaEditSession& session, std::wstring title)
    : Dialog(res::kRecordingDialog),
      host_(host),
      session_(session),
      title_(std::move(title)),
      recorder_(session.Gears()) {}

bool CSisCalRecDialog::OnInitDialog() {
  SetTitle(title_);
  // The dialog ends through Finish or cancel; OnOK is also ignored until the recorder has
  // finished.
  if (sis::Control* ok = Item(res::kOk)) {
    ok->Enable(false);
    ok->Show(false);
  }
  if (sis::Control* help = Item(res::kRecordingHelp)) help->SetText(sis::LoadString(res::kPageHelpRecording));
  if (sis::Control* progress = Item(res::kRecordingProgress)) {
    // The range is the recording time in milliseconds, matching the Elapsed values shown while
    // measuring.
    progress->SetRange(0, static_cast<int32_t>(GeaRecorder::kRecordMilliseconds));
    progress->SetPos(0);
  }
  ShowWaiting();
  return true;
}

void CSisCalRecDialog::SetState(const std::wstring& text) {
  if (sis::Control* state = Item(res::kRecordingState)) state->SetText(text);
}

void CSisCalRecDialog::ShowGear() {
  if (sis::Control* gear = Item(res::kRecordingGear)) {
    // Once the recorder's current index passes the last gear the label is blank.
    gear->SetText(recorder_.Current() < session_.Gears() ? GearLabel(session_.Code(recorder_.Current())) : L"");
  }
}

void CSisCalRecDialog::ShowWaiting() {
  if (sis::Control* progress = Item(res::kRecordingProgress)) progress->SetPos(0);
  SetState(sis::LoadString(res::kWaitingToRecord));
  ShowGear();
}

void CSisCalRecDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kRecordNext && code == sis::Notify::Clicked) {
    // Clicks while a gear is measuring or after the last gear are ignored.
    if (recorder_.Recording() || recorder_.Finished()) return;
    const uint32_t value = host_.Potentiometer();
    const auto now = host_.Clock();
    if (!now) {
      ShowWaiting();  // the host's box was shown; the gear waits to be recorded again
      return;
    }
    recorder_.Start(value, *now);
    SetState(std::to_wstring(value));
    return;
  }
  Dialog::OnCommand(id, code);
}

void CSisCalRecDialog::Tick() {
  if (!IsCreated() || IsEnded() || !recorder_.Recording()) return;
  const uint32_t value = host_.Potentiometer();
  const auto now = host_.Clock();
  // A failed clock reading abandons the gear being measured and shows it waiting again, so it
  // restarts from a click.
  if (!now) {
    recorder_.Abandon();
    ShowWaiting();
    return;
  }
  switch (recorder_.Tick(value, *now)) {
    case GeaRecorder::Step::TooHigh:
      // The dialog is cancelled, so no window reaches the session.
      sis::ShowMessageIds(sis::BoxKind::Error, session_.Machine(), {res::kPotentiometerTooHigh});
      EndDialog(sis::kIdCancel);
      return;
    case GeaRecorder::Step::Measuring:
      if (sis::Control* progress = Item(res::kRecordingProgress)) {
        progress->SetPos(static_cast<int32_t>(recorder_.Elapsed()));
      }
      SetState(std::to_wstring(recorder_.Mean()));
      return;
    case GeaRecorder::Step::NextGear:
      ShowWaiting();
      return;
    case GeaRecorder::Step::Finished:
      if (sis::Control* progress = Item(res::kRecordingProgress)) progress->SetPos(0);
      Finish();
      return;
  }
}

void CSisCalRecDialog::Finish() {
  const gea::Windows windows = gea::ComputeWindows(recorder_.Means());
  // Windows are written only for indices that both the result and the session have.
  for (size_t g = 0; g < windows.windows.size() && g < session_.Gears(); ++g) {
    session_.SetLow(g, windows.windows[g].low);
    session_.SetHigh(g, windows.windows[g].high);
  }
  // Gears with equal means still get their windows written; the warning only tells the user.
  if (!windows.apart) sis::ShowMessageIds(sis::BoxKind::Warning, session_.Machine(), {res::kGearsNotApart});
  EndDialog(sis::kIdOk);
}

void CSisCalRecDialog::OnOK() {
  if (recorder_.Finished()) EndDialog(sis::kIdOk);
}

void CSisCalRecDialog::OnHelp(int32_t id) { sis::ShowHelpPopup(sis::LoadString(GeaHelpText(id))); }
