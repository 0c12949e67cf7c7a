// The auxiliary CAN configuration table and its check, without the host.
//
// Table (16-bit words): 0 byte size, 1 n, 2..1+n the variable position list,
// 2+n the bus type, then the emission frames. A frame at word f: period,
// identifier low 16 bits, identifier high bits (bit 15: 29-bit identifier,
// bit 14: emission frame), g, then g value records of 4 words (reference low
// half or 0, high half 1..3 or 0xFFFF for a constant, the constant, byte
// positions: low byte = least significant byte's position, high byte = most
// significant byte's; 0..7 or 0xFF for none). The position list holds, in
// frame order, for each record whose word 0 is not 0, the index of the word
// before that record.
#ifndef VT6XCAN_CONFIG_H
#define VT6XCAN_CONFIG_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sis/framework/tables.h"

namespace xcan {

inline constexpr int32_t kStatusNotReceived = -2;
inline constexpr int32_t kStatusUnusable = -1;
inline constexpr int32_t kStatusErrors = 0;
inline constexpr int32_t kStatusValid = 1;

// Bus type bits.
inline constexpr uint16_t kBus125k = 0x0800;
inline constexpr uint16_t kBus250k = 0x1000;
inline constexpr uint16_t kBus500k = 0x2000;
inline constexpr uint16_t kBus1M = 0x4000;
inline constexpr uint16_t kBusQuorex = 0x8000;
inline constexpr uint16_t kBusQuorexExtended = 0x0400;
inline constexpr uint16_t kBusQuolite = 0x0200;
inline constexpr uint16_t kBusQuoliteExtended = 0x0100;
inline constexpr uint16_t kBusBits = 0xFF00;
inline constexpr uint16_t kProtocolBits = kBusQuorex | kBusQuorexExtended | kBusQuolite | kBusQuoliteExtended;

// Frame word bits.
inline constexpr uint16_t kExtendedBit = 0x8000;
inline constexpr uint16_t kEmissionBit = 0x4000;
inline constexpr uint16_t kIdentifierHighMask = 0x3FFF;
inline constexpr uint16_t kConstantHigh = 0xFFFF;
inline constexpr uint8_t kNoByte = 0xFF;
inline constexpr size_t kFrameHeaderWords = 4;
inline constexpr size_t kRecordWords = 4;
inline constexpr size_t kMaxValues = 8;
inline constexpr size_t kMaxStandardValues = 4;
inline constexpr uint32_t kMinIdentifier = 0x007;
inline constexpr uint32_t kMaxStandardIdentifier = 0x7FF;
inline constexpr uint32_t kMaxExtendedIdentifier = 0x1FFFFFFF;
inline constexpr uint16_t kMinPeriod = 10;

// The opening table's limits: 6, the maximum number of frames, the allowed bus type bits.
struct Limits {
  uint16_t minimumSize = 6;
  uint32_t maxFrames = 0;
  uint16_t allowedBuses = 0;
};

// The table of a configuration with no frame and the bus not activated.
sis::WordTable EmptyConfiguration();

// Whether a value record's variable may be emitted: its reference resolves
// and shares a category bit with the emittable categories.
using VariableTest = std::function<bool(uint32_t reference)>;

// What the check found in one frame.
struct FrameReport {
  bool hasIdentifier = false;  // the identifier words were there to read
  uint32_t identifier = 0;
  bool extended = false;
  std::vector<int32_t> messages;  // string numbers, each once, in the order found
};

struct CheckResult {
  bool usable = true;
  int32_t general = 0;              // string number of the general text, 0 for none
  std::vector<FrameReport> frames;  // one per frame examined, up to a structural fault
  bool HasErrors() const;
  int32_t Status() const;
};

// The full check of `table`, stopping at the first structural fault.
CheckResult Check(const sis::WordTable& table, const Limits& limits, const VariableTest& variableOk);

// --- The configuration as the dialogs edit it ------------------------------------

struct Value {
  bool constant = true;
  uint32_t reference = 0;  // the variable's identifier (high half 1..3) when not a constant
  uint32_t number = 0;     // the constant (validated up to 65535)
  uint8_t low = kNoByte;   // byte of the least significant byte
  uint8_t high = kNoByte;  // byte of the most significant byte
};

struct Frame {
  uint32_t period = 100;
  uint32_t identifier = kMinIdentifier;
  bool extended = false;
  std::vector<Value> values;
};

struct Configuration {
  uint16_t bus = 0;
  std::vector<Frame> frames;
};

// Reads the frames of a structurally usable table (the check passed).
Configuration Parse(const sis::WordTable& table);
// The table of `config`: the position list recomputed, bit 14 set on every frame.
sis::WordTable Build(const Configuration& config);

}  // namespace xcan

#endif
