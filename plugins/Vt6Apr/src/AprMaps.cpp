/*
 * Checks and builds the map word tables. MapWellFormed fixes the layout, and the other functions
 * find the first cell at word 9 + L + C from words 1 and 2 of their input. CopyBreakpoints and
 * EmptyQualityMap copy or keep words 9 up to that first cell.
 */
#include "AprMaps.h"

namespace apr {

bool MapWellFormed(const sis::WordTable& map) {
  // Word 0 holds bytes, so the word count must be half of it. For example, a 3 × 3 map has 3·(3 +
  // 1) + 3 + 9 = 24 words and a word 0 of 48.
  if (map.size() < 9 || map.size() != map[0] / 2u) return false;
  const size_t l = map[1];
  const size_t c = map[2];
  if (l < 1 || c < 1 || map.size() != c * (l + 1) + l + 9) return false;
  // Line breakpoints sit at words 9 to 8 + L. Each one is compared with the word before it, so the
  // row must rise strictly; with L = 1 the loop does nothing.
  for (size_t i = 10; i < 9 + l; ++i) {
    if (map[i] <= map[i - 1]) return false;
  }
  // Column breakpoints start at word 9 + L and get the same strict rise test.
  for (size_t i = 10 + l; i < 9 + l + c; ++i) {
    if (map[i] <= map[i - 1]) return false;
  }
  return true;
}

bool MapsCompatible(const sis::WordTable& a, const sis::WordTable& b) {
  return a.size() == b.size() && a.size() >= 3 && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

bool QualityMapValid(const sis::WordTable& map) {
  if (!MapWellFormed(map)) return false;
  // Only the cells, which come after the header and both breakpoint rows, are limited to
  // kMaxQuality.
  for (size_t i = 9 + static_cast<size_t>(map[1]) + map[2]; i < map.size(); ++i) {
    if (map[i] > kMaxQuality) return false;
  }
  return true;
}

bool AnyCellSet(const sis::WordTable& map) {
  if (map.size() < 9) return false;
  for (size_t i = 9 + static_cast<size_t>(map[1]) + map[2]; i < map.size(); ++i) {
    if (map[i] != 0) return true;
  }
  return false;
}

void CopyBreakpoints(const sis::WordTable& from, sis::WordTable& to) {
  const size_t end = 9 + static_cast<size_t>(from[1]) + from[2];
  // The copy also stops at the size of `to`, so a shorter target is only written as far as it
  // reaches.
  for (size_t i = 9; i < end && i < to.size(); ++i) to[i] = from[i];
}

sis::WordTable EmptyQualityMap(const sis::WordTable& injection) {
  sis::WordTable quality = injection;
  // Word 0 to the last breakpoint come from the injection map, so the result is compatible with it
  // by construction.
  for (size_t i = 9 + static_cast<size_t>(injection[1]) + injection[2]; i < quality.size(); ++i) quality[i] = 0;
  return quality;
}

}  // namespace apr
