/*
 * Holds the dialogs' editable copy of a configuration. The constructor turns the parsed table into
 * text fields: the identifier in hexadecimal, the period and constants in decimal. The dialogs
 * change frames and values through the insert, delete and set methods. Edited turns the text back
 * into a Configuration and reports the first fault with its frame index. Validate adds the frame
 * limit, the reserved identifiers and a final Check of the built table. ValidateBus and BusTable
 * keep the original frames and change only the bus.
 */
#include "XcanEditSession.h"

#include <array>
#include <cwctype>

#include "resource_ids.h"

namespace xcan {
namespace {

namespace res = vt6xcan::res;

// Bus types in the order of their table (plain speeds, then the protocols).
constexpr std::array<uint16_t, 8> kTableOrder = {kBus125k,   kBus250k,           kBus500k,    kBus1M,
                                                 kBusQuorex, kBusQuorexExtended, kBusQuolite, kBusQuoliteExtended};
// The order in which the selector lists the protocol buses.
constexpr std::array<uint16_t, 4> kProtocolOrder = {kBusQuorex, kBusQuorexExtended, kBusQuolite, kBusQuoliteExtended};

std::wstring Trimmed(const std::wstring& text) {
  size_t a = 0, b = text.size();
  while (a < b && std::iswspace(text[a])) ++a;
  while (b > a && std::iswspace(text[b - 1])) --b;
  return text.substr(a, b - a);
}

// Accepts at most 10 digits, with no sign. Accumulating in 64 bits lets ten decimal digits be
// compared before narrowing, so "4294967296" is rejected rather than wrapped. Empty text fails.
std::optional<uint32_t> ParseDigits(const std::wstring& digits, uint32_t base) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (wchar_t c : digits) {
    uint32_t d = 0;
    if (c >= L'0' && c <= L'9') {
      d = static_cast<uint32_t>(c - L'0');
    } else if (base == 16 && c >= L'a' && c <= L'f') {
      d = static_cast<uint32_t>(c - L'a' + 10);
    } else if (base == 16 && c >= L'A' && c <= L'F') {
      d = static_cast<uint32_t>(c - L'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + d;
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// Uppercase, padded to at least 3 digits. For example, 0x7 gives "007" and 0x12345 gives "12345".
std::wstring HexText(uint32_t value) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring out;
  do {
    out.insert(out.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  while (out.size() < 3) out.insert(out.begin(), L'0');
  return out;
}

// Identifiers from 0x300 up to `last` are reserved.
bool Reserved(uint32_t identifier, uint32_t last) { return identifier >= 0x300 && identifier <= last; }

}  // namespace

std::optional<uint32_t> ParseHex(const std::wstring& text) {
  std::wstring t = Trimmed(text);
  // The 0x prefix is stripped only when digits follow, so "0x" alone fails.
  if (t.size() > 2 && t[0] == L'0' && (t[1] == L'x' || t[1] == L'X')) t = t.substr(2);
  return ParseDigits(t, 16);
}

std::optional<uint32_t> ParseDecimal(const std::wstring& text) { return ParseDigits(Trimmed(text), 10); }

XcanEditSession::XcanEditSession(const sis::WordTable& table, const Limits& limits, VariableTest variableOk)
    : limits_(limits), variableOk_(std::move(variableOk)), original_(Parse(table)), bus_(original_.bus) {
  for (const Frame& f : original_.frames) {
    EditFrame e;
    e.identifier = HexText(f.identifier);
    e.period = std::to_wstring(f.period);
    e.extended = f.extended;
    for (const Value& v : f.values) {
      // A variable's number field becomes "0", since Parse leaves its number at 0.
      e.values.push_back({v.constant, v.reference, std::to_wstring(v.number), v.low, v.high});
    }
    frames_.push_back(std::move(e));
  }
}

std::vector<uint16_t> XcanEditSession::EditorBuses() const {
  // Entry 0 (not activated) comes first, then each allowed bit in table order.
  std::vector<uint16_t> buses{0};
  for (uint16_t bit : kTableOrder) {
    if (limits_.allowedBuses & bit) buses.push_back(bit);
  }
  return buses;
}

// Locked means the bus is a plain speed: nonzero with no protocol bit.
bool XcanEditSession::SelectorLocked() const { return bus_ != 0 && (bus_ & kProtocolBits) == 0; }

std::vector<uint16_t> XcanEditSession::SelectorBuses() const {
  if (SelectorLocked()) return {bus_};
  std::vector<uint16_t> buses{0};
  for (uint16_t bit : kProtocolOrder) {
    if (limits_.allowedBuses & bit) buses.push_back(bit);
  }
  return buses;
}

size_t XcanEditSession::InsertFrame(size_t after) {
  // The new frame goes after `after`, clamped to the end, or at 0 in an empty list.
  const size_t at = frames_.empty() ? 0 : std::min(after + 1, frames_.size());
  EditFrame f;
  // The new identifier is the previous frame's plus one while that is below 0x7FF, else 0x100. For
  // example, "1A0" gives "1A1" and "7FF" gives "100".
  uint32_t id = 0x100;
  if (!frames_.empty()) {
    const auto previous = ParseHex(frames_[at - 1].identifier);
    if (previous && *previous < kMaxStandardIdentifier) id = *previous + 1;
  }
  f.identifier = HexText(id);
  f.period = L"100";
  frames_.insert(frames_.begin() + static_cast<std::ptrdiff_t>(at), std::move(f));
  return at;
}

void XcanEditSession::DeleteFrame(size_t index) {
  if (index < frames_.size()) frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(index));
}

void XcanEditSession::PlaceStandard(EditFrame& frame) const {
  for (size_t k = 0; k < frame.values.size(); ++k) {
    // Standard frames place value k on bytes 2k and 2k+1, so value 2 takes bytes 4 and 5. Values
    // from the fifth on get no byte.
    const bool placed = k < kMaxStandardValues;
    frame.values[k].low = placed ? static_cast<uint8_t>(2 * k) : kNoByte;
    frame.values[k].high = placed ? static_cast<uint8_t>(2 * k + 1) : kNoByte;
  }
}

void XcanEditSession::SetExtended(size_t frame, bool extended) {
  if (frame >= frames_.size()) return;
  frames_[frame].extended = extended;
  if (!extended) PlaceStandard(frames_[frame]);
}

size_t XcanEditSession::ValueLimit(size_t frame) const {
  // An index outside the frames gets the standard limit of 4.
  return frame < frames_.size() && frames_[frame].extended ? kMaxValues : kMaxStandardValues;
}

bool XcanEditSession::CanInsertValue(size_t frame) const {
  return frame < frames_.size() && frames_[frame].values.size() < ValueLimit(frame);
}

size_t XcanEditSession::InsertValue(size_t frame, size_t after) {
  // A full frame, or a frame index out of range, returns `after` unchanged and inserts nothing.
  if (!CanInsertValue(frame)) return after;
  EditFrame& f = frames_[frame];
  const size_t at = f.values.empty() ? 0 : std::min(after + 1, f.values.size());
  EditValue v;
  if (f.extended) {
    // An extended frame's new value takes the first two free bytes. With 0, 1 and 3 used, it gets
    // low 2 and high 4. With one free byte, high stays 0xFF, and with none both do, which Edited
    // rejects as no position.
    std::array<bool, 8> used{};
    for (const EditValue& other : f.values) {
      if (other.low <= 7) used[other.low] = true;
      if (other.high <= 7) used[other.high] = true;
    }
    for (uint8_t b = 0; b < 8; ++b) {
      if (used[b]) continue;
      if (v.low == kNoByte) {
        v.low = b;
      } else {
        v.high = b;
        break;
      }
    }
  }
  f.values.insert(f.values.begin() + static_cast<std::ptrdiff_t>(at), v);
  // Standard frames are re-placed so that positions follow the value order.
  if (!f.extended) PlaceStandard(f);
  return at;
}

void XcanEditSession::DeleteValue(size_t frame, size_t index) {
  if (frame >= frames_.size() || index >= frames_[frame].values.size()) return;
  EditFrame& f = frames_[frame];
  f.values.erase(f.values.begin() + static_cast<std::ptrdiff_t>(index));
  if (!f.extended) PlaceStandard(f);
}

std::optional<Configuration> XcanEditSession::Edited(Verdict& verdict) const {
  Configuration c;
  c.bus = bus_;
  for (size_t i = 0; i < frames_.size(); ++i) {
    const EditFrame& e = frames_[i];
    // Records the message and the frame's index, and ends the conversion.
    auto fail = [&](int32_t message) {
      verdict = {message, i};
      return std::nullopt;
    };
    Frame f;
    f.extended = e.extended;
    const auto id = ParseHex(e.identifier);
    const uint32_t top = e.extended ? kMaxExtendedIdentifier : kMaxStandardIdentifier;
    if (!id || *id < kMinIdentifier || *id > top) return fail(e.extended ? res::kExtendedRange : res::kStandardRange);
    f.identifier = *id;
    const auto period = ParseDecimal(e.period);
    if (!period || *period < kMinPeriod || *period > kMaxPeriod) return fail(res::kPeriodRange);
    f.period = *period;
    if (e.values.size() > (e.extended ? kMaxValues : kMaxStandardValues)) return fail(res::kUnknownError);
    // A byte used twice within one frame, by any values, fails as the same byte.
    std::array<bool, 8> used{};
    for (const EditValue& v : e.values) {
      for (uint8_t b : {v.low, v.high}) {
        if (b == kNoByte) continue;
        if (b > 7) return fail(res::kUnknownError);
        if (used[b]) return fail(res::kSameByte);
        used[b] = true;
      }
    }
    for (const EditValue& v : e.values) {
      if (v.low == kNoByte && v.high == kNoByte) return fail(res::kNoPosition);
    }
    for (const EditValue& v : e.values) {
      Value out;
      out.constant = v.constant;
      out.low = v.low;
      out.high = v.high;
      if (v.constant) {
        const auto number = ParseDecimal(v.number);
        if (!number) return fail(res::kUnknownError);
        if (*number > kMaxConstant) return fail(res::kConstantRange);
        out.number = *number;
      } else {
        // A variable value with no variable chosen has reference 0 and fails.
        if (v.reference == 0) return fail(res::kUnknownError);
        out.reference = v.reference;
      }
      f.values.push_back(out);
    }
    c.frames.push_back(std::move(f));
  }
  return c;
}

XcanEditSession::Verdict XcanEditSession::Reserved(const Configuration& c) const {
  uint32_t last = 0;
  int32_t message = 0;
  // Protocol buses reserve 0x300..0x303, and their extended forms 0x300..0x30F. Only 11-bit frames
  // are tested, and other buses reserve nothing.
  if (c.bus == kBusQuorex || c.bus == kBusQuolite) {
    last = 0x303;
    message = res::kReservedQuorex;
  } else if (c.bus == kBusQuorexExtended || c.bus == kBusQuoliteExtended) {
    last = 0x30F;
    message = res::kReservedExtended;
  } else {
    return {};
  }
  for (size_t i = 0; i < c.frames.size(); ++i) {
    if (!c.frames[i].extended && xcan::Reserved(c.frames[i].identifier, last)) return {message, i};
  }
  return {};
}

XcanEditSession::Verdict XcanEditSession::Validate() const {
  Verdict verdict;
  const auto edited = Edited(verdict);
  if (!edited) return verdict;
  // The frame limit's fault points at the last frame.
  if (edited->frames.size() > limits_.maxFrames) return {res::kTooManyFramesEdit, edited->frames.size() - 1};
  if (const Verdict reserved = Reserved(*edited); reserved.message != 0) return reserved;
  // Whatever the rules above let through must still be a valid table.
  if (Check(Build(*edited), limits_, variableOk_).Status() != kStatusValid) return {res::kUnknownError, 0};
  return {};
}

XcanEditSession::Verdict XcanEditSession::ValidateBus() const {
  Configuration c = original_;
  c.bus = bus_;
  return Reserved(c);
}

sis::WordTable XcanEditSession::Table() const {
  Verdict ignored;
  const auto edited = Edited(ignored);
  // Text that does not convert yields the original frames with the current bus.
  return edited ? Build(*edited) : BusTable();
}

sis::WordTable XcanEditSession::BusTable() const {
  Configuration c = original_;
  c.bus = bus_;
  return Build(c);
}

}  // namespace xcan
