/*
 * Pure checks and conversions over host tables. ParseDescriptor splits the descriptor into channel
 * references and ChannelImage turns one back into 16-bit words. MapClass classes a piloting map,
 * and CheckChannel lists the string numbers of a configuration's faults. Nothing here calls the
 * host: the instance reads the tables and resolves the names, then hands the answers in through
 * CheckInputs.
 */
#include "DepModel.h"

#include <cstdio>

#include "resource_ids.h"

namespace vt6dep {
namespace {

constexpr size_t kMapHeader = 9;
constexpr uint16_t kMarks[3] = {2, 8, 10};

}  // namespace

std::optional<std::vector<ChannelRef>> ParseDescriptor(const sis::LongTable& w) {
  // Word 0 is the byte size, so 16 means 4 words: the first word plus one channel of three.
  // Requiring w[0] > 7 and 1 + 3k words forces k ≥ 1.
  if (w.empty() || w[0] <= 7 || w[0] % 4 != 0) return std::nullopt;
  if (w.size() != static_cast<size_t>(w[0]) / 4 || (w.size() - 1) % 3 != 0) return std::nullopt;
  const size_t n = (w.size() - 1) / 3;
  if (n > kMaxChannels) return std::nullopt;
  std::vector<ChannelRef> refs;
  for (size_t i = 0; i < n; ++i) {
    // Only the low 16 bits of the modes word are kept, and a value of 4 or more refuses the whole
    // descriptor.
    ChannelRef r{w[1 + 3 * i], w[2 + 3 * i], static_cast<uint16_t>(static_cast<uint32_t>(w[3 + 3 * i]) & 0xFFFF)};
    if (r.modes >= 4) return std::nullopt;
    refs.push_back(r);
  }
  return refs;
}

std::vector<uint16_t> ChannelImage(const ChannelRef& r) {
  const auto c = static_cast<uint32_t>(r.configId), m = static_cast<uint32_t>(r.mapId);
  // Each identifier is split low word first, the order in which Identifier reassembles it.
  return {12, static_cast<uint16_t>(c & 0xFFFF), static_cast<uint16_t>(c >> 16),
          static_cast<uint16_t>(m & 0xFFFF), static_cast<uint16_t>(m >> 16), r.modes};
}

std::optional<int32_t> MapClass(const sis::WordTable& map, bool hasSecond) {
  if (map.size() < kMapHeader) return std::nullopt;
  const size_t lines = map[1], columns = map[2];
  const size_t cells = kMapHeader + lines + columns;
  if (map.size() < cells + lines * columns) return std::nullopt;
  auto lineHasValue = [&](size_t line, size_t usedColumns) {
    for (size_t c = 0; c < usedColumns; ++c) {
      if (map[cells + line * columns + c] != 0) return true;
    }
    return false;
  };
  // A single line is class 0 only when all its cells are zero; a map with more than two lines is
  // never classed.
  if (lines == 1) return lineHasValue(0, columns) ? -1 : 0;
  if (lines != 2) return -1;
  // Without a second condition the ECU only reads the first column.
  const size_t used = hasSecond ? columns : (columns > 0 ? 1 : 0);
  const bool first = lineHasValue(0, used), second = lineHasValue(1, used);
  if (first && !second) return 1;
  if (second && !first) return 2;
  return -1;
}

bool HasConfigShape(const sis::WordTable& t) {
  return t.size() == kConfigWords && (t[0] == 2 * kConfigWords || t[0] == 2 * kConfigWords + 1);
}

CheckResult CheckChannel(const sis::WordTable& t, const CheckInputs& in) {
  CheckResult r;
  if (!HasConfigShape(t)) {
    r.status = kFormatUnknown;
    r.lines.push_back(res::kUnknownConfiguration);
    return r;
  }
  auto& lines = r.lines;
  if (t[1] != kMarks[0] || t[2] != kMarks[1] || t[3] != kMarks[2]) lines.push_back(res::kUnknownStructure);
  const uint16_t mode = t[kModeWord];
  // Any mode bit outside the ECU's accepted modes and the two recording bits counts as unknown.
  if ((mode & ~(in.modes | kRecordingBits)) != 0) lines.push_back(res::kUnknownMode);
  if ((mode & kRecordingBits) == kRecordingBits) lines.push_back(res::kManyRecordings);
  const bool hasData = t[kDataLow] != 0, hasSecond = t[kSecondLow] != 0;
  if (!hasData) {
    if (hasSecond) lines.push_back(res::kSecondWithoutData);
    if (mode & kRecordingBits) lines.push_back(res::kErroneousRecording);
    if (mode & kAlarmBits) lines.push_back(res::kErroneousAlarm);
  } else {
    if (!in.dataResolves) lines.push_back(res::kUnknownData);
    if (!(mode & kRecordingBits)) {
      lines.push_back(res::kErroneousRecording);
    } else if (in.mapClass) {
      // Minimum recording needs class 1 and maximum recording needs class 2; when the map could
      // not be read this test is skipped.
      if (((mode & kMinRecording) && *in.mapClass != 1) || ((mode & kMaxRecording) && *in.mapClass != 2)) {
        lines.push_back(res::kMapError);
      }
    }
  }
  if (hasSecond && !in.secondResolves) lines.push_back(res::kUnknownSecond);
  r.status = lines.empty() ? kValid : kErrors;
  return r;
}

int32_t RecordingStateText(int32_t value, int32_t kind) {
  if (kind == 0) return value == 0 ? res::kStateStop : res::kStateRecord;
  // For any other kind, 0x8000 is the stable middle, with lower values heading to stop and higher
  // values to record.
  if (value == 0x8000) return res::kStateStable;
  return value < 0x8000 ? res::kStateToStop : res::kStateToRecord;
}

std::wstring DurationText(uint32_t ms) {
  wchar_t buf[80];
  // 1500 ms gives 0h/0mn/1s/50cent, and 3723450 ms gives 1h/2mn/3s/45cent; remaining milliseconds
  // below a hundredth are dropped.
  std::swprintf(buf, 80, L"%1uh/%1umn/%1us/%1ucent", ms / 3600000u, (ms % 3600000u) / 60000u, (ms % 60000u) / 1000u,
                (ms % 1000u) / 10u);
  return buf;
}

}  // namespace vt6dep
