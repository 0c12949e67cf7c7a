#include "CnvMapConvert.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vt7cnv {
namespace {

// Angles in degrees become 1/65536 of the 720-degree engine cycle:
// v · 100 · 65536 / 72000, kept in that order so that the rounding is the
// same as the earlier generation's tools.
constexpr uint64_t kAngleScale = 100 * 65536;
constexpr uint64_t kAngleDivisor = 72000;
// Ignition bytes are offset by 232 degrees before scaling.
constexpr uint64_t kIgnitionOffset = 232;

// Each kind's arithmetic, on 64 bits, low 16 bits kept.
constexpr uint16_t Low16(uint64_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t Doubled(uint16_t v) { return Low16(2 * uint64_t{v}); }
constexpr uint16_t IgnitionAngle(uint16_t v) { return Low16((v + kIgnitionOffset) * kAngleScale / kAngleDivisor); }
// The same quotient as v · 6553600 / 72000 = v · 8192 / 90 = 91 · v + v / 45,
// whose whole part is 91 · v + the whole part of v / 45: 16-bit arithmetic
// only, which vector instructions do eight values at a time.
constexpr uint16_t CoilAngle(uint16_t v) {
  return static_cast<uint16_t>(static_cast<uint16_t>(v * 91u) + static_cast<uint16_t>(v / 45u));
}
static_assert(kAngleScale == 8192 * 800 && kAngleDivisor == 90 * 800 && 8192 == 91 * 90 + 2);
constexpr uint16_t AsIs(uint16_t v) { return v; }

// An ignition byte's angle: the coil load's arithmetic on the offset value,
// which stays below 65536.
constexpr uint16_t IgnitionByteAngle(uint8_t v) { return CoilAngle(static_cast<uint16_t>(v + kIgnitionOffset)); }

inline uint16_t WordAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// `count` little-endian words from `from` into `to`, each through `convert`
// (a lambda, so that the loop is compiled for that one conversion). On a
// little-endian processor they go eight at a time, a block the compiler
// turns into vector instructions.
template <typename Convert>
uint16_t* PutWords(const uint8_t* from, size_t count, uint16_t* to, Convert convert) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= count; i += 8) {
      uint16_t block[8];
      std::memcpy(block, from + 2 * i, sizeof block);
      for (size_t k = 0; k < 8; ++k) to[i + k] = convert(block[k]);
    }
  }
  for (; i < count; ++i) to[i] = convert(WordAt(from + 2 * i));
  return to + count;
}

}  // namespace

uint16_t ConvertValue(MapKind kind, uint16_t value) {
  switch (kind) {
    case MapKind::Injection:
    case MapKind::InjectorsCorrection: return Doubled(value);
    case MapKind::Ignition: return IgnitionAngle(value);
    case MapKind::CoilLoad: return CoilAngle(value);
    // No scale between the two generations is known for the phase: the
    // file's values are taken as they stand.
    case MapKind::InjectionPhase: return AsIs(value);
  }
  return value;
}

namespace {

// Word 0 to the axes' start: byte size, X, Y and the six-word header.
void PutHeader(MapKind kind, size_t x, size_t y, uint16_t* table) {
  const bool angleMap = kind == MapKind::Ignition || kind == MapKind::CoilLoad || kind == MapKind::InjectionPhase;
  const uint16_t header[sis::kMapHeaderWords] = {static_cast<uint16_t>(2 * (sis::kMapHeaderWords + x + y + x * y)),
                                                 static_cast<uint16_t>(x),
                                                 static_cast<uint16_t>(y),
                                                 0,
                                                 static_cast<uint16_t>(angleMap ? 2 : 0),
                                                 0,
                                                 0,
                                                 0,
                                                 0xFFFF};
  std::copy(header, header + sis::kMapHeaderWords, table);
}

}  // namespace

sis::WordTable ConvertMap(MapKind kind, const MapFile& file) {
  const bool oneAxis = LayoutOf(kind) == FileLayout::OneAxis;
  const size_t x = file.xAxis.size();
  const size_t y = oneAxis ? 1 : file.yAxis.size();
  sis::WordTable table = sis::MakeWordTable(sis::kMapHeaderWords + x + y + x * y);
  PutHeader(kind, x, y, table.data());
  size_t at = sis::kMapHeaderWords;
  for (uint16_t b : file.xAxis) table[at++] = b;
  if (oneAxis) {
    table[at++] = 0;  // the single second-axis breakpoint
  } else {
    for (uint16_t b : file.yAxis) table[at++] = b;
  }
  for (size_t i = 0; i < x * y && i < file.values.size(); ++i) table[at++] = ConvertValue(kind, file.values[i]);
  return table;
}

bool ImportMap(MapKind kind, const uint8_t* bytes, size_t length, sis::WordTable& table) {
  MapShape shape;
  if (!MapShapeOf(kind, bytes, length, shape)) return false;
  table.resize(shape.TableWords());
  uint16_t* at = table.data();
  PutHeader(kind, shape.x, shape.y, at);
  at = PutWords(bytes + shape.xAt, shape.x, at + sis::kMapHeaderWords, [](uint16_t v) { return AsIs(v); });
  const size_t values = shape.x * shape.y;
  const uint8_t* from = bytes + shape.valuesAt;
  // The kind is looked at once; each loop below is one conversion.
  switch (kind) {
    case MapKind::InjectorsCorrection:
      *at++ = 0;  // the single second-axis breakpoint
      PutWords(from, values, at, [](uint16_t v) { return Doubled(v); });
      break;
    case MapKind::Injection:
      PutWords(from, values, PutWords(bytes + shape.yAt, shape.y, at, [](uint16_t v) { return AsIs(v); }), [](uint16_t v) { return Doubled(v); });
      break;
    case MapKind::CoilLoad:
      PutWords(from, values, PutWords(bytes + shape.yAt, shape.y, at, [](uint16_t v) { return AsIs(v); }), [](uint16_t v) { return CoilAngle(v); });
      break;
    case MapKind::InjectionPhase:
      PutWords(from, values, PutWords(bytes + shape.yAt, shape.y, at, [](uint16_t v) { return AsIs(v); }), [](uint16_t v) { return AsIs(v); });
      break;
    case MapKind::Ignition:
      at = PutWords(bytes + shape.yAt, shape.y, at, [](uint16_t v) { return AsIs(v); });
      for (size_t i = 0; i < values; i += 8) {  // in blocks of eight, as PutWords
        const size_t n = values - i < 8 ? values - i : 8;
        if (n == 8) {
          uint8_t block[8];  // a copy, which the table cannot alias
          std::memcpy(block, from + i, sizeof block);
          for (size_t k = 0; k < 8; ++k) at[i + k] = IgnitionByteAngle(block[k]);
        } else {
          for (size_t k = 0; k < n; ++k) at[i + k] = IgnitionByteAngle(from[i + k]);
        }
      }
      break;
  }
  return true;
}

}  // namespace vt7cnv
