// Vt6Dep in the trial host: opening, the channel check into the report
// window and the map's scale variables, change notices, save and close,
// and the recording state texts.
#include <string>
#include <vector>

#include "dep_fixture.h"

namespace deptest {
namespace {

TEST_F(DepTest, CleanChannelsSendTheirScaleVariablesAndAllowTheSave) {
  Build();
  Open();
  EXPECT_TRUE(ReportRows().empty());
  // Channel 0 has no second condition, so its column scale is 0; channel 1 sends water over engine
  // speed, and the spare channel's line scale is 0.
  EXPECT_EQ(LineScale(0), kRpm);
  EXPECT_EQ(ColumnScale(0), 0);
  EXPECT_EQ(LineScale(1), kWater);
  EXPECT_EQ(ColumnScale(1), kRpm);
  EXPECT_EQ(LineScale(2), 0);
  EXPECT_TRUE(Save());
}

// The channel check as the host sees it: one channel's table and map, its
// report lines, its error mark, and the scale variables sent for its map.
TEST(DepChannel, CheckThroughTheHost) {
  struct Case {
    const char* what;
    std::vector<uint16_t> fields;
    std::vector<std::vector<uint16_t>> mapLines;  // empty: the fixture's map
    std::vector<std::string> rows;
    int32_t line, column, mark;
  };
  const std::string none;
  const Case cases[] = {
      {"valid with a second condition", Fields(0x4000, kWater, kRpm), {{3, 4}, {0, 0}}, {}, kWater, kRpm, 0},
      {"both recording bits", Fields(0xC000, kRpm, 0), {}, {"Many recording configurations selected together",
                                                            "Error in configuration map"}, -1, -1, 1},
      {"unknown data", Fields(0x4000, 0x10009, 0), {}, {"Recording map verticale scale input data not known by the ECU"},
       -1, -1, 1},
      {"maximum on a first-line map", Fields(0x8000, kRpm, 0), {}, {"Error in configuration map"}, -1, -1, 1},
      {"maximum, second line in the first column only", Fields(0x8000, kRpm, 0), {{0, 4}, {6, 0}}, {}, kRpm, 0, 0},
      {"alarm without data, not accepted", Fields(0x0002, 0, 0), {}, {"Piloting mode unknown by the ECU",
                                                                    "Erroneous alarm configuration"}, -1, -1, 1},
      {"20 words", std::vector<uint16_t>(19, 0),
       {}, {"TRIMSET MAJOR ERROR", "This Trimset cannot be used and cannot be saved:",
            "Recording configuration not known by the ECU"}, -1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh session for each case, so one case's tables and report never reach the next.
    DepSession s;
    s.Build();
    s.Var(Table(0)).words = sis::host::WordTable(c.fields);
    if (!c.mapLines.empty()) {
      sis::host::MapParts m;
      // A 2 x 2 map with breakpoints 0 and 1 whose cells are the case's lines.
      m.x = {0, 1}, m.y = {0, 1}, m.values = c.mapLines;
      s.Var(MapName(0)).words = sis::host::BuildMap(m);
    }
    s.Open();
    std::vector<std::string> rows;
    // A failing channel is reported as its label in capitals, its lines, then an empty row; a
    // valid one adds no rows.
    if (!c.rows.empty()) {
      rows.push_back("MINIMUM ENGINE SPEED");
      rows.insert(rows.end(), c.rows.begin(), c.rows.end());
      rows.push_back("");
    }
    EXPECT_EQ(s.ReportRows(), rows);
    // In these cases a failing channel gets -1 for both scales.
    EXPECT_EQ(s.LineScale(0), c.line);
    EXPECT_EQ(s.ColumnScale(0), c.column);
    EXPECT_EQ(s.Var(Table(0)).errorMark, c.mark);
    // Save is allowed exactly when the channel gave no report lines.
    EXPECT_EQ(s.Save(), c.rows.empty());
  }
}

TEST(DepOpening, RefusedDescriptors) {
  struct Case {
    const char* what;
    std::vector<int32_t> descriptor;  // from word 1 on
    int32_t listCategories;
  };
  std::vector<int32_t> tooMany;
  // 33 triples, one channel more than the masks hold.
  for (int i = 0; i < 33; ++i) tooMany.insert(tooMany.end(), {0x1001, 0x1011, 0});
  const Case cases[] = {
      {"no channel", {}, 1},
      {"piloting modes 4", {0x1001, 0x1011, 4}, 1},
      {"unknown configuration table", {0x1009, 0x1011, 0}, 1},
      {"unknown map", {0x1001, 0x1019, 0}, 1},
      {"33 channels", tooMany, 1},
      {"no list categories", {0x1001, 0x1011, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DepSession s;
    // Build returns the builder, so the constant can be changed before Open; 0 list categories
    // alone is enough to refuse the opening.
    s.Build().Constant("VALUSER_LSTMES", c.listCategories);
    s.Var("TAB_CNFDEP").longs = sis::host::LongTable(c.descriptor);
    // The message box the refusal raises is arranged to be answered ok before Open shows it.
    s.Box("Homogeneity control of overshoot recording configurations aborted", "ok");
    s.Open();
    EXPECT_TRUE(s.Finished("TAB_CNFDEP"));
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.ReportRows().empty());
  }
}

TEST_F(DepTest, AChangedTableIsCheckedAgainAndAnIgnoredChangeIsNot) {
  Build();
  Open();
  // SetWords changes the table through the host and Pump delivers the change notice; data 0x10009
  // is not known, so channel 1 now fails.
  ASSERT_TRUE(SetWords(Table(1), Fields(0x8000, 0x10009, 0)));
  Pump();
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"MAXIMUM WATER TEMPERATURE",
                                                    "Recording map verticale scale input data not known by the ECU",
                                                    ""}));
  EXPECT_FALSE(Save());
  // A map change re-checks its channel: a maximum on the first line is refused.
  Var(MapName(0)).present = 0;
  sis::host::MapParts m;
  m.x = {0, 1}, m.y = {0}, m.values = {{0}, {3}};
  Var(MapName(0)).words = sis::host::BuildMap(m);
  ASSERT_TRUE(Call("VALSETDEP", MapName(0)));
  EXPECT_EQ(ReportRows().size(), 3u);  // the ignored change left channel 0 as it was
  Var(MapName(0)).present = 1;
  ASSERT_TRUE(Call("VALSETDEP", MapName(0)));
  // Six rows: channel 0 now reports next to channel 1, and its line scale drops to -1.
  EXPECT_EQ(ReportRows().size(), 6u);
  EXPECT_EQ(LineScale(0), -1);
}

TEST_F(DepTest, CloseKeepsTheErrorAndSaveIsVetoed) {
  Build();
  // An invalid spare channel from opening on, so Save is refused before and after the close
  // notice.
  Var(Table(2)).words = sis::host::WordTable(Fields(0x0001, 0, 0));
  Open();
  EXPECT_FALSE(Save());
  ASSERT_TRUE(Call("CLSSETDEP", "TAB_CNFDEP"));
  EXPECT_FALSE(Save());
}

TEST_F(DepTest, RecordingStateTexts) {
  Build();
  Open();
  struct Case {
    int32_t value, kind;
    const char* text;
  };
  // The texts are eight characters, right-aligned; kind 7 behaves as kind 1 here, and -1 with kind
  // 1 reads as going to stop.
  const Case cases[] = {{0, 0, "    STOP"},     {5, 0, "  RECORD"},     {0x8000, 1, "->STABLE"},
                        {0x7FFF, 1, "  ->STOP"},  {0x8001, 7, "->RECORD"},  {-1, 1, "  ->STOP"}};
  for (const Case& c : cases) EXPECT_EQ(Format("ENREGDEP", c.value, c.kind), c.text) << c.value << "," << c.kind;
}

}  // namespace
}  // namespace deptest
