/*
 * Checks the traction control permission and its command table, turns an item's state word into
 * query, attach or detach calls through a two-row decision table, and formats a raw gain as signed
 * text. None of it reads or writes the trimset.
 */
#include "TrcModel.h"

#include <array>
#include <cstdio>

namespace trc {
namespace {

constexpr size_t kCommandWords = 16;
constexpr uint16_t kForbiddenBits = 0x7FF0;
constexpr uint16_t kAllModes = 0x7;
constexpr uint16_t kNeededModes = 0x3;

// One row per reference word: the state bits that select it and the
// command bit under which the item is attached.
struct DecisionRow {
  int32_t stateBits;
  Reference reference;
  uint16_t commandBit;
};
// State bit 0x4 matches both rows, so on its own it yields four calls.
constexpr std::array<DecisionRow, 2> kDecision{{
    {0x1 | 0x4, Reference::Word5, 0x1},
    {0x2 | 0x4, Reference::Word6, 0x2},
}};

}  // namespace

// The unsigned cast makes any negative value fail, since its high bits are set.
bool PermissionValid(int32_t value) { return (static_cast<uint32_t>(value) & ~0xFu) == 0; }

bool CommandTableValid(const sis::WordTable& table) {
  if (table.size() != kCommandWords || table[0] != kCommandWords * 2) return false;
  const uint16_t word = table[1];
  // Word 1 of 0x3 passes. 0x7 fails with all modes set, 0x4 fails with neither needed bit, and
  // 0x13 fails on 0x10.
  return (word & kForbiddenBits) == 0 && (word & kAllModes) != kAllModes && (word & kNeededModes) != 0;
}

std::vector<ItemCall> ItemCalls(int32_t state, uint16_t commandWord1, bool enabled) {
  std::vector<ItemCall> calls;
  for (const DecisionRow& row : kDecision) {
    if ((state & row.stateBits) == 0) continue;
    calls.push_back({kQueryItem, row.reference});
    const bool attach = enabled && (commandWord1 & row.commandBit) != 0;
    calls.push_back({attach ? kAttachItem : kDetachItem, row.reference});
  }
  return calls;
}

std::string SignedGainText(int32_t raw) {
  const auto r = static_cast<uint32_t>(raw) & 0xFFFFu;
  const bool negative = r < 0x8000u;
  // 0x4000 is negative: c is 0x8000 and the text is -1.00000, while 0x8000 gives +0.00000.
  const uint32_t c = negative ? (0x8000u - r) * 2 : (r - 0x8000u) * 2;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%c%1u.%05u", negative ? '-' : '+', c / 32768u,
                ((c % 32768u) * 100000u) / 32768u);
  return text.data();
}

}  // namespace trc
