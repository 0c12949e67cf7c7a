/*
 * Checks, reads and writes the auxiliary CAN word table. Check walks the header, then each frame
 * and its value records, collecting messages per frame. It stops on the first structural fault,
 * marking the result unusable. Parse reads the same layout without judging it, so it relies on
 * Check having passed. Build writes a Configuration back and recomputes the position list, so its
 * output satisfies Check's list rule.
 */
#include "XcanConfig.h"

#include <algorithm>
#include <bit>

#include "resource_ids.h"

namespace xcan {
namespace {

namespace res = vt6xcan::res;

// A byte position is either a byte of the 8-byte data field or 0xFF for none.
bool PositionOk(uint8_t position) { return position <= 7 || position == kNoByte; }

// Keeps each message once per frame, in the order first found.
void Add(FrameReport& frame, int32_t message) {
  if (std::find(frame.messages.begin(), frame.messages.end(), message) == frame.messages.end()) {
    frame.messages.push_back(message);
  }
}

uint16_t Low16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

}  // namespace

// Three words: a byte size of 6, an empty position list (n = 0) and bus 0 at word 2, with no frame
// after it.
sis::WordTable EmptyConfiguration() { return {6, 0, 0}; }

bool CheckResult::HasErrors() const {
  if (general != 0) return true;
  for (const FrameReport& f : frames) {
    if (!f.messages.empty()) return true;
  }
  return false;
}

int32_t CheckResult::Status() const {
  if (!usable) return kStatusUnusable;
  return HasErrors() ? kStatusErrors : kStatusValid;
}

CheckResult Check(const sis::WordTable& t, const Limits& limits, const VariableTest& variableOk) {
  CheckResult r;
  const size_t size = t.size();
  // Marks the result unusable with a general text, and returns it with the frames examined so far.
  auto structural = [&](int32_t general) {
    r.usable = false;
    r.general = general;
    return r;
  };
  if (size < 2) return structural(res::kUnknownConfiguration);
  const size_t n = t[1];
  // Words 0 and 1, n list entries and the bus word must fit. With 3 words, only n = 0 passes.
  if (n + 3 > size) return structural(res::kUnknownConfiguration);
  const uint16_t bus = t[2 + n];
  // Bus 0 (not activated) passes both tests. Bits outside the allowed set fail, and so does more
  // than one bit set, for example 0x8800.
  if ((bus & ~limits.allowedBuses) != 0) return structural(res::kUnknownConfiguration);
  if (std::popcount(bus) > 1) return structural(res::kManyBuses);

  size_t listUsed = 0;
  size_t w = 3 + n;
  // Every remaining word must belong to a frame, so trailing words become a truncated frame and
  // fail.
  for (size_t f = 0; w < size; ++f) {
    FrameReport& frame = r.frames.emplace_back();
    auto fault = [&](int32_t message) {
      Add(frame, message);
      r.usable = false;
    };
    if (size - w < kFrameHeaderWords) {
      fault(res::kUnknownConfiguration);
      return r;
    }
    frame.hasIdentifier = true;
    frame.extended = (t[w + 2] & kExtendedBit) != 0;
    // For example, high word 0xC001 and low word 0x2345 give a 29-bit emission frame with
    // identifier 0x12345.
    frame.identifier = (static_cast<uint32_t>(t[w + 2] & kIdentifierHighMask) << 16) | t[w + 1];
    if ((t[w + 2] & kEmissionBit) == 0) {
      fault(res::kReception);
      return r;
    }
    // Too many frames and a period below 10 are reported but do not stop the walk.
    if (f >= limits.maxFrames) Add(frame, res::kTooManyFrames);
    if (t[w] < kMinPeriod) Add(frame, res::kPeriodFault);
    const size_t g = t[w + 3];
    // All g records must fit. For example, a frame at word 3 with g = 2 needs at least 3 + 4 + 8 =
    // 15 words.
    if (g > kMaxValues || w + kFrameHeaderWords + kRecordWords * g > size) {
      fault(res::kUnknownConfiguration);
      return r;
    }
    const uint32_t top = frame.extended ? kMaxExtendedIdentifier : kMaxStandardIdentifier;
    if (frame.identifier < kMinIdentifier || frame.identifier > top) {
      fault(res::kIdentifierFault);
      return r;
    }
    for (size_t k = 0; k < g; ++k) {
      const size_t p = w + kFrameHeaderWords + kRecordWords * k;
      const uint16_t lowHalf = t[p];
      const uint16_t highHalf = t[p + 1];
      if (lowHalf != 0) {
        // The next entry of the position list must point just before this record.
        if (listUsed >= n || t[2 + listUsed] != p - 1) {
          fault(res::kUnknownConfiguration);
          return r;
        }
        ++listUsed;
      }
      // A high half of 1..3 is a variable reference. Anything else passes only as the constant
      // marker 0xFFFF with a low half of 0.
      if (highHalf >= 1 && highHalf <= 3) {
        if (!variableOk((static_cast<uint32_t>(highHalf) << 16) | lowHalf)) Add(frame, res::kVariableFault);
      } else if (!(highHalf == kConstantHigh && lowHalf == 0)) {
        Add(frame, res::kValueType);
      }
      const auto lowByte = static_cast<uint8_t>(t[p + 3] & 0xFF);
      const auto highByte = static_cast<uint8_t>(t[p + 3] >> 8);
      // A bad byte position is structural and ends the check.
      if (!PositionOk(lowByte) || !PositionOk(highByte)) {
        fault(res::kBytePosition);
        return r;
      }
    }
    w += kFrameHeaderWords + kRecordWords * g;
  }
  // Entries left in the position list point at words that hold no variable:
  // the ECU would patch them as if they did.
  if (listUsed != n) return structural(res::kUnknownConfiguration);
  return r;
}

// Frames are read while a full header fits, and g is clamped to the records that fit. Odd values
// are taken as they stand.
Configuration Parse(const sis::WordTable& t) {
  Configuration c;
  if (t.size() < 3) return c;
  const size_t n = t[1];
  if (n + 3 > t.size()) return c;
  c.bus = t[2 + n];
  size_t w = 3 + n;
  while (w + kFrameHeaderWords <= t.size()) {
    Frame f;
    f.period = t[w];
    f.identifier = (static_cast<uint32_t>(t[w + 2] & kIdentifierHighMask) << 16) | t[w + 1];
    f.extended = (t[w + 2] & kExtendedBit) != 0;
    const size_t g = std::min<size_t>(t[w + 3], (t.size() - w - kFrameHeaderWords) / kRecordWords);
    for (size_t k = 0; k < g; ++k) {
      const size_t p = w + kFrameHeaderWords + kRecordWords * k;
      Value v;
      // Only the high half 0xFFFF marks a constant. Any other record becomes a reference built
      // from both halves.
      v.constant = t[p + 1] == kConstantHigh;
      v.reference = v.constant ? 0 : (static_cast<uint32_t>(t[p + 1]) << 16) | t[p];
      v.number = v.constant ? t[p + 2] : 0;
      v.low = static_cast<uint8_t>(t[p + 3] & 0xFF);
      v.high = static_cast<uint8_t>(t[p + 3] >> 8);
      f.values.push_back(v);
    }
    c.frames.push_back(std::move(f));
    w += kFrameHeaderWords + kRecordWords * g;
  }
  return c;
}

// Frame words are gathered first, because their offsets in the table depend on n. Example: one
// frame with one variable record at frame index 4 gives n = 1 and start = 4. The list entry is
// then 4 + 4 - 1 = 7, the word before the record at 8.
sis::WordTable Build(const Configuration& c) {
  std::vector<uint16_t> frames;
  std::vector<size_t> recordsWithVariable;  // index in `frames` of each record whose word 0 is not 0
  for (const Frame& f : c.frames) {
    frames.push_back(static_cast<uint16_t>(f.period));
    frames.push_back(Low16(f.identifier));
    // Bit 14 is set on every frame; the identifier's high bits are masked to 14.
    uint16_t high = static_cast<uint16_t>((f.identifier >> 16) & kIdentifierHighMask) | kEmissionBit;
    if (f.extended) high |= kExtendedBit;
    frames.push_back(high);
    frames.push_back(static_cast<uint16_t>(f.values.size()));
    for (const Value& v : f.values) {
      const uint16_t lowHalf = v.constant ? 0 : Low16(v.reference);
      // Constants and references with a low half of 0 get no list entry, matching Check, which
      // consumes one only for a nonzero low half.
      if (lowHalf != 0) recordsWithVariable.push_back(frames.size());
      frames.push_back(lowHalf);
      frames.push_back(v.constant ? kConstantHigh : static_cast<uint16_t>(v.reference >> 16));
      frames.push_back(v.constant ? static_cast<uint16_t>(v.number) : 0);
      frames.push_back(static_cast<uint16_t>((static_cast<uint16_t>(v.high) << 8) | v.low));
    }
  }
  const size_t n = recordsWithVariable.size();
  const size_t start = 3 + n;  // index of the first frame word
  sis::WordTable t = sis::MakeWordTable(start + frames.size());
  t[1] = static_cast<uint16_t>(n);
  for (size_t i = 0; i < n; ++i) t[2 + i] = static_cast<uint16_t>(start + recordsWithVariable[i] - 1);
  t[2 + n] = c.bus;
  std::copy(frames.begin(), frames.end(), t.begin() + static_cast<std::ptrdiff_t>(start));
  return t;
}

}  // namespace xcan
