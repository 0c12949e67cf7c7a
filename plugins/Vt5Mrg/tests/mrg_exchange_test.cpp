// Vt5Mrg's exchange in the trial host, the map scale dialog driven as a user
// would: from the begin verb to the reset.
#include "mrg_fixture.h"
#include "resource_ids.h"
#include "sis/platform/text.h"

namespace mrgtest {
namespace {

namespace res = vt5mrg::res;

// The vertical combo's texts, in list order.
std::vector<std::string> Rows(DialogDriver& d) {
  std::vector<std::string> rows;
  sis::Control* combo = d.Item(res::kVertical);
  for (int32_t i = 0; i < combo->ItemCount(); ++i) rows.push_back(sis::WideToUtf8(combo->ItemText(i)));
  return rows;
}

// Select mask 3 lists categories 1 and 2, and the usual mask 1 lists only category 1. The
// throttle, of category 2, shows without advanced only because it is the current choice.
TEST_F(MrgTest, ShowAdvancedDataRebuildsTheListAndKeepsTheChoice) {
  Build(8);
  // Low half into word 3, high half into word 4.
  Structure({10, 1, 2, kThrottle & 0xFFFF, kThrottle >> 16});
  Open();
  Dialog("Rev averaging BENCH", [](DialogDriver& d) {
    EXPECT_EQ(d.TemplateId(), res::kMrgDialog);
    EXPECT_TRUE(d.Item(res::kCancel)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kHorizontal)->IsEnabled());
    EXPECT_EQ(d.Item(res::kHorizontal)->ItemCount(), 0);
    EXPECT_FALSE(d.Item(res::kAdvanced)->IsChecked());
    // The throttle is of an advanced category, but the current choice.
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"NO DATA", "Engine speed", "Throttle"}));
    EXPECT_EQ(d.Item(res::kVertical)->Selection(), 2);
    // Showing advanced data rebuilds the list but keeps the throttle chosen.
    d.Check(res::kAdvanced, true);
    EXPECT_EQ(d.Text(res::kVertical), "Throttle");
    // Once the engine speed is chosen, hiding advanced data drops the throttle from the list.
    d.Select(res::kVertical, 1).Check(res::kAdvanced, false);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"NO DATA", "Engine speed"}));
    EXPECT_EQ(d.Text(res::kVertical), "Engine speed");
    d.Ok();
  });
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  // The engine speed 0x10001 is stored as 1 and 1.
  EXPECT_EQ(Words(kStructure), (std::vector<uint16_t>{10, 1, 2, kRpm & 0xFFFF, kRpm >> 16}));
  EXPECT_EQ(Sent(), std::vector<std::string>{std::string(kStructure) + ":-1"});
  // The pilot map's scale write now names the engine speed.
  EXPECT_EQ(Stored(0x40062, kPilot)->AsInt(), kRpm);
  EXPECT_TRUE(Finished("MRG_SET"));
  // After the reset the plug-in no longer runs for this exchange.
  EXPECT_EQ(host.Running(instance, "Vt5Mrg"), nullptr);
}

// Level 4 answers query 5 at or below 4, so advanced data starts checked. NO DATA stores word 3 as
// 0 and word 4 as 0xFFFF, and the scale as -1.
TEST_F(MrgTest, AdvancedDataShownFromTheLevelAndNoChoiceIsStoredAsNone) {
  Build(8, 4);
  Open();
  Dialog("Rev averaging", [](DialogDriver& d) {
    EXPECT_TRUE(d.Item(res::kAdvanced)->IsChecked());
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"NO DATA", "Engine speed", "Throttle"}));
    d.Select(res::kVertical, 0).Ok();
  });
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_EQ(Words(kStructure), (std::vector<uint16_t>{10, 1, 2, 0, 0xFFFF}));
  EXPECT_EQ(Stored(0x40062, kPilot)->AsInt(), -1);
  EXPECT_TRUE(Finished("MRG_SET"));
}

// Instance 0 is a file, so the structure is written but not sent. Words 1 and 2 are wrong, so the
// save is refused until OK writes the repaired structure and the check clears the report.
TEST_F(MrgTest, WrongWordsAreRewrittenOnAFileWithoutSending) {
  Build(0);
  Structure({10, 2, 7, 9, 0});
  Open();
  EXPECT_FALSE(Savable());
  Dialog("Rev averaging", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kVertical), "NO DATA");  // 9 names nothing
    d.Ok();
  });
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_EQ(Words(kStructure), (std::vector<uint16_t>{10, 1, 2, 0, 0xFFFF}));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished("MRG_SET"));
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
}

// Cancel ends the exchange with nothing stored. OK on an unchanged structure writes nothing and
// sends nothing.
TEST_F(MrgTest, CancelAndAnUnchangedStructureWriteNothing) {
  Build(8);
  Open();
  Dialog("Rev averaging", [](DialogDriver& d) { d.Cancel(); });
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_TRUE(Finished("MRG_SET"));
  Dialog("Rev averaging", [](DialogDriver& d) { d.Ok(); });
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_EQ(CountCalls(0x40032, kStructure), 0u);
  EXPECT_TRUE(Sent().empty());
}

// Byte size 12 with six words gives an unknown format, so BeginChecks shows its box and no dialog
// opens.
TEST_F(MrgTest, AnUnknownStructureFormatRefusesTheExchange) {
  Build(8);
  Structure({12, 1, 2, 0, 0, 0});
  Open();
  Box("Command table format unknown");
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_TRUE(Finished("MRG_SET"));
  EXPECT_TRUE(Dialogs().empty());
}

// {3, 2, 0, 0} arrives while the dialog is open. Its check waits for the reset and then reports an
// unknown structure.
TEST_F(MrgTest, AChangeDuringTheDialogIsCheckedAtTheReset) {
  Build(0);
  Open();
  Dialog("Rev averaging", [&](DialogDriver& d) {
    ASSERT_TRUE(SetWords(kStructure, {3, 2, 0, 0}));
    // The exchange holds the check, so the report is still empty.
    EXPECT_TRUE(ReportRows(kTitle).empty());  // not yet
    d.Cancel();
  });
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_EQ(ReportRows(kTitle), (std::vector<std::string>{"Unknown configuration table structure", ""}));
}

}  // namespace
}  // namespace mrgtest
