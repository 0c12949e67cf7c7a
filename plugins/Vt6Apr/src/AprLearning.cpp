/*
 * Folds one ECU learning sample into working copies of the injection time and quality maps. Step
 * finds the sample's cell from the speed and load breakpoints and scores the sample by how far its
 * ranges spread. It then corrects the cell's time, and Propagate spreads the change along the
 * cell's line and column. Extrapolate carries the best line's shape to the lines before it,
 * starting from the frontier and best line that ComputeFrontier sets and Step keeps up. Start must
 * run before Step so the copies and frontier exist.
 */
#include "AprLearning.h"

#include <algorithm>
#include <cstdlib>

#include "AprConfiguration.h"
#include "AprMaps.h"

namespace apr {
namespace {

constexpr int32_t kSpeedBand = 50;
constexpr int32_t kFullQuality = 5000;
constexpr int32_t kLearnedQuality = 4998;  // a cell at or above it counts as learned
constexpr int32_t kNearlyFull = 4999;
constexpr int32_t kSmallCorrection = 41;
constexpr int32_t kMinTime = 100;
constexpr int32_t kMaxTime = 65535;
constexpr int64_t kFirstGain = 2048;
constexpr int64_t kRepeatGain = 4096;
constexpr int kRatioBits = 14;
constexpr int64_t kRatioFloor = 0x18FFFF;  // below 100 once the fraction bits are dropped

// Quality lost at `k` steps from the source: (2k)².
int64_t Decay(int64_t k) { return 4 * k * k; }

std::vector<int32_t> Axis(const MapView& map, bool lines) {
  std::vector<int32_t> axis;
  const int32_t n = lines ? map.Lines() : map.Columns();
  for (int32_t i = 0; i < n; ++i) axis.push_back(lines ? map.LineBreak(i) : map.ColumnBreak(i));
  return axis;
}

// Ties keep the lower index because the comparison is strict. An empty axis returns 0.
int32_t NearestIndex(const std::vector<int32_t>& axis, int32_t v) {
  int32_t best = 0;
  for (int32_t k = 1; k < static_cast<int32_t>(axis.size()); ++k) {
    if (std::abs(v - axis[static_cast<size_t>(k)]) < std::abs(v - axis[static_cast<size_t>(best)])) best = k;
  }
  return best;
}

}  // namespace

// Example: 6000 rpm gives 20000 µs; 1832 rpm gives 65502.
int32_t CycleCap(int32_t rpm) { return rpm > 1831 ? 120000000 / rpm : kMaxTime; }

int32_t LoadTolerance(int32_t load) { return load < 384 ? load / 16 + 1 : 25; }

// Assumes an ascending axis: the loop below stops at the first breakpoint not below `v`. Example
// with axis {1000, 2000, 3000} and band 50: 2030 gives 2, 2500 gives 3, 800 gives -2 (capped) and
// 3120 gives 6.
int32_t AxisPosition(const std::vector<int32_t>& axis, int32_t v, int32_t band) {
  const auto n = static_cast<int32_t>(axis.size());
  const int32_t k = NearestIndex(axis, v);
  if (std::abs(v - axis[static_cast<size_t>(k)]) <= band) return 2 * k;
  if (v < axis.front()) return -std::min((axis.front() - v) / band, 2);
  if (v > axis.back()) return 2 * (n - 1) + std::min((v - axis.back()) / band, 2);
  int32_t upper = 1;
  while (axis[static_cast<size_t>(upper)] < v) ++upper;
  return 2 * upper - 1;
}

// Beyond an end, the distance counts whole bands and is capped at 2, so 30 below the first
// breakpoint with band 50 still gives distance 0. Inside the axis the distance is 0 within the
// band and 1 otherwise.
Nearest NearestBreakpoint(const std::vector<int32_t>& axis, int32_t v, int32_t band) {
  if (v < axis.front()) return {0, std::min((axis.front() - v) / band, 2)};
  if (v > axis.back()) return {static_cast<int32_t>(axis.size()) - 1, std::min((v - axis.back()) / band, 2)};
  const int32_t k = NearestIndex(axis, v);
  return {k, std::abs(v - axis[static_cast<size_t>(k)]) <= band ? 0 : 1};
}

// `written` equals the quality map, so the first Step does not rebuild the frontier. `last` is
// reset so the first sample cannot get the repeat gain.
void Learning::Start(const sis::WordTable& injectionMap, const sis::WordTable& qualityMap) {
  injection = injectionMap;
  quality = qualityMap;
  written = qualityMap;
  last = Cell{};
  ComputeFrontier();
}

// For each line, the frontier is the highest column at 4998 or more. `best` becomes the first line
// holding the largest frontier, because a later line must be strictly greater to replace it.
void Learning::ComputeFrontier() {
  MapView q(quality);
  frontier.assign(static_cast<size_t>(q.Lines()), -1);
  best = -1;
  for (int32_t m = 0; m < q.Lines(); ++m) {
    int32_t& f = frontier[static_cast<size_t>(m)];
    for (int32_t c = 0; c < q.Columns(); ++c) {
      if (q.Cell(m, c) >= kLearnedQuality) f = c;
    }
    if (f >= 0 && (best < 0 || f > frontier[static_cast<size_t>(best)])) best = m;
  }
}

void Learning::SetTime(Cell cell, int32_t value) {
  uint16_t& v = MapView(injection).Cell(cell.line, cell.column);
  if (v == value) return;
  v = static_cast<uint16_t>(value);
  timeChanged = true;
}

void Learning::RaiseQuality(Cell cell, int64_t value) {
  uint16_t& q = MapView(quality).Cell(cell.line, cell.column);
  if (value <= q) return;
  q = static_cast<uint16_t>(value);
  qualityChanged = true;
}

void Learning::Step(const sis::WordTable& s) {
  timeChanged = false;
  qualityChanged = false;
  // The quality map always takes the injection map's breakpoints. The frontier is rebuilt only
  // when the quality map no longer equals the map last written.
  CopyBreakpoints(injection, quality);
  if (quality != written) ComputeFrontier();
  MapView v(injection);
  MapView q(quality);
  const std::vector<int32_t> lines = Axis(v, true);
  const std::vector<int32_t> columns = Axis(v, false);

  // Half steps between the sample's low and high speed; a sample held on one breakpoint gives 0.
  // The columns use the load tolerance of each end.
  const int32_t spreadLines = AxisPosition(lines, s[data::kSpeedHigh], kSpeedBand) -
                              AxisPosition(lines, s[data::kSpeedLow], kSpeedBand);
  const int32_t spreadColumns = AxisPosition(columns, s[data::kLoadHigh], LoadTolerance(s[data::kLoadHigh])) -
                                AxisPosition(columns, s[data::kLoadLow], LoadTolerance(s[data::kLoadLow]));
  const Nearest line = NearestBreakpoint(lines, s[data::kSpeed], kSpeedBand);
  const Nearest column = NearestBreakpoint(columns, s[data::kLoad], LoadTolerance(s[data::kLoad]));
  const int32_t l = line.distance + spreadLines;
  const int32_t t = column.distance + spreadColumns;
  const Cell cell{line.index, column.index};

  // Score w = 5000 − (t² + l²), floored at 0. Example: a column distance of 1 with no other spread
  // gives 4999. A perfect 5000 is kept only when the cell already holds 4999 or more and the
  // correction is within 41 of 0x8000.
  const int64_t spread = static_cast<int64_t>(t) * t + static_cast<int64_t>(l) * l;
  int32_t w = static_cast<int32_t>(std::max<int64_t>(kFullQuality - spread, 0));
  const int32_t k = s[data::kCorrection];
  const int64_t b = std::abs(k - data::kNoCorrection);
  const int32_t cellQuality = q.Cell(cell.line, cell.column);
  if (w == kFullQuality && (cellQuality < kNearlyFull || b > kSmallCorrection)) w = kNearlyFull;
  // A rejected sample changes neither map nor `last`.
  if (w < cellQuality) return;  // a worse sample than what the cell already holds

  // The halved step (gain 4096) applies only when the same cell repeats at an unchanged learned
  // quality. Example: time 2000 and correction 0x8000 + 100 give 2000 − 100 · 2000 / 2048 = 1903.
  // A correction at or above 0x8000 shortens the time, and the result is clamped between 100 and
  // the line's cycle cap.
  const int64_t gain = cellQuality == w && w >= kLearnedQuality && cell == last ? kRepeatGain : kFirstGain;
  const int64_t time = v.Cell(cell.line, cell.column);
  int64_t h = k >= data::kNoCorrection ? time - b * time / gain : time + b * time / gain;
  h = std::max<int64_t>(std::min<int64_t>(h, CycleCap(lines[static_cast<size_t>(cell.line)])), kMinTime);
  SetTime(cell, static_cast<int32_t>(h));
  // By the test above, w is never below the cell's quality here, so the quality only rises or
  // stays.
  if (q.Cell(cell.line, cell.column) != w) {
    q.Cell(cell.line, cell.column) = static_cast<uint16_t>(w);
    qualityChanged = true;
  }
  last = cell;

  // The four directions in this order, each on the copy the previous left:
  // along the line (only when the cell changed), then along the column
  // (whether or not it changed), then along the line of every cell the
  // column propagation changed.
  if (timeChanged || qualityChanged) {
    Propagate(cell, Along::Line, -1, nullptr);
    Propagate(cell, Along::Line, +1, nullptr);
  }
  std::vector<Cell> changed;
  Propagate(cell, Along::Column, -1, &changed);
  Propagate(cell, Along::Column, +1, &changed);
  for (const Cell& c : changed) {
    Propagate(c, Along::Line, -1, nullptr);
    Propagate(c, Along::Line, +1, nullptr);
  }

  // The frontier only grows. On an equal column, the lower line index becomes the best line.
  if ((timeChanged || qualityChanged) && w > kLearnedQuality - 1) {
    int32_t& f = frontier[static_cast<size_t>(cell.line)];
    f = std::max(f, cell.column);
    if (best < 0 || frontier[static_cast<size_t>(best)] < cell.column ||
        (frontier[static_cast<size_t>(best)] == cell.column && cell.line < best)) {
      best = cell.line;
    }
    Extrapolate();
  }
}

void Learning::Propagate(Cell source, Along along, int32_t dir, std::vector<Cell>* changed) {
  MapView v(injection);
  MapView q(quality);
  const bool onLine = along == Along::Line;
  const int32_t n = onLine ? v.Columns() : v.Lines();
  const int32_t s = onLine ? source.column : source.line;
  auto inside = [n](int32_t i) { return i >= 0 && i < n; };
  // Axes with fewer than three breakpoints get no propagation, and neither does a source at the
  // end in `dir`.
  if (n < 3 || !inside(s + dir)) return;
  auto at = [&](int32_t i) { return onLine ? Cell{source.line, i} : Cell{i, source.column}; };
  auto abscissa = [&](int32_t i) -> int64_t { return onLine ? v.ColumnBreak(i) : v.LineBreak(i); };
  auto qualityAt = [&](int32_t i) -> int32_t { return q.Cell(at(i).line, at(i).column); };
  auto time = [&](int32_t i) -> int64_t { return v.Cell(at(i).line, at(i).column); };
  auto cap = [&](int32_t i) -> int64_t { return CycleCap(v.LineBreak(at(i).line)); };
  const int32_t q0 = qualityAt(s);

  // The anchor: the first cell better than the decayed source, then up to
  // its local maximum; without one, the end of the axis.
  int32_t anchor = -1;
  // The decay is (2k)²: 4 at one step and 16 at two. The anchor is the first cell whose quality
  // beats q0 minus that.
  for (int32_t k = 1; inside(s + k * dir); ++k) {
    if (qualityAt(s + k * dir) > q0 - Decay(k)) {
      anchor = s + k * dir;
      break;
    }
  }
  const bool found = anchor >= 0;
  if (found) {
    // From there the anchor climbs while the next cell is better and the current one is still
    // below the learned quality.
    while (inside(anchor + dir) && qualityAt(anchor + dir) > qualityAt(anchor) && qualityAt(anchor) < kLearnedQuality) {
      anchor += dir;
    }
  } else {
    anchor = dir > 0 ? n - 1 : 0;
  }

  // Without an anchor, a better cell behind the source sets the slope from
  // the cell next to it on that side.
  int32_t slope = anchor;
  // Without an anchor, the line runs from the source through its neighbour on the other side if
  // some cell behind beats the decayed source. Otherwise it runs to the end of the axis.
  if (!found && inside(s - dir)) {
    for (int32_t k = 1; inside(s - k * dir); ++k) {
      if (qualityAt(s - k * dir) > q0 - Decay(k)) {
        slope = s - dir;
        break;
      }
    }
  }
  const int64_t from = time(s);
  // The target time is capped by the cycle cap of the slope cell's line. Equal abscissas give a
  // span of 1, avoiding a division by zero.
  const int64_t to = std::min(cap(slope), time(slope));
  int64_t span = abscissa(slope) - abscissa(s);
  if (span == 0) span = 1;
  auto onStraight = [&](int32_t i) {
    // Linear interpolation. Example: 2000 at abscissa 100 and 3000 at 300 give 2500 at 200. The
    // result is clamped to 0..65535, then raised to at least 100 and capped by the cell's line.
    int64_t t = from + (abscissa(i) - abscissa(s)) * (to - from) / span;
    t = std::clamp<int64_t>(t, 0, kMaxTime);
    t = std::max<int64_t>(t, kMinTime);
    return static_cast<int32_t>(std::min(t, cap(i)));
  };
  // The flags are cleared around each update so that `changed` gets only cells this update
  // altered. Their earlier values are then ORed back in.
  auto update = [&](int32_t i, int64_t newQuality) {
    const bool timeBefore = timeChanged, qualityBefore = qualityChanged;
    timeChanged = qualityChanged = false;
    SetTime(at(i), onStraight(i));
    RaiseQuality(at(i), newQuality);
    if (changed && (timeChanged || qualityChanged)) changed->push_back(at(i));
    timeChanged = timeChanged || timeBefore;
    qualityChanged = qualityChanged || qualityBefore;
  };

  // Every cell from the neighbour through the anchor gets the straight-line time, and its quality
  // is raised to q0 − (2k)². RaiseQuality never lowers a quality.
  for (int32_t k = 1;; ++k) {
    update(s + k * dir, q0 - Decay(k));
    if (s + k * dir == anchor) break;
  }

  // Beyond the anchor the same straight line goes on, unless some cell there
  // is better than the decayed anchor.
  if (!found) return;
  const int32_t qa = qualityAt(anchor);
  for (int32_t j = 1; inside(anchor + j * dir); ++j) {
    // Any cell beyond the anchor that beats qa − (2j)² leaves the far side untouched.
    if (qualityAt(anchor + j * dir) > qa - Decay(j)) return;
  }
  for (int32_t j = 1; inside(anchor + j * dir); ++j) update(anchor + j * dir, qa - Decay(j));
}

// Skips lines without a frontier. A line whose time at its frontier is four times the best line's
// or more is skipped too; that also skips a reference of 0.
void Learning::Extrapolate() {
  if (best < 0) return;
  MapView v(injection);
  MapView q(quality);
  const int32_t b = best;
  for (int32_t i = 0; i < b; ++i) {
    const int32_t f = frontier[static_cast<size_t>(i)];
    if (f < 0) continue;
    const int64_t own = v.Cell(i, f);
    const int64_t reference = v.Cell(b, f);
    if (!(own / 4 < reference)) continue;
    // The ratio has 14 fraction bits: own 4000 over reference 2000 gives 32768, which is 2.0.
    const int64_t ratio = (own << kRatioBits) / reference;
    const int64_t cap = CycleCap(v.LineBreak(i));
    for (int32_t j = f + 1; j < v.Columns(); ++j) {
      // The candidate is the best line's quality minus (2 · line gap)². A cell is updated only
      // when the candidate is not below its own quality.
      const int64_t candidate = q.Cell(b, j) - Decay(b - i);
      if (candidate < q.Cell(i, j)) continue;
      RaiseQuality({i, j}, candidate);
      const int64_t product = ratio * v.Cell(b, j);
      // Example: 32768 · 1500 >> 14 = 3000. A product up to 0x18FFFF gives the 100 minimum.
      const int64_t time = product <= kRatioFloor ? kMinTime : product >> kRatioBits;
      SetTime({i, j}, static_cast<int32_t>(std::min({time, cap, static_cast<int64_t>(kMaxTime)})));
    }
  }
}

}  // namespace apr
