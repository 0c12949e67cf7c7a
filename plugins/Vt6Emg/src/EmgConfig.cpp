/*
 * Turns the ECU's 32-bit capability tables into 16-bit images and evaluates dependency rules
 * against the engine table. An image is built only when the table passes a size test and a word 0
 * byte-size test, and its word 1 stays under a limit; otherwise the result is an empty table,
 * which At reads as zeros.
 */
#include "EmgConfig.h"

namespace emg {
namespace {

// Casting through uint32_t splits negative values by their two's complement bits.
uint16_t LowHalf(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
uint16_t HighHalf(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }

// A 32-bit table of `words` words (or at least that many) whose word 1 is
// below `limit`.
bool Accepted(const sis::LongTable& t, size_t words, bool atLeast, uint32_t limit) {
  // Word 0 holds the byte size, at 4 bytes per 32-bit word.
  const bool sized = atLeast ? t.size() >= words : t.size() == words;
  return sized && static_cast<size_t>(static_cast<uint32_t>(t[0]) / 4) == t.size() &&
         static_cast<uint32_t>(t[1]) < limit;
}

sis::WordTable MaskImage(const sis::LongTable& t, uint32_t limit) {
  if (!Accepted(t, 2, false, limit)) return {};
  // The image has two words: byte size 4 and the mask's low half. The limits 512 and 32 keep the
  // mask within 9 cylinder counts and 5 phase types.
  return {4, LowHalf(t[1])};
}

// Low halves of words 1 to `lowWords`, then both halves of every later word.
sis::WordTable SplitImage(const sis::LongTable& t, size_t lowWords) {
  // A 5-word ignition table with lowWords 4 yields words 0 to 4 with word 0 = 10; each further
  // 32-bit word adds two image words.
  sis::WordTable image{0};
  for (size_t i = 1; i <= lowWords; ++i) image.push_back(LowHalf(t[i]));
  for (size_t i = lowWords + 1; i < t.size(); ++i) {
    image.push_back(LowHalf(t[i]));
    image.push_back(HighHalf(t[i]));
  }
  image[0] = static_cast<uint16_t>(image.size() * 2);
  return image;
}

}  // namespace

uint32_t CylinderBit(int32_t count) {
  for (size_t i = 0; i < kCylinderCounts.size(); ++i) {
    // 8 cylinders is at index 6, so its bit is 64.
    if (kCylinderCounts[i] == count) return 1u << i;
  }
  return 0;
}

sis::WordTable CylinderImage(const sis::LongTable& table) { return MaskImage(table, 512); }
sis::WordTable PhaseImage(const sis::LongTable& table) { return MaskImage(table, 32); }

sis::WordTable IgnitionImage(const sis::LongTable& table) {
  return Accepted(table, 5, true, 8) ? SplitImage(table, 4) : sis::WordTable{};
}

sis::WordTable InjectionImage(const sis::LongTable& table) {
  return Accepted(table, 4, true, 512) ? SplitImage(table, 3) : sis::WordTable{};
}

std::vector<std::string> RuleKeywords() { return {"CN0", "CN1", "CN2", "CN3", "CN4", "CN5"}; }

bool RuleActive(const sis::Rule& rule, const sis::WordTable& engineTable) {
  auto cond = [&rule](size_t k) {
    // A missing condition reads as 0, so its pair can never hold.
    return k < rule.conditions.size() ? static_cast<uint32_t>(rule.conditions[k]) : 0u;
  };
  const uint32_t cylinder = CylinderBit(At(engineTable, engine::kCylinders));
  const uint32_t injection = At(engineTable, engine::kInjection);
  const uint32_t ignition = At(engineTable, engine::kIgnition);
  return ((cond(0) & injection) != 0 && (cond(1) & cylinder) != 0) ||
         ((cond(2) & ignition) != 0 && (cond(3) & cylinder) != 0) ||
         ((cond(4) & ignition) != 0 && (cond(5) & cylinder) != 0);
}

}  // namespace emg
