/*
 * Handles the gearbox table, a word table whose word 0 is its byte size, followed by header words
 * and then three-word gear records of low and high millivolts and a gear code. FormatOf recognises
 * the two former layouts and the current one by word count modulo 3, and Migrate turns a former
 * one into the current layout. CheckTable lists what is wrong with a table for a descriptor and an
 * input class, PrepareForDialog repairs a table into one the dialog can edit, and ComputeWindows
 * derives each gear's position window from recorded means.
 */
#include "GeaConfig.h"

#include <algorithm>
#include <numeric>

#include "resource_ids.h"
#include "sis/framework/compiled_inputs.h"

namespace gea {
namespace {

namespace res = vt6gea::res;

// Format A: 9 + 3k words, at least 20 bytes; format B: 10 + 3k, at least 22;
// the current one: 11 + 3k, at least 22.
constexpr size_t kWordsA = 9;
constexpr size_t kWordsB = 10;
constexpr uint16_t kMinBytesA = 20;
constexpr uint16_t kMinBytesB = 22;
constexpr uint16_t kMinBytesCurrent = 22;

// Only an upper bound is applied, as these words are unsigned.
uint16_t Limit(uint16_t v, uint16_t high) { return v > high ? high : v; }

// A window edge computed below zero or above the top is held at the limit.
uint16_t Clamp(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, kMaxMillivolts)); }

}  // namespace

// Needs some gears, a non-zero boundB, and switch bits that are all allowed and include at least
// one switch type.
bool DescriptorOk(const Descriptor& d) {
  return d.maxGears != 0 && d.boundB != 0 && (d.switchBits & ~uint32_t{kAllowedSwitchBits}) == 0 &&
         (d.switchBits & kSwitchTypeBits) != 0;
}

Format FormatOf(const sis::WordTable& t) {
  // Word 0 halved must equal the word count; a 14-word table with word 0 of 28 passes and, as 14 %
  // 3 is 2 and 28 is at least 22, reads as the current format.
  if (t.empty() || t[0] / 2 != t.size()) return Format::Unknown;
  const uint16_t bytes = t[0];
  switch (t.size() % 3) {
    case kWordsA % 3: return bytes >= kMinBytesA ? Format::A : Format::Unknown;
    case kWordsB % 3: return bytes >= kMinBytesB ? Format::B : Format::Unknown;
    default: return bytes >= kMinBytesCurrent ? Format::Current : Format::Unknown;
  }
}

sis::WordTable Migrate(const sis::WordTable& t, Format from) {
  // A: size, gap, one RPM limit, old words 3..8; B: size, words 1..9. The one
  // RPM limit of A becomes both the downshift and the upshift limit.
  const size_t header = from == Format::A ? kWordsA : kWordsB;
  // Both former headers become 11 words: A keeps words 1 and 2, repeats word 2 and copies words 3
  // to 8; B keeps words 1 to 9. A 12-word A table with one gear becomes 14 words with word 0 set
  // to 28.
  sis::WordTable out{0, t[1], t[2]};
  const size_t firstKept = from == Format::A ? 2 : 3;
  for (size_t w = firstKept; w < header; ++w) out.push_back(t[w]);
  // This word exists only in the current layout and starts at kLowestC.
  out.push_back(kLowestC);
  out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(header), t.end());
  out[0] = static_cast<uint16_t>(out.size() * 2);
  return out;
}

// Fourteen words, byte size 28: a current-format table with one gear spanning 0 to kMaxMillivolts
// and coded neutral.
sis::WordTable DefaultTable() {
  return {28, kMaxGap, kMaxRpm, kMaxRpm, kMaxThrottle, 0, 0, 0, kLowestC, 0, kLowestC, 0, kMaxMillivolts, kNeutral};
}

InputClasses EvaluateClasses(const std::optional<sis::WordTable>& compiled, int32_t positionKey, int32_t switchKey) {
  InputClasses c;
  if (!compiled || compiled->empty()) return c;
  const sis::WordTable& t = *compiled;
  // Byte size minus 2: a non-zero multiple of one record.
  const size_t bytes = t[0];
  // Word 0 must exceed 2, leave a whole number of records after its 2 bytes and fit in the table.
  if (bytes < 2 || (bytes - 2) == 0 || (bytes - 2) % (2 * sis::inputs::kRecordWords) != 0 || bytes / 2 > t.size()) {
    return c;
  }
  auto classOf = [&](int32_t key) -> std::optional<uint32_t> {
    // Only the words that word 0 declares are searched.
    const auto channel = sis::inputs::ChannelOf(sis::WordTable(t.begin(), t.begin() + bytes / 2), key);
    if (!channel) return std::nullopt;
    return *channel > 255 ? sis::inputs::ChannelClass(*channel) : 0;
  };
  // A key that is not found leaves its class at the default.
  if (const auto cls = classOf(positionKey)) c.position = *cls;
  if (const auto cls = classOf(switchKey)) c.switchClass = *cls;
  return c;
}

CheckResult CheckTable(const sis::WordTable& t, const Descriptor& d, uint32_t switchClass) {
  CheckResult r;
  // The status stays at errors until every check has passed.
  r.status = kStatusErrors;
  const size_t k = GearCount(t);
  if (k > d.maxGears) {
    r.lines.push_back(res::kTooManyGears);
    return r;
  }
  if (k == 0) {
    r.lines.push_back(res::kNoGear);
    return r;
  }
  // The first gear with a bad code or bad positions adds one line and stops the loop, so later
  // gears are not checked.
  for (size_t g = 0; g < k; ++g) {
    const uint16_t low = t[RecordAt(g)];
    const uint16_t high = t[RecordAt(g) + 1];
    const uint16_t code = t[RecordAt(g) + 2];
    if (code < kReverse || code > kNeutral + d.maxGears) {
      r.lines.push_back(res::kBadGearNames);
      break;
    }
    if (low > kMaxMillivolts || high > kMaxMillivolts || high < low) {
      r.lines.push_back(res::kBadGearPositions);
      break;
    }
  }
  if (t[kGap] > kMaxGap || t[kDownRpm] > kMaxRpm || t[kUpRpm] > kMaxRpm || t[kUpThrottle] > kMaxThrottle) {
    r.lines.push_back(res::kBadShiftValues);
  }
  const uint16_t sw = t[kSwitchWord];
  // Bits outside the descriptor's switch bits add a line but checking goes on.
  if ((sw & ~d.switchBits) != 0) r.lines.push_back(res::kUnknownSwitch);
  const uint16_t type = sw & kSwitchTypeBits;
  if (type == 0) {
    r.lines.push_back(res::kNoSwitch);
    return r;
  }
  if (type == kSwitchTypeBits) {
    r.lines.push_back(res::kTwoSwitches);
    return r;
  }
  // With any line so far the input class is not checked, so a table with a bad gear code and a
  // mismatched switch input reports only the gear names.
  if (!r.lines.empty()) return r;
  const uint32_t needed = type == kOnOffSwitch ? kOnOffClasses : kAnalogClasses;
  if ((switchClass & needed) == 0) {
    r.lines.push_back(res::kInvalidSwitch);
    return r;
  }
  if (type == kAnalogSwitch && (t[kDownLevel] > kMaxMillivolts || t[kUpLevel] > kMaxMillivolts)) {
    r.lines.push_back(res::kBadShiftValues);
    return r;
  }
  r.status = kStatusValid;
  return r;
}

// Only an on/off switch has the downshift cut cleared and the linked word reset; other tables are
// left as they are.
void SettleOnOff(sis::WordTable& t) {
  if ((t[kSwitchWord] & kSwitchTypeBits) == kOnOffSwitch) {
    t[kSwitchWord] &= static_cast<uint16_t>(~kCutDownshift);
    t[kLinkedC] = kLowestC;
  }
}

sis::WordTable PrepareForDialog(const sis::WordTable& source, int32_t status, const Descriptor& d,
                                uint32_t switchClass) {
  sis::WordTable t = status == kStatusUnknown || source.size() < kHeaderWords ? DefaultTable() : source;
  // Valid tables skip the repair and only have the linked word settled at the end.
  if (status < kStatusValid) {
    // Whole records only, at most the allowed number, at least one.
    size_t k = std::min<size_t>(GearCount(t), d.maxGears);
    // With maxGears 5 and seven records, k is 5 and the two extra records are dropped.
    t.resize(RecordAt(k));
    if (k == 0) {
      t.insert(t.end(), {0, kMaxMillivolts, kNeutral});
      k = 1;
    }
    t[0] = static_cast<uint16_t>(t.size() * 2);
    for (size_t g = 0; g < k; ++g) {
      uint16_t& low = t[RecordAt(g)];
      uint16_t& high = t[RecordAt(g) + 1];
      uint16_t& code = t[RecordAt(g) + 2];
      low = Limit(low, kMaxMillivolts);
      high = Limit(high, kMaxMillivolts);
      // An inverted window is closed onto its high edge.
      if (high < low) low = high;
      // Codes above the top gear become the top gear: with maxGears 5, kNeutral + 7 becomes
      // kNeutral + 5; codes below reverse become neutral.
      if (code >= kReverse) {
        code = static_cast<uint16_t>(std::min<uint32_t>(code, kNeutral + d.maxGears));
      } else {
        code = kNeutral;
      }
    }
    uint16_t& sw = t[kSwitchWord];
    sw = static_cast<uint16_t>(sw & d.switchBits);
    const uint16_t type = sw & kSwitchTypeBits;
    // Both type bits set, or none, is never allowed, so the type is chosen again.
    const bool allowed = (type == kOnOffSwitch && (switchClass & kOnOffClasses) != 0) ||
                         (type == kAnalogSwitch && (switchClass & kAnalogClasses) != 0);
    if (!allowed) {
      sw &= static_cast<uint16_t>(~kSwitchTypeBits);
      // On/off is taken when the input class and the descriptor both allow it; otherwise analog.
      if ((switchClass & kOnOffClasses) != 0 && (d.switchBits & kOnOffSwitch) != 0) sw |= kOnOffSwitch;
      if ((sw & kOnOffSwitch) == 0) sw |= kAnalogSwitch;
    }
    if ((sw & kSwitchTypeBits) == kAnalogSwitch) {
      t[kDownLevel] = Limit(t[kDownLevel], kMaxMillivolts);
      t[kUpLevel] = Limit(t[kUpLevel], kMaxMillivolts);
    } else {
      t[kDownLevel] = 0;
      t[kUpLevel] = kOnOffUpLevel;
    }
    t[kGap] = Limit(t[kGap], kMaxGap);
    t[kDownRpm] = Limit(t[kDownRpm], kMaxRpm);
    t[kUpRpm] = Limit(t[kUpRpm], kMaxRpm);
    t[kUpThrottle] = Limit(t[kUpThrottle], kMaxThrottle);
  }
  if ((t[kSwitchWord] & kSwitchTypeBits) == kOnOffSwitch) {
    SettleOnOff(t);
  } else if (t[kLinkedC] < kLowestC) {
    t[kLinkedC] = kLowestC;
  }
  return t;
}

GearName NameOf(uint16_t code) {
  if (code == kReverse) return {GearName::Kind::Reverse, 0};
  // Every code at or below kNeutral other than reverse reads as neutral.
  if (code <= kNeutral) return {GearName::Kind::Neutral, 0};
  return {GearName::Kind::Forward, static_cast<uint32_t>(code - kNeutral)};
}

Windows ComputeWindows(const std::vector<uint32_t>& means) {
  Windows out;
  const size_t k = means.size();
  out.windows.resize(k);
  if (k == 0) return out;
  std::vector<size_t> order(k);
  std::iota(order.begin(), order.end(), size_t{0});
  // The stable sort keeps equal means in gear order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return means[a] < means[b]; });
  const int64_t vmin = means[order.front()];
  const int64_t vmax = means[order.back()];
  // The nearest mean above / below v among all gears, for the gears at either
  // end; none when every mean is v.
  auto nearestAbove = [&](int64_t v) -> std::optional<int64_t> {
    for (size_t i : order) {
      if (means[i] > v) return means[i];
    }
    return std::nullopt;
  };
  auto nearestBelow = [&](int64_t v) -> std::optional<int64_t> {
    for (size_t n = k; n-- > 0;) {
      if (means[order[n]] < v) return means[order[n]];
    }
    return std::nullopt;
  };
  // Means 1000, 2000 and 4000 give windows 600 to 1400, 1600 to 2800 and 3200 to 4800: each edge
  // reaches 40% of the way to the neighbouring mean, and an end gear mirrors its inner distance.
  for (size_t at = 0; at < k; ++at) {
    const int64_t v = means[order[at]];
    // The second of two equal means gets a zero lower distance unless they are the lowest, so its
    // window starts at its mean.
    if (at > 0 && means[order[at - 1]] == v) out.apart = false;
    int64_t dLow = 0;
    if (v == vmin) {
      const auto above = nearestAbove(v);
      dLow = above ? *above - v : v;
    } else {
      dLow = v - means[order[at - 1]];
    }
    int64_t dHigh = 0;
    if (v == vmax) {
      const auto below = nearestBelow(v);
      // A lone gear, or gears all at one mean, reach 40% of the way up to kMaxMillivolts and down
      // by 40% of the mean.
      dHigh = below ? v - *below : kMaxMillivolts - v;
    } else {
      dHigh = means[order[at + 1]] - v;
    }
    GearWindow& w = out.windows[order[at]];
    w.low = Clamp(v - 40 * dLow / 100);
    w.high = Clamp(v + 40 * dHigh / 100);
  }
  return out;
}

}  // namespace gea
