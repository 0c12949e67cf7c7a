// MorTmo in the trial host: the opening, the check of the test command table
// with its report and marks, and the save.
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "tmo_fixture.h"

namespace tmotest {
namespace {

// The report window's title. ReportRows finds the report by it.
constexpr const char* kTitle = "Engine commands  tests configuration errors BENCH";

// The fixture's tables pass the check at the opening: no report rows, no message box, and the save
// is allowed.
TEST_F(TmoTest, CleanTrimsetOpensWithoutReportAndSaves) {
  Build();
  Open();
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(Savable());
}

// Each case replaces the whole opening table. It changes one thing at a time from a readable
// table: the length, the byte size, or one of the two identifiers.
TEST_F(TmoTest, OpeningRefusesWhatItCannotRead) {
  // The opening table as it stands, word 0 included.
  struct Case {
    const char* what;
    std::vector<int32_t> longs;
  };
  const Case cases[] = {
      {"two words", {8, kTableId}},
      {"byte size 16", {16, kTableId, kMapId}},
      {"byte size 11", {11, kTableId, kMapId}},
      {"unknown table", {12, 0x1999, kMapId}},
      {"unknown map", {12, kTableId, 0x1999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh session for each case, so a refused opening leaves nothing behind for the next case.
    TmoSession s;
    s.Build().Find("TAB_CNFTMO")->longs = c.longs;
    s.Open();
    EXPECT_NE(s.LastBox().find("Homogeneity control of engine commands tests calibration aborted"),
              std::string::npos)
        << s.LastBox();
    // After a refused opening the instance may not be saved.
    EXPECT_FALSE(s.Savable());
  }
}

// The cases run in turn on one opened session. Each writes TAB_TMO from word 1 on, pumps the host,
// and looks for its rows and its error mark.
TEST_F(TmoTest, CheckReportsTheCommandWordAndMarksTheTable) {
  struct Case {
    std::vector<uint16_t> fields;
    std::vector<std::string> rows;
    int32_t mark;
  };
  const Case cases[] = {
      {{0xA003, 10000, 1000}, {}, 0},
      {{0xC000, 0, 0, 0}, {"TRIMSET MAJOR ERROR", "Engine commands tests configuration not known by the ECU"}, 1},
      {{0x8200, 0, 0}, {"Unknown engine commands tests configuration type"}, 1},
      {{0xE000, 0, 0}, {"Error in engine commands tests configuration"}, 1},
      {{0xC005, 0, 0}, {"Error in engine commands tests configuration"}, 1},
  };
  Build();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.fields));
    // The trace length before this case, so the mark is searched only among calls this case
    // caused.
    const size_t from = host.GetTrace().Size();
    ASSERT_TRUE(SetWords("TAB_TMO", c.fields));
    Pump();
    const std::vector<std::string> rows = ReportRows(kTitle);
    for (const std::string& row : c.rows) {
      bool found = false;
      // A row matches when it contains the expected text anywhere.
      for (const std::string& r : rows) found = found || r.find(row) != std::string::npos;
      EXPECT_TRUE(found) << row;
    }
    if (c.rows.empty()) {
      // A valid table leaves either no rows or a first row that is empty.
      EXPECT_TRUE(rows.empty() || rows.front().empty());
    }
    // The trace text of the error mark write on TAB_TMO: 1 sets the mark, 0 clears it.
    const std::string mark = "ErrorMark, \"TAB_TMO\") int " + std::to_string(c.mark);
    EXPECT_NE(host.GetTrace().Find(mark, from), sis::host::Trace::npos) << mark;
    // Saving is allowed only when the mark was cleared.
    EXPECT_EQ(Savable(), c.mark == 0);
  }
}

// With language 1036 the report's title and rows come out in French.
TEST_F(TmoFrenchTest, ReportSpeaksFrench) {
  Build();
  Open();
  ASSERT_TRUE(SetWords("TAB_TMO", {0xE000, 0, 0}));
  Pump();
  const auto rows = ReportRows("Erreurs de configuration des tests des commandes moteur BENCH");
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows.front().find("Erreur dans la configuration des tests des commandes moteur"), std::string::npos);
}

}  // namespace
}  // namespace tmotest
