/*
 * Runs the pedal and motorised throttle calibration dialog over a cal::PdbSession, which holds
 * both tables and the throttle sequence. Measured tensions arrive through SetPedal and
 * SetThrottle, timer ticks through Tick, and button or spin notifications through OnCommand. Each
 * change goes to the session first, and the dialog then redraws the field it touched, or every
 * field through ShowAll when a recorded value moved. Commands the sequence emits go to the Motor
 * function given at construction. OK and Cancel both stop the sequence before the dialog ends.
 */
#include "CSisCalPdbDialog.h"

#include "CalDialogTexts.h"
#include "resource_ids.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"

namespace res = vt6cal::res;

CSisCalPdbDialog::CSisCalPdbDialog(const sis::WordTable& pedal, const sis::WordTable& throttle, std::wstring title,
                                   std::wstring machine, Motor motor)
    : Dialog(res::kPdbDialog),
      session_(pedal, throttle),
      title_(std::move(title)),
      machine_(std::move(machine)),
      motor_(std::move(motor)) {}

bool CSisCalPdbDialog::OnInitDialog() {
  SetTitle(title_);
  // Controls missing from the template are skipped here and in every later update.
  if (sis::Control* help = Item(res::kPdbHelpText)) help->SetText(sis::LoadString(res::kPdbHelp));
  pedalActual_.Attach(Item(res::kPedalActualValue));
  released_.Attach(Item(res::kPedalReleased));
  pushed_.Attach(Item(res::kPedalPushed));
  throttleActual_.Attach(Item(res::kThrottleActualValue));
  strength_.Attach(Item(res::kStrength));
  closed_.Attach(Item(res::kClosed));
  opened_.Attach(Item(res::kOpened));
  // Each spin is held to -1..1 and centred at 0, so every notification leaves it at +1 or -1.
  // SpinStep reads that step and re-centres the spin, so it can be pushed any number of times.
  for (int32_t spin : {res::kStrengthSpin, res::kClosedSpin, res::kOpenedSpin}) {
    if (sis::Control* c = Item(spin)) {
      c->SetRange(-1, 1);
      c->SetPos(0);
    }
  }
  ShowAll();
  return true;
}

void CSisCalPdbDialog::Show(sis::CColorStatic& field, std::optional<int32_t> value) {
  if (sis::Control* c = field.Window()) c->SetText(cal::FourDigits(value));
}

void CSisCalPdbDialog::ShowAll() {
  Show(pedalActual_, session_.PedalActualTension());
  Show(released_, session_.Released());
  Show(pushed_, session_.Pushed());
  Show(throttleActual_, session_.ThrottleActualTension());
  Show(closed_, session_.Closed());
  Show(opened_, session_.Opened());
  if (sis::Control* c = strength_.Window()) c->SetText(std::to_wstring(session_.Strength()));
}

void CSisCalPdbDialog::SetPedal(int32_t tension) {
  session_.PedalActual(tension);
  Show(pedalActual_, tension);
}

void CSisCalPdbDialog::SetThrottle(int32_t tension) {
  session_.ThrottleActual(tension);
  Show(throttleActual_, tension);
}

void CSisCalPdbDialog::Tick(std::optional<uint32_t> now) {
  const cal::ThrottleSequence::Step step = session_.Tick(now);
  // Commands go out in order. The first one the Motor function refuses stops the sequence, and the
  // rest of this tick's commands are dropped.
  for (int32_t command : step.commands) {
    if (!motor_(command)) {
      session_.StopSequence();  // the action is over: no further command
      break;
    }
  }
  // The fields are redrawn only on a step that marks an opened or closed tension.
  if (step.opened || step.closed) ShowAll();
}

void CSisCalPdbDialog::StopSequence() {
  // Left running, the motor would stay at its last command (possibly fully
  // open): the ECU gets the throttle back as at the sequence's own end.
  if (session_.StopSequence()) motor_(cal::kStopCommand);
}

int32_t CSisCalPdbDialog::SpinStep(int32_t id) {
  sis::Control* spin = Item(id);
  // A missing spin yields a step of 0.
  if (!spin) return 0;
  const int32_t step = spin->Pos();
  spin->SetPos(0);
  return step;
}

void CSisCalPdbDialog::OnCommand(int32_t id, sis::Notify code) {
  if (code == sis::Notify::Clicked) {
    if (id == res::kRecordReleased) {
      if (session_.RecordReleased()) ShowAll();
      return;
    }
    if (id == res::kRecordPushed) {
      if (session_.RecordPushed()) ShowAll();
      return;
    }
    if (id == res::kThrottleCalibration) {
      session_.StartThrottle();
      ShowAll();
      return;
    }
  }
  // DeltaPos from any control is read as a spin step. Other ids re-centre their control but move
  // nothing, and the notification is not passed to the base dialog.
  if (code == sis::Notify::DeltaPos) {
    const int32_t step = SpinStep(id);
    bool moved = false;
    if (id == res::kStrengthSpin) moved = session_.SpinStrength(step);
    if (id == res::kClosedSpin) moved = session_.SpinClosed(step);
    if (id == res::kOpenedSpin) moved = session_.SpinOpened(step);
    if (moved) ShowAll();
    return;
  }
  Dialog::OnCommand(id, code);
}

void CSisCalPdbDialog::OnOK() {
  // The sequence stops before validation, so a refused validation leaves the dialog open with the
  // motor already given back. A nonzero result is the text id shown in the stop box.
  StopSequence();
  if (const int32_t refusal = session_.Validate()) {
    cal::ShowStop(machine_, refusal);
    return;
  }
  EndDialog(sis::kIdOk);
}

void CSisCalPdbDialog::OnCancel() {
  StopSequence();
  EndDialog(sis::kIdCancel);
}
