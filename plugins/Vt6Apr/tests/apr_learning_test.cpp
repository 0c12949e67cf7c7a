// The learning calculation on small maps, with the words worked by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AprLearning.h"
#include "AprMaps.h"
#include "apr_fixture.h"
#include "sis/host/trimset.h"

namespace aprtest {
namespace {

using Grid = std::vector<std::vector<uint16_t>>;

struct Maps {
  std::vector<uint16_t> lines, columns;
  Grid times, qualities;
};

sis::WordTable Build(const Maps& m, const Grid& values) {
  MapParts p;
  p.x = m.lines;
  p.y = m.columns;
  p.values = values;
  return sis::host::BuildMap(p);
}

Grid Cells(sis::WordTable map) {
  apr::MapView v(map);
  Grid g(static_cast<size_t>(v.Lines()));
  for (int32_t l = 0; l < v.Lines(); ++l) {
    for (int32_t c = 0; c < v.Columns(); ++c) g[static_cast<size_t>(l)].push_back(v.Cell(l, c));
  }
  return g;
}

sis::WordTable SampleTable(uint16_t rpm, uint16_t load, uint16_t correction) {
  return sis::host::WordTable(Sample(rpm, load, correction));
}

class Learning : public ::testing::Test {
 protected:
  void Start(const Maps& m) { calc.Start(Build(m, m.times), Build(m, m.qualities)); }
  void Step(uint16_t rpm, uint16_t load, uint16_t correction) { calc.Step(SampleTable(rpm, load, correction)); }
  Grid Times() const { return Cells(calc.injection); }
  Grid Qualities() const { return Cells(calc.quality); }
  apr::Learning calc;
};

// 2 x 2: never propagated (fewer than three breakpoints on both axes).
const Maps kSmall{{2000, 4000}, {100, 200}, {{1000, 1000}, {1000, 1000}}, {{0, 0}, {0, 0}}};

TEST(LearningAxes, PositionsAndNearestBreakpoints) {
  const std::vector<int32_t> axis = {1000, 2000, 3000};
  struct Case {
    int32_t v, position, nearest, distance;
  };
  const Case cases[] = {
      {1000, 0, 0, 0}, {1050, 0, 0, 0}, {1051, 1, 0, 1}, {1600, 1, 1, 1}, {1960, 2, 1, 0},
      {3000, 4, 2, 0}, {3100, 6, 2, 2}, {3099, 5, 2, 1}, {3500, 6, 2, 2}, {940, -1, 0, 1}, {800, -2, 0, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apr::AxisPosition(axis, c.v, 50), c.position) << c.v;
    const apr::Nearest n = apr::NearestBreakpoint(axis, c.v, 50);
    EXPECT_EQ(n.index, c.nearest) << c.v;
    EXPECT_EQ(n.distance, c.distance) << c.v;
  }
  EXPECT_EQ(apr::LoadTolerance(100), 7);
  EXPECT_EQ(apr::LoadTolerance(383), 24);
  EXPECT_EQ(apr::LoadTolerance(384), 25);
}

TEST_F(Learning, ASampleOnBreakpointsIsLoweredTo4999UnlessTheCellIsFullAndTheCorrectionSmall) {
  struct Case {
    std::string what;
    uint16_t quality, correction;
    uint16_t time, newQuality;
  };
  // V = 1000; reduction 1000 - B·1000/2048, increase 1000 + B·1000/2048.
  const Case cases[] = {
      {"empty cell, small reduction", 0, 0x8000 + 10, 996, 4999},
      {"full cell, correction 41", 4999, 0x8000 + 41, 980, 5000},
      {"full cell, correction 42", 4999, 0x8000 + 42, 980, 4999},
      {"empty cell, increase", 0, 0x8000 - 100, 1048, 4999},
  };
  for (const auto& c : cases) {
    Maps m = kSmall;
    m.qualities[0][1] = c.quality;
    Start(m);
    Step(2000, 200, c.correction);
    EXPECT_EQ(Times(), (Grid{{1000, c.time}, {1000, 1000}})) << c.what;
    EXPECT_EQ(Qualities(), (Grid{{0, c.newQuality}, {0, 0}})) << c.what;
  }
}

TEST_F(Learning, AWorseSampleThanTheCellIsDropped) {
  Maps m = kSmall;
  m.qualities[1][1] = 4999;
  Start(m);
  // The speed window spans half a step: l = 1, w = 5000 - 1 = 4999, not below the cell.
  calc.Step(sis::host::WordTable({3000, 4000, 200, 200, 4000, 200, 0x8000 + 100}));
  EXPECT_EQ(Qualities()[1][1], 4999);
  EXPECT_EQ(Times()[1][1], 952) << "w = 4999 equals the cell: taken";
  calc.Step(sis::host::WordTable({2000, 4000, 200, 200, 4000, 200, 0x8000 + 100}));  // l = 2: w = 4996
  EXPECT_EQ(Qualities()[1][1], 4999);
  EXPECT_EQ(Times()[1][1], 952) << "w = 4996 below the cell: dropped";
}

TEST_F(Learning, TheGainHalvesOnAFullCellUpdatedTwiceInARow) {
  Maps m = kSmall;
  m.times[0][0] = 4096;
  Start(m);
  Step(2000, 100, 0x8000 + 40);  // 4096 - 40·4096/2048 = 4016, quality 4999
  Step(2000, 100, 0x8000 + 40);  // quality 5000 now: 4016 - 160640/2048 = 3938
  Step(2000, 100, 0x8000 + 40);  // same full cell again: 3938 - 157520/4096 = 3900
  EXPECT_EQ(Times()[0][0], 3900);
  Step(4000, 200, 0x8000 + 40);  // another cell in between
  Step(2000, 100, 0x8000 + 40);  // full, but not the previous cell: 3900 - 156000/2048 = 3824
  EXPECT_EQ(Times()[0][0], 3824);
}

TEST_F(Learning, TimesAreCappedByTheEngineCycleAndFloored) {
  const Maps m{{1831, 6000}, {100, 200}, {{60000, 150}, {60000, 150}}, {{0, 0}, {0, 0}}};
  Start(m);
  Step(1831, 100, 0x8000 - 2048);  // doubled: 120000, capped at 65535
  Step(6000, 100, 0x8000 - 2048);  // capped at 120 000 000 / 6000
  Step(1831, 200, 0x8000 + 2048);  // 150 - 150 = 0, floored
  EXPECT_EQ(Times(), (Grid{{65535, 100}, {20000, 150}}));
}

// One line of five columns: propagation along the line only.
const Maps kLine{{3000}, {100, 200, 300, 400, 500}, {{1000, 1000, 1000, 2000, 3000}}, {{0, 0, 0, 4990, 0}}};

TEST_F(Learning, PropagationStopsAtTheAnchorAndGoesOnBeyondIt) {
  Start(kLine);
  Step(3000, 100, 0x8000);
  // Anchor: column 3 (4990 > 4999 - 36); the line from 1000 at 100 to 2000 at 400.
  EXPECT_EQ(Times(), (Grid{{1000, 1333, 1666, 2000, 2333}}));
  EXPECT_EQ(Qualities(), (Grid{{4999, 4995, 4983, 4990, 4986}}));
}

TEST_F(Learning, WithoutAnAnchorTheSlopeComesFromTheOtherSide) {
  const Maps m{{3000}, {100, 200, 300, 400, 500}, {{1000, 1400, 2000, 2900, 3900}}, {{4990, 0, 0, 0, 0}}};
  Start(m);
  Step(3000, 300, 0x8000);
  // Lower columns: anchor at column 0, the line from 2000 down to 1000.
  // Higher columns: no anchor; column 0 is better than its decay, so the
  // slope is the one from the source to column 1 (1500), carried on.
  EXPECT_EQ(Times(), (Grid{{1000, 1500, 2000, 2500, 3000}}));
  EXPECT_EQ(Qualities(), (Grid{{4990, 4995, 4999, 4995, 4983}}));
}

TEST_F(Learning, AColumnPropagationPropagatesAlongTheLinesItChanged) {
  const Maps m{{2000, 4000, 6000},
               {100, 200, 300},
               {{1000, 1000, 1000}, {1000, 1000, 1000}, {1000, 1000, 1000}},
               {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  Start(m);
  Step(2000, 100, 0x8000);
  EXPECT_EQ(Qualities(), (Grid{{4999, 4995, 4983}, {4995, 4991, 4979}, {4983, 4979, 4967}}));
}

TEST_F(Learning, TwoColumnsAreNeverPropagatedAlongTheirLines) {
  const Maps m{{2000, 4000, 6000}, {100, 200}, {{1000, 1000}, {1000, 1000}, {1000, 1000}}, {{0, 0}, {0, 0}, {0, 0}}};
  Start(m);
  Step(2000, 100, 0x8000);
  EXPECT_EQ(Qualities(), (Grid{{4999, 0}, {4995, 0}, {4983, 0}}));
}

TEST_F(Learning, LinesBelowTheBestAreExtrapolatedFromIt) {
  struct Case {
    std::string what;
    uint16_t own;
    uint16_t extrapolated;
  };
  // r = own · 2^14 / 2000; r · 2000 / 2^14 gives back `own` unless r · 2000 is 0x18FFFF or less.
  const Case cases[] = {{"ratio one half", 1000, 1000}, {"below the floor", 60, 100}};
  for (const auto& c : cases) {
    const Maps m{{3000, 4000}, {100, 200, 300}, {{c.own, 5000, 5000}, {2000, 2000, 2000}}, {{4998, 0, 0}, {4998, 0, 0}}};
    Start(m);
    Step(4000, 200, 0x8000);  // line 1 learns column 1 and becomes the best line
    EXPECT_EQ(calc.best, 1) << c.what;
    EXPECT_EQ(Qualities(), (Grid{{4998, 4995, 4991}, {4998, 4999, 4995}})) << c.what;
    EXPECT_EQ(Times(), (Grid{{c.own, c.extrapolated, c.extrapolated}, {2000, 2000, 2000}})) << c.what;
  }
}

}  // namespace
}  // namespace aprtest
