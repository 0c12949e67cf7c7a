/*
 * Grades received calibration tables, builds words 10 to 13 from recorded tensions, and turns a
 * command strength into motor commands. Both builders refuse before touching the table, so a
 * refused build leaves it unchanged. A table too short to hold word 13 is first replaced by
 * DefaultTable.
 */
#include "CalModel.h"

#include <cstdlib>

#include "resource_ids.h"
#include "sis/framework/map_rules.h"

namespace cal {

// Words 10 to 13 give tensions 0 and 5000 at positions 0 and 1000.
sis::WordTable DefaultTable() { return {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 0, 5000, 0, 1000}; }

TableCheck CheckTable(const sis::WordTable& table) {
  if (!sis::maps::KeepsMapRules(table) || table[sis::maps::kCountWord] != 1 || table[sis::maps::kLinesWord] != 2) {
    return {kStructureUnknown, vt6cal::res::kStructureUnknown};
  }
  const uint16_t low = table[kLowPosition];
  const uint16_t high = table[kHighPosition];
  // Either orientation is valid: 0 then 1000, or 1000 then 0. A pair such as 0 and 999 gives
  // kPositionsWrong.
  if ((low == 0 && high == kFullTravel) || (low == kFullTravel && high == 0)) return {kValid, 0};
  return {kPositionsWrong, vt6cal::res::kPositionsWrong};
}

namespace {

void SetWords(sis::WordTable& table, int32_t low, int32_t high, uint16_t lowPosition) {
  table[kLowTension] = static_cast<uint16_t>(low);
  table[kHighTension] = static_cast<uint16_t>(high);
  table[kLowPosition] = lowPosition;
  table[kHighPosition] = static_cast<uint16_t>(kFullTravel - lowPosition);
}

// `value` when it lies strictly between `low` and `high`, else `fallback`.
int32_t InsideOr(int32_t value, int32_t low, int32_t high, int32_t fallback) {
  return low < value && value < high ? value : fallback;
}

}  // namespace

BuildFault BuildFromTensions(sis::WordTable& table, std::optional<int32_t> atRest, std::optional<int32_t> atFull) {
  if (!atRest || !atFull) return BuildFault::Missing;
  // The difference is taken in 64 bits so that extreme tensions cannot overflow. Example: atRest
  // 4200 and atFull 800 give words 10 to 13 of 800, 4200, 1000, 0.
  if (std::abs(static_cast<int64_t>(*atRest) - *atFull) < kMinSpan) return BuildFault::TooClose;
  if (table.size() <= kHighPosition) table = DefaultTable();
  if (*atRest < *atFull) {
    SetWords(table, *atRest, *atFull, 0);
  } else {
    SetWords(table, *atFull, *atRest, kFullTravel);
  }
  return BuildFault::None;
}

BuildFault BuildThrottle(sis::WordTable& table, std::optional<int32_t> closed, std::optional<int32_t> opened,
                         int32_t closedLearned, int32_t openedLearned) {
  if (!closed || !opened) return BuildFault::Missing;
  if (std::abs(static_cast<int64_t>(*closed) - *opened) < kMinSpan) return BuildFault::TooClose;
  if (table.size() <= kHighPosition) table = DefaultTable();
  // Example: learned 500 and 4500 give h = 40. With closed 520 and opened 4480, the tensions 540
  // and 4460 lie strictly inside and are kept. A value on or outside the user's span falls back to
  // the user's tension.
  const int32_t h = std::abs(openedLearned - closedLearned) / 100;
  if (closedLearned < openedLearned) {
    SetWords(table, InsideOr(closedLearned + h, *closed, *opened, *closed),
             InsideOr(openedLearned - h, *closed, *opened, *opened), 0);
  } else {
    SetWords(table, InsideOr(openedLearned + h, *opened, *closed, *opened),
             InsideOr(closedLearned - h, *opened, *closed, *closed), kFullTravel);
  }
  return BuildFault::None;
}

// Example: strength 50 gives 0x4000 + 4915 = 21299 to open, and CloseCommand gives 0x4000 - 2457 =
// 13927. Strength 100 or more gives 0x8000 and 0.
int32_t OpenCommand(int32_t strength) { return strength >= kMaxStrength ? 0x8000 : 0x4000 + strength * 9830 / 100; }

int32_t CloseCommand(int32_t strength) { return strength >= kMaxStrength ? 0 : 0x4000 - strength * 9830 / 200; }

}  // namespace cal
