/*
 * Keeps a coil charging time in the Trimset and writes engine and regulation state texts while
 * their displays run. ReadConfiguration checks the speed, angle and time variables and, only when
 * all three are listable, reads speed and angle and sets dwellActive_. Opened, and each speed or
 * angle verb while open, then write disp::ChargingTime(speed_, angle_) to the time variable. Each
 * display runs from a begin verb that sis::OpenBegin accepts, whose action name is kept, to a
 * reset verb carrying that same name. Meanwhile flag-word verbs rewrite only the texts whose
 * inputs changed, tracked in lastEngineFlags_ and lastRegulation_.
 */
#include "Vt6DispInstance.h"

#include "sis/abi/host_codes.h"
#include "sis/framework/begin_gate.h"
#include "sis/platform/module.h"

namespace {

constexpr const char* kSpeed = "ENGINE_RPMMES_0";
constexpr const char* kAngle = "ANG_DWELL_0";
constexpr const char* kTime = "TIM_DWELL_0";
constexpr const char* kEngineFlags = "FLAG_RPMMES_0";
constexpr const char* kEngineText = "ETAT_REGIME";
constexpr const char* kPhasingText = "ETAT_MOTEUR";

// The flag word read and the text written for one disp::Regulation; the order of kRegulation is
// also the order in which the texts are written at begin.
struct RegulationVariables {
  const char* flags;
  const char* text;
};
// By disp::Regulation.
constexpr RegulationVariables kRegulation[disp::kRegulationTexts] = {
    {"FLAG_ETARGL_0", "ETAT_REGUL"},  {"FLAG_PRTSTP_0", "ETAT_PRTSTP"}, {"FLAG_PRTTRQ_0", "ETAT_PRTTRQ"},
    {"FLAG_MEMSTP_0", "ETAT_MPRSTP"}, {"FLAG_MEMTRQ_0", "ETAT_MPRTRQ"},
};

std::string Text(int32_t id) { return sis::LoadStringAnsi(id); }

}  // namespace

// dwellActive_ is cleared first, so any false return or unlisted variable leaves the computation
// off. Existence of all three is checked before listability: a missing variable fails the run,
// while an unlisted one opens without computing.
bool CVt6DispInstance::ReadConfiguration() {
  dwellActive_ = false;
  categoryMask_ = Trimset().ReadConstant("VALUSER_LSTSEL").value_or(0);
  for (const char* name : {kSpeed, kAngle, kTime})
    if (!Trimset().VariableExists(name)) return false;
  for (const char* name : {kSpeed, kAngle, kTime})
    if (Trimset().ReadProperty(sis::code::kListable, name).value_or(0) == 0) return true;
  const auto speed = Trimset().ReadValue(kSpeed);
  if (!speed) return false;
  const auto angle = Trimset().ReadValue(kAngle);
  if (!angle) return false;
  speed_ = *speed;
  angle_ = *angle;
  dwellActive_ = true;
  return true;
}

void CVt6DispInstance::Opened() {
  if (dwellActive_) WriteChargingTime();
}

void CVt6DispInstance::WriteChargingTime() {
  Trimset().WriteProperty(sis::code::kWriteValue, kTime, disp::ChargingTime(speed_, angle_));
}

// value is speed_ or angle_, passed by reference. When the function is closed, the computation
// inactive or the read failed, both the field and the time stay as they were.
void CVt6DispInstance::Reread(const char* name, int32_t& value) {
  if (!Has(sis::flag::kOpen) || !dwellActive_) return;
  const auto read = Trimset().ReadValue(name);
  if (!read) return;
  value = *read;
  WriteChargingTime();
}

void CVt6DispInstance::OnSpeed(const char*) { Reread(kSpeed, speed_); }

void CVt6DispInstance::OnAngle(const char*) { Reread(kAngle, angle_); }

// --- Engine state display ---------------------------------------------------------

void CVt6DispInstance::OnBeginEngine(const char* action) {
  if (!sis::OpenBegin(*this, action, {.running = kEngineDisplay, .finishWhenResetMeanwhile = false})) return;
  engineAction_ = action;
  UpdateEngineTexts();
}

void CVt6DispInstance::OnResetEngine(const char* action) {
  if (Has(kEngineDisplay) && engineAction_ == action) Clear(kEngineDisplay);
}

void CVt6DispInstance::OnEngineFlags(const char* name) {
  if (Has(kEngineDisplay) && std::string_view(name) == kEngineFlags) UpdateEngineTexts();
}

// Only texts whose mask holds a changed bit are rewritten: going from 0x114 to 0x116 changes only
// 0x02, and the tests expect both texts rewritten. lastEngineFlags_ moves on even when nothing is
// written, but not when the read fails.
void CVt6DispInstance::UpdateEngineTexts() {
  const auto read = Trimset().ReadValue(kEngineFlags);
  if (!read) return;
  const auto f = static_cast<uint32_t>(*read);
  const uint32_t changed = f ^ lastEngineFlags_;
  if (changed & disp::kEngineTextMask) Trimset().WriteText(disp::EngineText(f, Text), kEngineText);
  if (changed & disp::kPhasingTextMask) Trimset().WriteText(disp::PhasingText(f, Text), kPhasingText);
  lastEngineFlags_ = f;
}

// --- Regulation state display ------------------------------------------------------

void CVt6DispInstance::OnBeginRegulation(const char* action) {
  if (!sis::OpenBegin(*this, action, {.running = kRegulationDisplay, .finishWhenResetMeanwhile = false})) return;
  regulationAction_ = action;
  // -1 makes every text whose flag word reads anything but -1 be written at this begin, even if
  // the word is unchanged since the last reset.
  lastRegulation_.fill(-1);
  for (int i = 0; i < disp::kRegulationTexts; ++i) UpdateRegulationText(static_cast<disp::Regulation>(i));
}

void CVt6DispInstance::OnResetRegulation(const char* action) {
  if (Has(kRegulationDisplay) && regulationAction_ == action) Clear(kRegulationDisplay);
}

void CVt6DispInstance::OnRegulationFlags(const char* name, disp::Regulation which) {
  if (Has(kRegulationDisplay) && std::string_view(name) == kRegulation[static_cast<int>(which)].flags)
    UpdateRegulationText(which);
}

// Any change of the whole value rewrites the text, unlike the masked engine texts; a failed read
// leaves last untouched.
void CVt6DispInstance::UpdateRegulationText(disp::Regulation which) {
  const auto& v = kRegulation[static_cast<int>(which)];
  const auto read = Trimset().ReadValue(v.flags);
  if (!read) return;
  int64_t& last = lastRegulation_[static_cast<size_t>(which)];
  if (*read != last) Trimset().WriteText(disp::RegulationText(which, static_cast<uint32_t>(*read), Text), v.text);
  last = *read;
}
