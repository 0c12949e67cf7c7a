// The table rules of the measurement inputs, without a host.
#include <gtest/gtest.h>

#include "SenAssignmentModel.h"
#include "SenModel.h"
#include "resource_ids.h"
#include "sis/framework/compiled_inputs.h"

namespace {

using sis::WordTable;

// Each pair is a channel number and the class ChannelClass is expected to return, taken at or next
// to a range edge: 0x100 and 0x1FF give 0x04, 0x200 gives 0x08, 0x3FF gives 0x10, 0x400 gives 0x28
// and 0x5FF gives 0x18, while 0x0FF, 0x600 and 0xFFFE give 0 and 0xFFFF gives 0x8000.
TEST(SenModel, ChannelClassByRange) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {
      {0x0FF, 0},     {0x100, 0x04}, {0x1FF, 0x04}, {0x200, 0x08}, {0x3FF, 0x10}, {0x400, 0x28},
      {0x5FF, 0x18},  {0x600, 0},    {0xFFFE, 0},   {0xFFFF, 0x8000},
  };
  for (auto [number, cls] : cases) EXPECT_EQ(sis::inputs::ChannelClass(number), cls) << std::hex << number;
}

// Word 0 of each long table holds the byte size, four bytes per long. The cases expect a
// configuration of six header longs plus 11 per record, with at least one record, so 17 longs and
// 68 bytes pass. They expect a channel list to be word 0 followed by a non-zero, even number of
// longs.
TEST(SenModel, TableShapes) {
  auto longs = [](size_t words, int32_t bytes) {
    sis::LongTable t(words, 0);
    t[0] = bytes;
    return t;
  };
  EXPECT_TRUE(sen::ConfigurationShapeOk(longs(17, 68)));   // one record
  EXPECT_FALSE(sen::ConfigurationShapeOk(longs(7, 28)));   // 28 bytes, not 6 + 11k words
  EXPECT_FALSE(sen::ConfigurationShapeOk(longs(6, 24)));   // no record: too short
  EXPECT_FALSE(sen::ConfigurationShapeOk(longs(17, 64)));  // byte size disagrees
  EXPECT_TRUE(sen::ChannelListShapeOk(longs(3, 12)));
  EXPECT_FALSE(sen::ChannelListShapeOk(longs(4, 16)));  // odd number of words after word 0
  EXPECT_FALSE(sen::ChannelListShapeOk(longs(1, 4)));
}

// Measurements with only their key id set, in the given order; every other field keeps its
// default.
std::vector<sen::Measurement> Records(std::vector<int32_t> keys) {
  std::vector<sen::Measurement> records(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) records[i].id[sen::kKey] = keys[i];
  return records;
}

// A table of n blocks: keys, then b2..b6 of each.
WordTable Table(const std::vector<int32_t>& keys, const std::vector<std::array<uint16_t, 5>>& values) {
  // The layout is word 0 for the byte size, word 1 for the count, n offset words, then seven words
  // per block (key low, key high, b2..b6), 8n + 2 words in all; two blocks give 18 words, t[0] =
  // 36, t[1] = 2, and blocks at words 4 and 11.
  const size_t n = keys.size();
  WordTable t(8 * n + 2, 0);
  t[0] = static_cast<uint16_t>(t.size() * 2);
  t[1] = static_cast<uint16_t>(n);
  for (size_t i = 0; i < n; ++i) {
    // The stored offset is one less than the block's word index: for n = 2, block 1 begins at word
    // 11 and its offset word holds 10.
    t[2 + i] = static_cast<uint16_t>(n + 1 + 7 * i);
    t[n + 2 + 7 * i] = static_cast<uint16_t>(keys[i] & 0xFFFF);
    t[n + 3 + 7 * i] = static_cast<uint16_t>(keys[i] >> 16);
    for (size_t w = 0; w < 5; ++w) t[n + 4 + 7 * i + w] = values[i][w];
  }
  return t;
}

// Each slot keeps its own name: setting one, replacing it with a longer one or clearing it with an
// empty string leaves the others as they were, and an unset slot reads as empty.
TEST(SenModel, ItemNamesSetOneNameAndKeepTheOthers) {
  sen::ItemNames names;
  EXPECT_TRUE(names[sen::kKey].empty());
  EXPECT_STREQ(names[sen::kKey].c_str(), "");
  names.Set(sen::kChannelText, "OIL_PRESS_VOIE_0");
  names.Set(sen::kKey, "OIL_PRESS_0");
  names.Set(sen::kMap, "MAP");
  names.Set(sen::kMap, "MAP_CONV_OIL_PRESS_0");  // replaced, longer
  names.Set(sen::kSecond, "");                   // absent
  EXPECT_EQ(names[sen::kKey], "OIL_PRESS_0");
  EXPECT_STREQ(names[sen::kKey].c_str(), "OIL_PRESS_0");  // ends at its own NUL
  EXPECT_EQ(names[sen::kMap], "MAP_CONV_OIL_PRESS_0");
  EXPECT_EQ(names[sen::kChannelText], "OIL_PRESS_VOIE_0");
  EXPECT_TRUE(names[sen::kSecond].empty());
  EXPECT_TRUE(names[sen::kActivation].empty());
  names.Set(sen::kMap, "");
  EXPECT_TRUE(names[sen::kMap].empty());
  EXPECT_STREQ(names[sen::kChannelText].c_str(), "OIL_PRESS_VOIE_0");
}

TEST(SenModel, AssignmentFormat) {
  // Two records against a two-block table: the offset words are 3 and 10, and block 0's key words
  // are 1 and 1.
  const auto records = Records({0x10001, 0x20});
  const WordTable good = Table({0x10001, 0x20}, {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}});
  EXPECT_TRUE(sen::AssignmentFormatOk(good, records));
  WordTable badOffset = good;
  // Block 1's offset is moved from 10 to 9, one word off its block.
  badOffset[3] = 9;
  EXPECT_FALSE(sen::AssignmentFormatOk(badOffset, records));
  WordTable badKey = good;
  badKey[5] = 0;  // high word of block 0's key
  EXPECT_FALSE(sen::AssignmentFormatOk(badKey, records));
  // A table with one block for two records is refused because the counts differ.
  EXPECT_FALSE(sen::AssignmentFormatOk(Table({0x10001}, {{1, 0, 0, 0, 0}}), records));
}

// Incoming values are kept for keys that have a record and are laid out in record order. A block
// with an unknown key (0x99) is dropped, and the reordering forces a rewrite. A table too short to
// read ({4, 0}) leaves the saved table as it was but still reports a rewrite.
TEST(SenModel, MergeKeepsTheValuesOfKnownBlocks) {
  const auto records = Records({0x10, 0x20});
  const WordTable saved = Table({0x10, 0x20}, {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}});
  struct Case {
    const char* label;
    WordTable incoming;
    bool rewrite;
    WordTable merged;
  };
  const std::vector<Case> cases = {
      {"same table", saved, false, saved},
      {"values changed", Table({0x10, 0x20}, {{7, 1, 2, 3, 4}, {2, 0, 0, 0, 0}}), false,
       Table({0x10, 0x20}, {{7, 1, 2, 3, 4}, {2, 0, 0, 0, 0}})},
      {"foreign and reordered blocks", Table({0x20, 0x99, 0x10}, {{5, 0, 0, 0, 0}, {9, 9, 9, 9, 9}, {6, 1, 0, 0, 0}}),
       true, Table({0x10, 0x20}, {{6, 1, 0, 0, 0}, {5, 0, 0, 0, 0}})},
      {"malformed", WordTable{4, 0}, true, saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting each case from the saved table shows that a malformed input leaves it untouched.
    WordTable merged = saved;
    EXPECT_EQ(sen::MergeAssignment(c.incoming, records, merged), c.rewrite);
    EXPECT_EQ(merged, c.merged);
  }
}

TEST(SenModel, ConversionMapCheck) {
  // Map: size, lines, columns, flags, 5 unused words, axes, values.
  auto map = [](uint16_t lines, uint16_t flags, std::vector<uint16_t> values) {
    // The column count is the number of values divided by the number of lines, so {0, 1, 1, 0} on
    // one line gives four columns.
    WordTable m = {0, lines, static_cast<uint16_t>(values.size() / lines), flags, 0, 0, 0, 0, 0xFFFF};
    // There is one axis entry per line and per column, numbered 0, 1, 2 and so on. One line of
    // four values therefore gives five axis words and 18 words in all, so m[0] = 36.
    for (uint16_t i = 0; i < lines + values.size() / lines; ++i) m.push_back(i);
    m.insert(m.end(), values.begin(), values.end());
    m[0] = static_cast<uint16_t>(m.size() * 2);
    return m;
  };
  // A valid map gets status 1 and no message. The cases expect flag 0x40 to allow only the values
  // 0 and 1, and a map of more than one line to be refused whatever its flags.
  const std::vector<std::tuple<const char*, WordTable, int32_t, int32_t>> cases = {
      {"one line on-off", map(1, 0x40, {0, 1, 1, 0}), 1, 0},
      {"hysteresis value 2", map(1, 0x40, {0, 1, 2}), 0, vt6sen::res::kConversionOnOff},
      {"plain map any value", map(1, 0, {0, 100, 200}), 1, 0},
      {"two lines", map(2, 0, {0, 1, 2, 3}), 0, vt6sen::res::kConversionLines},
  };
  for (const auto& [label, m, status, message] : cases) {
    SCOPED_TRACE(label);
    const sen::CheckResult r = sen::CheckConversionMap(m);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.message, message);
  }
}

TEST(SenModel, AverageStructureCheck) {
  // A structure is five words: byte size 10, then 1 and 2, then the scale variable's low and high
  // words. The pair 0 and 0xFFFF means not configured and passes whether or not it resolves, while
  // swapping words 1 and 2 or adding a sixth word gives -1.
  const std::vector<std::tuple<const char*, WordTable, bool, int32_t, int32_t>> cases = {
      {"not configured", {10, 1, 2, 0, 0xFFFF}, false, 1, 0},
      {"resolved variable", {10, 1, 2, 0x100, 0}, true, 1, 0},
      {"unknown variable", {10, 1, 2, 0x100, 0}, false, 0, vt6sen::res::kAverageVariable},
      {"wrong words", {10, 2, 1, 0, 0}, true, -1, vt6sen::res::kAverageUnknown},
      {"wrong size", {12, 1, 2, 0, 0, 0}, true, -1, vt6sen::res::kAverageUnknown},
  };
  for (const auto& [label, s, resolves, status, message] : cases) {
    SCOPED_TRACE(label);
    const sen::CheckResult r = sen::CheckAverageStructure(s, resolves);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.message, message);
  }
  // The scale id uses word 3 as its low half and word 4 as its high half: 0 and 0xFFFF give
  // 0xFFFF0000.
  EXPECT_EQ(sen::StructureScaleId({10, 1, 2, 0, 0xFFFF}), static_cast<int32_t>(0xFFFF0000u));
}

TEST(SenModel, RuleValues) {
  // Measurement 0x10 accepts 0x8008 and sits on 0x201 (class 0x08); 0x20 sits on no channel.
  auto records = Records({0x10, 0x20});
  records[0].classes = 0x8008;
  records[1].classes = 0x8004;
  const std::vector<sen::Channel> channels = {{0x201, 0x08, "A"}, {0x101, 0x04, "B"}, {0xFFFF, 0x8000, "N"}};
  const WordTable table = Table({0x10, 0x20}, {{0x201, 0, 0, 0, 0}, {0xFFFF, 0, 0, 0, 0}});
  auto rule = [](std::vector<int32_t> c) {
    sis::Rule r;
    r.conditions = c;
    return r;
  };
  // The conditions are three key/class pairs. The cases expect a class to hold when it shares a
  // bit with the channel's class (0x0C meets 0x08, 0x04 does not) and the first two pairs to be
  // needed together. The third pair alone gives 1 even when the first fails. No pairs set gives 1,
  // and an unknown key gives 0.
  const std::vector<std::tuple<const char*, std::vector<int32_t>, int32_t>> cases = {
      {"nothing set", {0, 0, 0, 0, 0, 0}, 1},
      {"first holds", {0x10, 0x08, 0, 0, 0, 0}, 1},
      {"first class mismatch", {0x10, 0x04, 0, 0, 0, 0}, 0},
      {"second fails on no channel", {0x10, 0x08, 0x20, 0x04, 0, 0}, 0},
      {"third alone", {0x20, 0x04, 0, 0, 0x10, 0x0C}, 1},
      {"unknown key", {0x99, 0xFF, 0, 0, 0, 0}, 0},
  };
  for (const auto& [label, c, value] : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(sen::RuleValue(rule(c), records, table, channels), value);
  }
}

// Record 0 has a map name and record 1 a structure name, so besides the assignment status only
// those two statuses are expected to count. Not received counts as savable; unknown and errors do
// not.
TEST(SenModel, SavableUnlessAnyCheckFailed) {
  auto records = Records({0x10, 0x20});
  records[0].name.Set(sen::kMap, "MAP");
  records[1].name.Set(sen::kStructure, "STRUCT");
  struct Case {
    const char* label;
    int32_t status, map, structure;
    bool savable;
  };
  const std::vector<Case> cases = {
      {"all usable", sen::kStatusUsable, sen::kStatusUsable, sen::kStatusUsable, true},
      {"nothing received", sen::kStatusNotReceived, sen::kStatusNotReceived, sen::kStatusNotReceived, true},
      {"assignment unknown", sen::kStatusUnknown, sen::kStatusUsable, sen::kStatusUsable, false},
      {"assignment faulty", sen::kStatusErrors, sen::kStatusUsable, sen::kStatusUsable, false},
      {"map faulty", sen::kStatusUsable, sen::kStatusErrors, sen::kStatusUsable, false},
      {"structure unknown", sen::kStatusUsable, sen::kStatusUsable, sen::kStatusUnknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    records[0].mapStatus = c.map;
    records[1].structureStatus = c.structure;
    EXPECT_EQ(sen::Savable(c.status, records), c.savable);
    // A status of an item the measurement does not have does not count.
    records[0].structureStatus = sen::kStatusErrors;
    records[1].mapStatus = sen::kStatusErrors;
    EXPECT_EQ(sen::Savable(c.status, records), c.savable);
  }
}

// The assignment check's decisions for one measurement (key 0x10, own
// channel 0x201, classes 0x8008, no replacement allowed) on one channel.
TEST(SenAssignmentModel, OneMeasurement) {
  using sen::ChannelTexts;
  // Channel indexes follow this list: 0 for 0x201, 1 for 0x101 and 2 for the no-channel entry
  // 0xFFFF, while -1 is expected for a channel missing from it.
  const std::vector<sen::Channel> channels = {{0x201, 0x08, "A"}, {0x101, 0x04, "B"}, {0xFFFF, 0x8000, "N"}};
  struct Case {
    const char* label;
    uint32_t classes;
    std::array<uint16_t, 5> block;  // b2..b6
    std::vector<int32_t> faults;
    ChannelTexts texts;
    int32_t channel;
    uint16_t compiled;
    int32_t status;
  };
  using namespace vt6sen::res;
  const std::vector<Case> cases = {
      {"own channel", 0x8008, {0x201, 0, 0, 0, 0}, {}, ChannelTexts::ChannelLabelAndUse, 0, 0x201, sen::kStatusUsable},
      {"unknown channel", 0x8008, {0x333, 0, 0, 0, 0}, {kUnknownChannel}, ChannelTexts::ConfigurationError, -1,
       0xFFFF, sen::kStatusErrors},
      {"no channel allowed", 0x8008, {0xFFFF, 0, 0, 0, 0}, {}, ChannelTexts::ChannelLabel, 2, 0xFFFF,
       sen::kStatusUsable},
      {"no channel refused", 0x0008, {0xFFFF, 0, 0, 0, 0}, {kChannelType}, ChannelTexts::ChannelLabel, 2, 0xFFFF,
       sen::kStatusErrors},
      {"channel of another class", 0x8008, {0x101, 0, 0, 0, 0}, {kChannelType, kChannelNotAllowed},
       ChannelTexts::ConfigurationError, 1, 0xFFFF, sen::kStatusErrors},
      {"own channel of another class", 0x8004, {0x201, 0, 0, 0, 0}, {kChannelType},
       ChannelTexts::ConfigurationError, 0, 0xFFFF, sen::kStatusErrors},
      {"replacement refused", 0x8008, {0x201, 1, 0, 0, 0}, {kReplacementRefused}, ChannelTexts::ChannelLabelAndUse, 0,
       0x201, sen::kStatusErrors},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto records = Records({0x10});
    records[0].classes = c.classes;
    records[0].ownChannel = 0x201;
    // The compiled table for one measurement is eight words: the byte size, three ids as low and
    // high words, and the channel. Word 7 therefore holds the compiled channel. It stays 0xFFFF
    // for each refused channel, but a refused replacement still compiles 0x201.
    const auto verdict = sen::JudgeAssignment(records, channels, Table({0x10}, {c.block}));
    ASSERT_EQ(verdict.measurements.size(), 1u);
    const auto& v = verdict.measurements[0];
    EXPECT_EQ(v.faults, c.faults);
    EXPECT_EQ(v.texts, c.texts);
    EXPECT_EQ(v.channel, c.channel);
    EXPECT_EQ(v.correct, c.texts == ChannelTexts::ChannelLabelAndUse);
    EXPECT_EQ(verdict.status, c.status);
    ASSERT_EQ(verdict.compiled.size(), 8u);
    EXPECT_EQ(verdict.compiled[7], c.compiled);
  }
}

TEST(SenAssignmentModel, CompiledTableAndChannelsUsedOnce) {
  // Two measurements on the same own channel: the second is refused.
  auto records = Records({0x10010, 0x20});
  for (auto& m : records) {
    m.classes = 0x08;
    m.ownChannel = 0x201;
    m.errorKind = 1;
  }
  records[0].id[sen::kFurther] = 0x30;
  records[0].id[sen::kMap] = 0x40;
  records[0].name.Set(sen::kMap, "MAP");
  records[1].id[sen::kMap] = 0x50;  // no map name: the compiled record has none
  const std::vector<sen::Channel> channels = {{0x201, 0x08, "A"}};
  // The first block asks for replacement (b3 = 1) and errorKind is 1, so the first measurement is
  // accepted; the second claims the same own channel and gets kChannelUsed.
  const auto verdict =
      sen::JudgeAssignment(records, channels, Table({0x10010, 0x20}, {{0x201, 1, 0, 0, 0}, {0x201, 0, 0, 0, 0}}));
  EXPECT_TRUE(verdict.measurements[0].correct);
  EXPECT_TRUE(verdict.measurements[0].faults.empty());
  EXPECT_FALSE(verdict.measurements[1].correct);
  EXPECT_EQ(verdict.measurements[1].faults, std::vector<int32_t>{vt6sen::res::kChannelUsed});
  EXPECT_EQ(verdict.measurements[1].texts, sen::ChannelTexts::ConfigurationError);
  EXPECT_EQ(verdict.status, sen::kStatusErrors);
  // After the byte size 30 (15 words) come seven words per record. Record 0 holds key 0x10010 as
  // 0x0010, 0x0001, then further id 0x30, map 0x40 and channel 0x201. Record 1 holds key 0x20,
  // further 0, and its map id written as 0, 0xFFFF because it has no map name. Its channel is
  // 0xFFFF because it was refused.
  const WordTable expected = {30,     0x0010, 0x0001, 0x30, 0, 0x40,   0,     0x201,
                              0x0020, 0,      0,      0,    0, 0xFFFF, 0xFFFF};
  EXPECT_EQ(verdict.compiled, expected);
  EXPECT_TRUE(sis::inputs::CompiledShapeOk(verdict.compiled));
}

}  // namespace
