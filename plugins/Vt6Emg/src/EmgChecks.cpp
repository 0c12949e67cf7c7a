/*
 * Checks the engine, flywheel and description tables against the capability images, and rewrites
 * tables still in the former format. Each check appends CheckLine entries to a list the caller
 * owns. It judges its own result by comparing the list size before and after, so several checks
 * can share one list. CheckEdited runs the phase and wheel check, then the injection check, then
 * the ignition check. RenderLines turns the collected lines into report text by loading each
 * resource string. PhaseMarkRange and ExpectedPhaseMark are also called by the edit session, so
 * the values the phase page writes follow the same rules the check applies.
 */
#include "EmgChecks.h"

#include <bit>

#include "resource_ids.h"
#include "sis/platform/module.h"

namespace emg {
namespace {

namespace res = vt6emg::res;

constexpr int32_t kMaxMarks = 16;
constexpr uint16_t kDirectInjection = 0x124;
constexpr uint16_t kTwoRailsSequential = 0x1B0;
constexpr uint16_t kOneRailSequential = 0x006;

// Word 0 holds the byte size. A 5-word table therefore passes only with size 5 and word 0 equal to
// 10, or 11, because the halving truncates.
bool Consistent(const sis::WordTable& t, size_t words) {
  return t.size() == words && t[0] / 2 == words;
}

// Rounds up for positive operands: Ceil(15, 2) = 16 / 2 = 8.
int32_t Ceil(int32_t x, int32_t y) { return (x + y - 1) / y; }

// For phase types 0 and 3, direct injection is refused, and so is distributed ignition on an odd
// cylinder count.
bool PhaseTypeWithoutMarks(int32_t type) { return type == 0 || type == 3; }

// Only the low byte names the type; a nonzero high byte is reported separately as a phase
// assignment.
int32_t PhaseTypeOf(const sis::WordTable& wheelTable) { return At(wheelTable, wheel::kPhaseType) & 0xFF; }

}  // namespace

// Rows are joined by a single newline, with none at the end. A line with a tail renders as its
// text, then the decimal number, then the tail text.
std::wstring RenderLines(const CheckLines& lines) {
  std::wstring text;
  for (const CheckLine& line : lines) {
    if (!text.empty()) text += L"\n";
    text += sis::LoadString(line.text);
    if (line.tail != 0) text += std::to_wstring(line.number) + sis::LoadString(line.tail);
  }
  return text;
}

bool FormatKnown(const TableSet& tables) {
  return Consistent(tables[kWheelTable], wheel::kWords) && Consistent(tables[kEngineTable], engine::kWords);
}

bool DescriptionShapesOk(const TableSet& tables) {
  for (size_t i = kFirstDescription; i < kTableCount; ++i) {
    const sis::WordTable& t = tables[i];
    // A table with fewer than 2 words is refused before word 0 is compared, and the halved byte
    // size must equal the word count.
    if (t.size() < 2 || t[0] / 2 != t.size()) return false;
  }
  return true;
}

std::optional<sis::WordTable> MigrateEngine(const sis::WordTable& t) {
  if (!Consistent(t, engine::kFormerWords)) return std::nullopt;
  sis::WordTable m = sis::MakeWordTable(engine::kWords);
  // The former layout has cylinders in word 1, ignition in word 2 and delay in word 3; the new
  // injection word sits between cylinders and ignition.
  m[engine::kCylinders] = t[1];
  m[engine::kInjection] = 1;  // semi-sequential, one rail
  m[engine::kIgnition] = t[2];
  m[engine::kDelay] = t[3];
  return m;
}

std::optional<sis::WordTable> MigrateWheel(const sis::WordTable& t) {
  if (!Consistent(t, wheel::kFormerWords)) return std::nullopt;
  sis::WordTable m = sis::MakeWordTable(wheel::kWords);
  // Old word 2 becomes the high byte and old word 1 the low byte: 36 and 38 give 38 * 256 + 36 =
  // 9764. The next word puts old word 3 high and old word 4 low.
  m[1] = static_cast<uint16_t>(t[2] * 256 + t[1]);
  m[2] = static_cast<uint16_t>(t[3] * 256 + t[4]);
  // Old word 8 has no place in the new table; phase words stay 0.
  const size_t moved[] = {5, 6, 7, 9, 10, 11, 12, 13};
  // Old words 5 to 7 and 9 to 13 land in words 3 to 10, in that order.
  for (size_t i = 0; i < std::size(moved); ++i) m[3 + i] = t[moved[i]];
  return m;
}

MarkRange PhaseMarkRange(int32_t type, int32_t n, int32_t p) {
  switch (type) {
    case 1:
    case 2: return {1, kMaxMarks, true};
    case 3: return {2, kMaxMarks, true};
    case 4:
    case 5: {
      int32_t limit = 0;
      // The cap depends on n - p. Type 4 with n = p = 36 gives 2 * 36 / 3 - 1 = 23, above 16, so
      // the full range 3 to 16 applies; type 5 gives 36 / 3 + 1 = 13. Type 4 with n = p = 4 gives
      // 8 / 3 - 1 = 1, so fits is false.
      switch (n - p) {
        case -2: limit = type == 4 ? 2 * p / 5 - 1 : p / 5 + 1; break;
        case 0: limit = type == 4 ? 2 * p / 3 - 1 : p / 3 + 1; break;
        case -1:
        case 1: limit = type == 4 ? 2 * p / 4 - 1 : p / 4 + 1; break;
        // Any other difference puts no cap below 16.
        default: return {3, kMaxMarks, true};
      }
      if (limit > kMaxMarks) return {3, kMaxMarks, true};
      return {3, limit, limit >= 3};
    }
    default: return {0, 0, true};
  }
}

uint16_t ExpectedPhaseMark(int32_t n, int32_t p, int32_t type, int32_t marks) {
  const int32_t d = n - p;
  // e is 3 for n - p = -2, 2 for -1, and 1 for every other difference.
  const int32_t e = d == -2 ? 3 : d == -1 ? 2 : 1;
  // Types 1 to 3, and type 5 with one mark, expect the tooth count itself; the type 5 exception
  // also keeps marks - 1 from becoming a zero divisor.
  int32_t value = n;
  // With n = p = 36 and 5 marks: 4 * 36 / 6 - 1 = 23.
  if (type == 4) value = 4 * p / (marks + 1) - e;
  if (type == 5 && marks != 1) value = 2 * p / (marks - 1) - e;
  return static_cast<uint16_t>(value);
}

int32_t AcceptedPhaseType(const sis::WordTable& wheelTable, const Capabilities& caps) {
  const int32_t t = PhaseTypeOf(wheelTable);
  // Type t is accepted when bit t - 1 of the phase mask is set; type 3, for example, needs the bit
  // of value 4.
  return t >= 1 && t <= 5 && (At(caps.phase, 1) & (1u << (t - 1))) != 0 ? t : 0;
}

WheelVerdict CheckPhaseAndWheel(const TableSet& tables, const Capabilities& caps, CheckLines& lines) {
  const sis::WordTable& w = tables[kWheelTable];
  const size_t before = lines.size();
  WheelVerdict v;
  const int32_t n = Teeth(At(w, wheel::kWheel));
  const int32_t p = Positions(At(w, wheel::kWheel));
  const int32_t d = n - p;

  const int32_t t = PhaseTypeOf(w);
  const int32_t a = AcceptedPhaseType(w, caps);
  // A nonzero high byte takes precedence over the type tests, so at most one of the first three
  // lines can appear.
  if (At(w, wheel::kPhaseType) >= 256) {
    lines.push_back({res::kPhaseAssignment});
  } else if (a != t) {
    lines.push_back({res::kPhaseTypeUnknown});
  } else if (a != 0) {
    const int32_t marks = At(w, wheel::kPhaseMarks) & 0xFF;
    const int32_t start = At(w, wheel::kPhaseMarks) >> 8;
    const MarkRange range = PhaseMarkRange(a, n, p);
    if (!range.fits) {
      lines.push_back({res::kPhaseTeethMismatch});
    } else {
      if (marks < range.first || marks > range.last) lines.push_back({res::kPhaseTeethNumber});
      if (a == 1 && start >= n) lines.push_back({res::kPhaseStartTooth});
      if (a >= 3) {
        if (start >= 2 * n) lines.push_back({res::kPhaseStartTooth});
        if (At(w, wheel::kPhaseMark) != ExpectedPhaseMark(n, p, a, marks)) lines.push_back({res::kPhaseMarkUnknown});
      }
    }
  }
  // Any nonzero low byte from kAuxPhase to the last word gives a single line, however many words
  // are set.
  for (size_t i = wheel::kAuxPhase; i < wheel::kWords; ++i) {
    if ((At(w, i) & 0xFF) != 0) {
      lines.push_back({res::kAuxiliaryPhase});
      break;
    }
  }

  const int32_t cylinders = At(tables[kEngineTable], engine::kCylinders);
  if ((CylinderBit(cylinders) & At(caps.cylinders, 1)) == 0) {
    lines.push_back({res::kCylindersNotAllowed});
    v.cylindersGood = false;
  }
  // The tooth count must lie between 8 and 58 and the difference must be of a known kind. A wheel
  // with equal teeth and positions is refused with phase types 1 and 3.
  if (n < 8 || n > 58 || KindOf(d) == WheelKind::Unknown) {
    lines.push_back({res::kFlywheelTeeth});
    v.wheelGood = false;
  } else if (d == 0 && (a == 1 || a == 3)) {
    lines.push_back({res::kPhaseWheelMismatch});
    v.wheelGood = false;
  }
  // Judged by list growth, so lines added by earlier checks do not count against this one.
  v.passed = lines.size() == before;
  return v;
}

bool CheckInjection(const TableSet& tables, const Capabilities& caps, CheckLines& lines) {
  const size_t before = lines.size();
  const sis::WordTable& e = tables[kEngineTable];
  const int32_t c = At(e, engine::kCylinders);
  const uint16_t w = At(e, engine::kInjection);
  const int32_t channels = At(caps.injection, 2);
  if ((w & kDirectInjection) != 0 && PhaseTypeWithoutMarks(PhaseTypeOf(tables[kWheelTable]))) {
    lines.push_back({res::kDirectWithoutPhase});
  }
  // Two-rail sequential injection needs two channels per cylinder: 6 cylinders on 8 channels needs
  // 12, and the line reports 6.
  if ((w & kTwoRailsSequential) != 0 && 2 * c > channels) {
    lines.push_back({res::kInjectionChannelsTwoRails, c, res::kCylindersTail});
  }
  if ((w & kOneRailSequential) != 0 && c > channels) {
    lines.push_back({res::kInjectionChannels, c, res::kCylindersTail});
  }
  // More than one configuration bit, or a bit the ECU does not declare, is refused.
  if (std::popcount(w) > 1 || (w & At(caps.injection, 1)) == 0) lines.push_back({res::kInjectionNotAllowed});
  return lines.size() == before;
}

bool CheckIgnition(const TableSet& tables, const Capabilities& caps, CheckLines& lines) {
  const size_t before = lines.size();
  const sis::WordTable& e = tables[kEngineTable];
  const sis::WordTable& ign = caps.ignition;
  const int32_t c = At(e, engine::kCylinders);
  const uint16_t g = At(e, engine::kIgnition);
  if (At(e, engine::kDelay) > At(ign, 4)) lines.push_back({res::kDelayOutOfLimits});
  if ((g & kStatic) != 0 && c > At(ign, 2)) lines.push_back({res::kIgnitionChannels, c, res::kCylindersTail});
  // Twin spark only needs at least two distributed outputs here; the number shown is the engine's
  // cylinder count.
  if ((g & kTwinSpark) != 0 && At(ign, 3) < 2) lines.push_back({res::kIgnitionChannels, c, res::kCylindersTail});
  if ((g & kDistributed) != 0) {
    if (c % 2 == 1 && PhaseTypeWithoutMarks(PhaseTypeOf(tables[kWheelTable]))) {
      lines.push_back({res::kDistributedWithoutPhase});
    }
    if (c > At(ign, 3)) lines.push_back({res::kIgnitionChannels, c, res::kCylindersTail});
    const uint16_t word = At(tables[kWheelTable], wheel::kWheel);
    const int32_t n = Teeth(word);
    int32_t needed = 0;
    // Switches on p - n, the opposite sign of d elsewhere. For 4 cylinders: 2 needs 10 - 2 = 8
    // teeth, 1 needs 7, -1 needs 6 + 1 = 7, and any other value needs 6.
    switch (Positions(word) - n) {
      case 2: needed = Ceil(5 * c, 2) - 2; break;
      case 1: needed = 2 * c - 1; break;
      case -1: needed = Ceil(3 * c, 2) + 1; break;
      default: needed = Ceil(3 * c, 2); break;
    }
    if (n < needed) lines.push_back({res::kDistributedTeeth, needed, res::kTeethTail});
  }
  if (std::popcount(g) > 1 || (g & At(ign, 1)) == 0) lines.push_back({res::kIgnitionNotAllowed});
  return lines.size() == before;
}

CheckLines CheckEdited(const TableSet& tables, const Capabilities& caps) {
  CheckLines lines;
  // All three checks run whatever the earlier verdicts, so lines appear in phase and wheel,
  // injection, ignition order.
  CheckPhaseAndWheel(tables, caps, lines);
  CheckInjection(tables, caps, lines);
  CheckIgnition(tables, caps, lines);
  return lines;
}

std::optional<TableSet> ExpectedDescriptions(const TableSet& tables) {
  FlywheelTables computed;
  if (!ComputeFlywheel(At(tables[kEngineTable], engine::kCylinders), At(tables[kWheelTable], wheel::kWheel),
                       computed)) {
    return std::nullopt;
  }
  // The engine table stays as given. The flywheel table takes the computed timing, and the
  // computed descriptions replace the tables from index 2 on, in order.
  TableSet expected = tables;
  expected[kWheelTable] = WithTiming(tables[kWheelTable], computed);
  for (size_t i = 0; i < computed.descriptions.size(); ++i) {
    expected[kFirstDescription + i] = computed.descriptions[i];
  }
  return expected;
}

}  // namespace emg
