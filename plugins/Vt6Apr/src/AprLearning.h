// The learning calculation: folds one learning sample of the ECU into working
// copies of the injection time map and the learning quality map, and
// propagates it to the neighbouring cells. Pure: no host call.
#ifndef VT6APR_APR_LEARNING_H
#define VT6APR_APR_LEARNING_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sis/framework/tables.h"

namespace apr {

struct Cell {
  int32_t line = -1;
  int32_t column = -1;
  bool operator==(const Cell&) const = default;
};

// Cap of an injection time on a line at `rpm`: two engine revolutions in
// microseconds, 65535 at 1831 rpm and below.
int32_t CycleCap(int32_t rpm);
// Load tolerance: y / 16 + 1 below 384, else 25.
int32_t LoadTolerance(int32_t load);
// Position of `v` on an axis, in half steps: 2k on breakpoint k (within
// `band`), 2k - 1 between k - 1 and k, up to two steps beyond the ends.
int32_t AxisPosition(const std::vector<int32_t>& axis, int32_t v, int32_t band);
struct Nearest {
  int32_t index = 0;
  int32_t distance = 0;  // 0 within the band, 1 farther; beyond an end up to 2
};
Nearest NearestBreakpoint(const std::vector<int32_t>& axis, int32_t v, int32_t band);

class Learning {
 public:
  // Starts on maps just written: the frontier is computed from `quality`.
  void Start(const sis::WordTable& injection, const sis::WordTable& quality);

  // One learning sample (the 8-word data table) on the working copies; the
  // maps must be well formed and compatible.
  void Step(const sis::WordTable& sample);

  sis::WordTable injection;
  sis::WordTable quality;
  sis::WordTable written;  // the quality map as last written
  Cell last;               // cell updated by the previous sample
  std::vector<int32_t> frontier;  // per line: highest column with quality 4998 or more, -1 when none
  int32_t best = -1;       // first line with the highest frontier, -1 when none
  bool timeChanged = false;
  bool qualityChanged = false;

  void ComputeFrontier();

 private:
  enum class Along { Line, Column };
  // One direction of propagation from `source`; `dir` -1 or +1. Cells whose
  // time or quality changed are added to `changed`.
  void Propagate(Cell source, Along along, int32_t dir, std::vector<Cell>* changed);
  void Extrapolate();
  void SetTime(Cell cell, int32_t value);
  void RaiseQuality(Cell cell, int64_t value);
};

}  // namespace apr

#endif
