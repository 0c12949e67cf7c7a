// Vt6Dep's edit exchange and its dialog, driven by script: the repair at
// building, the tab's controls, validation, the map step, Cancel, the
// consultation and the exchange from begin to reset.
#include <string>
#include <vector>

#include "dep_fixture.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/map_edit.h"

namespace deptest {
namespace {

namespace res = vt6dep::res;

TEST_F(DepTest, BuildingRepairsChannelsAndReportsIt) {
  Build();
  Var(Table(0)).words = sis::host::WordTable(Fields(0xC000, kRpm, 0));
  Var(Table(2)).words = sis::host::WordTable(Fields(0x0003, 0, 0, {100, 7, 8, 9}));
  Open();
  Dialog("Overshoot recording BENCH", [this](DialogDriver& d) {
    // The repairs are in the report while the dialog is shown.
    const std::vector<std::string> rows = ReportRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], "Automatic configuration repairing : configuration modified");
    EXPECT_EQ(rows[4], "Automatic configuration repairing : configuration modified");
    EXPECT_EQ(d.Item(res::kTabs)->ItemCount(), 3);
    EXPECT_EQ(d.Text(res::kHelpStatic).substr(0, 10), "Choose the");
    EXPECT_EQ(d.Item(res::kDataCombo)->Selection(), 0);  // both bits: neither kept, NO DATA
    EXPECT_EQ(d.Item(res::kSecondCombo)->Selection(), 0);
    EXPECT_EQ(d.Text(res::kResultLabel), "No value to record");
    d.Tab(res::kTabs, 2);
    for (int32_t box : {res::kImmediate, res::kCumulative}) {
      EXPECT_FALSE(d.Item(box)->IsChecked());
      EXPECT_FALSE(d.Item(box)->IsEnabled());
    }
    EXPECT_EQ(d.Text(res::kImmediateTime), "0");
    d.Cancel();
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_TRUE(Finished("DEP_SET"));
  EXPECT_EQ(ReportRows()[1], "Many recording configurations selected together");  // checked again at the reset
}

TEST_F(DepTest, ResultsAndAlarmTimesAreShownAndBounded) {
  Build();
  Open();
  Dialog("Overshoot recording", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kExtremeTimeText), "0h/0mn/1s/50cent");
    EXPECT_EQ(d.Text(res::kTotalTimeText), "1h/2mn/3s/45cent");
    EXPECT_EQ(d.Text(res::kCountText), "3");
    EXPECT_EQ(d.Text(res::kValueText), "1200");  // no display text from the host: the raw value
    EXPECT_EQ(d.Text(res::kResultLabel), "Recorded value of MINI");
    d.Tab(res::kTabs, 1);
    EXPECT_TRUE(d.Item(res::kCumulative)->IsChecked());
    EXPECT_TRUE(d.Item(res::kCumulativeOn)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kImmediateTime)->IsEnabled());
    d.Click(res::kImmediate);
    EXPECT_TRUE(d.Item(res::kImmediate)->IsChecked());
    EXPECT_TRUE(d.Item(res::kImmediateTime)->IsEnabled());
    d.Type(res::kImmediateTime, "60001").Ok();
    EXPECT_FALSE(d.Ended());
    d.Type(res::kImmediateTime, "60000").Ok();
    EXPECT_TRUE(d.Ended());
  });
  Box("Immediate alarm light switch-on time is not in the allowed bounderies", "ok");
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_EQ(Var(Table(1)).words[4], 0x8003);
  EXPECT_EQ(Var(Table(1)).words[5], 60000);
}

TEST_F(DepTest, ANewSecondConditionRebuildsTheMapAndAsksToResetTheRecording) {
  Build();
  Open();
  const std::vector<uint16_t> map = Var(MapName(0)).words;
  Dialog("Overshoot recording", [](DialogDriver& d) {
    d.Select(res::kSecondCombo, 3);  // oil pressure
    d.Ok();
  });
  Box("Do you wish to reset recording", "no");
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  // Two lines kept with their first column, one column at the oil pressure's breakpoint.
  EXPECT_EQ(Var(MapName(0)).words, (std::vector<uint16_t>{28, 2, 1, 0, 0, 0, 0, 0, 0xFFFF, 1000, 2000, 2, 800, 0}));
  const std::vector<uint16_t> t = Var(Table(0)).words;
  EXPECT_EQ(t[11], kOil & 0xFFFF);
  EXPECT_EQ(t[14], 3);  // "No" keeps the results
  EXPECT_EQ(t[13], 1200);
  EXPECT_NE(map, Var(MapName(0)).words);
}

TEST_F(DepTest, ResetRecordingTakesTheRangeEndAndCancelRestoresTheMap) {
  Build();
  Open();
  const std::vector<uint16_t> map = Var(MapName(0)).words;
  const std::vector<uint16_t> table = Var(Table(0)).words;
  Dialog("Overshoot recording", [](DialogDriver& d) {
    d.Click(res::kResetRecording);
    EXPECT_EQ(d.Text(res::kCountText), "");
    EXPECT_EQ(d.Text(res::kExtremeTimeText), "0h/0mn/0s/0cent");
    d.Select(res::kSecondCombo, 3).Click(res::kEditMap);
    d.Cancel();
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_EQ(Var(MapName(0)).words, map);
  EXPECT_EQ(Var(Table(0)).words, table);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DepTest, ResetRecordingWritesTheMaximumForAMinimumRecording) {
  Build();
  Open();
  Dialog("Overshoot recording", [](DialogDriver& d) { d.Click(res::kResetRecording).Ok(); });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  const std::vector<uint16_t> t = Var(Table(0)).words;
  EXPECT_EQ(t[13], 16000);
  EXPECT_EQ(std::vector<uint16_t>(t.begin() + 14, t.end()), std::vector<uint16_t>(7, 0));
}

TEST_F(DepTest, ConsultationOnlyShowsAndRefusesAnInvalidChannel) {
  Build();
  trimset.Put(0x30000, "DEP_SET", Datum::Int(0));
  Open();
  Dialog("Overshoot recording", [](DialogDriver& d) {
    EXPECT_FALSE(d.Item(res::kDataCombo)->IsVisible());
    EXPECT_TRUE(d.Item(res::kDataStatic)->IsVisible());
    EXPECT_EQ(d.Text(res::kDataStatic), "Engine speed");
    EXPECT_FALSE(d.Item(res::kCancel)->IsVisible());
    for (int32_t id : {res::kResetRecording, res::kEditMap, res::kImmediate, res::kCumulative, res::kCumulativeOn}) {
      EXPECT_FALSE(d.Item(id)->IsEnabled()) << id;
    }
    d.Ok();
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_TRUE(Finished("DEP_SET"));
  EXPECT_TRUE(Sent().empty());

  ASSERT_TRUE(SetWords(Table(1), Fields(0x8000, 0x10009, 0)));
  Pump();
  Box("Erroneous overshoots recording configuration", "ok");
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_TRUE(Dialogs().size() == 1);
}

TEST_F(DepTest, BeginRefusesAChannelOfUnknownFormat) {
  Build();
  Var(Table(1)).words = sis::host::WordTable(std::vector<uint16_t>(10, 0));
  Open();
  Box("Command table format unknown", "ok");
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_TRUE(Finished("DEP_SET"));
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(DepTest, ExchangeTransmitsTablesThenMapsAndReportsAnError) {
  Build();
  Open();
  Dialog("Overshoot recording", [](DialogDriver& d) {
    d.Select(res::kSecondCombo, 3).Click(res::kEditMap);
    d.Ok();
  });
  Box("Do you wish to reset recording", "yes");
  host.FailTransmission(instance, MapName(0), "line down");
  Box("line down", "ok");
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  // Changed tables first (channel 1 is as it was), then the changed map; its error ends the action.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_DEP_0:-1", "TAB_DEP_2:-1", "MAP_DEP_0:-1"}));
  EXPECT_TRUE(Finished("DEP_SET"));
  EXPECT_EQ(BoxCount(), 2u);
  EXPECT_TRUE(ReportRows().empty());  // checked again at the reset
}

TEST_F(DepTest, TheDialogOpensBelowAReportWithLinesWhichKeepsTheFocus) {
  Build();
  Var(Table(0)).words = sis::host::WordTable(Fields(0xC000, kRpm, 0));  // repaired at building
  Open();
  Dialog("Overshoot recording", [this](DialogDriver& d) {
    const sis::Dialog* report = ui.ShownReport("Overshoot recordings configuration errors");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(d.Raw().Left(), report->Left());
    EXPECT_EQ(d.Raw().Top(), report->Top() + report->Height());
    EXPECT_TRUE(report->HasFocus());
    EXPECT_FALSE(d.Raw().HasFocus());
    d.Cancel();
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
}

TEST_F(DepTest, WithoutReportLinesTheDialogKeepsItsPlaceAndTakesTheFocus) {
  Build();
  Open();
  Dialog("Overshoot recording", [](DialogDriver& d) {
    EXPECT_EQ(d.Raw().Top(), 0);
    EXPECT_TRUE(d.Raw().HasFocus());
    d.Cancel();
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
}

TEST_F(DepTest, AResetWhileTheDialogIsShownCancelsItAndRestoresTheMapsAtOnce) {
  Build();
  Open();
  const std::vector<uint16_t> map = Var(MapName(0)).words;
  Dialog("Overshoot recording", [&](DialogDriver& d) {
    d.Select(res::kSecondCombo, 3).Click(res::kEditMap);
    ASSERT_NE(Var(MapName(0)).words, map);  // rebuilt for the new second condition
    ASSERT_TRUE(Call("RSTSETDEP", "DEP_SET"));
    // Inside the reset: the dialog ended as cancelled, the map written back.
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(Var(MapName(0)).words, map);
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, Table(0)), 0u);
  EXPECT_TRUE(Sent().empty());
  // The host closed the action with its reset: nothing more is answered.
  EXPECT_EQ(CountCalls(sis::code::kActionFinished, "DEP_SET"), 0u);
}

TEST_F(DepTest, ABeginWhileTheDialogIsShownTakesTheExchangeOver) {
  Build();
  Open();
  const std::vector<uint16_t> map = Var(MapName(0)).words;
  bool firstEnded = false;
  Dialog("Overshoot recording", [&](DialogDriver& first) {
    first.Select(res::kSecondCombo, 3).Click(res::kEditMap);
    Box("An other action is running on this machine");
    Dialog("Overshoot recording", [&](DialogDriver& second) {
      // The first dialog ended as cancelled before this one was built.
      EXPECT_EQ(Var(MapName(0)).words, map);
      second.Click(res::kResetRecording).Ok();
    });
    ASSERT_TRUE(Begin("DEP_SET"));
    firstEnded = first.Ended();
  });
  ASSERT_TRUE(Begin("DEP_SET"));
  Pump();
  EXPECT_TRUE(firstEnded);
  EXPECT_EQ(Var(MapName(0)).words, map);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, Table(0)), 1u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_DEP_0:-1", "TAB_DEP_2:-1"}));
  // Answered once, by the second begin's exchange; the first one's end said nothing.
  EXPECT_EQ(CountCalls(sis::code::kActionFinished, "DEP_SET"), 1u);
}

TEST(DepMapEdit, PayloadIsSignedSixtyFourBits) {
  // With no line variable the column half is borrowed from: not {-1, 5} side by side.
  EXPECT_EQ(sis::MapEditPayload(-1, 5), 0x4FFFFFFFFLL);
  EXPECT_EQ(sis::MapEditPayload(0x10001, -1), -0x100000000LL + 0x10001);
  EXPECT_EQ(sis::MapEditPayload(-1, -1), -0x100000001LL);
}

}  // namespace
}  // namespace deptest
