/*
 * Implements the tick-over tuning dialog shared by the pedal and throttle variants. A
 * cal::TickOverSession is seeded with the base, offset and angle read from the machine, and these
 * are shown as editable texts beside the actual position the host sends. The Record button starts
 * a recording from the Trimset clock. Each timer call to RecordTick advances it, writes the angle
 * when the session reports one, and moves a progress bar that spans kRecordTime. OK parses and
 * range-checks the three edits in order, and stores them in the session only when all three pass.
 */
#include "CSisCalTickOverDialogs.h"

#include "CalDialogTexts.h"
#include "resource_ids.h"
#include "sis/framework/integer_entry.h"
#include "sis/framework/messages.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"

namespace res = vt6cal::res;

namespace {

// These are the upper bounds OnOK applies to the two RPM edits and to the angle edit. The lower
// bound of all three is 0.
constexpr int32_t kMaxRpm = 65535;
constexpr int32_t kMaxPosition = 1000;

// "%1" and "%2" of `text` replaced by the two numbers.
std::wstring WithRange(std::wstring text, int32_t low, int32_t high) {
  return sis::RangePrompt(std::move(text), low, high);
}

}  // namespace

CSisCalTickOverDialog::CSisCalTickOverDialog(const sis::TrimsetAccess& trimset, cal::TickOverSession::Values values,
                                             std::optional<int32_t> position, const CalTickOverTexts& texts,
                                             std::wstring title)
    : Dialog(res::kTickOverDialog),
      trimset_(trimset),
      session_(values),
      initialPosition_(position),
      texts_(texts),
      title_(std::move(title)) {}

bool CSisCalTickOverDialog::OnInitDialog() {
  SetTitle(title_);
  const std::pair<int32_t, int32_t> labels[] = {{res::kBaseLabel, texts_.base},
                                                {res::kOffsetLabel, texts_.offset},
                                                {res::kAngleLabel, texts_.angle},
                                                {res::kPositionLabel, texts_.actual},
                                                {res::kTickHelp, texts_.help}};
  for (const auto& [id, text] : labels) {
    if (sis::Control* c = Item(id)) c->SetText(sis::LoadString(text));
  }
  const cal::TickOverSession::Values& v = session_.Current();
  if (sis::Control* c = Item(res::kBase)) c->SetText(std::to_wstring(v.base));
  if (sis::Control* c = Item(res::kOffset)) c->SetText(std::to_wstring(v.offset));
  if (sis::Control* c = Item(res::kAngle)) c->SetText(std::to_wstring(v.angle));
  position_.Attach(Item(res::kPosition));
  // A position read when the dialog was built seeds both the session and the display. Without one,
  // both wait for the first SetPosition.
  if (initialPosition_) {
    session_.Actual(*initialPosition_);
    if (sis::Control* c = position_.Window()) c->SetText(cal::FourDigits(*initialPosition_));
  }
  if (sis::Control* bar = Item(res::kProgress)) {
    // The bar runs from 0 to kRecordTime, and RecordTick sets it to the session's Progress().
    bar->SetRange(0, static_cast<int32_t>(cal::TickOverSession::kRecordTime));
    bar->SetPos(0);
  }
  return true;
}

void CSisCalTickOverDialog::SetPosition(int32_t position, const std::wstring& text) {
  session_.Actual(position);
  if (sis::Control* c = position_.Window()) c->SetText(text);
}

void CSisCalTickOverDialog::RecordTick() {
  // Ticks outside a recording do nothing, so the timer can keep running between recordings.
  if (!session_.Recording()) return;
  // The angle edit is overwritten only on a tick that reports a result; otherwise the user's text
  // is left in place.
  if (session_.Tick(trimset_.ReadClock())) {
    if (sis::Control* c = Item(res::kAngle)) c->SetText(std::to_wstring(session_.Current().angle));
  }
  if (sis::Control* bar = Item(res::kProgress)) bar->SetPos(session_.Progress());
}

void CSisCalTickOverDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kRecord && code == sis::Notify::Clicked) {
    // Recording needs the machine's measurements.
    const auto state = trimset_.ReadMachineState();
    // An absent state or -1 is the same test the exchange uses for a disconnected machine. Here
    // the click is simply ignored, with no message.
    if (!state || *state == -1) return;
    session_.StartRecording(trimset_.ReadClock());
    // The angle reads 0 from the start of the recording until a tick produces a value.
    if (sis::Control* c = Item(res::kAngle)) c->SetText(L"0");
    return;
  }
  Dialog::OnCommand(id, code);
}

std::optional<int32_t> CSisCalTickOverDialog::Field(int32_t id, int32_t low, int32_t high) {
  const sis::Control* c = Item(id);
  // A missing control also counts as invalid. Example: Field(kBase, 0, 65535) on the text 70000
  // shows the box naming 0 and 65535, then returns nullopt.
  const auto value = c ? cal::ParseInRange(c->Text(), low, high) : std::nullopt;
  if (!value) {
    sis::ShowMessage(sis::BoxKind::Error, trimset_.MachineName(),
                     {WithRange(sis::LoadString(res::kIntegerRange), low, high)});
  }
  return value;
}

void CSisCalTickOverDialog::OnOK() {
  // The order is base, offset, then angle. The first invalid field shows its box and keeps the
  // dialog open, and the session is left unchanged.
  const auto base = Field(res::kBase, 0, kMaxRpm);
  if (!base) return;
  const auto offset = Field(res::kOffset, 0, kMaxRpm);
  if (!offset) return;
  const auto angle = Field(res::kAngle, 0, kMaxPosition);
  if (!angle) return;
  session_.Edit() = cal::TickOverSession::Values{*base, *offset, *angle};
  EndDialog(sis::kIdOk);
}

CSisCalRacDialog::CSisCalRacDialog(const sis::TrimsetAccess& trimset, cal::TickOverSession::Values values,
                                   std::optional<int32_t> position, std::wstring title)
    : CSisCalTickOverDialog(trimset, values, position,
                            CalTickOverTexts{res::kRacBase, res::kRacOffset, res::kRacAngle, res::kRacActual,
                                             res::kRacHelp},
                            std::move(title)) {}

CSisCalRapDialog::CSisCalRapDialog(const sis::TrimsetAccess& trimset, cal::TickOverSession::Values values,
                                   std::optional<int32_t> position, std::wstring title)
    : CSisCalTickOverDialog(trimset, values, position,
                            CalTickOverTexts{res::kRapBase, res::kRapOffset, res::kRapAngle, res::kRapActual,
                                             res::kRapHelp},
                            std::move(title)) {}
