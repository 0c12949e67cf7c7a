// Vt6Sen's two exchanges in the trial host, with their dialogs driven as a
// user would: from the begin verb to the reset.
#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "resource_ids.h"
#include "sen_fixture.h"

namespace sentest {
namespace {

// The dialogs' controls as res/en.rc names them.
using vt6sen::res::kOk, vt6sen::res::kCancel;
using vt6sen::res::kTabs, vt6sen::res::kActivated, vt6sen::res::kActivationGroup, vt6sen::res::kActivationText,
    vt6sen::res::kStandard, vt6sen::res::kSpecific;
using vt6sen::res::kValueSlider, vt6sen::res::kValueText, vt6sen::res::kBlackOutSlider, vt6sen::res::kBlackOutSpin,
    vt6sen::res::kBlackOutText, vt6sen::res::kBlackOutTitle, vt6sen::res::kShortSlider, vt6sen::res::kShortText,
    vt6sen::res::kBlackOutCaption;
using vt6sen::res::kVertical, vt6sen::res::kHorizontal, vt6sen::res::kAdvanced;

TEST_F(SenTest, InputsExchangeFromBeginToReset) {
  Build(8);
  Open();
  Dialog("", [&](DialogDriver& d) {
    // Temperature: deactivated.
    EXPECT_TRUE(d.Item(kActivated)->IsEnabled());
    d.Click(kActivated);
    EXPECT_FALSE(d.Item(kSpecific)->IsEnabled());
    EXPECT_EQ(Var("ENGINE_TEMP_0").switchedOn, 0);
    // Pressure: specific replacement, value slider within the variable's range, limits moved.
    d.Tab(kTabs, 1);
    EXPECT_FALSE(d.Item(kValueSlider)->IsEnabled());
    d.Click(kSpecific);
    EXPECT_EQ(d.Item(kValueSlider)->RangeHigh(), 150);
    EXPECT_EQ(d.Text(kValueText), "12.5 bar");
    // A value below 0 of the signed range stays what it is when the page is built again.
    d.Slide(kValueSlider, -20);
    d.Tab(kTabs, 0);
    d.Tab(kTabs, 1);
    EXPECT_EQ(d.Item(kValueSlider)->Pos(), -20);
    int32_t formatted = 0;  // the value the last formatted text was asked for
    for (const auto& call : host.Calls()) {
      if (call.code == 0x40038 && call.in.bytes.size() == 12) std::memcpy(&formatted, &call.in.bytes[4], 4);
    }
    EXPECT_EQ(formatted, -20);
    d.Slide(kValueSlider, 100);
    d.Slide(kBlackOutSlider, 6000);  // beyond the range: clamped to 5000
    d.Spin(kBlackOutSpin, -1);
    EXPECT_EQ(d.Text(kBlackOutText), "4999");
    EXPECT_EQ(d.Text(kBlackOutCaption), "Limit value of input before black-out error triggering");
    d.Click(kOk);
  });
  host.Begin(instance, "CNF_SEN");
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0], "Inputs configuration VALTOR");
  auto expected = Assignment({{0xFFFF, 0, 0, 0, 0xFFFF}, {0x101, 1, 100, 4999, 5000}, {0x401, 0, 0, 0, 0xFFFF}});
  EXPECT_EQ(Words("TAB_AFFSEN"), expected);
  // Sent, confirmed, finished and reset; the echo re-checked the new table.
  ASSERT_FALSE(host.Transmissions().empty());
  EXPECT_EQ(host.Transmissions().front().variable, "TAB_AFFSEN");
  EXPECT_TRUE(Finished("CNF_SEN"));
  EXPECT_EQ(host.Running(instance, "Vt6Sen"), nullptr);
  EXPECT_EQ(Words("TAB_COMPSEN")[7], 0xFFFF);
  EXPECT_TRUE(host.Save(instance));
}

TEST_F(SenTest, InputsDialogPages) {
  Build();
  Open();
  Dialog("", [&](DialogDriver& d) {
    // The lambda may not be deactivated: its box is checked and disabled; its limits have their own ranges.
    d.Tab(kTabs, 2);
    EXPECT_FALSE(d.Item(kActivated)->IsEnabled());
    EXPECT_TRUE(d.Item(kActivated)->IsChecked());
    EXPECT_EQ(d.Text(kActivationGroup), "MEASUREMENT  Lambda");
    d.Click(kSpecific);
    EXPECT_EQ(d.Item(kBlackOutSlider)->RangeHigh(), 1000);
    EXPECT_EQ(d.Item(kShortSlider)->RangeHigh(), 65535);
    EXPECT_EQ(d.Text(kBlackOutTitle), "Lambda error");
    EXPECT_EQ(d.Text(kBlackOutText), "0.05");  // "  +0.05" without its blanks and sign
    EXPECT_EQ(d.Text(kShortText), "65535");
    d.Click(kStandard);
    EXPECT_FALSE(d.Item(kBlackOutSlider)->IsEnabled());
    EXPECT_EQ(d.Text(kBlackOutText), "");
    EXPECT_EQ(d.Text(kBlackOutCaption), "Black-out error custom triggering");
    // Help on the three groups of controls.
    d.Help(kBlackOutCaption);
    d.Help(kStandard);
    d.Help(kActivationText);
    // Unchecking the pressure's activation resets its replacement words.
    d.Tab(kTabs, 1);
    d.Click(kSpecific);
    d.Slide(kShortSlider, 300);
    d.Click(kActivated);
    EXPECT_FALSE(d.Item(kSpecific)->IsEnabled());
    EXPECT_TRUE(d.Item(kStandard)->IsChecked());
    d.Click(kOk);
  });
  host.Begin(instance, "CNF_SEN");
  EXPECT_EQ(Words("TAB_AFFSEN"),
            Assignment({{0x201, 0, 0, 0, 0xFFFF}, {0xFFFF, 0, 0, 0, 0xFFFF}, {0x401, 0, 0, 0, 0xFFFF}}));
  ASSERT_EQ(Helps().size(), 3u);
  EXPECT_NE(Helps()[0].find("Error triggering"), std::string::npos);
  EXPECT_NE(Helps()[1].find("Error replacement"), std::string::npos);
  EXPECT_NE(Helps()[2].find("Measurement activation"), std::string::npos);
  EXPECT_TRUE(host.Transmissions().empty());  // a file is never transmitted
  EXPECT_TRUE(Finished("CNF_SEN"));
}

TEST_F(SenTest, CancelRestoresTheSwitchedOnStates) {
  Build();
  Var("OIL_PRESS_0").switchedOn = 0;
  Open();
  const auto before = Words("TAB_AFFSEN");
  Dialog("", [&](DialogDriver& d) {
    d.Click(kActivated);  // temperature off
    d.Tab(kTabs, 1);      // the pressure's page switches it on
    EXPECT_EQ(Var("ENGINE_TEMP_0").switchedOn, 0);
    EXPECT_EQ(Var("OIL_PRESS_0").switchedOn, 1);
    d.Click(kCancel);
  });
  host.Begin(instance, "CNF_SEN");
  EXPECT_EQ(Var("ENGINE_TEMP_0").switchedOn, 1);
  EXPECT_EQ(Var("OIL_PRESS_0").switchedOn, 0);
  EXPECT_EQ(Words("TAB_AFFSEN"), before);
  EXPECT_TRUE(Finished("CNF_SEN"));
}

// The begin and reset verbs are called directly, so that the host sends no
// reset of its own and the change arrives between the dialog and the reset.
struct AssignmentChangeCase {
  const char* what;
  int32_t button;  // ends the dialog
  bool checkedAtOnce;
};
const std::vector<AssignmentChangeCase> kAssignmentChangeCases = {
    {"OK", kOk, true}, {"Cancel", kCancel, false},
};

using AssignmentChangeAfterTheDialogWaitsForTheResetUnlessOk = SenTestWith<AssignmentChangeCase>;

TEST_P(AssignmentChangeAfterTheDialogWaitsForTheResetUnlessOk, Case) {
  const AssignmentChangeCase& c = GetParam();
  Build();
  Open();
  Dialog("", [&](DialogDriver& d) { d.Click(c.button); });
  ASSERT_TRUE(host.Call("Vt6Sen", "DEBSETSEN", instance, "CNF_SEN"));
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_TRUE(Finished("CNF_SEN"));
  // The temperature deactivated: its compiled channel becomes 0xFFFF once checked.
  ASSERT_TRUE(host.SetValue(
      instance, "TAB_AFFSEN",
      Datum::Words(Assignment({{0xFFFF, 0, 0, 0, 0xFFFF}, {0x101, 0, 0, 0, 0xFFFF}, {0x401, 0, 0, 0, 0xFFFF}}))));
  EXPECT_EQ(Words("TAB_COMPSEN")[7], c.checkedAtOnce ? 0xFFFF : 0x201);
  ASSERT_TRUE(host.Call("Vt6Sen", "RSTSETSEN", instance, "CNF_SEN"));
  EXPECT_EQ(Words("TAB_COMPSEN")[7], 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(SenTest, AssignmentChangeAfterTheDialogWaitsForTheResetUnlessOk,
                         ::testing::ValuesIn(kAssignmentChangeCases), CaseName());

TEST_F(SenTest, SecondBeginsWhileTheInputsExchangeRuns) {
  Build(8);
  Open();
  Dialog("", [&](DialogDriver& d) {
    // The restarted exchange's dialog, with no answer, is cancelled.
    host.Begin(instance, "MOD_MAP_MOY_PRESS_0");
    EXPECT_NE(LastBox().find("An other action is running"), std::string::npos);
    EXPECT_TRUE(Finished("MOD_MAP_MOY_PRESS_0"));
    host.Begin(instance, "CNF_SEN");
    EXPECT_EQ(BoxCount(), 2u);
    d.Click(kCancel);
  });
  host.Begin(instance, "CNF_SEN");
  EXPECT_EQ(Dialogs().size(), 2u);
  EXPECT_TRUE(Finished("CNF_SEN"));
}

TEST_F(SenTest, MapScaleCandidatesAndAdvancedFilter) {
  Build(8);
  Open();
  Dialog("", [&](DialogDriver& d) {
    EXPECT_EQ(d.Title(), "Oil pressure average VALTOR");
    EXPECT_EQ(d.Item(kHorizontal)->ItemText(0), L"Throttle");
    EXPECT_FALSE(d.Item(kHorizontal)->IsEnabled());
    // Usual data only: "NO DATA" and the engine speed, the current choice.
    sis::Control* vertical = d.Item(kVertical);
    EXPECT_FALSE(d.Item(kAdvanced)->IsChecked());
    ASSERT_EQ(vertical->ItemCount(), 2);
    EXPECT_EQ(vertical->ItemText(0), L"NO DATA");
    EXPECT_EQ(vertical->Selection(), 1);
    d.Click(kAdvanced);
    ASSERT_EQ(vertical->ItemCount(), 3);
    EXPECT_EQ(vertical->ItemText(2), L"Throttle");
    EXPECT_EQ(vertical->Selection(), 1);
    d.Select(kVertical, 2);
    d.Click(kOk);
  });
  host.Begin(instance, "MOD_MAP_MOY_PRESS_0");
  EXPECT_EQ(Words("MOY_PRESS_0"), (std::vector<uint16_t>{10, 1, 2, kThrottle, 0}));
  ASSERT_FALSE(host.Transmissions().empty());
  EXPECT_EQ(host.Transmissions().front().variable, "MOY_PRESS_0");
  EXPECT_TRUE(Finished("MOD_MAP_MOY_PRESS_0"));
  EXPECT_EQ(host.Running(instance, "Vt6Sen"), nullptr);
  EXPECT_EQ(Stored(0x40062, "MAP_MOY_PRESS_0")->AsInt(), kThrottle);
}

struct AverageBeginCase {
  const char* what;
  const char* action;
  const char* table;  // the action's table as the host answers it
  bool unchecked;     // the structure has no attribute class: its check never ran
  std::string box;   // "" for none
  bool dialog;
};
const std::vector<AverageBeginCase> kAverageBeginCases = {
    {"action's table", "MOD_A", "MAP_MOY_PRESS_0", false, "", true},
    {"name after the first _", "MOD_MAP_MOY_PRESS_0", "UNKNOWN_0", false, "", true},
    {"no average map", "MOD_NONE", "UNKNOWN_0", false, "", false},
    {"a map without structure", "MOD_B", "MAP_TEMP_0", false, "", false},
    {"structure not received", "MOD_A", "MAP_MOY_PRESS_0", true,
     "VALTOR\nOil pressure average\nThe data to be tuned has not been received from the machine\n\n"
     "The setting cannot yet be done",
     false},
};

using AverageBeginFindsTheEditedStructure = SenTestWith<AverageBeginCase>;

TEST_P(AverageBeginFindsTheEditedStructure, Case) {
  const AverageBeginCase& c = GetParam();
  Build(8);
  if (!trimset.FindAction(c.action)) {
    trimset.Action(c.action, c.table, "Vt6Sen").Verbs("DEBMODSEN", "FEMMODSEN", "ERRMODSEN", "RSTMODSEN");
  } else {
    trimset.FindAction(c.action)->table = c.table;
  }
  if (c.unchecked) Var("MOY_PRESS_0").attributes = 0;
  Open();
  host.Begin(instance, c.action);
  EXPECT_EQ(LastBox(), c.box);
  EXPECT_EQ(Dialogs().size(), c.dialog ? 1u : 0u);
  EXPECT_TRUE(Finished(c.action));
  EXPECT_EQ(host.Running(instance, "Vt6Sen"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SenTest, AverageBeginFindsTheEditedStructure, ::testing::ValuesIn(kAverageBeginCases),
                         CaseName());

TEST_F(SenTest, SecondAverageBeginRestartsTheExchange) {
  Build(8);
  Open();
  Dialog("", [&](DialogDriver& d) {
    // The restarted exchange's dialog, with no answer, is cancelled.
    host.Begin(instance, "MOD_MAP_MOY_PRESS_0");
    EXPECT_EQ(LastBox(), "VALTOR\nThis function can not be executed\nAn other action is running on this machine");
    host.Begin(instance, "CNF_SEN");  // refused while the average exchange runs
    EXPECT_EQ(Dialogs().size(), 2u);
    EXPECT_EQ(BoxCount(), 2u);
    EXPECT_TRUE(Finished("CNF_SEN"));
    d.Click(kCancel);
  });
  host.Begin(instance, "MOD_MAP_MOY_PRESS_0");
  EXPECT_EQ(Dialogs().size(), 2u);
  EXPECT_TRUE(Finished("MOD_MAP_MOY_PRESS_0"));
}

TEST_F(SenTest, MapScaleOnAFaultyStructureCannotBeCancelled) {
  Build();
  Var("MOY_PRESS_0").words = {10, 2, 2, 0, 0};
  Open();
  EXPECT_FALSE(host.Save(instance));
  Dialog("", [&](DialogDriver& d) {
    EXPECT_FALSE(d.Item(kCancel)->IsEnabled());
    d.Cancel();  // Escape does nothing
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Item(kVertical)->Selection(), 0);
    d.Click(kOk);
  });
  host.Begin(instance, "MOD_MAP_MOY_PRESS_0");
  EXPECT_EQ(Words("MOY_PRESS_0"), (std::vector<uint16_t>{10, 1, 2, 0, 0xFFFF}));
  EXPECT_TRUE(host.Save(instance));
}

// One edit in each exchange's dialog: the inputs configuration and the average map.
struct ExchangeEdit {
  const char* action;
  const char* table;
  std::function<void(DialogDriver&)> edit;
};
std::vector<ExchangeEdit> EditInEachExchange() {
  return {
      {"CNF_SEN", "TAB_AFFSEN", [](DialogDriver& d) { d.Click(kActivated); }},
      {"MOD_MAP_MOY_PRESS_0", "MOY_PRESS_0", [](DialogDriver& d) { d.Select(kVertical, 0); }},
  };
}

class EachExchange : public SenTestWith<ExchangeEdit> {};

TEST_P(EachExchange, RefusedWriteFinishesTheActionOnce) {
  const ExchangeEdit& c = GetParam();
  Build(8);
  Open();
  const auto before = Words(c.table);
  host.Override(0x40032, c.table, 2);
  Dialog("", [&](DialogDriver& d) {
    c.edit(d);
    d.Click(kOk);
  });
  host.Begin(instance, c.action);
  EXPECT_EQ(LastBox(), "VALTOR\nAction canceled\nDll target error");
  EXPECT_EQ(Words(c.table), before);
  EXPECT_TRUE(host.Transmissions().empty());
  EXPECT_EQ(std::count(host.Finished().begin(), host.Finished().end(), "8:" + std::string(c.action)), 1);
  EXPECT_EQ(host.Running(instance, "Vt6Sen"), nullptr);
}

std::string ExchangeName(const ::testing::TestParamInfo<ExchangeEdit>& param) {
  return sis::testkit::CaseNameOf(param.param.action);
}

INSTANTIATE_TEST_SUITE_P(SenTest, EachExchange, ::testing::ValuesIn(EditInEachExchange()), ExchangeName);

enum class State { Failed, Zero, Unreadable };
class TransmissionErrors : public SenTestWith<std::tuple<ExchangeEdit, State>> {};

TEST_P(TransmissionErrors, InEitherExchange) {
  const auto& [x, state] = GetParam();
  Build(8);
  Open();
  host.FailTransmission(instance, x.table, "Checksum error");
  if (state == State::Zero) host.Override(0x40035, x.table, 0, Datum::Int(0));
  if (state == State::Unreadable) host.Override(0x40035, x.table, 2);
  Dialog("", [&](DialogDriver& d) {
    x.edit(d);
    d.Click(kOk);
  });
  const size_t finishedBefore = host.Finished().size();
  host.Begin(instance, x.action);
  const bool reported = BoxCount() != 0 && LastBox().find("Final transmission error") != std::string::npos;
  switch (state) {
    case State::Failed:
      EXPECT_TRUE(reported);
      EXPECT_EQ(LastBox(), "VALTOR\nFinal transmission error\nChecksum error\nAction aborted");
      EXPECT_TRUE(Finished(x.action));
      break;
    case State::Zero:  // not a failure: the exchange waits on
      EXPECT_FALSE(reported);
      EXPECT_EQ(host.Finished().size(), finishedBefore);
      EXPECT_NE(host.Running(instance, "Vt6Sen"), nullptr);
      // A report on a table that is not the exchange's changes nothing either.
      host.DeliverError(instance, "Vt6Sen", "TAB_ACTSEN", "other");
      EXPECT_EQ(host.Finished().size(), finishedBefore);
      host.DeliverReset(instance, "Vt6Sen");
      break;
    case State::Unreadable:
      EXPECT_FALSE(reported);
      EXPECT_TRUE(Finished(x.action));
      break;
  }
  host.Pump();
  EXPECT_EQ(host.Running(instance, "Vt6Sen"), nullptr);
}

std::string ExchangeStateName(const ::testing::TestParamInfo<std::tuple<ExchangeEdit, State>>& param) {
  static const char* const kStates[] = {"Failed", "Zero", "Unreadable"};
  return sis::testkit::CaseNameOf(std::get<0>(param.param).action) + "_" +
         kStates[static_cast<int>(std::get<1>(param.param))];
}

INSTANTIATE_TEST_SUITE_P(SenTest, TransmissionErrors,
                         ::testing::Combine(::testing::ValuesIn(EditInEachExchange()),
                                            ::testing::Values(State::Failed, State::Zero, State::Unreadable)),
                         ExchangeStateName);

}  // namespace
}  // namespace sentest
