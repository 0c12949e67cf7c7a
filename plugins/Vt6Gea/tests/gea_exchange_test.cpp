// The gearbox edit exchange in the trial host, its two dialogs and the gears
// recording driven as a user would, from the begin verb to the reset.
#include <functional>

#include "gea_fixture.h"

namespace geatest {
namespace {

// The property sheet's own tab control; Tab(kSheetTab, n) changes the page, while the gear and
// position tabs switch records inside a page.
constexpr int32_t kSheetTab = sis::PropertySheet::kSheetTabId;
// Both titles end with the machine name that GeaTrimset gives the Trimset, and Dialog() picks its
// callback by the whole title.
constexpr const char* kTitle = "Gearbox setting VALTOR";
constexpr const char* kRecording = "Gears potentiometer values recording VALTOR";

// The Dialog callback is queued first and runs when Begin below makes the plug-in show the titled
// dialog, so every check inside it happens during Begin.
TEST_F(GeaTest, FullDialogEditsWritesAndSends) {
  Build(8);
  Open();
  Connect();
  Dialog(kTitle, [&](DialogDriver& d) {
    // Gears: three tabs named after the gears; the count combo offers 1 to 4 gears.
    EXPECT_EQ(d.Item(res::kGearTabs)->ItemText(2), L"Gear 1");
    EXPECT_EQ(d.Item(res::kGearCount)->ItemText(0), L"1 Gear");
    EXPECT_EQ(d.Item(res::kGearCount)->ItemText(3), L"4 Gears");
    EXPECT_EQ(d.Item(res::kGearName)->ItemText(2), L"01");
    // Entry 3 of the count combo means four gears, so one record is appended after the fixture's
    // three.
    d.Select(res::kGearCount, 3);  // a fourth gear after the first: gear 2, 0 to 5000
    EXPECT_EQ(d.Item(res::kGearTabs)->ItemText(3), L"Gear 2");
    // Tab 0 is reverse: the low slider moves to 250, and one spin step lifts the high limit from
    // 700 to 701, giving the record {250, 701, 0x7FFF}.
    d.Tab(res::kGearTabs, 0).Slide(res::kLowSlider, 250).Spin(res::kHighSpin, 1);
    EXPECT_EQ(d.Text(res::kHighValue), "701");
    // Shift: a gap of 10001 keeps the page, 10000 is accepted.
    d.Tab(kSheetTab, 1).Type(res::kGap, "10001");
    Box("Minimum blanking time out of limits");
    d.Tab(kSheetTab, 2);
    EXPECT_NE(d.Raw().ActivePane()->Item(res::kGap), nullptr);
    // Typing 10000 and leaving the page is accepted this time, and 10000 becomes word 1 of the
    // written table.
    d.Type(res::kGap, "10000").Tab(kSheetTab, 2);
    // Switch: the analog input's label; on-off disables the levels.
    EXPECT_EQ(d.Text(res::kSwitchTypeText), "Type of switch selection (availiable from the analog input selected)");
    d.Tab(kSheetTab, 3);
    EXPECT_TRUE(d.Item(res::kCutDownshift)->IsEnabled());
    // The downshift cut is checked on page 3 first, so the test can show that choosing entry 0
    // (on-off) then both disables it and unchecks it.
    d.Check(res::kCutDownshift, true).Tab(kSheetTab, 2).Select(res::kSwitchType, 0);
    EXPECT_FALSE(d.Item(res::kUpSlider)->IsEnabled());
    EXPECT_EQ(d.Text(res::kUpValue), "");
    d.Tab(kSheetTab, 3);
    EXPECT_FALSE(d.Item(res::kCutDownshift)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kCutDownshift)->IsChecked());
    d.Click(res::kOk);
  });
  ASSERT_TRUE(Begin(kAction));
  // Word 0 holds 46 bytes, which is 23 words: the size word, ten header words and four 3-word
  // records. Word 5 swaps the analog bit 0x0002 for the on-off bit 0x0001, and words 6 and 7 hold
  // the fixed on-off levels 0 and 0xFFFF.
  const std::vector<uint16_t> expected = {46,  10000, 3000, 4000, 200, 0x0801, 0,    0xFFFF, 5,    20, 0x8000,
                                          250, 701,   0x7FFF, 1000, 1400, 0x8000, 1700, 2100, 0x8001,
                                          0,   5000,  0x8002};
  EXPECT_EQ(Gearbox(), expected);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_CNFGEASEQ:-1"});
  // The table is written with its echo ignored, so no report rows are expected. Pump delivers the
  // pending host events, and only then is the action reported finished.
  Pump();
  EXPECT_TRUE(Finished(kAction));
  EXPECT_TRUE(ReportRows().empty());  // the table's echo was checked
  // The rules text names A_SWITCH, and once the switch is on-off it is no longer available.
  EXPECT_EQ(ts->FindAction("A_SWITCH")->available, 0);  // now an on-off switch
}

// Trimset 1 is never connected, so the restricted dialog's edits are written but not sent.
// Query(5, 6) replaces the fixture's 5, 5.
TEST_F(GeaTest, RestrictedDialogKeepsRecordsAndRefusesReversedWindows) {
  Build(1).Query(5, 6);
  Open();
  Dialog(kTitle, [&](DialogDriver& d) {
    EXPECT_EQ(d.Raw().Item(kSheetTab)->ItemCount(), 2);
    EXPECT_EQ(d.Item(res::kPositionTabs)->ItemCount(), 3);
    // Sliding reverse's low limit to 800 above its high limit of 700 is allowed. The refusal comes
    // later, on each attempt to leave.
    d.Slide(res::kPositionLowSlider, 800);  // above the high limit 700
    Box("Minimum gear position value higher than the maximum one");
    // Both the record tab change and the Ok below meet the same box, and the selection stays on
    // reverse.
    d.Tab(res::kPositionTabs, 1);
    EXPECT_EQ(d.Item(res::kPositionTabs)->Selection(), 0);
    Box("Minimum gear position value higher than the maximum one");
    d.Ok();  // the page refuses to be left: the dialog stays
    EXPECT_FALSE(d.Ended());
    d.Slide(res::kPositionHighSlider, 900).Tab(kSheetTab, 1);
    EXPECT_EQ(d.Text(res::kLevelsPageHelp), "Upshift and downshift levels of the analog gear shift switch.");
    // The levels page's up slider writes word 7, which is checked below.
    d.Slide(res::kLevelsUpSlider, 3600).Ok();
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kAction));
  std::vector<uint16_t> expected = Gearbox();
  EXPECT_EQ(expected[11], 800);
  EXPECT_EQ(expected[12], 900);
  EXPECT_EQ(expected[7], 3600);
  EXPECT_EQ(expected[13], 0x7FFF);  // codes untouched
  EXPECT_TRUE(Sent().empty());       // a file: written only
  EXPECT_TRUE(Finished(kAction));
}

// setUp changes the Trimset before Open, and box is the message that Open is expected to show.
struct RefusalCase {
  std::string what;
  std::function<void(GeaSession&)> setUp;
  std::string box;
};

const RefusalCase kRefusals[] = {
    {"not received", [](GeaSession& t) { t.trimset.Var(kGearbox).Attributes(0x20000000u); },
     "Gearbox configuration has not been received from the machine"},
    {"unknown format below level 5",
     [](GeaSession& t) {
       // A 7-word table whose size word (14 bytes) matches, but is too short for any known format.
       t.trimset.Query(5, 6);
       t.Var(kGearbox).words = {14, 1, 2, 3, 4, 5, 6};
     },
     "Homogeneity control of gearbox calibration aborted"},
};

class GeaRefusal : public GeaTestWith<RefusalCase> {};

// For each case the box appears on Open, and Begin then finishes at once without any dialog.
TEST_P(GeaRefusal, BeginIsFinishedAfterTheBox) {
  const RefusalCase& c = GetParam();
  Build(8);
  c.setUp(*this);
  Open();
  Box(c.box);
  ASSERT_TRUE(Begin(kAction));
  EXPECT_TRUE(Finished(kAction));
  EXPECT_TRUE(Dialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GeaRefusal, ::testing::ValuesIn(kRefusals), CaseName());

// On trimset 8, with the fixture's Query(5, 5), the same short table opens the default table
// instead. That table has one NEUTRAL record, so 1 + 10 + 3 = 14 words are written.
TEST_F(GeaTest, UnknownFormatOpensTheDefaultForLevelFive) {
  Build(8);
  Var(kGearbox).words = {14, 1, 2, 3, 4, 5, 6};
  Open();
  Dialog(kTitle, [&](DialogDriver& d) {
    EXPECT_EQ(d.Item(res::kGearTabs)->ItemCount(), 1);
    EXPECT_EQ(d.Item(res::kGearTabs)->ItemText(0), L"NEUTRAL");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kAction));
  Pump();
  EXPECT_EQ(Gearbox().size(), 14u);
  EXPECT_TRUE(ReportRows().empty());
}

TEST_F(GeaTest, SecondBeginAndResetDuringTheDialog) {
  Build(8);
  // A second action on the same table and plug-in, so two begins can compete.
  trimset.Action("GEASET_2", kGearbox, "Vt6Gea");
  Open();
  Dialog(kTitle, [&](DialogDriver& d) {
    Box("An other action is running on this machine");
    ASSERT_TRUE(Begin("GEASET_2"));
    EXPECT_TRUE(Finished("GEASET_2"));  // refused: the running dialog stays
    EXPECT_FALSE(d.Ended());
    // A change of the table while the dialog is shown waits for the reset.
    ASSERT_TRUE(SetWords(kGearbox, {100, 3000, 4000, 200, 0x0802, 1500, 3500, 5, 20, 0x8010, 0, 1, 0x7000}));
    EXPECT_TRUE(ReportRows().empty());
    ASSERT_TRUE(host.DeliverReset(instance, "Vt6Gea", kAction));
    EXPECT_TRUE(d.Ended());
  });
  // The report row appears only after the reset has let the deferred check of the changed table
  // run.
  ASSERT_TRUE(Begin(kAction));
  EXPECT_EQ(ReportRows(), std::vector<std::string>{"Error in gear names, gear box is to be configured"});
  // Once reset, a new begin is served.
  Dialog(kTitle, [](DialogDriver& d) { d.Cancel(); });
  ASSERT_TRUE(Begin("GEASET_2"));
  EXPECT_EQ(Dialogs().size(), 2u);
}

TEST_F(GeaTest, HelpOnControls) {
  Build(1);
  Open();
  Dialog(kTitle, [&](DialogDriver& d) {
    // Each Help records one text in order. The gap edit and its label give the same text.
    d.Help(res::kGearCount).Help(res::kLowSlider).Tab(kSheetTab, 1).Help(res::kGap).Help(res::kGapLabel);
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kAction));
  const auto helps = Helps();
  ASSERT_EQ(helps.size(), 4u);
  EXPECT_EQ(helps[0], "Number of gears of the gearbox, reverse and neutral included.");
  EXPECT_NE(helps[1].find("potentiometer positions"), std::string::npos);
  EXPECT_NE(helps[2].find("robotised gearbox"), std::string::npos);
  EXPECT_EQ(helps[2], helps[3]);
}

// --- Gears recording --------------------------------------------------------------------------

class GeaRecording : public GeaTest {
 protected:
  // Every recording test needs trimset 8 opened and connected; RecordingNeedsAConnectedMachine
  // shows what happens without the connection.
  void SetUp() override {
    Build(8);
    Open();
    Connect();
  }
  // Records one gear: the value, the button, five seconds of ticks.
  void RecordGear(DialogDriver& r, int32_t value) {
    ASSERT_TRUE(Set("GEAR_POT_0", Datum::Int(value)));
    r.Click(res::kRecordNext);
    ASSERT_TRUE(host.Advance(5000));
  }
};

TEST_F(GeaRecording, WindowsFromTheMeans) {
  Dialog(kTitle, [&](DialogDriver& d) {
    Dialog(kRecording, [&](DialogDriver& r) {
      EXPECT_EQ(r.Text(res::kRecordingGear), "REVERSE");
      EXPECT_EQ(r.Text(res::kRecordingState), "Waiting to record");
      EXPECT_FALSE(r.Item(res::kOk)->IsEnabled());
      ASSERT_TRUE(Set("GEAR_POT_0", Datum::Int(3000)));
      r.Click(res::kRecordNext);
      ASSERT_TRUE(host.Advance(1000));
      ASSERT_TRUE(Set("GEAR_POT_0", Datum::Int(9000)));
      r.Click(res::kRecordNext);  // pressed again: the averaging is not restarted
      ASSERT_TRUE(Set("GEAR_POT_0", Datum::Int(3000)));
      // 1000 + 4000 ms make five seconds, which moves the recorder to the second gear.
      ASSERT_TRUE(host.Advance(4000));
      EXPECT_EQ(r.Text(res::kRecordingGear), "NEUTRAL");
      RecordGear(r, 1000);
      RecordGear(r, 2000);
      // The third recorded gear was the last one, so the recording dialog closes by itself.
      EXPECT_TRUE(r.Ended());
    });
    d.Click(res::kRecordGears);
    // The means 3000, 1000 and 2000 lie 1000 apart, and each window reaches 400 either side of its
    // mean: reverse gets 2600 to 3400.
    EXPECT_EQ(d.Text(res::kLowValue), "2600");  // reverse, highest mean
    d.Tab(res::kGearTabs, 1);
    EXPECT_EQ(d.Text(res::kLowValue), "600");
    EXPECT_EQ(d.Text(res::kHighValue), "1400");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kAction));
  const auto t = Gearbox();
  // Words 11 onward are the three records; each code stays as it was and only the limits change.
  EXPECT_EQ((std::vector<uint16_t>(t.begin() + 11, t.end())),
            (std::vector<uint16_t>{2600, 3400, 0x7FFF, 600, 1400, 0x8000, 1600, 2400, 0x8001}));
}

TEST_F(GeaRecording, AbortsAndRefusals) {
  // Every scenario below ends without writing, so the table must stay as it was before.
  const auto before = Gearbox();
  Dialog(kTitle, [&](DialogDriver& d) {
    // A mean above 5 volts abandons the recording.
    Dialog(kRecording, [&](DialogDriver& r) {
      Box("The value is higher than 5 volts");
      ASSERT_TRUE(Set("GEAR_POT_0", Datum::Int(5200)));
      r.Click(res::kRecordNext);
      ASSERT_TRUE(host.Advance(100));
      EXPECT_TRUE(r.Ended());
    });
    d.Click(res::kRecordGears);
    // The clock cannot be read: the gear waits to be recorded again.
    Dialog(kRecording, [&](DialogDriver& r) {
      // ClearOverrides below restores normal answers before the next press, and the gear then
      // waits to be recorded again.
      host.Override(0x10023, "*", 5);
      Box("Dll transfert error");
      r.Click(res::kRecordNext);
      EXPECT_EQ(r.Text(res::kRecordingState), "Waiting to record");
      host.ClearOverrides();
      // The machine goes during the recording.
      r.Click(res::kRecordNext);
      Box("Machine connection switch off");
      // DECSETGEA arrives while the recording runs; after the box, the recording dialog ends.
      ASSERT_TRUE(Call("DECSETGEA", kAction));
      EXPECT_TRUE(r.Ended());
    });
    d.Click(res::kRecordGears);
    // Equal means: defined windows and a box.
    Dialog(kRecording, [&](DialogDriver& r) {
      RecordGear(r, 2000);
      RecordGear(r, 2000);
      Box("could not be told apart");
      // The box registered above is raised when the third equal mean ends the recording. Each
      // window becomes 1200 to 3200.
      RecordGear(r, 2000);
    });
    d.Click(res::kRecordGears);
    EXPECT_EQ(d.Text(res::kLowValue), "1200");
    EXPECT_EQ(d.Text(res::kHighValue), "3200");
    // A reset ends both dialogs.
    Dialog(kRecording, [&](DialogDriver& r) {
      ASSERT_TRUE(host.DeliverReset(instance, "Vt6Gea", kAction));
      EXPECT_TRUE(r.Ended());
    });
    d.Click(res::kRecordGears);
    // A reset delivered during the recording ends the gearbox dialog too, and nothing is written.
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kAction));
  EXPECT_EQ(Gearbox(), before);
}

TEST_F(GeaRecording, ClockWrappingDuringAGear) {
  Dialog(kTitle, [&](DialogDriver& d) {
    Dialog(kRecording, [&](DialogDriver& r) {
      ASSERT_TRUE(Set("GEAR_POT_0", Datum::Int(1000)));
      // The clock reads -4096, that is 0xFFFFF000 ms, which is 4096 ms before it wraps.
      host.Override(0x10023, "*", 0, Datum::Int(-4096));  // 0xFFFFF000 ms
      r.Click(res::kRecordNext);
      ASSERT_TRUE(host.Advance(100));
      EXPECT_EQ(r.Text(res::kRecordingGear), "REVERSE");
      // 4096 ms to the wrap plus 903 after it make 4999 ms, shown as the progress position. 904
      // makes 5000 ms, which ends the gear.
      host.Override(0x10023, "*", 0, Datum::Int(903));  // 4999 ms later, past the wrap
      ASSERT_TRUE(host.Advance(100));
      EXPECT_EQ(r.Item(res::kRecordingProgress)->Pos(), 4999);
      host.Override(0x10023, "*", 0, Datum::Int(904));
      ASSERT_TRUE(host.Advance(100));
      EXPECT_EQ(r.Text(res::kRecordingGear), "NEUTRAL");  // five seconds: the next gear
      host.ClearOverrides();
      r.Cancel();
    });
    d.Click(res::kRecordGears);
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kAction));
}

// Trimset 1 is opened without Connect, so Record gears only shows the box and no recording dialog
// is added.
TEST_F(GeaTest, RecordingNeedsAConnectedMachine) {
  Build(1);
  Open();
  Dialog(kTitle, [&](DialogDriver& d) {
    Box("Machine connection switch off\nAction aborted");
    d.Click(res::kRecordGears);
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kAction));
  EXPECT_EQ(Dialogs().size(), 1u);
}

}  // namespace
}  // namespace geatest
