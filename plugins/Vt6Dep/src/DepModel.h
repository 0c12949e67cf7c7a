// The overshoot recording model: the channel descriptor, the channel
// configuration table, the piloting map's class and the channel check. Pure
// functions: the instance asks the host and hands the answers in.
#ifndef VT6DEP_DEP_MODEL_H
#define VT6DEP_DEP_MODEL_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sis/framework/tables.h"

namespace vt6dep {

// The finished masks hold one bit per channel: a descriptor with more
// channels is refused at opening.
inline constexpr size_t kMaxChannels = 32;

inline constexpr size_t kConfigWords = 21;
inline constexpr uint16_t kImmediateAlarm = 0x0001;
inline constexpr uint16_t kCumulativeAlarm = 0x0002;
inline constexpr uint16_t kAlarmBits = kImmediateAlarm | kCumulativeAlarm;
inline constexpr uint16_t kMinRecording = 0x4000;
inline constexpr uint16_t kMaxRecording = 0x8000;
inline constexpr uint16_t kRecordingBits = kMinRecording | kMaxRecording;

// Configuration table words.
enum Word : size_t {
  kModeWord = 4, kImmediateTime = 5, kCumulativeOn = 6, kCumulativeOff = 7, kOvershootCount = 8,
  kDataLow = 9, kDataHigh = 10, kSecondLow = 11, kSecondHigh = 12,
  kExtremeValue = 13, kOvershoots = 14, kExtremeTime = 15, kTotalTime = 17, kLastRecordingWord = 20,
};

inline constexpr uint16_t kTimeLimit = 60000;

// Channel statuses.
inline constexpr int32_t kNotChecked = -2;
inline constexpr int32_t kFormatUnknown = -1;
inline constexpr int32_t kErrors = 0;
inline constexpr int32_t kValid = 1;

// One channel of the descriptor (three 32-bit words).
struct ChannelRef {
  int32_t configId = 0;
  int32_t mapId = 0;
  uint16_t modes = 0;  // piloting modes the ECU accepts
};

// The descriptor's channels, or nullopt when it breaks its rules (size,
// word count, 1 + 3k words, at least one channel, modes below 4, at most
// kMaxChannels channels).
std::optional<std::vector<ChannelRef>> ParseDescriptor(const sis::LongTable& words);

// The 6-word image of a channel's descriptor words.
std::vector<uint16_t> ChannelImage(const ChannelRef& ref);

// The piloting map's class: 0, 1, 2 or -1 (see MapClass rules in the
// check); nullopt when the words do not hold every breakpoint and cell.
std::optional<int32_t> MapClass(const sis::WordTable& map, bool hasSecond);

// A 32-bit identifier from a low and a high word.
inline int32_t Identifier(const sis::WordTable& t, size_t low) {
  return static_cast<int32_t>(static_cast<uint32_t>(t[low]) | (static_cast<uint32_t>(t[low + 1]) << 16));
}

// True when the table has the 21 words of a configuration (byte size 42 or 43).
bool HasConfigShape(const sis::WordTable& t);

// What the check needs from the host besides the table.
struct CheckInputs {
  uint16_t modes = 0;
  bool dataResolves = false;
  bool secondResolves = false;
  std::optional<int32_t> mapClass;  // nullopt: the map could not be read
};

struct CheckResult {
  int32_t status = kNotChecked;
  std::vector<int32_t> lines;  // string numbers, in order
};

// The channel check from the shape test on (the attribute test is the caller's).
CheckResult CheckChannel(const sis::WordTable& table, const CheckInputs& in);

// ENREGDEP: the string number naming a recording state.
int32_t RecordingStateText(int32_t value, int32_t kind);

// "%1uh/%1umn/%1us/%1ucent" of a duration in milliseconds.
std::wstring DurationText(uint32_t ms);

}  // namespace vt6dep

#endif
