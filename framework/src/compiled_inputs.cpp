/*
 * Handles compiled input tables of 16-bit words: one leading word, then records of kRecordWords
 * words. The first two words of a record hold a 32-bit identifier, low half first, and a channel
 * number sits at kChannelWord.
 */
#include "sis/framework/compiled_inputs.h"

namespace sis::inputs {

uint32_t ChannelClass(uint32_t number) {
  if (number == kNoChannel) return kNoChannelClass;
  // The channel's high byte picks the class bits; e.g. 0x0305 gives 0x10, and high bytes above 5
  // give 0.
  switch (number >> 8) {
    case 1: return 0x04;
    case 2: return 0x08;
    case 3: return 0x10;
    case 4: return 0x28;
    case 5: return 0x18;
    default: return 0;
  }
}

void PushId(WordTable& table, int32_t id) {
  // -1 is written as 0x0000, 0xFFFF, not as two 0xFFFF halves.
  if (id == -1) {
    table.push_back(0x0000);
    table.push_back(0xFFFF);
    return;
  }
  table.push_back(static_cast<uint16_t>(static_cast<uint32_t>(id) & 0xFFFF));
  table.push_back(static_cast<uint16_t>(static_cast<uint32_t>(id) >> 16));
}

bool CompiledShapeOk(const WordTable& table) {
  return table.size() >= 1 + kRecordWords && (table.size() - 1) % kRecordWords == 0;
}

std::optional<uint16_t> ChannelOf(const WordTable& table, int32_t key) {
  if (!CompiledShapeOk(table)) return std::nullopt;
  for (size_t r = 1; r + kRecordWords <= table.size(); r += kRecordWords) {
    const auto id = static_cast<int32_t>(table[r] | (static_cast<uint32_t>(table[r + 1]) << 16));
    if (id == key) return table[r + kChannelWord];
  }
  return std::nullopt;
}

}  // namespace sis::inputs
