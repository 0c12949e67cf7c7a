/*
 * Runs the coil loading dialog over a CoilSession. OnInitDialog fills the five time edits, the
 * cylinder edit and one ignition radio from the session's opening values. OnOK reads them back,
 * lets CoilSession::Judge refuse, ask or go on, computes the tables and passes them to the apply
 * callback. The callback's answer decides whether the dialog closes as OK, closes as cancelled
 * with failed_ set, or stays open.
 */
#include "CSisCalCboDialog.h"

#include <utility>

#include "resource_ids.h"
#include "sis/framework/integer_entry.h"
#include "sis/framework/messages.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace res = vt8mis::res;

namespace {

// Position k matches CoilTimes position k, so the edits run from the 8 V time to the 16 V time.
constexpr int32_t kTimeEdits[] = {res::kTime8, res::kTime10, res::kTime12, res::kTime14, res::kTime16};
// Controls whose help explains the computed map's limits; the others explain the ignition choice.
constexpr int32_t kTimesHelp[] = {res::kOk,     res::kTime8,      res::kTime10,     res::kTime10Label, res::kTime12Label,
                                  res::kTime12, res::kTime14,     res::kTime16,     res::kTime8Label,  res::kTime14Label,
                                  res::kTime16Label, res::kTimesGroup};

}  // namespace

CSisCalCboDialog::CSisCalCboDialog(mis::CoilSession& session, std::wstring title, std::wstring machine, Apply apply)
    : sis::Dialog(res::kCoilDialog), session_(session), machine_(std::move(machine)), apply_(std::move(apply)) {
  SetTitle(std::move(title));
}

bool CSisCalCboDialog::OnInitDialog() {
  const mis::CoilTimes& times = session_.OpeningTimes();
  for (size_t k = 0; k < mis::kVoltages; ++k) {
    if (sis::Control* c = Item(kTimeEdits[k])) c->SetText(std::to_wstring(times[k]));
  }
  if (sis::Control* c = Item(res::kCylinders)) c->SetText(std::to_wstring(session_.OpeningCylinders()));
  // No radio is checked when the ignition word sets none of the bits IgnitionOf tests; OK then
  // computes as full static.
  if (const auto ignition = session_.OpeningIgnition()) {
    const int32_t radio = *ignition == mis::Ignition::Distributed ? res::kDistributed
                          : *ignition == mis::Ignition::TwinSpark ? res::kTwinSpark
                                                                   : res::kFullStatic;
    if (sis::Control* c = Item(radio)) c->SetCheck(true);
  }
  return true;
}

// Parses the text as an integer in 0..high. A missing control or a bad value shows the range error
// box here and returns nullopt, so OnOK only has to stop.
std::optional<int32_t> CSisCalCboDialog::Field(int32_t id, int32_t high) const {
  const sis::Control* c = Item(id);
  const auto value = c ? sis::ParseIntegerInRange(c->Text(), 0, high) : std::nullopt;
  if (!value) {
    sis::ShowMessage(sis::BoxKind::Error, machine_, {sis::RangePrompt(sis::LoadString(res::kIntegerRange), 0, high)});
  }
  return value;
}

std::optional<mis::Ignition> CSisCalCboDialog::CheckedIgnition() const {
  const auto checked = [this](int32_t id) {
    const sis::Control* c = Item(id);
    return c && c->IsChecked();
  };
  // The radios are tested in this fixed order, so the first one reporting checked wins.
  if (checked(res::kDistributed)) return mis::Ignition::Distributed;
  if (checked(res::kTwinSpark)) return mis::Ignition::TwinSpark;
  if (checked(res::kFullStatic)) return mis::Ignition::FullStatic;
  return std::nullopt;
}

void CSisCalCboDialog::OnOK() {
  mis::CoilTimes times{};
  for (size_t k = 0; k < mis::kVoltages; ++k) {
    const auto t = Field(kTimeEdits[k], mis::kMaxTime);
    // Stopping at the first bad field shows a single error box and leaves the dialog open with the
    // typed values.
    if (!t) return;
    times[k] = *t;
  }
  const auto cylinders = Field(res::kCylinders, mis::kMaxCylinders);
  if (!cylinders) return;
  const auto ignition = CheckedIgnition();

  // NoCylinders is tested before the order of the times, so distributed ignition on 0 cylinders is
  // refused even when the times also fail to decrease.
  switch (mis::CoilSession::Judge(times, ignition, *cylinders)) {
    case mis::CoilSession::Verdict::NoCylinders:
      sis::ShowMessageIds(sis::BoxKind::Error, machine_, {res::kNoCylinders});
      return;
    case mis::CoilSession::Verdict::AskNotDecreasing:
      if (sis::ShowMessageIds(sis::BoxKind::Question, machine_, {res::kNotDecreasing}) != sis::kIdYes) return;
      if (IsEnded()) return;  // the action was reset while the question was shown
      break;
    case mis::CoilSession::Verdict::Compute: break;
  }
  // Judge has already refused the only case in which Compute returns nullopt.
  const auto result = mis::CoilSession::Compute(times, ignition, *cylinders);
  if (!result) return;
  switch (apply_(*result)) {
    case CoilApplied::Accepted: EndDialog(sis::kIdOk); break;
    case CoilApplied::Failed:
      // The caller reads Failed() after RunModal and then skips its own finishing, because the
      // callback has already ended the action.
      failed_ = true;
      EndDialog(sis::kIdCancel);
      break;
    // The dialog stays open with the values still typed, so OK can be pressed again.
    case CoilApplied::Refused: break;
  }
}

void CSisCalCboDialog::OnHelp(int32_t id) {
  // Ids not in kTimesHelp, among them the cylinder edit and the ignition radios, fall through to
  // the ignition help.
  for (const int32_t shown : kTimesHelp) {
    if (shown == id) {
      sis::ShowHelpPopup(sis::LoadString(res::kHelpTimes));
      return;
    }
  }
  sis::ShowHelpPopup(sis::LoadString(res::kHelpIgnition));
}
