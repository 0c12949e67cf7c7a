// The flywheel description tables and timing words, against words worked out
// by hand for each family of wheels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmgFlywheel.h"
#include "sis/testkit/session.h"

namespace {

using emg::ComputeFlywheel;
using emg::FlywheelTables;

uint16_t WheelWord(int32_t teeth, int32_t positions) { return static_cast<uint16_t>(teeth + 256 * positions); }

// Words 2, 5, 6, 7, 8, 9, 10 of the flywheel table.
using Timing = std::array<uint16_t, 7>;

struct Word {
  size_t table;  // 0..3: description tables 1 to 4
  size_t word;   // word index in the table
  uint16_t value;
};

struct WheelCase {
  std::string what;
  int32_t cylinders;
  int32_t teeth;
  int32_t positions;
  Timing timing;
  std::array<size_t, 4> words;  // table lengths in words
  std::vector<Word> samples;
};

const WheelCase kWheels[] = {
    // 60-2, 4 cylinders: k = 30, r = 131072.
    {"sixty_minus_two_on_four", 4, 58, 60,
     {14648, 32768, 2185, 50880, 45, 50048, 457},
     {118, 117, 121, 117},
     {
         {0, 0, 236}, {0, 1, 44774},  // tooth 115's gap of 3, then 27 unit gaps
         {1, 2, 546}, {1, 59, 32768},  // tooth 1 and tooth 58 (half a cycle)
         {2, 1, 24691}, {2, 59, 8249}, {2, 60, 16441}, {2, 61, 24633},
         {3, 1, 228}, {3, 59, 112},
     }},
    // Regular 12 on one cylinder: k limited to p = 12.
    {"regular_twelve_on_one", 1, 12, 12,
     {2826, 0, 5461, 19264, 76, 34560, 915},
     {26, 25, 25, 25},
     {{1, 2, 2731}, {2, 1, 8192 + 23}, {3, 1, 46}}},
    // 12+1, 4 cylinders: half positions, k = 6 (12 half positions).
    {"twelve_plus_one_on_four", 4, 13, 12,
     {3083, 49152, 5461, 19264, 76, 50048, 457},
     {28, 27, 25, 27},
     {
         {0, 1, 9266}, {0, 12, 1554},  // tooth 10's walk overshoots and restarts at tooth 9
         {1, 2, 2731}, {1, 12, 28672}, {1, 14, 32768},
         {2, 1, 8217}, {2, 12, 8202}, {2, 13, 8204},
         {3, 1, 50}, {3, 12, 18}, {3, 14, 24},
     }},
    // 36-1, 6 cylinders: k = 12, r = 196608.
    {"thirty_six_minus_one_on_six", 6, 35, 36,
     {8737, 49152, 2731, 56533, 50, 11520, 305},
     {72, 71, 73, 71},
     {{0, 1, 29834}, {3, 1, 2 * 68}}},
};

class WheelTables : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTables, MatchTheWordsWorkedByHand) {
  const WheelCase& c = GetParam();
  FlywheelTables out;
  ASSERT_TRUE(ComputeFlywheel(c.cylinders, WheelWord(c.teeth, c.positions), out));
  EXPECT_EQ(out.timing, c.timing);
  for (size_t t = 0; t < 4; ++t) {
    ASSERT_EQ(out.descriptions[t].size(), c.words[t]) << "table " << t + 1;
    EXPECT_EQ(out.descriptions[t][0], c.words[t] * 2) << "table " << t + 1;
  }
  for (const Word& w : c.samples) {
    EXPECT_EQ(out.descriptions[w.table][w.word], w.value) << "table " << w.table + 1 << " word " << w.word;
  }
}

INSTANTIATE_TEST_SUITE_P(Wheels, WheelTables, ::testing::ValuesIn(kWheels), sis::testkit::CaseName());

// Regular wheels: the interval table follows the closed formula, the angle
// table is round(t * 65536 / 2n), the position and full-gap tables point at
// the tooth before.
TEST(RegularWheel, TablesFollowTheClosedFormulas) {
  for (const int32_t n : {8, 12, 24, 36, 58}) {
    for (const int32_t c : {1, 2, 3, 4, 5, 6, 8, 10, 12}) {
      FlywheelTables out;
      ASSERT_TRUE(ComputeFlywheel(c, WheelWord(n, n), out));
      const int32_t k = std::min((2 * n + c - 1) / c, n);
      const int32_t teeth = 2 * n;
      for (int32_t j = 0; j <= teeth; ++j) {
        const int32_t expected = 2 * emg::Wrap(j - 1 - k, teeth) * 256 + 2 * emg::Wrap(j - 1, teeth);
        ASSERT_EQ(out.descriptions[0][static_cast<size_t>(j) + 1], expected) << n << " teeth, " << c << " cyl, j " << j;
      }
      for (int32_t t = 0; t < teeth; ++t) {
        const auto x = static_cast<uint64_t>(t) * 65536;
        const auto y = static_cast<uint64_t>(teeth);
        ASSERT_EQ(out.descriptions[1][static_cast<size_t>(t) + 1], x / y + (x % y >= y / 2 ? 1 : 0));
        ASSERT_EQ(out.descriptions[2][static_cast<size_t>(t) + 1], 8192 + emg::Wrap(t - 1, teeth));
        ASSERT_EQ(out.descriptions[3][static_cast<size_t>(t) + 1], 2 * emg::Wrap(t - 1, teeth));
      }
    }
  }
}

TEST(Flywheel, UnknownWheelsComputeNothing) {
  struct Bad {
    const char* what;
    int32_t cylinders;
    uint16_t word;
  };
  const Bad bad[] = {
      {"two extra teeth", 4, WheelWord(14, 12)},
      {"three missing teeth", 4, WheelWord(57, 60)},
      {"no teeth", 4, WheelWord(0, 0)},
      {"no cylinders", 0, WheelWord(58, 60)},
  };
  for (const Bad& b : bad) {
    FlywheelTables out;
    out.descriptions[0] = {4, 1};
    EXPECT_FALSE(ComputeFlywheel(b.cylinders, b.word, out)) << b.what;
    for (const auto& t : out.descriptions) EXPECT_TRUE(t.empty()) << b.what;
  }
}

// The ECU's rounding steps up from half the divisor rounded down: for an odd
// divisor that is before the usual half.
TEST(Flywheel, RoundingAndWrapping) {
  EXPECT_EQ(emg::RoundDiv(22, 15), 2u);  // 1.47: up, as 7 >= 15 / 2
  EXPECT_EQ(emg::RoundDiv(21, 15), 1u);
  EXPECT_EQ(emg::RoundDiv(6, 4), 2u);    // a tie goes up
  EXPECT_EQ(emg::Wrap(-1, 24), 23);
  EXPECT_EQ(emg::Wrap(-25, 24), 23);
  EXPECT_EQ(emg::Wrap(24, 24), 0);
}

// The 32-bit combustion period keeps its low 32 bits only, split low word first.
TEST(Flywheel, CombustionPeriodNeedsSixtyFourBits) {
  FlywheelTables out;
  // 8 regular teeth on 12 cylinders: k = 2, r = 262144, period 15000000.
  ASSERT_TRUE(ComputeFlywheel(12, WheelWord(8, 8), out));
  EXPECT_EQ(out.timing[5], 15000000 & 0xFFFF);
  EXPECT_EQ(out.timing[6], 15000000 >> 16);
}

}  // namespace
