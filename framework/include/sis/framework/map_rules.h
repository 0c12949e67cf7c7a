// The shape rules of a Trimset map held as a word table:
//   word 0      byte size (word count = byte size / 2)
//   word 1      nx, number of X breakpoints (not 0)
//   word 2      ny, number of Y breakpoints (not 0)
//   word 3      axis flags: bit 0 or bit 2 frees the X breakpoints from
//               increasing, bit 1 or bit 3 the Y breakpoints
//   words 4-8   header words the map's owner gives a meaning to
//   9 ...       nx X breakpoints, ny Y breakpoints, then nx * ny cells
// A map keeps the rules when its word count is ny(nx + 1) + nx + 9 and each
// axis not freed by the flags strictly increases (unsigned 16-bit).
// Used by every plug-in that checks a map before it trusts its cells.
#ifndef SIS_FRAMEWORK_MAP_RULES_H
#define SIS_FRAMEWORK_MAP_RULES_H

#include <cstddef>
#include <cstdint>

#include "sis/framework/tables.h"

namespace sis::maps {

inline constexpr size_t kCountWord = 1;      // nx
inline constexpr size_t kLinesWord = 2;      // ny
inline constexpr size_t kAxisFlagsWord = 3;
inline constexpr uint16_t kFreeX = 0x5;      // X breakpoints need not increase
inline constexpr uint16_t kFreeY = 0xA;      // Y breakpoints need not increase

// What breaks the rules, in the order they are tested.
enum class MapFault {
  None,
  TooShort,         // fewer than the 9 header words
  EmptyAxis,        // nx or ny is 0
  WordCount,        // the word count is not ny(nx + 1) + nx + 9
  XNotIncreasing,
  YNotIncreasing,
};

// Word count of a map with nx X and ny Y breakpoints.
constexpr size_t MapWordCount(size_t nx, size_t ny) { return ny * (nx + 1) + nx + kMapHeaderWords; }

// Index of the first X breakpoint, the first Y breakpoint and the first cell.
constexpr size_t FirstX() { return kMapHeaderWords; }
inline size_t FirstY(const WordTable& map) { return kMapHeaderWords + map[kCountWord]; }
inline size_t FirstCell(const WordTable& map) { return kMapHeaderWords + map[kCountWord] + map[kLinesWord]; }

// The first rule `map` breaks, or MapFault::None.
MapFault CheckMapRules(const WordTable& map);
inline bool KeepsMapRules(const WordTable& map) { return CheckMapRules(map) == MapFault::None; }

}  // namespace sis::maps

#endif
