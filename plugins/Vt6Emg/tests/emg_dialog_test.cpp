// The edit exchange and the engine configuration dialog, driven by script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emg_fixture.h"
#include "sis/abi/host_codes.h"

namespace vt6emg::testing {
namespace {

using sis::testkit::DialogDriver;

// The dialog title ends with the fixture's machine name "Bench".
const std::string kTitle = "Engine management configuration Bench";

// Cylinder combo entries when the ECU accepts every count: 1 2 3 4 5 6 8 10 12.
constexpr int32_t kFiveCylinders = 4;
// Index 5 is "6" in the combo list noted above.
constexpr int32_t kSixCylinders = 5;
// Page indices of the kTabs control; page 0 is the engine page.
constexpr int32_t kPhaseTab = 1;
constexpr int32_t kIgnitionTab = 2;
constexpr int32_t kInjectionTab = 3;

class EmgDialog : public EmgTest {
 protected:
  // The dialog, then the boxes expected while it is shown, in order.
  void Edit(std::function<void(DialogDriver&)> drive, const std::vector<std::string>& boxes = {}) {
    // The script and the expected boxes are registered before the begin, so they are ready when
    // the exchange shows the dialog. Pump then lets the exchange run after the begin.
    Dialog(kTitle, std::move(drive));
    for (const std::string& box : boxes) Box(box);
    ASSERT_TRUE(Begin(kAction));
    Pump();
  }
};

TEST_F(EmgDialog, CancelWritesNothing) {
  Open(CleanTrimset());
  Edit([](DialogDriver& d) {
    // A help note is already shown on the engine page when the dialog opens.
    EXPECT_EQ(d.Item(res::kNoteText)->Text().empty(), false);
    d.Select(res::kCylinders, kSixCylinders).Cancel();
  });
  // A cancelled dialog still finishes the action.
  EXPECT_TRUE(Finished(kAction));
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_CNFENG"), 0u);
  EXPECT_TRUE(Sent().empty());
}

// Six cylinders change k: the flywheel table's combustion words and
// description table 1 follow; tables 2 to 4 do not depend on the count.
TEST_F(EmgDialog, ACylinderChangeRecomputesAndSendsInOrder) {
  Open(CleanTrimset());
  Edit([](DialogDriver& d) { d.Select(res::kCylinders, kSixCylinders).Ok(); });
  const emg::TableSet want = Computed(EngineFields(6), WheelFields());
  EXPECT_EQ(Words("TAB_CNFENG"), want[emg::kEngineTable]);
  EXPECT_EQ(Words("TAB_CNFVLM"), want[emg::kWheelTable]);
  EXPECT_EQ(Words("TAB_VLMDES1"), want[emg::kFirstDescription]);
  // The send order is the flywheel table, then description 1, with the engine table last.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CNFVLM:-1", "TAB_VLMDES1:-1", "TAB_CNFENG:-1"}));
  EXPECT_TRUE(Finished(kAction));
  // An empty report and a successful Save show that the recomputed tables pass the check.
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_TRUE(Save());
}

TEST_F(EmgDialog, ATransmissionErrorEndsTheExchange) {
  Open(CleanTrimset());
  // A failure sending description 1 shows one error box and still ends the action. No scripted
  // answer may be left over afterwards.
  host.FailTransmission(instance, "TAB_VLMDES1", "Timeout");
  Edit([](DialogDriver& d) { d.Select(res::kCylinders, kSixCylinders).Ok(); }, {"Final transmission error"});
  EXPECT_TRUE(Finished(kAction));
  EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(EmgDialog, AFileIsWrittenWithoutTransmission) {
  // On instance 2 the edited value reaches the engine table (word 1 becomes 6), yet nothing is
  // sent.
  Open(CleanTrimset(2));
  Edit([](DialogDriver& d) { d.Select(res::kCylinders, kSixCylinders).Ok(); });
  EXPECT_EQ(Words("TAB_CNFENG")[1], 6);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished(kAction));
}

// An out-of-range value keeps the current page when a tab change is requested. 70000 stays on the
// engine page and 101 stays on the ignition page, whose delay range shows the capability's highest
// delay, 100. Each refusal shows one of the boxes listed in order.
TEST_F(EmgDialog, PageValidationsKeepThePage) {
  Open(CleanTrimset());
  Edit([](DialogDriver& d) {
    d.Type(res::kSyncRpm, "70000").Tab(res::kTabs, kPhaseTab);
    EXPECT_EQ(d.TemplateId(), res::kEnginePage);
    d.Type(res::kSyncRpm, "65535").Tab(res::kTabs, kIgnitionTab);
    EXPECT_EQ(d.TemplateId(), res::kIgnitionPage);
    EXPECT_EQ(d.Text(res::kDelayRange), "Ignition delay in microseconds ( 0 - 100 )");
    d.Type(res::kDelay, "101").Tab(res::kTabs, kInjectionTab);
    EXPECT_EQ(d.TemplateId(), res::kIgnitionPage);
    d.Type(res::kDelay, "100").Ok();
  }, {"The RPM synchronization test value must be between 0 and 65535", "The Ignition delay is too high"});
  // Words includes word 0, so index 3 is the synchronisation RPM word and, in the engine table,
  // index 4 is the delay.
  EXPECT_EQ(Words("TAB_CNFVLM")[3], 65535);
  EXPECT_EQ(Words("TAB_CNFENG")[4], 100);
  EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(EmgDialog, OnlyNoPhaseDisablesThePhasePage) {
  // With a phase capability of 0, all six phase controls are disabled and the type combo reads "No
  // phase".
  Open(CleanTrimset(8, Caps{.phases = 0}));
  Edit([](DialogDriver& d) {
    d.Tab(res::kTabs, kPhaseTab);
    for (int32_t id : {res::kPhaseMarks, res::kPhaseStart, res::kPhaseMarksLabel, res::kPhaseType,
                       res::kPhaseTypeLabel, res::kPhaseStartLabel}) {
      EXPECT_FALSE(d.Item(id)->IsEnabled()) << id;
    }
    EXPECT_EQ(d.Text(res::kPhaseType), "No phase");
    d.Cancel();
  });
}

TEST_F(EmgDialog, FiveCylindersHaveNoTwinSpark) {
  // Twin spark is offered on four cylinders but not on five, while distributed ignition stays
  // available.
  Open(CleanTrimset(8, Caps{.ignition = {7, 8, 8, 100}}));
  Edit([](DialogDriver& d) {
    d.Tab(res::kTabs, kIgnitionTab);
    EXPECT_TRUE(d.Item(res::kTwinSparkRadio)->IsEnabled());
    d.Tab(res::kTabs, 0).Select(res::kCylinders, kFiveCylinders).Tab(res::kTabs, kIgnitionTab);
    EXPECT_FALSE(d.Item(res::kTwinSparkRadio)->IsEnabled());
    EXPECT_TRUE(d.Item(res::kDistributedRadio)->IsEnabled());
    d.Cancel();
  });
}

// Ok leaves the dialog open while the check fails, showing the failing line in the report.
// Switching to sequential injection lets Ok end the dialog, and phase type 0 (word 11) is written.
TEST_F(EmgDialog, OkStaysOpenWhileACheckFails) {
  Open(CleanTrimset());
  Edit([this](DialogDriver& d) {
    d.Tab(res::kTabs, kPhaseTab).Select(res::kPhaseType, 0).Tab(res::kTabs, kInjectionTab).Click(res::kDirectRadio);
    d.Ok();
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(ReportRows().front(), "Direct injection cannot be executed without engine phased configuration");
    d.Click(res::kSequentialRadio).Ok();
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(Words("TAB_CNFVLM")[11], 0);
  EXPECT_TRUE(ReportRows().empty());
}

// On 60-2, type 4 offers 3 to 16 marks and 116 start teeth, two revolutions of 58. Type 1 offers 1
// to 16 marks and 58 start teeth.
TEST_F(EmgDialog, PhaseTypeRefillsItsCombos) {
  Open(CleanTrimset());
  Edit([](DialogDriver& d) {
    d.Tab(res::kTabs, kPhaseTab);
    EXPECT_EQ(d.Text(res::kPhaseMarks), "03");
    EXPECT_EQ(d.Item(res::kPhaseMarks)->ItemCount(), 14);  // 3 to 16
    EXPECT_EQ(d.Item(res::kPhaseStart)->ItemCount(), 116);
    d.Select(res::kPhaseType, 1);  // on marks state: 1 to 16 marks, start below one revolution
    EXPECT_EQ(d.Item(res::kPhaseMarks)->ItemCount(), 16);
    EXPECT_EQ(d.Item(res::kPhaseStart)->ItemCount(), 58);
    d.Select(res::kPhaseType, 5).Select(res::kPhaseMarks, 1).Ok();  // one supplementary tooth, 4 marks
  });
  // Type 5, 4 marks: 120 / 3 - 3.
  EXPECT_EQ(Words("TAB_CNFVLM")[11], 5);
  // Word 12 is the computed mark value 37, and word 13 holds 4 marks from tooth 0.
  EXPECT_EQ(Words("TAB_CNFVLM")[12], 37);
  EXPECT_EQ(Words("TAB_CNFVLM")[13], 4);
}

TEST_F(EmgDialog, HelpTextsFollowTabAndControl) {
  Open(CleanTrimset());
  Edit([](DialogDriver& d) {
    const std::string engine = d.Text(res::kNoteText);
    d.Tab(res::kTabs, kPhaseTab);
    EXPECT_NE(d.Text(res::kNoteText), engine);
    d.Help(res::kPhaseType).Tab(res::kTabs, 0).Help(res::kTeeth).Help(res::kSyncRpm).Cancel();
  });
  // The help texts come back in the order requested: phase type, teeth, then synchronisation RPM.
  const auto helps = Helps();
  ASSERT_EQ(helps.size(), 3u);
  EXPECT_NE(helps[0].find("camshaft wheel"), std::string::npos);
  EXPECT_NE(helps[1].find("Hall"), std::string::npos);
  EXPECT_NE(helps[2].find("synchronisation-lost"), std::string::npos);
}

// While the dialog is shown: a second begin is refused (and finished when it
// is another action) without touching the dialog; a change notice waits for
// the reset.
TEST_F(EmgDialog, TheRunningExchangeKeepsItsDialog) {
  // A second action bound to the same plugin, used to test a begin from another action.
  TrimsetBuilder b = CleanTrimset();
  b.Action("EMGSET2", "", "Vt6Emg");
  Open(b);
  Edit([this](DialogDriver& d) {
    // The other action is refused with a box and finished at once. A repeated begin of the running
    // action is refused but left unfinished, because the running exchange will finish it.
    EXPECT_TRUE(Begin("EMGSET2"));
    EXPECT_TRUE(Finished("EMGSET2"));
    EXPECT_TRUE(Begin(kAction));
    EXPECT_FALSE(Finished(kAction));
    EXPECT_FALSE(d.Ended());
    // A change notice arriving while the dialog is shown raises no report yet. The seven-cylinder
    // line appears only after the cancel.
    EXPECT_TRUE(SetWords("TAB_CNFENG", EngineFields(7)));
    EXPECT_TRUE(ReportRows().empty());
    d.Cancel();
  }, {"An other action is running", "An other action is running"});
  EXPECT_TRUE(Finished(kAction));
  EXPECT_EQ(ReportRows().front(), "The ECU cannot manage the selected number of cylinders");
}

// The exchange's own writes come back as notices, during the writes or
// after the export: the check waits for the reset and runs once there.
class EmgDialogEcho : public EmgDialog, public ::testing::WithParamInterface<bool> {};

// GetParam chooses whether notices arrive during the writes or after the export.
TEST_P(EmgDialogEcho, OwnWritesAreCheckedOnceAtTheReset) {
  host.Options().changesDuringWrites = GetParam();
  Open(CleanTrimset());
  const size_t before = host.Calls().size();
  Edit([](DialogDriver& d) { d.Select(res::kCylinders, kSixCylinders).Ok(); });
  // Only error-mark calls made after Open are counted. Exactly one means the echoed writes led to
  // a single check.
  EXPECT_EQ(CountCalls(sis::code::kErrorMark, "TAB_CNFENG", before), 1u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CNFVLM:-1", "TAB_VLMDES1:-1", "TAB_CNFENG:-1"}));
  EXPECT_TRUE(ReportRows().empty());
}

INSTANTIATE_TEST_SUITE_P(Delivery, EmgDialogEcho, ::testing::Bool(), DeliveryName);

TEST_F(EmgDialog, ABeginIsRefusedWhileTheTablesAreMissing) {
  TrimsetBuilder b = CleanTrimset();
  Open(b);
  // Clearing the attributes of description table 2 after Open makes the begin show the "has not
  // been received" box and finish without opening a dialog.
  Var("TAB_VLMDES2").attributes = 0;
  Box("has not been received");
  ASSERT_TRUE(Begin(kAction));
  Pump();
  EXPECT_TRUE(Finished(kAction));
  EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
}  // namespace vt6emg::testing
