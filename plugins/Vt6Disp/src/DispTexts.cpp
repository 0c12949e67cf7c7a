/*
 * Turns engine flag words and formatted values into display texts, every string coming from the
 * caller's TextLoader by id. EngineText and PhasingText pick lines by tests on single flag bits in
 * a fixed order of priority. RegulationText puts a title before item lines chosen by the low flag
 * bits. FormatText chooses a difference text centred on 0x8000 or a plain text for each format.
 * ChargingTime is separate clamped arithmetic, and no function keeps state between calls.
 */
#include "DispTexts.h"

#include <array>
#include <cstdio>
#include <optional>

#include "resource_ids.h"

namespace disp {

namespace res = vt6disp::res;

int32_t ChargingTime(int32_t speed, int32_t angle) {
  constexpr int64_t kLimit = 0xFFFF;
  // Returning before the division keeps a zero speed from dividing by zero.
  if (speed == 0) return 0;
  // The quotient is taken in 32 bits, then widened: n = 6000 and a = 1000 give 20000 x 1000 =
  // 20000000, and >> 16 gives 305.
  const int64_t product = static_cast<int64_t>(120000000 / speed) * angle;
  if (product < 0) return kLimit;
  const int64_t time = product >> 16;
  return static_cast<int32_t>(time > kLimit ? kLimit : time);
}

namespace {

constexpr uint32_t kPhaseUsed = 0x02;
constexpr uint32_t kReady = 0x10;
constexpr uint32_t kPhaseMarkUsed = 0x08;
constexpr uint32_t kPhaseMarkLost = 0x100;
constexpr uint32_t kPhaseMarkFound = 0x200;
constexpr uint32_t kPhaseTeethSeen = 0x400;
constexpr uint32_t kSyncLost = 0x800;
constexpr uint32_t kSyncCompleted = 0x1000;
constexpr uint32_t kSyncSearch = 0x2000;
constexpr uint32_t kStarting = 0x4000;
constexpr uint32_t kStopped = 0x8000;

// Name and state are separated by a tab, with no line end.
std::string Line(const TextLoader& text, int32_t name, int32_t state) { return text(name) + "\t" + text(state); }

// The first matching test wins: an unused mark, then a lost mark, then a stopped engine (teeth not
// fetched), then unseen teeth; only after those does 0x200 decide found or not found.
std::string PhaseLine(uint32_t f, const TextLoader& text) {
  if (!(f & kPhaseMarkUsed)) return Line(text, res::kPhaseMark, res::kMarkNotUsed);
  if (f & kPhaseMarkLost) return Line(text, res::kPhaseMark, res::kMarkLost);
  if (f & kStopped) return Line(text, res::kPhaseTeeth, res::kTeethNotFetched);
  if (!(f & kPhaseTeethSeen)) return Line(text, res::kPhaseTeeth, res::kPhaseNotSeen);
  if (f & kPhaseMarkFound) return Line(text, res::kPhaseMark, res::kMarkFound);
  return Line(text, res::kPhaseMark, res::kMarkNotFound);
}

}  // namespace

std::string EngineText(uint32_t f, const TextLoader& text) {
  // Stopped outranks starting, so 0xC000 reads as stopped.
  const int32_t engine = (f & kStopped) ? res::kStopped : (f & kStarting) ? res::kStarting : res::kRunning;
  std::string out = Line(text, res::kEngine, engine) + "\n";
  // Lost outranks completed, which outranks search; with none of the three the flywheel line shows
  // instead, with teeth seen unless stopped.
  if (f & kSyncLost) {
    out += Line(text, res::kSynchronization, res::kSyncLost);
  } else if (f & kSyncCompleted) {
    out += Line(text, res::kSynchronization, res::kSyncCompleted);
  } else if (f & kSyncSearch) {
    out += Line(text, res::kSynchronization, res::kSyncSearch);
  } else {
    out += Line(text, res::kFlywheelTeeth, (f & kStopped) ? res::kTeethNotSeen : res::kTeethSeen);
  }
  // The phase line is added only with 0x02, framed by line ends so that the text then ends with
  // one.
  if (f & kPhaseUsed) out += "\n" + PhaseLine(f, text) + "\n";
  return out;
}

std::string PhasingText(uint32_t f, const TextLoader& text) {
  // Not ready whenever 0x10 is clear, whatever the phase bit says.
  const int32_t state = !(f & kReady) ? res::kNotReady : (f & kPhaseUsed) ? res::kPhased : res::kNotPhased;
  return Line(text, res::kEngine, state);
}

namespace {

struct Item {
  uint32_t bit;
  int32_t id;
};

// Torque protection and its memory: the high bits always, then the low bits
// when some high bit is set, or the "none" line.
std::string TorqueItems(uint32_t f, int32_t none, const TextLoader& text) {
  std::string out;
  // For example f = 0x105 lists the 0x100 line, then the 0x01 and 0x04 lines; f = 0x005 gives only
  // the none line, its low bits skipped.
  for (const Item& i :
       {Item{0x100, res::kTorqueBit100}, Item{0x200, res::kTorqueBit200}, Item{0x400, res::kTorqueBit400}})
    if (f & i.bit) out += "\n" + text(i.id);
  if (!(f & 0x700)) return out + "\n" + text(none);
  for (const Item& i : {Item{0x01, res::kTorqueBit01}, Item{0x02, res::kTorqueBit02}, Item{0x04, res::kTorqueBit04}})
    if (f & i.bit) out += "\n" + text(i.id);
  return out;
}

std::string StopItems(uint32_t f, int32_t none, const TextLoader& text) {
  std::string out;
  if (f & 0x01) out += "\n" + text(res::kStopBit01);
  if (f & 0x02) out += "\n" + text(res::kStopBit02);
  // Each set bit adds its line, and the none line comes only when both are clear.
  if (!(f & 0x03)) out += "\n" + text(none);
  return out;
}

std::string RegulationItems(uint32_t f, const TextLoader& text) {
  std::string out;
  if (f & 0x01) out += "\n" + text(res::kRegulationBit01);
  if (f & 0x02) out += "\n" + text(res::kRegulationBit02);
  // 0x08 hides 0x04: with 0x0C only the 0x08 line appears.
  if (f & 0x08) {
    out += "\n" + text(res::kRegulationBit08);
  } else if (f & 0x04) {
    out += "\n" + text(res::kRegulationBit04);
  }
  // The none line needs all four low bits clear; higher bits never count here.
  if (!(f & 0x0F)) out += "\n" + text(res::kRegulationNone);
  return out;
}

}  // namespace

std::string RegulationText(Regulation which, uint32_t f, const TextLoader& text) {
  switch (which) {
    case Regulation::Regulation: return text(res::kRegulationTitle) + RegulationItems(f, text);
    // Protection and memory texts share one item builder and differ only in title and none text.
    case Regulation::TorqueProtection: return text(res::kTorqueTitle) + TorqueItems(f, res::kTorqueNone, text);
    case Regulation::StopProtection: return text(res::kStopTitle) + StopItems(f, res::kStopNone, text);
    case Regulation::TorqueMemory: return text(res::kTorqueMemoryTitle) + TorqueItems(f, res::kTorqueMemoryNone, text);
    case Regulation::StopMemory: return text(res::kStopMemoryTitle) + StopItems(f, res::kStopMemoryNone, text);
  }
  // Reached only for a value outside the enumeration.
  return {};
}

namespace {

constexpr int32_t kMiddle = 0x8000;

// printf into a text of its exact length (wide values give more than eight characters).
std::string Printed(const char* format, auto value) {
  char buffer[32];
  // snprintf returns the length it wrote; 32 bytes hold the widest 64-bit result, and a negative
  // return gives an empty text.
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// The sign is always shown and padded to eight: 3 gives "      +3".
std::string Signed(int64_t value) { return Printed("%+8lld", static_cast<long long>(value)); }
std::string Unsigned(uint32_t value) { return Printed("%8u", value); }

// The text of a value in a list starting at 0, or none.
std::optional<int32_t> Listed(int32_t value, std::initializer_list<int32_t> ids) {
  // Values below 0 or past the list give none, which FormatText turns into the unknown text.
  if (value < 0 || static_cast<size_t>(value) >= ids.size()) return std::nullopt;
  return ids.begin()[value];
}

// Difference texts of the exports with their own: stable at the middle,
// one text below and one above.
std::string Direction(int32_t v, int32_t below, int32_t above, const TextLoader& text) {
  return text(v == kMiddle ? res::kStable : v < kMiddle ? below : above);
}

std::optional<std::string> Difference(Format format, int32_t v, const TextLoader& text) {
  switch (format) {
    case Format::GearPush:
      // Gear push differences know only 0x7FFF, 0x8000 and 0x8001; any other value gets the
      // unknown text here.
      if (v == kMiddle - 1) return text(res::kToDown);
      if (v == kMiddle) return text(res::kStable);
      if (v == kMiddle + 1) return text(res::kToUp);
      return text(res::kUnknown);
    case Format::SensorType: return Direction(v, res::kToInductive, res::kToHall, text);
    case Format::ResetState: return Direction(v, res::kToLet, res::kToReset, text);
    default:
      if (v == kMiddle) return text(res::kStable);
      // The subtraction is done in 64 bits, so no int32 value overflows: 0x8005 gives "      +5".
      return Signed(static_cast<int64_t>(v) - kMiddle);
  }
}

std::optional<std::string> Plain(Format format, int32_t v, const TextLoader& text) {
  std::optional<int32_t> id;
  switch (format) {
    case Format::GearPosition:
      // Positions of 0x7FFE and below are disabled; 0x8003 prints as "       3".
      if (v <= kMiddle - 2) return text(res::kGearDisabled);
      if (v == kMiddle - 1) return text(res::kGearReverse);
      if (v == kMiddle) return text(res::kGearNeutral);
      return Unsigned(static_cast<uint32_t>(v) - kMiddle);
    case Format::GearPush:
      // The range test also keeps v - 0x7FFF from overflowing for very negative v before mapping
      // to 0, 1, 2.
      if (v >= kMiddle - 1 && v <= kMiddle + 1)
        id = Listed(v - (kMiddle - 1), {res::kShiftDown, res::kShiftOff, res::kShiftUp});
      break;
    case Format::SensorType: id = Listed(v, {res::kSensorInductive, res::kSensorHall}); break;
    case Format::TargetLimit: id = Listed(v, {res::kTargetInject, res::kTargetIgnition, res::kTargetBoth}); break;
    case Format::LoadState: id = Listed(v, {res::kLoadTickOver, res::kLoadCutOff, res::kLoadNormal}); break;
    case Format::EngineState: id = Listed(v, {res::kEngStop, res::kEngStart, res::kEngRunning}); break;
    case Format::LimiterState: id = Listed(v, {res::kLimOff, res::kLimRace, res::kLimMove}); break;
    case Format::LimiterActive: id = Listed(v, {res::kLimRace, res::kLimMove1, res::kLimMove2, res::kLimMove3}); break;
    case Format::LambdaState:
      id = Listed(v, {res::kLambdaHeat, res::kLambdaWait, res::kLambdaLoop, res::kLambdaDisabled});
      break;
    case Format::BangState: id = Listed(v, {res::kBangOver, res::kBangOff, res::kBangOn}); break;
    case Format::ErrorState: id = Listed(v, {res::kValid, res::kError}); break;
    case Format::ResetState: id = Listed(v, {res::kLet, res::kReset}); break;
    case Format::DifferenceReset:
      // A nonzero value is printed unsigned, so -1 shows as the ten characters 4294967295.
      if (v == 0) return text(res::kStandard);
      return Unsigned(static_cast<uint32_t>(v));
  }
  // Listed formats end here; a value outside their list gives none.
  if (!id) return std::nullopt;
  return text(*id);
}

}  // namespace

std::string FormatText(Format format, int32_t value, int32_t difference, const TextLoader& text) {
  // Any nonzero difference flag selects the difference texts, and a missing result becomes the
  // unknown text.
  const auto out = difference != 0 ? Difference(format, value, text) : Plain(format, value, text);
  return out ? *out : text(res::kUnknown);
}

}  // namespace disp
