/*
 * Runs one modeless reference angle dialog, TDC or camshaft, chosen by `tdc`, which picks the
 * resource ids. User actions reach Command through Handle. The session turns each action into a
 * new value or advance. The dialog shows the result, then forwards it to the sink. The sink call
 * comes last in each path because it may end the exchange and destroy this window.
 */
#include "CSisSrnAngleDialog.h"

#include "SrnAngle.h"
#include "resource_ids.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"

namespace res = vt6srn::res;

namespace {

// Each spin rests at 0, and TakeSpin puts it back there after every click, so the range only has
// to hold the movement of a single click.
constexpr int32_t kSpinReach = 100;  // a spin's range on each side of its rest position

}  // namespace

// The angle and advance text controls are looked up by these ids each time rather than held. The
// session starts with both its start and current value at `start`.
CSisSrnAngleDialog::CSisSrnAngleDialog(bool tdc, uint16_t start, std::wstring title, SrnAngleSink& sink)
    : Dialog(tdc ? res::kTdcAngleDialog : res::kCamAngleDialog),
      module_(sis::CurrentModule()),
      tdc_(tdc),
      ids_(tdc ? Ids{res::kTdcSlider, res::kTdcDegrees, res::kTdcStrongSpin, res::kTdcFraction, res::kTdcWeakSpin}
               : Ids{res::kCamSlider, res::kCamDegrees, res::kCamStrongSpin, res::kCamFraction, res::kCamWeakSpin}),
      title_(std::move(title)),
      sink_(sink),
      session_(start, tdc) {}

bool CSisSrnAngleDialog::OnInitDialog() {
  SetTitle(title_);
  // The three color statics are attached here, before Command can forward them Enable
  // notifications.
  degrees_.Attach(Item(ids_.degrees));
  fraction_.Attach(Item(ids_.fraction));
  if (tdc_) advance_.Attach(Item(res::kAdvance));
  if (sis::Control* slider = Item(ids_.slider)) slider->SetRange(0, srn::kCycleDegrees);
  // The 0 entry stands for the advance spin in the camshaft dialog, which has none. The `spin ?`
  // test skips it without looking up a control.
  for (int32_t spin : {ids_.strong, ids_.weak, tdc_ ? res::kAdvanceSpin : 0}) {
    if (sis::Control* c = spin ? Item(spin) : nullptr) {
      c->SetRange(-kSpinReach, kSpinReach);
      c->SetPos(0);
    }
  }
  ShowValue(true);
  ShowAdvance();
  return true;
}

// Only the sign of the movement is used. A position of 3 gives +1, and the spin is reset to 0 so
// the next click is measured from rest again.
int32_t CSisSrnAngleDialog::TakeSpin(int32_t id) {
  sis::Control* spin = Item(id);
  if (!spin) return 0;
  const int32_t step = spin->Pos();
  spin->SetPos(0);
  return step > 0 ? 1 : step < 0 ? -1 : 0;
}

// `h` is already rounded to a tenth, so the fraction text always ends in 0, for example "30" for
// 12.30 degrees.
void CSisSrnAngleDialog::ShowValue(bool moveSlider) {
  const int32_t h = session_.Hundredths();
  if (sis::Control* c = Item(ids_.degrees)) c->SetText(srn::DegreesText(h));
  if (sis::Control* c = Item(ids_.fraction)) c->SetText(srn::FractionText(h));
  if (!moveSlider) return;
  if (sis::Control* slider = Item(ids_.slider)) {
    // While the flag is set, any Scroll this SetPos reports is ignored by Command. Otherwise the
    // whole-degree slider would feed back through Slide and drop the fraction, turning 12.30 into
    // 12.00.
    programSetsSlider_ = true;
    slider->SetPos(session_.SliderPosition());
    programSetsSlider_ = false;
  }
}

void CSisSrnAngleDialog::ShowAdvance() {
  if (sis::Control* c = tdc_ ? Item(res::kAdvance) : nullptr) c->SetText(session_.AdvanceText());
}

void CSisSrnAngleDialog::Changed(std::optional<uint16_t> value, bool moveSlider) {
  // An empty optional means the value did not change, so nothing is redrawn or sent.
  if (!value) return;
  ShowValue(moveSlider);
  sink_.AngleChanged(*value);  // may destroy the window: nothing shown after it
}

template <class Fn>
void CSisSrnAngleDialog::Handle(Fn fn) {
  // Exceptions are swallowed so they never leave the handler. When no module was current at
  // construction, the action runs without a module state guard.
  try {
    if (module_) {
      sis::ModuleStateGuard guard(*module_);
      fn();
    } else {
      fn();
    }
  } catch (...) {
  }
}

void CSisSrnAngleDialog::OnCommand(int32_t id, sis::Notify code) {
  Handle([&] { Command(id, code); });
}

void CSisSrnAngleDialog::OnOK() {
  Handle([&] { sink_.AngleAccepted(); });
}

void CSisSrnAngleDialog::OnCancel() {
  Handle([&] { sink_.AngleCancelled(session_.Start()); });
}

void CSisSrnAngleDialog::OnHelp(int32_t id) {
  Handle([&] { Help(id); });
}

void CSisSrnAngleDialog::Command(int32_t id, sis::Notify code) {
  if (code == sis::Notify::Scroll && id == ids_.slider) {
    if (programSetsSlider_) return;
    const sis::Control* slider = Item(id);
    // The slider already shows the new position, so the redraw leaves it alone.
    if (slider) Changed(session_.Slide(slider->Pos()), false);
    return;
  }
  if (code == sis::Notify::DeltaPos && id == ids_.strong) {
    if (const int32_t step = TakeSpin(id)) Changed(session_.StrongSpin(step), true);
    return;
  }
  if (code == sis::Notify::DeltaPos && id == ids_.weak) {
    if (const int32_t step = TakeSpin(id)) {
      // The slider is moved only when a tenth step crosses a whole degree. For example, 12.90 plus
      // a tenth gives 13.00, and the slider goes from 12 to 13.
      const int32_t before = session_.SliderPosition();
      const auto value = session_.WeakSpin(step);
      Changed(value, session_.SliderPosition() != before);
    }
    return;
  }
  // Only the TDC dialog has an advance spin. Its value goes to AdvanceChanged and never changes
  // the angle.
  if (code == sis::Notify::DeltaPos && tdc_ && id == res::kAdvanceSpin) {
    if (const int32_t step = TakeSpin(id)) {
      const uint16_t advance = session_.AdvanceSpin(step);
      ShowAdvance();
      sink_.AdvanceChanged(advance);
    }
    return;
  }
  if (code == sis::Notify::Enable) {
    // The chain stops at the first color static that handles the notification. The advance static
    // is asked only in the TDC dialog.
    degrees_.OnCommand(id, code) || fraction_.OnCommand(id, code) || (tdc_ && advance_.OnCommand(id, code));
    return;
  }
  Dialog::OnCommand(id, code);
}

void CSisSrnAngleDialog::Help(int32_t id) {
  int32_t text = 0;
  if (tdc_) {
    if (id == res::kTdcAngleGroup || id == res::kTdcStrongSpin || id == res::kTdcWeakSpin || id == res::kTdcSlider) {
      text = res::kHelpTdcAngle;
    } else if (id >= res::kAdvanceGroup && id <= res::kAdvanceHint) {
      text = res::kHelpFixedAdvance;
    }
  } else if (id == res::kCamAngleGroup || id == res::kCamSlider || id == res::kCamStrongSpin ||
             id == res::kCamWeakSpin) {
    text = res::kHelpCamAngle;
  }
  if (text != 0) {
    sis::ShowHelpPopup(sis::LoadString(text));
    return;
  }
  // Ids without their own popup fall through to the base dialog's help.
  Dialog::OnHelp(id);
}
