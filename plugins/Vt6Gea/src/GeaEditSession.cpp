/*
 * Applies the gearbox dialogs' edits to a private working copy of the table. Gear limits and
 * switch levels are clamped to 0 to 5000 mV, and word 0 is kept at the table's byte size whenever
 * gears are added or dropped. The four shift thresholds arrive as typed texts and are written only
 * when all of them parse within their limits. Choosing the switch type also rewrites the level
 * words and, for on-off, clears the downshift cut; SetLevel is ignored while the type is on-off.
 */
#include "GeaEditSession.h"

#include <algorithm>
#include <cwctype>

#include "resource_ids.h"

namespace res = vt6gea::res;

namespace {

// Clamping happens before narrowing, so -20 gives 0 and 7000 gives 5000 instead of wrapping in the
// 16-bit word.
uint16_t Millivolts(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, gea::kMaxMillivolts)); }

// A decimal number of at most `limit`; nullopt for an empty, non-numeric or
// larger text.
std::optional<uint16_t> Parse(const std::wstring& text, uint16_t limit) {
  // Any limit fits in six digits (at most 65535), and six digits (at most 999999) cannot overflow
  // the 32-bit accumulator.
  if (text.empty() || text.size() > 6) return std::nullopt;
  uint32_t v = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') return std::nullopt;
    v = v * 10 + static_cast<uint32_t>(ch - L'0');
  }
  // With limit 60000, "60001" fails and "60000" passes.
  if (v > limit) return std::nullopt;
  return static_cast<uint16_t>(v);
}

}  // namespace

GeaEditSession::GeaEditSession(sis::WordTable copy, gea::Descriptor descriptor, uint32_t switchClass,
                               std::wstring machine)
    : table_(std::move(copy)), descriptor_(descriptor), switchClass_(switchClass), machine_(std::move(machine)) {}

void GeaEditSession::SetLow(size_t gear, int32_t millivolts) { table_[gea::RecordAt(gear)] = Millivolts(millivolts); }

void GeaEditSession::SetHigh(size_t gear, int32_t millivolts) {
  table_[gea::RecordAt(gear) + 1] = Millivolts(millivolts);
}

void GeaEditSession::SetGearCount(size_t count) {
  // This is the highest forward code: with maxGears 5, lastCode is 0x8005.
  const uint32_t lastCode = gea::kNeutral + descriptor_.maxGears;
  count = std::clamp<size_t>(count, 1, descriptor_.maxGears);
  while (Gears() > count) table_.resize(table_.size() - gea::kRecordWords);
  while (Gears() < count) {
    // A new gear's code follows the last gear's code: reverse 0x7FFF is followed by neutral
    // 0x8000, then 0x8001 and so on. Codes stop at lastCode, so any further gears repeat it. An
    // empty table starts from reverse, so its first gear is neutral.
    const uint32_t previous = Gears() > 0 ? Code(Gears() - 1) : gea::kReverse;
    const auto code = static_cast<uint16_t>(std::min<uint32_t>(previous + 1, lastCode));
    // A new gear gets the widest window, 0 to 5000 mV.
    table_.insert(table_.end(), {0, gea::kMaxMillivolts, code});
  }
  // Word 0 holds the byte size: 11 header words plus two gears make 17 words, so 34 bytes.
  table_[0] = static_cast<uint16_t>(table_.size() * 2);
}

std::vector<uint16_t> GeaEditSession::NameCodes() const {
  std::vector<uint16_t> codes = {gea::kReverse, gea::kNeutral};
  for (uint32_t n = 1; n <= descriptor_.maxGears; ++n) codes.push_back(static_cast<uint16_t>(gea::kNeutral + n));
  return codes;
}

std::optional<GeaEditSession::ShiftFault> GeaEditSession::ApplyShift(
    const std::array<std::wstring, kShiftFields>& texts) {
  struct Rule {
    ShiftField field;
    uint16_t limit;
    int32_t message;
  };
  // Fields are checked in the page's order rather than the enum's order, so the fault reported is
  // the topmost bad field. Both RPM fields share one message.
  static constexpr Rule kOrder[] = {{kGapField, gea::kMaxGap, res::kGapOutOfLimits},
                                    {kUpRpmField, gea::kMaxRpm, res::kRpmOutOfLimits},
                                    {kDownRpmField, gea::kMaxRpm, res::kRpmOutOfLimits},
                                    {kUpThrottleField, gea::kMaxThrottle, res::kThrottleOutOfLimits}};
  std::array<uint16_t, kShiftFields> values{};
  for (const Rule& rule : kOrder) {
    const auto value = Parse(texts[rule.field], rule.limit);
    if (!value) return ShiftFault{rule.field, rule.message};
    values[rule.field] = *value;
  }
  // Nothing is written until every text has passed, so a fault leaves the table untouched.
  for (size_t f = 0; f < kShiftFields; ++f) table_[kShiftWords[f]] = values[f];
  return std::nullopt;
}

std::vector<uint16_t> GeaEditSession::SwitchEntries() const {
  std::vector<uint16_t> entries;
  // An entry is offered only when the descriptor allows the bit and the switch input's class
  // supports that type. An empty list offers no type.
  if (Allowed(gea::kOnOffSwitch) && (switchClass_ & gea::kOnOffClasses) != 0) entries.push_back(gea::kOnOffSwitch);
  if (Allowed(gea::kAnalogSwitch) && (switchClass_ & gea::kAnalogClasses) != 0) entries.push_back(gea::kAnalogSwitch);
  return entries;
}


int32_t GeaEditSession::SwitchInputText() const {
  // Bits 0x08 and 0x10 select the analog, logic or mixed label. With neither bit set, 0x20 alone
  // gives the differential label.
  switch (switchClass_ & 0x18) {
    case 0x08: return res::kInputAnalog;
    case 0x10: return res::kInputLogic;
    case 0x18: return res::kInputMixed;
    default: return (switchClass_ & 0x20) != 0 ? res::kInputDifferential : res::kNoSwitchType;
  }
}

void GeaEditSession::ChooseSwitch(uint16_t bits) {
  uint16_t& sw = table_[gea::kSwitchWord];
  // Only the two type bits change; the ignition bits keep their state.
  sw = static_cast<uint16_t>((sw & ~gea::kSwitchTypeBits) | (bits & gea::kSwitchTypeBits));
  if (OnOff()) {
    // For on-off, the levels are fixed at 0 and 0xFFFF. The downshift cut is cleared because
    // CutDownshiftAllowed also requires an analog switch.
    sw &= static_cast<uint16_t>(~gea::kCutDownshift);
    table_[gea::kDownLevel] = 0;
    table_[gea::kUpLevel] = gea::kOnOffUpLevel;
  } else {
    // This brings a 0xFFFF level left by an earlier on-off choice back to 5000.
    table_[gea::kDownLevel] = std::min(table_[gea::kDownLevel], gea::kMaxMillivolts);
    table_[gea::kUpLevel] = std::min(table_[gea::kUpLevel], gea::kMaxMillivolts);
  }
}

void GeaEditSession::SetLevel(size_t word, int32_t millivolts) {
  if (!OnOff()) table_[word] = Millivolts(millivolts);
}

void GeaEditSession::SetBit(uint16_t bit, bool on) {
  uint16_t& sw = table_[gea::kSwitchWord];
  sw = static_cast<uint16_t>(on ? (sw | bit) : (sw & ~bit));
}
