// The pure pieces of Vt6Cmd, without a host: the command configuration
// table's shape and records, and the value of a general dependency rule.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "CmdConfig.h"
#include "CmdRules.h"

namespace vt6cmd {
namespace {

// Builds a zero-filled table with the header, whole records for the given number of outputs, and
// any extra words.
sis::LongTable ConfigTable(size_t outputs, size_t extraWords = 0) {
  return sis::LongTable(cnf::kHeaderWords + cnf::kRecordWords * outputs + extraWords, 0);
}

TEST(CmdConfigTable, OutputCountFollowsTheShape) {
  const struct {
    size_t words;
    std::optional<size_t> count;
  } cases[] = {
      {5, std::nullopt},  {17, 1}, {29, 2}, {28, std::nullopt}, {5 + 12 * 32, 32}, {5 + 12 * 33, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputCount(sis::LongTable(c.words, 0)), c.count) << c.words;
}

TEST(CmdConfigTable, RecordsAndTwins) {
  sis::LongTable table = ConfigTable(2);
  const size_t second = cnf::kHeaderWords + cnf::kRecordWords;
  // Fills words 4 to 11 of the second record with 0x14 to 0x1B, so the checks show modes at word
  // 4, the six masks at words 5 to 10 and the twin at word 11.
  for (size_t w = 4; w < 12; ++w) table[second + w] = static_cast<int32_t>(0x10 + w);
  const OutputRecord r = RecordAt(table, 1);
  EXPECT_EQ(r.modes, 0x14u);
  EXPECT_EQ(std::vector<uint32_t>(std::begin(r.masks), std::end(r.masks)),
            (std::vector<uint32_t>{0x15, 0x16, 0x17, 0x18, 0x19, 0x1A}));
  EXPECT_EQ(r.twin, 0x1Bu);

  auto records = [](std::vector<uint32_t> twins) {
    std::vector<OutputRecord> out(twins.size());
    for (size_t i = 0; i < twins.size(); ++i) out[i].twin = twins[i];
    return out;
  };
  // Each twin must name an existing output that names it back.
  EXPECT_TRUE(TwinsPointBack(records({1, 0, kNoTwin})));
  EXPECT_TRUE(TwinsPointBack(records({kNoTwin, kNoTwin})));
  // {1, none} fails because output 1 does not point back to 0, {1, 2, 0} forms a ring of three,
  // and {5} names an output that does not exist.
  EXPECT_FALSE(TwinsPointBack(records({1, kNoTwin})));
  EXPECT_FALSE(TwinsPointBack(records({1, 2, 0})));
  EXPECT_FALSE(TwinsPointBack(records({5})));
}

TEST(CmdRuleValue, CodesInUseAndChannelClasses) {
  // CN0..CN3 codes (one in use), CN4/CN5 and CN7/CN8 a measurement and its
  // classes, CN6 a code that must not be in use.
  const std::set<uint16_t> codes = {0x2000, 0x2808};
  // Measurement 100 has class 0x04 and measurement 101 has class 0x8000; a rule's class mask
  // matches when it shares a bit with these.
  const std::map<int32_t, uint32_t> classes = {{100, 0x04}, {101, 0x8000}};
  const struct {
    const char* what;
    std::vector<int32_t> conditions;
    int32_t value;
    std::vector<int32_t> asked;
  } cases[] = {
      {"a code in use", {0x2000, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {}},
      {"any of four", {0x1000, 0, 0, 0x2808, 0, 0, 0, 0, 0}, 1, {}},
      {"no code in use", {0x1000, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {}},
      {"no code at all", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {}},
      {"an excluded code in use", {0x2000, 0, 0, 0, 0, 0, 0x2808, 0, 0}, 0, {}},
      {"an excluded code not in use", {0x2000, 0, 0, 0, 0, 0, 0x1000, 0, 0}, 1, {}},
      {"a channel class shared", {0x2000, 0, 0, 0, 100, 0x0C, 0, 0, 0}, 1, {100}},
      {"a channel class not shared", {0x2000, 0, 0, 0, 100, 0x08, 0, 0, 0}, 0, {100}},
      {"the second measurement decides", {0x2000, 0, 0, 0, 100, 0x08, 0, 101, 0x8000}, 1, {100, 101}},
      {"both asked even without a code", {0x1000, 0, 0, 0, 100, 0x04, 0, 101, 0x04}, 0, {100, 101}},
      {"fewer slots", {0x2000}, 1, {}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> asked;
    // Records each measurement the rule asks about, so the test also checks that measurements with
    // id 0 are never asked.
    const auto classOf = [&](int32_t m) {
      asked.push_back(m);
      return classes.at(m);
    };
    sis::Rule rule;
    rule.conditions = c.conditions;
    EXPECT_EQ(GeneralRuleValue(rule, codes, classOf), c.value) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
  }
}

TEST(CmdRuleValue, CodesInUseSkipShortTables) {
  std::vector<Output> outputs(3);
  outputs[0].table = DefaultOutputTable();
  // This table ends just before the code word, so output 1 adds no code; the expected set shows
  // that the default table contributes kNotUsedCode.
  outputs[1].table = sis::WordTable(word::kCode, 7);  // one word short of a code
  outputs[2].table = DefaultOutputTable();
  outputs[2].table[word::kCode] = 0x2000;
  EXPECT_EQ(CodesInUse(outputs), (std::set<uint16_t>{kNotUsedCode, 0x2000}));
}

}  // namespace
}  // namespace vt6cmd
