// The model's pure pieces: descriptor rules, map class, channel check,
// recording state and duration texts.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "DepModel.h"
#include "resource_ids.h"

namespace {

using namespace vt6dep;

std::vector<int32_t> Descriptor(std::vector<int32_t> fields) {
  // The size word counts itself: three fields give (3 + 1) x 4 = 16 bytes.
  fields.insert(fields.begin(), static_cast<int32_t>((fields.size() + 1) * 4));
  return fields;
}

TEST(DepDescriptor, Rules) {
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    std::optional<size_t> channels;
  };
  // The finished masks hold one bit per channel: 32 channels fill them, one more is refused.
  auto channels = [](size_t n) {
    // Each channel adds the triple 1, 2, 0 and the byte size is written last: 32 channels make 97
    // words, 388 bytes.
    std::vector<int32_t> w{0};
    for (size_t i = 0; i < n; ++i) w.insert(w.end(), {1, 2, 0});
    w[0] = static_cast<int32_t>(w.size() * 4);
    return w;
  };
  // Modes 3 pass and 4 fail while 0x70003 passes, so only the low 16 bits of the modes word are
  // judged.
  const Case cases[] = {
      {"one word: no channel", {4}, std::nullopt},
      {"seven words: two channels", Descriptor({1, 2, 3, 4, 5, 0}), 2},
      {"size not the word count", {20, 1, 2, 3}, std::nullopt},
      {"not 1 + 3k words", Descriptor({1, 2, 3, 4}), std::nullopt},
      {"piloting modes 3 accepted", Descriptor({1, 2, 3}), 1},
      {"piloting modes 4 refused", Descriptor({1, 2, 4}), std::nullopt},
      {"high half of the modes word ignored", Descriptor({1, 2, 0x70003}), 1},
      {"as many channels as the masks hold", channels(kMaxChannels), kMaxChannels},
      {"more channels than the masks hold", channels(kMaxChannels + 1), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto refs = ParseDescriptor(c.words);
    ASSERT_EQ(refs.has_value(), c.channels.has_value()) << c.what;
    if (refs) {
      EXPECT_EQ(refs->size(), *c.channels) << c.what;
    }
  }
  // The image below is six words, 12 bytes: the low and high halves of 0x10002 (2, 1), of 0x20003
  // (3, 2), then only the low half 2 of the modes 0x50002.
  const auto refs = ParseDescriptor(Descriptor({0x10002, 0x20003, 0x50002}));
  ASSERT_TRUE(refs);
  EXPECT_EQ(ChannelImage((*refs)[0]), (std::vector<uint16_t>{12, 2, 1, 3, 2, 2}));
}

// A map from its lines (each a list of cells) with breakpoints 0, 1, ...
sis::WordTable Map(const std::vector<std::vector<uint16_t>>& lines) {
  // The cell count per line is taken from the first line; an empty list gives a 0 by 0 map.
  const size_t nx = lines.size(), ny = lines.empty() ? 0 : lines[0].size();
  // Nine header words with the line and cell counts at words 1 and 2; word 0 is patched with the
  // byte size at the end.
  sis::WordTable w{0, static_cast<uint16_t>(nx), static_cast<uint16_t>(ny), 0, 0, 0, 0, 0, 0xFFFF};
  for (size_t i = 0; i < nx; ++i) w.push_back(static_cast<uint16_t>(i));
  for (size_t i = 0; i < ny; ++i) w.push_back(static_cast<uint16_t>(i));
  for (const auto& l : lines) w.insert(w.end(), l.begin(), l.end());
  // Map({{0, 0}}) has 9 + 1 + 2 + 2 = 14 words, so word 0 becomes 28.
  w[0] = static_cast<uint16_t>(w.size() * 2);
  return w;
}

TEST(DepMapClass, ByLinesColumnsAndSecondCondition) {
  struct Case {
    const char* what;
    sis::WordTable map;
    bool second;
    std::optional<int32_t> cls;
  };
  sis::WordTable truncated = Map({{1, 0}, {0, 0}});
  // Word 0 still states the full size after the last cell is dropped, so the declared 2 x 2 cells
  // no longer fit.
  truncated.pop_back();
  // Without a second condition, in these two cases the second line's first cell decides: 5 gives
  // class 2, 0 gives -1.
  const Case cases[] = {
      {"one line of zeros", Map({{0, 0}}), false, 0},
      {"one line with a value", Map({{0, 3}}), false, -1},
      {"three lines", Map({{1}, {0}, {0}}), true, -1},
      {"first line only", Map({{1, 2}, {0, 0}}), true, 1},
      {"second line only", Map({{0, 0}, {0, 7}}), true, 2},
      {"both lines", Map({{1, 0}, {0, 1}}), true, -1},
      {"neither line", Map({{0, 0}, {0, 0}}), true, -1},
      {"no second: only the first column", Map({{0, 9}, {5, 0}}), false, 2},
      {"no second: first column empty", Map({{0, 9}, {0, 9}}), false, -1},
      {"cells missing", truncated, true, std::nullopt},
      {"breakpoints missing", sis::WordTable{20, 2, 1, 0, 0, 0, 0, 0, 0, 1}, true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MapClass(c.map, c.second), c.cls) << c.what;
}

sis::WordTable Config(uint16_t mode, uint32_t data, uint32_t second, uint16_t immediate = 0) {
  sis::WordTable t(kConfigWords, 0);
  // Word 0 holds 42; the cases below show 43 still passes while 40 with one word fewer is an
  // unknown format.
  t[0] = 42;
  // Words 1 to 3 match what Fields writes; changing word 3 to 11 gives kUnknownStructure.
  t[1] = 2, t[2] = 8, t[3] = 10;
  t[kModeWord] = mode;
  t[kImmediateTime] = immediate;
  t[kDataLow] = static_cast<uint16_t>(data), t[kDataHigh] = static_cast<uint16_t>(data >> 16);
  t[kSecondLow] = static_cast<uint16_t>(second), t[kSecondHigh] = static_cast<uint16_t>(second >> 16);
  return t;
}

TEST(DepChannelCheck, LinesAndStatus) {
  struct Case {
    const char* what;
    sis::WordTable table;
    CheckInputs in;
    int32_t status;
    std::vector<int32_t> lines;
  };
  using namespace res;
  sis::WordTable marks = Config(0, 0, 0);
  marks[3] = 11;
  sis::WordTable size43 = Config(0, 0, 0);
  size43[0] = 43;
  sis::WordTable shortTable = Config(0, 0, 0);
  shortTable.pop_back();
  shortTable[0] = 40;
  // Read from the cases, CheckInputs carries the piloting modes, whether data and second are
  // known, and the map class; resolved has both known and a first-line map.
  const CheckInputs resolved{0, true, true, 1};
  // Cases with several errors list them in a set order, and an unreadable map (no class) adds no
  // map error.
  const Case cases[] = {
      {"no data, nothing set", Config(0, 0, 0), {}, kValid, {}},
      {"byte size 43 tolerated", size43, {}, kValid, {}},
      {"20 words", shortTable, {}, kFormatUnknown, {kUnknownConfiguration}},
      {"structure marks", marks, {}, kErrors, {kUnknownStructure}},
      {"minimum on a first-line map", Config(0x4000, 0x10001, 0), {0, true, false, 1}, kValid, {}},
      {"maximum on a second-line map", Config(0x8001, 0x10001, 0x10002), {1, true, true, 2}, kValid, {}},
      {"maximum on a first-line map", Config(0x8000, 0x10001, 0), resolved, kErrors, {kMapError}},
      {"both recording bits", Config(0xC000, 0x10001, 0), resolved, kErrors, {kManyRecordings, kMapError}},
      {"unreadable map adds nothing", Config(0x4000, 0x10001, 0), {0, true, false, std::nullopt}, kValid, {}},
      {"piloting mode not accepted", Config(0x4002, 0x10001, 0), {1, true, false, 1}, kErrors, {kUnknownMode}},
      {"other mode bits never accepted", Config(0x4004, 0x10001, 0), {3, true, false, 1}, kErrors, {kUnknownMode}},
      {"piloting mode accepted", Config(0x4002, 0x10001, 0), {2, true, false, 1}, kValid, {}},
      {"no data: second, recording and alarm",
       Config(0x4001, 0, 0x10002), {1, false, true, 1}, kErrors,
       {kSecondWithoutData, kErroneousRecording, kErroneousAlarm}},
      {"data without recording bit", Config(0, 0x10001, 0), resolved, kErrors, {kErroneousRecording}},
      {"unknown data and second", Config(0x4000, 0x10009, 0x10008), {0, false, false, 1}, kErrors,
       {kUnknownData, kUnknownSecond}},
  };
  // Lines are compared as vectors, so their order is part of what is tested.
  for (const Case& c : cases) {
    const CheckResult r = CheckChannel(c.table, c.in);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.lines, c.lines) << c.what;
  }
}

TEST(DepTexts, RecordingStatesAndDurations) {
  struct Case {
    int32_t value, kind, text;
  };
  using namespace res;
  // For kind 0 any nonzero value, even -1, reads as recording; for the other kinds here the value
  // is set against 0x8000, so 0x10000 reads as going to record.
  const Case cases[] = {
      {0, 0, kStateStop}, {5, 0, kStateRecord}, {-1, 0, kStateRecord},
      {0x8000, 1, kStateStable}, {0x7FFF, 1, kStateToStop}, {0x8001, 1, kStateToRecord},
      {-5, 2, kStateToStop}, {0x10000, 1, kStateToRecord},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordingStateText(c.value, c.kind), c.text) << c.value << "," << c.kind;
  // The value is in milliseconds with cents truncated: 3723456 is 3723 s (1 h, 2 mn, 3 s) and 456
  // ms gives 45 cents; 0xFFFFFFFF is 4294967 s, 1193 h with 167 s left, 2 mn 47 s, and 295 ms
  // gives 29 cents.
  EXPECT_EQ(DurationText(3723456), L"1h/2mn/3s/45cent");
  EXPECT_EQ(DurationText(0), L"0h/0mn/0s/0cent");
  EXPECT_EQ(DurationText(0xFFFFFFFFu), L"1193h/2mn/47s/29cent");
}

}  // namespace
