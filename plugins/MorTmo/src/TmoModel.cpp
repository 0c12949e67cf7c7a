#include "TmoModel.h"

#include <algorithm>

#include "resource_ids.h"
#include "sis/framework/map_rules.h"

namespace tmo {
namespace {

namespace res = mortmo::res;

// Where a value falls on one axis: the breakpoint below (or the first), the
// one above, and the weight of the one above as num / den (0 when none).
struct AxisPoint {
  size_t low = 0;
  size_t high = 0;
  int64_t num = 0;
  int64_t den = 1;
};

// `noInterpolation` and `roundUp` are the axis's flag bits. Breakpoints may
// not increase when a flag frees them: the lookup takes the highest
// breakpoint value not above `value`, and the one after it as the next.
AxisPoint Locate(const sis::WordTable& map, size_t first, size_t count, int64_t value, bool noInterpolation,
                 bool roundUp) {
  AxisPoint p;
  bool found = false;
  for (size_t i = 0; i < count; ++i) {
    const int64_t b = map[first + i];
    if (b <= value && (!found || b > map[first + p.low])) {
      p.low = i;
      found = true;
    }
  }
  p.high = p.low;
  // Below the first breakpoint the first one holds: no extrapolation.
  if (!found || p.low + 1 >= count) return p;
  const int64_t at = map[first + p.low];
  if (value == at) return p;
  if (roundUp) {
    p.low = p.high = p.low + 1;
    return p;
  }
  if (noInterpolation) return p;
  const int64_t next = map[first + p.low + 1];
  // A next breakpoint not above this one leaves nothing to interpolate towards.
  if (next <= at) return p;
  p.high = p.low + 1;
  p.num = std::min(value, next) - at;
  p.den = next - at;
  return p;
}

int64_t Between(int64_t a, int64_t b, const AxisPoint& p) { return a + (b - a) * p.num / p.den; }

}  // namespace

CheckResult CheckCommandTable(const sis::WordTable& table) {
  CheckResult r;
  if (table.size() != kCommandWords) {
    r.status = kStatusUnusable;
    r.messages.push_back(res::kUnknownConfiguration);
    return r;
  }
  const uint16_t command = table[1];
  if ((command & kUnknownBits) != 0) r.messages.push_back(res::kUnknownType);
  const bool both = (command & (kInjection | kIgnition)) == (kInjection | kIgnition);
  if (both || (command & kChannelBits) >= kChannels) r.messages.push_back(res::kConfigurationError);
  if (!r.messages.empty()) r.status = kStatusErrors;
  return r;
}

sis::WordTable CommandTable(uint16_t command, uint16_t duration, uint16_t period) {
  sis::WordTable t = sis::MakeWordTable(kCommandWords);
  t[1] = command;
  t[2] = duration;
  t[3] = period;
  return t;
}

int32_t CoilLoadingTime(const sis::WordTable& map, int64_t rpm, int64_t voltage) {
  if (map.size() < sis::kMapHeaderWords || !sis::maps::KeepsMapRules(map)) return -1;
  const size_t nx = map[sis::maps::kCountWord];
  const size_t ny = map[sis::maps::kLinesWord];
  const uint16_t flags = map[sis::maps::kAxisFlagsWord];
  const AxisPoint x = Locate(map, sis::maps::FirstX(), nx, rpm, (flags & 0x1) != 0, (flags & 0x4) != 0);
  const AxisPoint y = Locate(map, sis::maps::FirstY(map), ny, voltage, (flags & 0x2) != 0, (flags & 0x8) != 0);
  const size_t cells = sis::maps::FirstCell(map);
  auto cell = [&](size_t ix, size_t iy) -> int64_t { return map[cells + ix * ny + iy]; };
  const int64_t low = Between(cell(x.low, y.low), cell(x.high, y.low), x);
  const int64_t high = Between(cell(x.low, y.high), cell(x.high, y.high), x);
  const int64_t d = Between(low, high, y);
  // Map units to the ECU's coil time unit; 65535 * 40000 needs 64 bits.
  return static_cast<int32_t>(d * 40000 / 65536);
}

}  // namespace tmo
