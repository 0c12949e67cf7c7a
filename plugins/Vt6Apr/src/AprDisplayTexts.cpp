/*
 * Formats the learning state and learning qualities as the host's eight-character value texts. A
 * quality, or the distance of a correction from 0x8000, goes through QualityNumber's logarithmic
 * scale, and Printed shows the result in thousandths.
 */
#include "AprDisplayTexts.h"

#include <cmath>
#include <cstdio>

#include "resource_ids.h"

namespace apr {
namespace {

namespace res = vt6apr::res;

constexpr int32_t kNeutral = 0x8000;
constexpr int32_t kMaxQuality = 5000;
constexpr int32_t kMaxSpread = 2500;

// `n` prints as n / 1000 and a three-digit fraction n % 1000: 100000 gives "100.000".
std::string Printed(const char* format, uint32_t n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n / 1000, n % 1000);
  return buffer;
}

}  // namespace

uint32_t QualityNumber(int32_t x) {
  // Real division: 600 · x / 5000 in integers would print 100.000 for x = 1.
  const double scaled = 1.0 - std::log(1.0 + 600.0 * x / 5000.0) / std::log(601.0) + 0.000005;
  // The 0.000005 added before truncation rounds to the nearest unit. x = 0 gives 100000.5, so
  // 100000; x = 5000 gives 1 - 1 + 0.000005, so 0.
  return static_cast<uint32_t>(scaled * 100000.0);
}

std::string StateText(int32_t value, int32_t kind, const TextOf& text) {
  if (kind == 0) {
    switch (value) {
      case 0: return text(res::kStateOff);
      case 1: return text(res::kStateWaiting);
      case 2: return text(res::kStateActive);
      case 3: return text(res::kStateRecord);
      default: return text(res::kStateError);
    }
  }
  if (value == kNeutral) return text(res::kStable);
  char buffer[32];
  // Any 32-bit value: the difference is taken in 64 bits.
  std::snprintf(buffer, sizeof buffer, "%+8lld", static_cast<long long>(value) - kNeutral);
  return buffer;
}

std::string QualityText(int32_t value, int32_t kind, const TextOf& text) {
  if (kind == 0) {
    if (value < 0 || value > kMaxQuality) return text(res::kErrorPlus);
    // Width 4, blank-padded: 5000 prints " 100.000", 0 prints "   0.000".
    return Printed("%4u.%.3u", QualityNumber(kMaxQuality - value));
  }
  if (value < kNeutral) {
    if (static_cast<int64_t>(kNeutral) - value > kMaxSpread) return text(res::kErrorMinus);
    // Below neutral, the distance above the lower limit is doubled. 0x8000 - 2500 gives
    // QualityNumber(0), printed "-100.000"; 0x8000 - 1 gives QualityNumber(4998), close to 0.
    return Printed("-%.3u.%.3u", QualityNumber(2 * (value - (kNeutral - kMaxSpread))));
  }
  if (value - kNeutral > kMaxSpread) return text(res::kErrorPlus);
  // Exactly 0x8000 lands here: 2 · 2500 = 5000 gives QualityNumber 0, printed "+000.000".
  return Printed("+%.3u.%.3u", QualityNumber(2 * ((kNeutral + kMaxSpread) - value)));
}

}  // namespace apr
