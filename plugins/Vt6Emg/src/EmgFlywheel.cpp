/*
 * Derives the four flywheel description tables and seven timing words from the cylinder count and
 * the flywheel word. MakeWheel lays out the gaps between consecutive teeth over the two
 * revolutions of a cycle, counted in units where one tooth position is u units. IntervalTable,
 * AngleTable, PositionTable and FullGapTable each turn that gap list into one table.
 * ComputeFlywheel picks the stretch k of positions per combustion, builds the tables and timing
 * words, and fills out only after every step has succeeded; WithTiming then copies the timing
 * words into a flywheel table.
 */
#include "EmgFlywheel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace emg {
namespace {

// One engine cycle is two revolutions; angles are in 1/65536 of it.
constexpr uint64_t kCycle = 65536;
constexpr uint64_t kMicrosPerMinute = 60000000;

// Each revolution's gaps sum to u * p. With an extra tooth a position is 2 units and one position
// is split into two gaps of 1; with missing teeth the last gap of each revolution is 2 or 3.
struct Wheel {
  WheelKind kind;
  int32_t n;  // teeth per revolution
  int32_t p;  // positions per revolution
  int32_t d;  // n - p
  int32_t u;  // gap units per position
  std::vector<int32_t> gaps;  // 2n gaps, from tooth k to tooth k + 1
};

Wheel MakeWheel(WheelKind kind, int32_t n, int32_t p) {
  // Example with an extra tooth, n = 5, p = 4: the gaps of each revolution are 2, 2, 1, 1, 2,
  // which sum to 8 = 2 * 4.
  Wheel w{kind, n, p, n - p, kind == WheelKind::ExtraOne ? 2 : 1, std::vector<int32_t>(2 * static_cast<size_t>(n), 1)};
  for (int32_t rev = 0; rev < 2; ++rev) {
    const size_t base = static_cast<size_t>(rev * n);
    if (kind == WheelKind::MissingOne || kind == WheelKind::MissingTwo) {
      // 1 - d is 2 for one missing tooth and 3 for two.
      w.gaps[base + static_cast<size_t>(n - 1)] = 1 - w.d;
    } else if (kind == WheelKind::ExtraOne) {
      for (int32_t k = 0; k < n - 3; ++k) w.gaps[base + static_cast<size_t>(k)] = 2;
      w.gaps[base + static_cast<size_t>(n - 1)] = 2;  // n - 3 and n - 2 stay 1
    }
  }
  return w;
}

uint16_t Low(uint64_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
uint16_t High(uint64_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }

// Interval table: for each tooth, the tooth that starts the stretch of k
// positions ending just before it. A start whose gaps overshoot k moves one
// tooth back; more than a cycle of such moves means no stretch fits.
bool IntervalTable(const Wheel& w, int32_t k, sis::WordTable& table) {
  const int32_t teeth = 2 * w.n;
  const int32_t target = w.u * k;
  table = sis::MakeWordTable(static_cast<size_t>(teeth) + 2);
  // j runs up to teeth, so entry teeth + 1 repeats entry 1, since both start from tooth teeth - 1.
  for (int32_t j = 0; j <= teeth; ++j) {
    int32_t o = Wrap(j - 1, teeth);
    int32_t t = o;
    int32_t sum = 0;
    int32_t restarts = 0;
    // Gaps are summed backwards from o, and an exact fit leaves t one tooth before the stretch's
    // first gap. Example, regular n = 4 with k = 2 at j = 0: o = 7, gaps 7 and 6 are summed, t
    // ends at 5, and entry 1 = (10 << 8) + 14.
    while (sum < target) {
      sum += w.gaps[static_cast<size_t>(t)];
      if (sum > target) {
        // This failure makes ComputeFlywheel return false.
        if (++restarts > teeth) return false;
        o = Wrap(o - 1, teeth);
        t = o;
        sum = 0;
      } else {
        t = Wrap(t - 1, teeth);
      }
    }
    // Both teeth are doubled, with t in the high byte and o in the low byte.
    table[static_cast<size_t>(j) + 1] = static_cast<uint16_t>(((2 * t) << 8) + 2 * o);
  }
  return true;
}

sis::WordTable AngleTable(const Wheel& w) {
  const int32_t teeth = 2 * w.n;
  sis::WordTable table = sis::MakeWordTable(static_cast<size_t>(teeth) + 1);
  // Example, regular n = p = 4: cycleUnits = 8, so tooth 1 gets 8192 and tooth 2 gets 16384.
  const uint64_t cycleUnits = 2 * static_cast<uint64_t>(w.u) * static_cast<uint64_t>(w.p);
  uint64_t s = 0;
  for (int32_t t = 0; t < teeth; ++t) {
    table[static_cast<size_t>(t) + 1] = static_cast<uint16_t>(RoundDiv(s * kCycle, cycleUnits));
    s += static_cast<uint64_t>(w.gaps[static_cast<size_t>(t)]);
  }
  return table;
}

constexpr uint16_t kDistanceUnit = 8192;

uint16_t PositionEntry(int32_t distance, int32_t tooth) {
  // The distance is counted in units of 8192 and the tooth sits in the low bits: distance 1 with
  // tooth 5 gives 8197.
  return static_cast<uint16_t>(distance * kDistanceUnit + tooth);
}

sis::WordTable PositionTable(const Wheel& w) {
  const int32_t positions = 2 * w.p;
  sis::WordTable table = sis::MakeWordTable(static_cast<size_t>(positions) + 1);
  if (w.kind == WheelKind::Regular || w.kind == WheelKind::ExtraOne) {
    // Example with an extra tooth, p = 4: positions 0 to 2 map to teeth 0 to 2, positions 3 to 6
    // map to teeth 4 to 7, and position 7 maps to tooth 9; entry q uses the mapping of q - 1.
    auto toothAt = [&w](int32_t q) {
      if (w.kind == WheelKind::Regular || q <= w.p - 2) return q;
      return q <= 2 * w.p - 2 ? q + 1 : 2 * w.p + 1;
    };
    for (int32_t q = 0; q < positions; ++q) {
      table[static_cast<size_t>(q) + 1] = PositionEntry(1, toothAt(Wrap(q - 1, positions)));
    }
    return table;
  }
  // Missing teeth: each position holds a tooth (and its distance to the next
  // one) or nothing.
  struct Slot {
    int32_t tooth = -1;
    int32_t distance = 0;
  };
  std::vector<Slot> slots(static_cast<size_t>(positions));
  for (int32_t rev = 0; rev < 2; ++rev) {
    for (int32_t i = 0; i < w.n; ++i) {
      // For i < n, position rev * p + i holds tooth rev * n + i. The last tooth carries the gap
      // over the missing positions, and the -d positions after it stay empty.
      slots[static_cast<size_t>(rev * w.p + i)] = {rev * w.n + i, i == w.n - 1 ? 1 - w.d : 1};
    }
  }
  for (int32_t q = 0; q < positions; ++q) {
    const Slot& before = slots[static_cast<size_t>(Wrap(q - 1, positions))];
    uint16_t entry = 0;
    // Example, one missing tooth with n = 3, p = 4: position 0 looks back past empty slot 7 to
    // tooth 5 at distance 2, giving 16389; empty position 3 gets tooth 2 at distance 1, giving
    // 8194.
    if (slots[static_cast<size_t>(q)].tooth >= 0) {
      int32_t e = Wrap(q - 1, positions);
      while (slots[static_cast<size_t>(e)].tooth < 0) e = Wrap(e - 1, positions);
      entry = PositionEntry(slots[static_cast<size_t>(e)].distance, slots[static_cast<size_t>(e)].tooth);
    } else if (before.tooth >= 0) {
      entry = PositionEntry(1, before.tooth);
    } else {
      // Only two missing teeth leave two empty slots in a row, and then slot q - 2 holds the
      // revolution's last tooth.
      entry = PositionEntry(2, slots[static_cast<size_t>(Wrap(q - 2, positions))].tooth);
    }
    table[static_cast<size_t>(q) + 1] = entry;
  }
  return table;
}

sis::WordTable FullGapTable(const Wheel& w) {
  const int32_t teeth = 2 * w.n;
  const int32_t full = w.kind == WheelKind::ExtraOne ? 2 : 1;
  sis::WordTable table = sis::MakeWordTable(static_cast<size_t>(teeth) + 1);
  for (int32_t t = 0; t < teeth; ++t) {
    // This finds the nearest earlier tooth whose gap is one whole position. On a missing-tooth
    // wheel the tooth after the gap gets the tooth two back; if no other tooth has a full gap, t
    // itself is stored.
    int32_t s = Wrap(t - 1, teeth);
    while (s != t && w.gaps[static_cast<size_t>(s)] != full) s = Wrap(s - 1, teeth);
    table[static_cast<size_t>(t) + 1] = static_cast<uint16_t>(2 * s);
  }
  return table;
}

}  // namespace

WheelKind KindOf(int32_t d) {
  switch (d) {
    case 0: return WheelKind::Regular;
    case -1: return WheelKind::MissingOne;
    case -2: return WheelKind::MissingTwo;
    case 1: return WheelKind::ExtraOne;
    default: return WheelKind::Unknown;
  }
}

uint64_t RoundDiv(uint64_t x, uint64_t y) { return x / y + (x % y >= y / 2 ? 1 : 0); }

int32_t Wrap(int32_t x, int32_t m) {
  const int32_t r = x % m;
  return r < 0 ? r + m : r;
}

bool ComputeFlywheel(int32_t cylinders, uint16_t flywheelWord, FlywheelTables& out) {
  out = FlywheelTables{};
  const int32_t n = Teeth(flywheelWord);
  const int32_t p = Positions(flywheelWord);
  const WheelKind kind = KindOf(n - p);
  // out was already emptied, so every false return leaves empty tables.
  if (kind == WheelKind::Unknown || n < 3 || p < 1 || cylinders < 1) return false;
  const Wheel w = MakeWheel(kind, n, p);

  // Positions between two combustions, and the cycle fraction they span.
  const int32_t k = std::min((2 * p + cylinders - 1) / cylinders, p);
  const uint64_t r = RoundDiv(static_cast<uint64_t>(p) * kCycle, static_cast<uint64_t>(k));

  FlywheelTables tables;
  if (!IntervalTable(w, k, tables.descriptions[0])) return false;
  tables.descriptions[1] = AngleTable(w);
  tables.descriptions[2] = PositionTable(w);
  tables.descriptions[3] = FullGapTable(w);

  const uint64_t un = static_cast<uint64_t>(n);
  const uint64_t up = static_cast<uint64_t>(p);
  uint64_t w5 = 0;
  uint64_t w6 = 0;
  uint64_t period = 0;
  switch (kind) {
    case WheelKind::Regular:
      w6 = RoundDiv(2 * kCycle, 2 * un);
      // Example, regular n = 60: w6 = RoundDiv(131072, 120) = 1092, and period 1000000 splits into
      // low 16960 and high 15.
      period = kMicrosPerMinute / un;
      break;
    case WheelKind::MissingOne:
    case WheelKind::MissingTwo: {
      const auto gap = static_cast<uint64_t>(1 - w.d);  // 2 or 3
      // A gap of 2 gives 49152 and a gap of 3 gives 32768.
      w5 = 983040 / (10 * gap);
      w6 = RoundDiv((gap + 1) * kCycle, 2 * up);
      period = kMicrosPerMinute * gap / up;
      break;
    }
    case WheelKind::ExtraOne:
      w5 = 983040 / 20;
      w6 = RoundDiv(2 * kCycle, 2 * up);
      period = kMicrosPerMinute / up;
      break;
    case WheelKind::Unknown:
      return false;
  }
  // For the 60-position, 4-cylinder example this is 30000000, split into low 50048 and high 457;
  // only the low 32 bits are kept.
  const uint64_t combustion = (kMicrosPerMinute * kCycle / r) & 0xFFFFFFFFu;
  // 257 n - 258 puts n - 1 in the high byte and n - 2 in the low byte, so n = 60 gives 0x3B3A. The
  // order of the words matches kTimingWords.
  tables.timing = {static_cast<uint16_t>(257 * n - 258), Low(w5), Low(w6), Low(period), High(period),
                   Low(combustion), High(combustion)};
  out = std::move(tables);
  return true;
}

sis::WordTable WithTiming(const sis::WordTable& wheelTable, const FlywheelTables& computed) {
  sis::WordTable t = wheelTable;
  for (size_t i = 0; i < kTimingWords.size(); ++i) {
    // Timing words past the end of the table are skipped, so the table keeps its size.
    if (kTimingWords[i] < t.size()) t[kTimingWords[i]] = computed.timing[i];
  }
  return t;
}

}  // namespace emg
