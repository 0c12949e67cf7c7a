/*
 * Holds the edited table set and capability images behind the four dialog pages. For each page, an
 * Initial method proposes values the capabilities allow, and an Apply method writes the page's
 * choice into the tables. Apply methods that return int32_t give 0 on success or a resource id for
 * the refusal box; when parsing fails they write nothing. ApplyEngine rewrites the flywheel word
 * and the computed descriptions, then reapplies the stored phase choice, because the phase mark
 * depends on teeth and positions. The phase choice lives in phase_ from construction on.
 */
#include "EmgEditSession.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "resource_ids.h"

namespace emg {
namespace {

namespace res = vt6emg::res;

constexpr uint16_t kAllInjection = 0x1FF;
constexpr uint16_t kAllIgnition = kDistributed | kTwinSpark | kStatic;
constexpr uint16_t kWheelReserved = 0xFFFF;

bool PhaseOnMarksOrRegular(int32_t type) { return type == 1 || type == 3; }

}  // namespace

int64_t ParseBounded(const std::wstring& text, int64_t low, int64_t high) {
  // Only spaces are trimmed; tabs, signs or inner spaces make the text fail the digit test.
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return -1;
  const size_t last = text.find_last_not_of(L' ');
  const std::wstring digits = text.substr(first, last - first + 1);
  if (!std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) return -1;
  // At most 9 digits keeps the value below 10^9 before the range test. " 1200 " with bounds 0 to
  // 65535 gives 1200; a blank string or "12a" gives -1.
  if (digits.size() > 9) return -1;
  const int64_t v = std::wcstoll(digits.c_str(), nullptr, 10);
  return v >= low && v <= high ? v : -1;
}

CEmgEditSession::CEmgEditSession(TableSet tables, Capabilities caps) : tables_(std::move(tables)), caps_(std::move(caps)) {
  // Set in the body, after tables_ and caps_ are initialised, because InitialPhase reads both.
  phase_ = InitialPhase();
}

// --- Engine page ------------------------------------------------------------------

std::vector<int32_t> CEmgEditSession::CylinderChoices() const {
  std::vector<int32_t> counts;
  for (int32_t c : kCylinderCounts) {
    // Follows kCylinderCounts order, so the list ascends.
    if ((CylinderBit(c) & At(caps_.cylinders, 1)) != 0) counts.push_back(c);
  }
  return counts;
}

bool CEmgEditSession::RegularWheelAllowed() const { return !PhaseOnMarksOrRegular(PhaseType()); }

CEmgEditSession::EngineChoice CEmgEditSession::InitialEngine() const {
  EngineChoice e;
  const auto counts = CylinderChoices();
  const int32_t c = Cylinders();
  // A count the ECU does not offer falls back to the first offered count, or to 0 when none is
  // offered.
  e.cylinders = std::find(counts.begin(), counts.end(), c) != counts.end() ? c : counts.empty() ? 0 : counts.front();
  const int32_t n = Teeth(WheelWord());
  const int32_t d = n - Positions(WheelWord());
  // An unknown wheel kind, or an equal-teeth wheel while phase type 1 or 3 is stored, is shown as
  // difference -2.
  e.difference = KindOf(d) == WheelKind::Unknown || (d == 0 && !RegularWheelAllowed()) ? -2 : d;
  // Teeth outside the page's range are pulled to the nearest end.
  e.teeth = std::clamp(n, kFirstTeeth, kLastTeeth);
  e.syncRpm = std::to_wstring(At(tables_[kWheelTable], wheel::kSyncRpm));
  return e;
}

int32_t CEmgEditSession::ApplyEngine(const EngineChoice& choice) {
  const int64_t sync = ParseBounded(choice.syncRpm, 0, 0xFFFF);
  if (sync < 0) return res::kSyncOutOfRange;
  sis::WordTable& e = tables_[kEngineTable];
  sis::WordTable& w = tables_[kWheelTable];
  // Tables too short for these words make this a success with nothing written.
  if (e.size() <= engine::kCylinders || w.size() < wheel::kWords) return 0;
  e[engine::kCylinders] = static_cast<uint16_t>(choice.cylinders);
  // The low byte holds teeth and the high byte positions, where positions = teeth - difference: 36
  // teeth with difference -2 give 36 + 256 * 38 = 9764.
  w[wheel::kWheel] = static_cast<uint16_t>(choice.teeth + 256 * (choice.teeth - choice.difference));
  w[wheel::kSyncRpm] = static_cast<uint16_t>(sync);
  w[wheel::kReserved] = kWheelReserved;
  FlywheelTables computed;
  // If the computation fails, the timing and description tables keep their previous contents.
  if (ComputeFlywheel(choice.cylinders, w[wheel::kWheel], computed)) {
    w = WithTiming(w, computed);
    for (size_t i = 0; i < computed.descriptions.size(); ++i) tables_[kFirstDescription + i] = computed.descriptions[i];
  }
  // Rederives the phase mark from the new wheel word.
  ApplyPhase(phase_);
  return 0;
}

// --- Phase page -------------------------------------------------------------------

std::vector<int32_t> CEmgEditSession::PhaseTypes() const {
  // Type 0 is always offered first; type t is offered when bit t - 1 of the phase mask is set.
  std::vector<int32_t> types{0};
  for (int32_t t = 1; t <= 5; ++t) {
    if ((At(caps_.phase, 1) & (1u << (t - 1))) != 0) types.push_back(t);
  }
  return types;
}

MarkRange CEmgEditSession::MarksFor(int32_t type) const {
  return PhaseMarkRange(type, Teeth(WheelWord()), Positions(WheelWord()));
}

int32_t CEmgEditSession::LastStartTooth(int32_t type) const {
  const int32_t n = Teeth(WheelWord());
  // Type 1 must start below n and every other type below 2n, as the check requires.
  if (type == 0) return 0;
  return type == 1 ? n - 1 : 2 * n - 1;
}

CEmgEditSession::PhaseChoice CEmgEditSession::InitialPhase() const {
  PhaseChoice p;
  const auto types = PhaseTypes();
  const uint16_t word = At(tables_[kWheelTable], wheel::kPhaseType);
  // A word with its high byte set, or a type that is not offered, becomes 0.
  p.type = word < 256 && std::find(types.begin(), types.end(), word) != types.end() ? word : 0;
  const MarkRange range = MarksFor(p.type);
  const int32_t marks = At(tables_[kWheelTable], wheel::kPhaseMarks) & 0xFF;
  // A stored count outside the range falls back to its lower end: 20 marks with range 3 to 16
  // becomes 3.
  p.marks = marks >= range.first && marks <= range.last ? marks : range.first;
  const int32_t start = At(tables_[kWheelTable], wheel::kPhaseMarks) >> 8;
  p.start = start <= LastStartTooth(p.type) ? start : 0;
  return p;
}

void CEmgEditSession::ApplyPhase(const PhaseChoice& choice) {
  // Stored before the size test, so a later ApplyEngine still has the choice.
  phase_ = choice;
  sis::WordTable& w = tables_[kWheelTable];
  if (w.size() < wheel::kWords) return;
  // Clearing the auxiliary words keeps the check from adding its auxiliary phase line.
  for (size_t i = wheel::kAuxPhase; i < wheel::kWords; ++i) w[i] = 0;
  if (choice.type == 0) {
    w[wheel::kPhaseType] = w[wheel::kPhaseMark] = w[wheel::kPhaseMarks] = 0;
    return;
  }
  w[wheel::kPhaseType] = static_cast<uint16_t>(choice.type);
  // The start goes in the high byte and the marks in the low byte: start 5 with 3 marks gives
  // 1283.
  w[wheel::kPhaseMarks] = static_cast<uint16_t>(choice.start * 256 + choice.marks);
  w[wheel::kPhaseMark] = ExpectedPhaseMark(Teeth(WheelWord()), Positions(WheelWord()), choice.type, choice.marks);
}

// --- Ignition page ----------------------------------------------------------------

uint16_t CEmgEditSession::AllowedIgnition() const {
  uint16_t allowed = At(caps_.ignition, 1) & kAllIgnition;
  const int32_t c = Cylinders();
  const int32_t channels = At(caps_.ignition, 2);
  const int32_t outputs = At(caps_.ignition, 3);
  // Twin spark needs an even count, at least two outputs and at most two cylinders per channel; 6
  // cylinders on 2 channels fails because 4 < 6.
  if (c % 2 == 1 || outputs < 2 || 2 * channels < c) allowed &= static_cast<uint16_t>(~kTwinSpark);
  if (outputs < c) allowed &= static_cast<uint16_t>(~kDistributed);
  return allowed;
}

uint16_t CEmgEditSession::InitialIgnition() const {
  const uint16_t g = At(tables_[kEngineTable], engine::kIgnition);
  const uint16_t allowed = AllowedIgnition();
  // A stored distributed mode is kept when the mode bit is declared and the outputs cover the
  // cylinders, and becomes static otherwise.
  if ((g & kDistributed) != 0) {
    const bool fits = (At(caps_.ignition, 1) & kDistributed) != 0 && At(caps_.ignition, 3) >= Cylinders();
    return fits ? kDistributed : kStatic;
  }
  if ((g & kTwinSpark) != 0) return (allowed & kTwinSpark) != 0 ? kTwinSpark : kStatic;
  if ((g & kStatic) != 0) return kStatic;
  // With no mode stored, the first allowed mode in this order wins; static is returned last even
  // when it is not allowed.
  for (uint16_t mode : {kDistributed, kTwinSpark, kStatic}) {
    if ((allowed & mode) != 0) return mode;
  }
  return kStatic;
}

std::wstring CEmgEditSession::InitialDelay() const {
  return std::to_wstring(At(tables_[kEngineTable], engine::kDelay));
}

int32_t CEmgEditSession::ApplyIgnition(uint16_t mode, const std::wstring& delay) {
  const int64_t value = ParseBounded(delay, 0, HighestDelay());
  if (value < 0) return res::kDelayTooHigh;
  sis::WordTable& e = tables_[kEngineTable];
  if (e.size() < engine::kWords) return 0;
  e[engine::kDelay] = static_cast<uint16_t>(value);
  e[engine::kIgnition] = mode;
  return 0;
}

// --- Injection page ---------------------------------------------------------------

uint16_t CEmgEditSession::AllowedInjection() const { return At(caps_.injection, 1) & kAllInjection; }

bool CEmgEditSession::RailsAllowed(int32_t type, int32_t rails) const {
  // One rail is always accepted; any other rail count needs bit type + 3 * rails of the injection
  // mask.
  return rails == kOneRail || (AllowedInjection() & (1u << (type + 3 * rails))) != 0;
}

CEmgEditSession::InjectionChoice CEmgEditSession::InitialInjection() const {
  const uint16_t w = At(tables_[kEngineTable], engine::kInjection) & kAllInjection;
  const uint16_t allowed = AllowedInjection();
  const InjectionChoice sequential{kSequential, kOneRail};
  InjectionChoice choice;
  bool chosen = false;
  // Later set bits override earlier ones. A bit from 2 on maps to {bit % 3, bit / 3} only when it
  // is the first set bit and is allowed; otherwise the result is sequential on one rail.
  for (int32_t bit = 0; bit < 9; ++bit) {
    if ((w & (1u << bit)) == 0) continue;
    const bool bitAllowed = (allowed & (1u << bit)) != 0;
    if (bit == 0) {
      choice = bitAllowed ? InjectionChoice{kSemiSequential, kOneRail} : sequential;
    } else if (bit == 1) {
      choice = sequential;
    } else {
      choice = !chosen && bitAllowed ? InjectionChoice{bit % 3, bit / 3} : sequential;
    }
    chosen = true;
  }
  if (chosen) return choice;
  // With no bit set, the result is the first type in this order whose own bit is allowed, on one
  // rail; failing that, the default choice.
  for (int32_t type : {kSemiSequential, kSequential, kDirect}) {
    if ((allowed & (1u << type)) != 0) return {type, kOneRail};
  }
  return {};
}

void CEmgEditSession::ApplyInjection(const InjectionChoice& choice) {
  sis::WordTable& e = tables_[kEngineTable];
  if (e.size() <= engine::kInjection) return;
  // Exactly one bit is written, so CheckInjection's more-than-one-bit test passes.
  e[engine::kInjection] = static_cast<uint16_t>(1u << (choice.type + 3 * choice.rails));
}

}  // namespace emg
