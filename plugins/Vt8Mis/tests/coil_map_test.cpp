// The coil load map computation, the times the dialog opens with, the checks
// of its OK and the names the coil action resolves, without a host.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MisCoilMap.h"
#include "MisCoilSession.h"
#include "mis_fixture.h"

namespace {

using mis::CoilTimes;
using mis::Ignition;

// The line axis starts at word 9, after the header, and has map[1] values.
std::vector<uint16_t> Lines(const sis::WordTable& map) {
  return {map.begin() + 9, map.begin() + 9 + map[1]};
}

TEST(CoilMap, LinesAndCellsByCase) {
  struct Case {
    const char* what;
    CoilTimes times;
    int64_t period;
    std::vector<uint16_t> lines;
  };
  const Case cases[] = {
      {"equal times full static", {3000, 3000, 3000, 3000, 3000}, 120000000, {100, 200, 500, 1000, 32000}},
      {"zero time distributed 12", {0, 100, 200, 300, 400}, 10000000, {100, 200, 500, 1000, 8695, 9523, 10526, 11764, 13333}},
      {"short times clipped to 16 bits", {0, 0, 0, 0, 0}, 120000000, {100, 200, 500, 1000, 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sis::WordTable map = mis::ComputeCoilMap(c.times, c.period);
    const size_t n = c.lines.size();
    EXPECT_EQ(Lines(map), c.lines);
    // The map has 9 header words, n lines, 5 voltages and 5n cells.
    ASSERT_EQ(map.size(), 14 + 6 * n);
    EXPECT_EQ(map[0], 2 * (14 + 6 * n));
    EXPECT_EQ((std::vector<uint16_t>{map.begin() + 1, map.begin() + 9}),
              (std::vector<uint16_t>{static_cast<uint16_t>(n), 5, 0, 2, 0, 0, 0, 0xFFFF}));
    EXPECT_EQ((std::vector<uint16_t>{map.begin() + 9 + n, map.begin() + 14 + n}),
              (std::vector<uint16_t>{8000, 10000, 12000, 14000, 16000}));
    EXPECT_TRUE(mis::CoilMapReadable(map));
  }
}

TEST(CoilMap, FullMapIsBitExact) {
  EXPECT_EQ(mis::ComputeCoilMap(mistest::kDecreasingTimes, 120000000), mistest::kDecreasingMap);
}

TEST(CoilMap, BothBoundsMeetAtTheTimesOwnLine) {
  // At r = floor(P / (t + 750)) the minimum takes either bound: the cell is
  // the time's loading angle, just under the full spark period's.
  const sis::WordTable map = mis::ComputeCoilMap({3000, 3000, 3000, 3000, 3000}, 120000000);
  // With five lines, the cells start at 9 + 5 + 5 = 19, so the fifth line, 32000 RPM, starts 5 * 4
  // cells later.
  const size_t last = 14 + 5 + 5 * 4;
  // At 32000 RPM, 120000000 / 32000 - 750 is 3000, equal to the time; 52429.3 rounds through 57601
  // and 5760 to 52428.
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(map[last + k], 52428) << k;
}

TEST(CoilMap, SparkPeriodByConfiguration) {
  EXPECT_EQ(mis::SparkPeriod(Ignition::Distributed, 12), 10000000);
  EXPECT_EQ(mis::SparkPeriod(Ignition::Distributed, 7), 17142857);
  EXPECT_EQ(mis::SparkPeriod(Ignition::Distributed, 0), std::nullopt);
  EXPECT_EQ(mis::SparkPeriod(Ignition::TwinSpark, 0), 60000000);
  EXPECT_EQ(mis::SparkPeriod(Ignition::FullStatic, 4), 120000000);

  struct Case {
    uint16_t ignition;
    uint16_t phase;
    std::optional<int64_t> period;
    std::optional<Ignition> radio;
  };
  // With 4 cylinders bit 0 gives 120000000 / 4. Bit 2 gives the half period with phase 0 and full
  // static with phase 1. No bit gives the full period but no radio.
  const Case cases[] = {
      {0x1, 0, 30000000, Ignition::Distributed}, {0x2, 1, 60000000, Ignition::TwinSpark},
      {0x4, 0, 60000000, Ignition::TwinSpark},   {0x4, 1, 120000000, Ignition::FullStatic},
      {0x0, 0, 120000000, std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace label joins the two values; for example, 0x4 with phase 1 shows 41.
    SCOPED_TRACE(c.ignition * 10 + c.phase);
    const sis::WordTable engine = mistest::EngineTable(4, c.ignition);
    const sis::WordTable extra = mistest::EngineExtraTable(c.phase);
    EXPECT_EQ(mis::EngineSparkPeriod(engine, extra), c.period);
    EXPECT_EQ(mis::IgnitionOf(engine, extra), c.radio);
  }
}

TEST(CoilMap, InitialTimes) {
  const sis::WordTable staticEngine = mistest::EngineTable(4, 0x4);
  // Bit 2 with phase type 1 is full static, the period kDecreasingMap was computed with, so the
  // recomputed map matches.
  const sis::WordTable phased = mistest::EngineExtraTable(1);
  const sis::WordTable times = mis::CoilTimesTable(mistest::kDecreasingTimes);

  // The map computed from the table: the table's times.
  EXPECT_EQ(mis::InitialTimes(mistest::kDecreasingMap, times, staticEngine, phased), mistest::kDecreasingTimes);
  // The same map under another spark period: read back from the map's 3000 RPM-or-more line (32000).
  EXPECT_EQ(mis::InitialTimes(mistest::kDecreasingMap, times, mistest::EngineTable(4, 0x2), phased),
            (CoilTimes{2999, 2799, 2599, 2399, 2199}));
  // No spark period (distributed on 0 cylinders): read back as well, no division by zero.
  EXPECT_EQ(mis::InitialTimes(mistest::kDecreasingMap, times, mistest::EngineTable(0, 0x1), phased),
            (CoilTimes{2999, 2799, 2599, 2399, 2199}));

  // 4000 RPM with 16384 in an 8000 mV column: 30000 * 16384 / 65536.
  const sis::WordTable small = mistest::TwoColumnMap({1000, 4000, 6000}, {8000, 11000}, 16384);
  // Only the first column's 8000 mV fits; 11000 is not 10000, so the reading stops.
  EXPECT_EQ(mis::InitialTimes(small, times, staticEngine, phased), (CoilTimes{7500, 15000, 15000, 15000, 15000}));
  // No line from 3000 RPM: 15000 everywhere.
  const sis::WordTable low = mistest::TwoColumnMap({1000, 2000}, {8000, 10000}, 16384);
  // Neither 1000 nor 2000 reaches 3000, so no line is read.
  EXPECT_EQ(mis::InitialTimes(low, times, staticEngine, phased), (CoilTimes{15000, 15000, 15000, 15000, 15000}));
}

TEST(CoilMap, Readability) {
  sis::WordTable map = mistest::kDecreasingMap;
  EXPECT_TRUE(mis::CoilMapReadable(map));
  // Word 0 no longer equals twice the size.
  map[0] += 2;
  EXPECT_FALSE(mis::CoilMapReadable(map));
  map = mistest::kDecreasingMap;
  std::swap(map[10], map[11]);  // lines no longer increase
  EXPECT_FALSE(mis::CoilMapReadable(map));
  map[3] = 1;  // unless the axis is declared free
  EXPECT_TRUE(mis::CoilMapReadable(map));
  // Eight words make 16 bytes, not more than 17.
  EXPECT_FALSE(mis::CoilMapReadable({16, 0, 0, 0, 0, 0, 0, 0}));

  EXPECT_TRUE(mis::TableReadable({10, 4, 0, 4, 0}, 5));
  // 11 / 2 is 5, so an odd word 0 still passes.
  EXPECT_TRUE(mis::TableReadable({11, 4, 0, 4, 0}, 5));
  EXPECT_FALSE(mis::TableReadable({8, 4, 0, 4}, 5));
  // 12 / 2 is 6, not 5.
  EXPECT_FALSE(mis::TableReadable({12, 4, 0, 4, 0}, 5));
}

TEST(CoilSession, OkVerdicts) {
  using V = mis::CoilSession::Verdict;
  EXPECT_EQ(mis::CoilSession::Judge({5, 4, 3, 2, 1}, Ignition::Distributed, 4), V::Compute);
  EXPECT_EQ(mis::CoilSession::Judge({5, 4, 4, 2, 1}, Ignition::FullStatic, 4), V::AskNotDecreasing);
  // NoCylinders applies only to distributed ignition, so here the increasing times decide.
  EXPECT_EQ(mis::CoilSession::Judge({1, 2, 3, 4, 5}, std::nullopt, 0), V::AskNotDecreasing);
  EXPECT_EQ(mis::CoilSession::Judge({5, 4, 3, 2, 1}, Ignition::Distributed, 0), V::NoCylinders);
  EXPECT_EQ(mis::CoilSession::Judge({5, 4, 3, 2, 1}, Ignition::TwinSpark, 0), V::Compute);
  // Compute returns nothing in the one case Judge refuses.
  EXPECT_FALSE(mis::CoilSession::Compute({5, 4, 3, 2, 1}, Ignition::Distributed, 0));
}

TEST(CoilNames, Resolution) {
  const std::set<std::string> items = {"MAP_CBO", "CBO_MAP_0", "TAB_MAP_0", "CBOMAP"};
  const auto exists = [&items](const std::string& name) { return items.count(name) != 0; };
  struct Case {
    const char* what;
    std::optional<std::string> host;
    std::string action;
    std::string map;
    std::string times;
  };
  // An existing host table wins; otherwise the part of the action after its first "_" is used. The
  // times name is "TAB" plus the map name from its first "_", so "_MAP_0" gives "TAB_MAP_0".
  const Case cases[] = {
      {"the host's table", std::string("CBO_MAP_0"), "X_MAP_CBO", "CBO_MAP_0", "TAB_MAP_0"},
      {"a host table that does not exist", std::string("NOPE"), "SET_CBO_MAP_0", "CBO_MAP_0", "TAB_MAP_0"},
      {"after the first underscore", std::nullopt, "SET_CBO_MAP_0", "CBO_MAP_0", "TAB_MAP_0"},
      {"a map without underscore", std::nullopt, "SET_CBOMAP", "CBOMAP", ""},
      {"no underscore in the action", std::nullopt, "CBOMAP", "", ""},
      {"nothing after the underscore exists", std::nullopt, "SET_OTHER", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mis::CoilNames names = mis::ResolveCoilNames(c.host, c.action, exists);
    EXPECT_EQ(names.map, c.map);
    EXPECT_EQ(names.times, c.times);
  }
}

}  // namespace
