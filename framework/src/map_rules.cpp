/*
 * Checks a map word table: header length, non-empty axes, a total matching the axis counts, and
 * strictly increasing axis values unless the axis flags free them.
 */
#include "sis/framework/map_rules.h"

namespace sis::maps {
namespace {

bool StrictlyIncreasing(const WordTable& map, size_t first, size_t count) {
  for (size_t i = first + 1; i < first + count; ++i) {
    // Equal neighbours fail too, e.g. 1, 3, 3.
    if (map[i] <= map[i - 1]) return false;
  }
  return true;
}

}  // namespace

MapFault CheckMapRules(const WordTable& map) {
  if (map.size() < kMapHeaderWords) return MapFault::TooShort;
  const size_t nx = map[kCountWord];
  const size_t ny = map[kLinesWord];
  if (nx == 0 || ny == 0) return MapFault::EmptyAxis;
  if (map.size() != MapWordCount(nx, ny)) return MapFault::WordCount;
  const uint16_t flags = map[kAxisFlagsWord];
  // A set kFreeX or kFreeY bit skips the check for that axis.
  if (!(flags & kFreeX) && !StrictlyIncreasing(map, FirstX(), nx)) return MapFault::XNotIncreasing;
  if (!(flags & kFreeY) && !StrictlyIncreasing(map, FirstY(map), ny)) return MapFault::YNotIncreasing;
  return MapFault::None;
}

}  // namespace sis::maps
