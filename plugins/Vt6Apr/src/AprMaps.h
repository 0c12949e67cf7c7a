// The two learned maps as 16-bit word tables: word 0 the byte size, word 1
// the line count L (engine speed), word 2 the column count C (load), words
// 3..8 a header kept as it is, then L line breakpoints, C column
// breakpoints and the L·C cells line after line.
#ifndef VT6APR_APR_MAPS_H
#define VT6APR_APR_MAPS_H

#include <cstddef>
#include <cstddef>
#include <cstdint>

#include "sis/framework/tables.h"

namespace apr {

inline constexpr uint16_t kMaxQuality = 5000;

// Word count C·(L + 1) + L + 9 that equals word 0 / 2, at least 9 words,
// L and C at least 1, both breakpoint rows strictly increasing.
bool MapWellFormed(const sis::WordTable& map);
// Same word count and the same words 0, 1 and 2.
bool MapsCompatible(const sis::WordTable& a, const sis::WordTable& b);
// Well formed and every cell 5000 or less.
bool QualityMapValid(const sis::WordTable& map);
// Some cell of a well-formed map is not 0.
bool AnyCellSet(const sis::WordTable& map);

// Access to a map already known to be well formed.
class MapView {
 public:
  explicit MapView(sis::WordTable& words) : w_(words) {}
  int32_t Lines() const { return w_[1]; }
  int32_t Columns() const { return w_[2]; }
  int32_t LineBreak(int32_t m) const { return w_[9 + static_cast<size_t>(m)]; }
  int32_t ColumnBreak(int32_t c) const { return w_[9 + static_cast<size_t>(Lines() + c)]; }
  uint16_t& Cell(int32_t m, int32_t c) { return w_[CellIndex(m, c)]; }
  uint16_t Cell(int32_t m, int32_t c) const { return w_[CellIndex(m, c)]; }
  // Index of the first cell word (header and both breakpoint rows before it).
  size_t FirstCell() const { return 9 + static_cast<size_t>(Lines() + Columns()); }

 private:
  size_t CellIndex(int32_t m, int32_t c) const { return FirstCell() + static_cast<size_t>(m * Columns() + c); }
  sis::WordTable& w_;
};

// Copies the breakpoints of `from` into `to` (compatible maps).
void CopyBreakpoints(const sis::WordTable& from, sis::WordTable& to);
// A quality map for `injection`: its header and breakpoints, every cell 0.
sis::WordTable EmptyQualityMap(const sis::WordTable& injection);

}  // namespace apr

#endif
