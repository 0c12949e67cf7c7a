// Vt7Lim's exchange in the trial host, the RPM limiter dialog driven as a
// user would: from the begin verb to the reset.
#include "lim_fixture.h"
#include "resource_ids.h"
#include "sis/platform/text.h"

namespace limtest {
namespace {

namespace res = vt7lim::res;

// Reads each row of the target combo box as UTF-8 text, in display order, so a test compares the
// listed targets as plain strings.
std::vector<std::string> Targets(DialogDriver& d) {
  std::vector<std::string> rows;
  sis::Control* combo = d.Item(res::kTarget);
  for (int32_t i = 0; i < combo->ItemCount(); ++i) rows.push_back(sis::WideToUtf8(combo->ItemText(i)));
  return rows;
}

// Builds instance 8 with the default supported word 0x8003 and the clean table, where word 1 is 3
// (both targets). That is why the combo selects row 2. The user then picks IGNITION (row 1), ticks
// the gradual rise and types 12500, so word 1 becomes 0x8002: the ignition bit 2 plus the rise bit
// 0x8000.
TEST_F(LimTest, TheDialogShowsTheTableAndWritesAndSendsItsChanges) {
  Build(8);
  Open();
  Dialog("RPM limiter configuration BENCH", [](DialogDriver& d) {
    EXPECT_EQ(d.TemplateId(), res::kLimDialog);
    EXPECT_EQ(Targets(d), (std::vector<std::string>{"INJECTION", "IGNITION", "INJECT+IGNIT"}));
    EXPECT_EQ(d.Item(res::kTarget)->Selection(), 2);
    EXPECT_TRUE(d.Item(res::kGradualRise)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kGradualRise)->IsChecked());
    EXPECT_EQ(d.Item(res::kLaunchTabs)->ItemCount(), 3);
    EXPECT_EQ(sis::WideToUtf8(d.Item(res::kLaunchTabs)->ItemText(2)), "Launch limiter 3");
    EXPECT_EQ(d.Text(res::kNote).rfind("The ECU cuts off cylinders progressively", 0), 0u);
    EXPECT_EQ(d.Text(res::kRaceLimit), "12000");
    EXPECT_EQ(d.Text(res::kLaunchLimit), "6000");
    EXPECT_EQ(d.Text(res::kRiseTime), "400");
    EXPECT_EQ(d.Text(res::kCutOffRange), "50");
    // 708 pixels tall on the default 1024 x 768 desktop: cut to 576, scrolling.
    EXPECT_TRUE(d.Raw().Scrolls());
    EXPECT_EQ(d.Raw().ShownHeight(), 576);
    // The scroll range is the hidden part of the dialog: 708 − 576 = 132 pixels, moved 10 pixels
    // per line.
    EXPECT_EQ(d.Raw().ScrollMaximum(), 132);
    EXPECT_EQ(d.Raw().ScrollLine(), 10);
    d.Select(res::kTarget, 1).Check(res::kGradualRise, true).Type(res::kRaceLimit, "12500");
    d.Help(res::kGradualRise).Help(res::kRaceLoss);
    d.Ok();
  });
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  // The indices are offset by one from the words: index 0 is word 1 (the target) and index 1 is
  // word 2 (the race limit). WithSize then puts the byte size in front as word 0.
  std::vector<uint16_t> expected = CleanFields();
  expected[0] = 0x8002;
  expected[1] = 12500;
  EXPECT_EQ(Words(kTable), WithSize(expected));
  // On instance 8 the changed table is sent once, as the table name with ":-1"; the instance 0
  // test below sends nothing.
  EXPECT_EQ(Sent(), std::vector<std::string>{std::string(kTable) + ":-1"});
  EXPECT_TRUE(Finished("LIM_SET"));
  EXPECT_EQ(host.Running(instance, "Vt7Lim"), nullptr);
  // Each help request yields one help text, in the order asked: the gradual rise first, then the
  // race loss.
  const auto helps = Helps();
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_NE(helps[0].find("prevent the wheels skating."), std::string::npos);
  EXPECT_NE(helps[1].find("is out off the race limiter"), std::string::npos);
}

// The supported word 0x0002 allows ignition only, so word 1 (3) is masked to 2. The combo lists
// one row, and the OK writes 2, which checks clean, so the report stays empty.
TEST_F(LimTest, AnIgnitionOnlyEcuListsOnlyIgnition) {
  Build(8, 0x0002);
  Fields(CleanFields());  // both targets: ignition is kept
  Open();
  Dialog("RPM limiter configuration", [](DialogDriver& d) {
    EXPECT_EQ(Targets(d), std::vector<std::string>{"IGNITION"});
    EXPECT_EQ(d.Item(res::kTarget)->Selection(), 0);
    d.Ok();
  });
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  EXPECT_EQ(Words(kTable)[1], 2);
  EXPECT_TRUE(ReportRows(kTitle).empty());
}

// The supported word 0x0003 lacks 0x8000, so the rise box is disabled and shown unticked even
// though word 1 holds 0x8001. OK writes 1, dropping the rise bit, and that table checks clean, so
// the file stays savable.
TEST_F(LimTest, WithoutTheRiseOptionTheBoxIsDisabledAndOkClearsTheBit) {
  Build(0, 0x0003);
  std::vector<uint16_t> fields = CleanFields();
  fields[0] = 0x8001;
  Fields(fields);
  Open();
  Dialog("RPM limiter configuration", [](DialogDriver& d) {
    EXPECT_FALSE(d.Item(res::kGradualRise)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kGradualRise)->IsChecked());
    EXPECT_EQ(d.Text(res::kTarget), "INJECTION");
    d.Ok();
  });
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  EXPECT_EQ(Words(kTable)[1], 1);
  EXPECT_TRUE(Sent().empty());  // a file
  EXPECT_TRUE(Savable());
}

// Each launch tab owns a limit and a rise time: tab 0 holds words 3 and 12, tab 1 words 4 and 13,
// tab 2 words 5 and 14. Typed values survive a tab switch, so the OK writes 5000/0 for tab 0 and
// 7777 for tab 2, and leaves tab 1's 6500/500 as they were.
TEST_F(LimTest, LaunchValuesFollowTheirTab) {
  Build(8);
  Open();
  Dialog("RPM limiter configuration", [](DialogDriver& d) {
    d.Type(res::kLaunchLimit, "5000").Type(res::kRiseTime, "0").Tab(res::kLaunchTabs, 2);
    EXPECT_EQ(d.Text(res::kLaunchLimit), "7000");
    EXPECT_EQ(d.Text(res::kRiseTime), "600");
    d.Type(res::kLaunchLimit, "7777").Tab(res::kLaunchTabs, 0);
    EXPECT_EQ(d.Text(res::kLaunchLimit), "5000");
    EXPECT_EQ(d.Text(res::kRiseTime), "0");
    d.Tab(res::kLaunchTabs, 1);
    d.Ok();
  });
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  const auto words = Words(kTable);
  EXPECT_EQ((std::vector<uint16_t>{words[3], words[4], words[5], words[12], words[13], words[14]}),
            (std::vector<uint16_t>{5000, 6500, 7777, 0, 500, 600}));
}

// The refused tab switch and the refused OK each show a prompt, hence two more boxes per case. The
// tab stays on 0, Cancel ends the dialog, and the table and sent list stay untouched.
TEST_F(LimTest, ValuesBeyondSixteenBitsAndNonNumbersAreRefused) {
  Build(8);
  Open();
  struct Case {
    const char* text;
    const char* prompt;
  } cases[] = {{"70000", "Please enter an integer between 0 and 65535."},
               {"-1", "Please enter an unsigned integer."},
               {"abc", "Please enter an unsigned integer."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t boxes = BoxCount();
    bool stayed = false;
    bool tabKept = false;
    Dialog("RPM limiter configuration", [&](DialogDriver& d) {
      d.Type(res::kReinitSpeed, c.text).Tab(res::kLaunchTabs, 1);
      tabKept = d.Item(res::kLaunchTabs)->Selection() == 0;
      d.Ok();
      stayed = !d.Ended();
      d.Cancel();
    });
    ASSERT_TRUE(Begin("LIM_SET"));
    Pump();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(tabKept);
    ASSERT_EQ(BoxCount(), boxes + 2);
    EXPECT_EQ(LastBox(), c.prompt);
    EXPECT_EQ(Words(kTable), WithSize(CleanFields()));
    EXPECT_TRUE(Finished("LIM_SET"));
  }
  EXPECT_TRUE(Sent().empty());
}

// Eleven fields make a 12-word table, which is not a known form on a machine. The begin verb
// therefore shows the box instead of the dialog and still finishes the action.
TEST_F(LimTest, TheExchangeIsRefusedOnAnUnknownFormat) {
  Build(8);
  Fields({3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Open();
  Box("Config table format unknown");
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  EXPECT_TRUE(Finished("LIM_SET"));
  EXPECT_TRUE(Dialogs().empty());
}

// A begin arriving while the first dialog is shown brings up its own box and restarts with a
// second dialog. The OK of that second dialog finishes the one action, which is why two dialogs
// are counted.
TEST_F(LimTest, ASecondBeginRestartsAfterItsOwnBox) {
  Build(8);
  Open();
  Dialog("RPM limiter configuration", [&](DialogDriver&) {
    Box("An other calibration is running on this machine");
    Dialog("RPM limiter configuration", [](DialogDriver& d) { d.Ok(); });
    ASSERT_TRUE(Begin("LIM_SET"));
  });
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  EXPECT_TRUE(Finished("LIM_SET"));
  EXPECT_EQ(Dialogs().size(), 2u);
}

}  // namespace
}  // namespace limtest
