// The configuration checks, the map shapes, the rules chain and the wired
// measurements on their own.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AprChecks.h"
#include "AprConfiguration.h"
#include "AprMaps.h"
#include "apr_fixture.h"
#include "resource_ids.h"
#include "sis/host/trimset.h"

namespace aprtest {
namespace {

namespace res = vt6apr::res;
using sis::WordTable;

// A 3 × 3 injection map with the same three cells on every line. In it, words 9 to 11 are the line
// breakpoints and words 12 to 14 the column breakpoints.
WordTable Injection() { return sis::host::BuildMap(Map3({{900, 1000, 1100}, {900, 1000, 1100}, {900, 1000, 1100}})); }
// The centre cell is the only settable one, so one value tests the kMaxQuality limit.
WordTable Quality(uint16_t cell = 0) { return sis::host::BuildMap(Map3({{0, 0, 0}, {0, cell, 0}, {0, 0, 0}})); }
WordTable Data(size_t words) {
  // A zeroed data table whose word 0 is its byte size. For example, Data(8) has 8 words and a
  // first word of 16.
  WordTable d(words, 0);
  d[0] = static_cast<uint16_t>(2 * words);
  return d;
}

struct ShapeCase {
  std::string what;
  WordTable map;
  bool wellFormed;
};

// Takes a copy and changes one word, so each case breaks a single rule.
WordTable With(WordTable map, size_t word, uint16_t value) {
  map[word] = value;
  return map;
}

TEST(AprMaps, WellFormedMapsHaveTheirLayout) {
  const WordTable good = Injection();
  WordTable longer = good;
  longer.push_back(0);
  // The "one word more" case has 25 words and a matching byte size of 50. It still fails, because
  // 3·4 + 3 + 9 is 24.
  const ShapeCase cases[] = {
      {"a 3 x 3 map", good, true},
      {"byte size not the word count", With(good, 0, 100), false},
      {"one word more than the sizes say", With(longer, 0, static_cast<uint16_t>(2 * longer.size())), false},
      {"no line", With(good, 1, 0), false},
      {"lines not increasing", With(good, 10, 2000), false},
      {"columns not increasing", With(good, 14, 100), false},
      {"shorter than a header", WordTable{4, 1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(apr::MapWellFormed(c.map), c.wellFormed) << c.what;
}

TEST(AprMaps, CompatibleMapsShareSizeAndShape) {
  EXPECT_TRUE(apr::MapsCompatible(Injection(), Quality()));
  // Compatibility compares only the size and words 0 to 2, so a different line breakpoint at word
  // 9 still passes.
  EXPECT_TRUE(apr::MapsCompatible(Injection(), With(Quality(), 9, 1999)));  // breakpoints may differ
  // A 2 × 3 map differs in word 1 and in size.
  EXPECT_FALSE(apr::MapsCompatible(Injection(), sis::host::BuildMap(MapParts{{}, {1, 2}, {1, 2, 3}, {{0, 0, 0}, {0, 0, 0}}})));
  // An empty table fails the three-word minimum.
  EXPECT_FALSE(apr::MapsCompatible(Injection(), WordTable{}));
}

struct IdleCase {
  std::string what;
  bool absent;
  WordTable data, injection, quality;
  bool checked;
  int32_t status;
  std::vector<int32_t> lines;
  std::optional<int32_t> mark;
};

TEST(AprChecks, OutsideTheExchange) {
  const WordTable bad = With(Injection(), 10, 1000);
  // The cases pin these results: 8 data words pass and 9 fail; byte size 17 with 8 words passes
  // and 18 fails; only a malformed data table gets mark 1; when several faults meet, the data
  // table's status wins.
  const IdleCase cases[] = {
      {"clean", false, Data(8), Injection(), Quality(), true, apr::kUsable, {}, 0},
      {"a table absent: nothing checked", true, Data(9), bad, Quality(), false, 0, {}, std::nullopt},
      {"data table of 9 words", false, Data(9), Injection(), Quality(), true, apr::kDataMalformed,
       {res::kLearningImpossible, res::kDataUnknown}, 1},
      {"data table byte size 17 accepted", false, With(Data(8), 0, 17), Injection(), Quality(), true, apr::kUsable, {}, 0},
      {"data table byte size 18", false, With(Data(8), 0, 18), Injection(), Quality(), true, apr::kDataMalformed,
       {res::kLearningImpossible, res::kDataUnknown}, 1},
      {"injection map malformed", false, Data(8), bad, Quality(), true, apr::kFaulty,
       {res::kLearningImpossible, res::kInjectionUnknown}, std::nullopt},
      {"quality 5000 is full", false, Data(8), Injection(), Quality(5000), true, apr::kUsable, {}, 0},
      {"quality 5001", false, Data(8), Injection(), Quality(5001), true, apr::kFaulty,
       {res::kLearningImpossible, res::kQualityUnknown}, std::nullopt},
      {"every fault, the data table's status kept", false, Data(9), bad, Quality(5001), true, apr::kDataMalformed,
       {res::kLearningImpossible, res::kDataUnknown, res::kInjectionUnknown, res::kQualityUnknown}, 1},
  };
  for (const auto& c : cases) {
    // Every case starts from kNotChecked.
    const apr::CheckOutcome out = apr::CheckIdle(c.absent, apr::kNotChecked, c.data, c.injection, c.quality);
    EXPECT_EQ(out.checked, c.checked) << c.what;
    // When nothing is checked the status is not compared; only the lines and the mark are.
    if (c.checked) {
      EXPECT_EQ(out.status, c.status) << c.what;
    }
    EXPECT_EQ(out.lines, c.lines) << c.what;
    EXPECT_EQ(out.dataMark, c.mark) << c.what;
  }
}

TEST(AprChecks, DuringTheExchange) {
  const WordTable other = sis::host::BuildMap(MapParts{{}, {1, 2}, {1, 2, 3}, {{0, 0, 0}, {0, 0, 0}}});
  EXPECT_TRUE(apr::CheckLearning(true, Injection(), Quality()).empty());
  // Outside learning, maps of different shapes raise nothing.
  EXPECT_TRUE(apr::CheckLearning(false, Injection(), other).empty()) << "compatibility matters only while learning";
  EXPECT_EQ(apr::CheckLearning(true, Injection(), other),
            (std::vector<int32_t>{res::kLearningStopped, res::kMapsIncompatible}));
  // The 5001 quality cell is not reported, only the broken injection map.
  EXPECT_EQ(apr::CheckLearning(false, With(Injection(), 10, 1), Quality(5001)),
            (std::vector<int32_t>{res::kLearningStopped, res::kInjectionUnknown}))
      << "the quality values are not checked during the exchange";
}

// A rule with one condition key and, on request, a single function named "F".
sis::Rule RuleOn(int32_t key, bool function) {
  sis::Rule r;
  r.conditions = {key};
  if (function) r.functions = {"F"};
  return r;
}

TEST(AprChecks, EachRuleHoldsWhenTheOneBeforeItHeld) {
  struct Case {
    std::string what;
    std::vector<sis::Rule> rules;
    int32_t status;
    std::vector<int32_t> values;
  };
  // Only kLambdaId is wired, so a rule on kTempId breaks the chain.
  const std::set<int32_t> wired = {kLambdaId};
  // A rule holds when its key is wired and a function is named in it or in a later rule, as long
  // as the rule before it held. A malformed data table zeroes every rule, while kNotChecked does
  // not.
  const Case cases[] = {
      {"wired, a function named", {RuleOn(kLambdaId, true)}, apr::kUsable, {1}},
      {"a later rule's function opens the chain", {RuleOn(kLambdaId, false), RuleOn(kLambdaId, true)}, apr::kUsable, {1, 1}},
      {"no rule names a function", {RuleOn(kLambdaId, false), RuleOn(kLambdaId, false)}, apr::kUsable, {0, 0}},
      {"not wired breaks the chain", {RuleOn(kLambdaId, true), RuleOn(kTempId, false), RuleOn(kLambdaId, false)},
       apr::kUsable, {1, 0, 0}},
      {"data table malformed", {RuleOn(kLambdaId, true)}, apr::kDataMalformed, {0}},
      {"not checked yet", {RuleOn(kLambdaId, true)}, apr::kNotChecked, {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(apr::RuleValues(c.rules, c.status, wired), c.values) << c.what;
}

TEST(AprChecks, WiredMeasurementsByChannelClass) {
  // The attribute value the cases treat as a tunable table; 0x40000000 is the read-only case.
  const int32_t tunable = static_cast<int32_t>(0x80000000u);
  struct Case {
    std::string what;
    WordTable table;
    std::optional<int32_t> attributes;
    std::set<int32_t> wired;
  };
  // The case names state which channel class each compiled word gives. Attributes that are
  // read-only or unreadable yield an empty set even for a wired channel.
  const Case cases[] = {
      {"analog channel (class 0x04)", sis::host::WordTable(Compiled(0x101)), tunable, {kLambdaId}},
      {"lambda channel (class 0x28)", sis::host::WordTable(Compiled(0x401)), tunable, {kLambdaId}},
      {"no channel", sis::host::WordTable(Compiled(0xFFFF)), tunable, {}},
      {"a number in no range", sis::host::WordTable(Compiled(0x601)), tunable, {}},
      {"read-only table", sis::host::WordTable(Compiled(0x101)), 0x40000000, {}},
      {"attributes unreadable", sis::host::WordTable(Compiled(0x101)), std::nullopt, {}},
      {"not 1 + 7k words", sis::host::WordTable({static_cast<uint16_t>(kLambdaId), 0, 0, 0, 0, 0xFFFF, 0x101, 0}), tunable, {}},
  };
  // WiredMeasurements takes the attributes as an optional, so an unreadable read is a case of its
  // own.
  for (const auto& c : cases) EXPECT_EQ(apr::WiredMeasurements(c.table, c.attributes), c.wired) << c.what;
}

}  // namespace
}  // namespace aprtest
