/*
 * Checks a map file's structure from its raw bytes, then copies its parts out. MapShapeOf takes
 * the kind's layout, checks the exact length against the counts in bytes 2 and 3 (byte 2 alone for
 * the one-axis layout), checks the axis order, and records where each part starts. CheckMapFile
 * then reads the axes and values at those offsets into 16-bit vectors.
 */
#include "CnvMapFile.h"

#include <utility>

namespace vt7cnv {
namespace {

uint16_t Word(const uint8_t* bytes, size_t offset) {
  // Little-endian: the bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// `count` little-endian words from `offset`; the caller has checked the length.
std::vector<uint16_t> Words(const uint8_t* bytes, size_t offset, size_t count) {
  std::vector<uint16_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = Word(bytes, offset + 2 * i);
  return out;
}

// `count` little-endian words from `offset`, each greater than the one before.
bool StrictlyIncreasing(const uint8_t* bytes, size_t offset, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    if (Word(bytes, offset + 2 * i) <= Word(bytes, offset + 2 * (i - 1))) return false;
  }
  return true;
}

}  // namespace

FileLayout LayoutOf(MapKind kind) {
  switch (kind) {
    case MapKind::Ignition: return FileLayout::TwoAxisBytes;
    case MapKind::InjectorsCorrection: return FileLayout::OneAxis;
    default: return FileLayout::TwoAxisWords;
  }
}

bool MapShapeOf(MapKind kind, const uint8_t* bytes, size_t length, MapShape& out) {
  MapShape shape;
  shape.layout = LayoutOf(kind);
  if (shape.layout == FileLayout::OneAxis) {
    if (length < 7) return false;
    shape.x = bytes[2];
    shape.y = 1;
    // Two bytes of breakpoint and two of value per breakpoint after the three-byte header, so X =
    // 2 needs 11 bytes. X = 1 already needs the 7 checked above.
    if (length != 3 + 4 * shape.x) return false;
    shape.xAt = 3;
    shape.valuesAt = 3 + 2 * shape.x;
  } else {
    const bool wordValues = shape.layout == FileLayout::TwoAxisWords;
    // The smallest file has one breakpoint on each axis: 4 + 2·3 = 10 bytes with word values, 3·3
    // = 9 with byte values.
    if (length < (wordValues ? 10u : 9u)) return false;
    shape.x = bytes[2];
    shape.y = bytes[3];
    const size_t x = shape.x, y = shape.y;
    // With words, X = 2, Y = 3 needs 4 + 2·(2 + 3 + 6) = 26 bytes. With bytes, X = 2, Y = 1 needs
    // 4·3 = 12, the four header bytes and both 16-bit axes included.
    const size_t expected = wordValues ? 4 + 2 * (x + y + x * y) : (x + 2) * (y + 2);
    // An empty axis would replace the Trimset's map by one without values.
    if (length != expected || x == 0 || y == 0 || shape.TableWords() > kMaxTableWords) return false;
    shape.xAt = 4;
    shape.yAt = 4 + 2 * x;
    shape.valuesAt = 4 + 2 * (x + y);
    if (!StrictlyIncreasing(bytes, shape.yAt, y)) return false;
  }
  // An axis of zero or one breakpoint passes, as the loop starts at the second.
  if (!StrictlyIncreasing(bytes, shape.xAt, shape.x)) return false;
  out = shape;
  return true;
}

bool CheckMapFile(MapKind kind, const uint8_t* bytes, size_t length, MapFile& out) {
  MapShape shape;
  if (!MapShapeOf(kind, bytes, length, shape)) return false;
  MapFile map;
  map.xAxis = Words(bytes, shape.xAt, shape.x);
  if (shape.layout == FileLayout::OneAxis) {
    map.values = Words(bytes, shape.valuesAt, shape.x);
  } else {
    map.yAxis = Words(bytes, shape.yAt, shape.y);
    if (shape.layout == FileLayout::TwoAxisWords) {
      map.values = Words(bytes, shape.valuesAt, shape.x * shape.y);
    } else {
      // Each remaining byte is one value, widened to 16 bits; the exact length check leaves
      // exactly X·Y of them.
      map.values.assign(bytes + shape.valuesAt, bytes + length);
    }
  }
  out = std::move(map);
  return true;
}

}  // namespace vt7cnv
