// The reference angle exchange in the trial host: the modeless dialogs, the
// live writes and transmissions, OK and Cancel, and every host call that can
// arrive while a dialog is shown.
#include "SrnAngle.h"
#include "srn_fixture.h"

namespace srntest {
namespace {

constexpr const char* kTdcTitle = "Top Dead Center Reference tuning BENCH";
constexpr const char* kCamTitle = "Camshaft Reference tuning BENCH";
// Sent() records each transmission of the TDC angle in this form.
const std::string kRefSent = std::string(kRpmAngle) + ":-1";

// The variable's current value in the session's Trimset.
int32_t Value(SrnSession& s, const char* name) { return s.Var(name).value; }

// Instance 0 is a file: moves write to the Trimset, but nothing is transmitted.
TEST_F(SrnTest, OnAFileLiveMovesAreWrittenNeverSent) {
  Build(0);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  ASSERT_TRUE(WindowShown(kTdcTitle));
  EXPECT_FALSE(Finished(kRpmAngleAction));
  Window(kTdcTitle, [this](DialogDriver& d) {
    // The starting value 0x8000 shows as 360 degrees with no advance text.
    EXPECT_EQ(d.Text(res::kTdcDegrees), " 360");
    EXPECT_EQ(d.Text(res::kTdcFraction), "00");
    EXPECT_EQ(d.Item(res::kTdcSlider)->Pos(), 360);
    EXPECT_EQ(d.Text(res::kAdvance), "");
    d.Slide(res::kTdcSlider, 100);
    EXPECT_EQ(Value(*this, kRpmAngle), srn::ValueOfDegrees(100));
    EXPECT_EQ(d.Text(res::kTdcDegrees), " 100");
    // One step up fixes the advance at +0, so both limits take the same value. One step down gives
    // -1, which is stored as 359 degrees.
    d.Spin(res::kAdvanceSpin, 1);
    EXPECT_EQ(d.Text(res::kAdvance), "+  0");
    EXPECT_EQ(Value(*this, "AVANCE_MINI_0"), 0x8000);
    EXPECT_EQ(Value(*this, "AVANCE_MAXI_0"), 0x8000);
    d.Spin(res::kAdvanceSpin, -1);
    EXPECT_EQ(d.Text(res::kAdvance), "-  1");
    EXPECT_EQ(Value(*this, "AVANCE_MAXI_0"), srn::ValueOfDegrees(359));
  });
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(Finished(kRpmAngleAction));
  Window(kTdcTitle, [](DialogDriver& d) { d.Ok(); });
  // OK releases the fixed advance and finishes; the tuned value stays.
  EXPECT_EQ(Value(*this, "AVANCE_MINI_0"), 0);
  EXPECT_EQ(Value(*this, "AVANCE_MAXI_0"), 0xFFFF);
  EXPECT_EQ(Value(*this, kRpmAngle), srn::ValueOfDegrees(100));
  EXPECT_TRUE(Finished(kRpmAngleAction));
  EXPECT_FALSE(WindowShown(kTdcTitle));
}

// Instance 8 is a machine, so every move is written and sent.
TEST_F(SrnTest, OnAMachineLiveMovesAreSentAndOnlyTheLastReportFinishes) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  Window(kTdcTitle, [](DialogDriver& d) { d.Slide(res::kTdcSlider, 100).Spin(res::kTdcWeakSpin, 1); });
  // 100 degrees plus one weak step is 10010 hundredths, shown as fraction "10".
  EXPECT_EQ(Value(*this, kRpmAngle), srn::ValueOfHundredths(10010));
  EXPECT_EQ(Sent(), (std::vector<std::string>{kRefSent, kRefSent}));
  // The reports of both were delivered while the dialog was shown: ignored.
  EXPECT_FALSE(Finished(kRpmAngleAction));
  Window(kTdcTitle, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kTdcFraction), "10");
    d.Cancel();
  });
  EXPECT_EQ(Value(*this, kRpmAngle), 0x8000);  // the starting value, written back and sent
  EXPECT_EQ(Sent(), (std::vector<std::string>{kRefSent, kRefSent, "AVANCE_MINI_0:-1", "AVANCE_MAXI_0:-1", kRefSent}));
  EXPECT_TRUE(Finished(kRpmAngleAction));
  EXPECT_FALSE(WindowShown(kTdcTitle));
  // Nothing runs any more: a new exchange starts without a refusal.
  const size_t boxes = BoxCount();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  EXPECT_EQ(BoxCount(), boxes);
  EXPECT_TRUE(WindowShown(kTdcTitle));
}

// On a file, Cancel restores the camshaft angle's start value 1000 and finishes without waiting
// for any report.
TEST_F(SrnTest, CancelOnAFileWritesBackAndFinishesAtOnce) {
  Build(1);
  Open();
  ASSERT_TRUE(Begin(kCamAngleAction));
  Window(kCamTitle, [](DialogDriver& d) { d.Spin(res::kCamStrongSpin, 1).Cancel(); });
  EXPECT_EQ(Value(*this, kCamAngle), 1000);
  EXPECT_TRUE(Finished(kCamAngleAction));
  EXPECT_EQ(CountCalls(0x40032, "AVANCE_MINI_0"), 0u);  // the camshaft dialog has no fixed advance
}

// A strong step down from 0 wraps to 719 degrees, and two weak steps up show fraction "20".
TEST_F(SrnTest, TheCamshaftDialogWrapsBelowZero) {
  Build(1);
  trimset.Var(kCamAngle)->value = 0;
  Open();
  ASSERT_TRUE(Begin(kCamAngleAction));
  Window(kCamTitle, [this](DialogDriver& d) {
    d.Spin(res::kCamStrongSpin, -1);
    EXPECT_EQ(d.Text(res::kCamDegrees), " 719");
    EXPECT_EQ(d.Text(res::kCamFraction), "00");
    EXPECT_EQ(d.Item(res::kCamSlider)->Pos(), 719);
    EXPECT_EQ(Value(*this, kCamAngle), srn::ValueOfDegrees(719));
    d.Spin(res::kCamWeakSpin, 1).Spin(res::kCamWeakSpin, 1);
    EXPECT_EQ(d.Text(res::kCamFraction), "20");
    d.Help(res::kCamSlider);
    d.Ok();
  });
  ASSERT_EQ(Helps().size(), 1u);
  EXPECT_EQ(Helps()[0].rfind("Camshaft Reference: the advance of the camshaft mark", 0), 0u);
  EXPECT_TRUE(Finished(kCamAngleAction));
}

TEST_F(SrnTest, HelpOnTheTdcDialog) {
  Build(1);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  Window(kTdcTitle, [](DialogDriver& d) { d.Help(res::kTdcStrongSpin).Help(res::kAdvanceSpin); });
  ASSERT_EQ(Helps().size(), 2u);
  EXPECT_EQ(Helps()[0].rfind("Top Dead Center Reference: the advance", 0), 0u);
  EXPECT_EQ(Helps()[1].rfind("Fixed ignition advance:", 0), 0u);
}

// The reset removes the window, and a begin on the other sensor is then accepted without a box.
TEST_F(SrnTest, TheResetDestroysTheShownDialog) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  Window(kTdcTitle, [](DialogDriver& d) { d.Slide(res::kTdcSlider, 10); });
  ASSERT_TRUE(host.DeliverReset(instance, "Vt6Srn", kRpmAngleAction));
  EXPECT_FALSE(WindowShown(kTdcTitle));
  const size_t boxes = BoxCount();
  ASSERT_TRUE(Begin(kCamAngleAction));  // no exchange runs any more
  EXPECT_EQ(BoxCount(), boxes);
  EXPECT_TRUE(WindowShown(kCamTitle));
}

// The overridden call makes the angle write fail. The error box's answer delivers the reset while
// the move is still running.
TEST_F(SrnTest, AResetInsideAMoveFreesNothingInUse) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  // The write fails; while its error box is shown the host resets the action.
  host.Override(0x40032, kRpmAngle, 1);
  ui.SetStepRunner([this](const std::string& step, std::string&) {
    return step == "reset" && host.DeliverReset(instance, "Vt6Srn", kRpmAngleAction);
  });
  sis::host::UiAnswer box;
  box.expect = "Dll data error";
  box.actions = {"reset"};
  ui.Push(box);
  Window(kTdcTitle, [](DialogDriver& d) {
    d.Slide(res::kTdcSlider, 10);
    EXPECT_FALSE(d.Raw().IsCreated());  // the window went, the object is still there
  });
  // Freeing the dialog while its own move ran would show up here as a fault.
  EXPECT_TRUE(TakeFaults().empty());
  EXPECT_FALSE(WindowShown(kTdcTitle));
  host.ClearOverrides();
  ASSERT_TRUE(Begin(kRpmAngleAction));  // frees the old dialog, shows a new one
  EXPECT_TRUE(WindowShown(kTdcTitle));
}

// After the close, the report, the reset and the flywheel verb all return true and change nothing.
TEST_F(SrnTest, ClosingTheFunctionDestroysTheShownDialog) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  host.Close(instance);
  EXPECT_FALSE(WindowShown(kTdcTitle));
  // Reports and verbs that arrive afterwards touch nothing.
  ASSERT_TRUE(Call("FEMANGSRN", kRpmAngle));
  ASSERT_TRUE(host.DeliverReset(instance, "Vt6Srn", kRpmAngleAction));
  ASSERT_TRUE(Call("VLMSETSRN", "TAB_CNFVLM"));
}

// The second begin raises the box queued here, then reopens the dialog from the value reached, 100
// degrees.
TEST_F(SrnTest, ASecondBeginStartsAgainWithOneDialog) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  Window(kTdcTitle, [](DialogDriver& d) { d.Slide(res::kTdcSlider, 100); });
  Box("An other action is running on this machine");
  ASSERT_TRUE(Begin(kRpmAngleAction));
  EXPECT_TRUE(WindowShown(kTdcTitle));
  // The new dialog started from the value as it stood: Cancel goes back to it.
  Window(kTdcTitle, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kTdcDegrees), " 100");
    d.Cancel();
  });
  EXPECT_EQ(Value(*this, kRpmAngle), srn::ValueOfDegrees(100));
  EXPECT_FALSE(WindowShown(kTdcTitle));
}

// Type words {3} select both types, so the RPM row reports many types. The flywheel change then
// reapplies the rules while the dialog is shown.
TEST_F(SrnTest, ChangesWhileTheAngleDialogIsShownAreTakenAtOnce) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  ASSERT_TRUE(SetWords(kRpmType, {3}));
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"RPM SENSOR TYPE", kManyTypes, ""}));
  ASSERT_TRUE(SetWords("TAB_CNFVLM", Flywheel(0, 0)));
  EXPECT_EQ(ts->FindFunction("F_SRN_PHASE")->available, 0);
  // A transmission report of another variable changes nothing.
  ASSERT_TRUE(Call("FEMANGSRN", "AVANCE_MINI_0"));
  EXPECT_FALSE(Finished(kRpmAngleAction));
  EXPECT_TRUE(WindowShown(kTdcTitle));
}

// Unloading the library removes the modeless camshaft dialog.
TEST_F(SrnTest, TheLibraryEndsWhileADialogIsShown) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kCamAngleAction));
  ASSERT_TRUE(WindowShown(kCamTitle));
  ASSERT_TRUE(Begin(kRpmTypeAction));  // refused: the angle exchange runs
  host.UnloadAll();
  EXPECT_FALSE(WindowShown(kCamTitle));
}

// The failed transmission shows the error box and finishes the action; the host's reset then
// closes the dialog.
TEST_F(SrnTest, AnAngleTransmissionErrorIsReported) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kRpmAngleAction));
  host.FailTransmission(instance, kRpmAngle, "no answer");
  Window(kTdcTitle, [](DialogDriver& d) { d.Slide(res::kTdcSlider, 20); });
  EXPECT_EQ(LastBox(), "BENCH\nFinal transmission error\nno answer\nAction aborted");
  EXPECT_TRUE(Finished(kRpmAngleAction));
  EXPECT_FALSE(WindowShown(kTdcTitle));  // the host's reset followed
}

class SrnFrenchAngle : public ::testing::Test, public sis::testkit::Session {
 public:
  SrnFrenchAngle() : Session(sis::testkit::SessionOptions{1036}) {}
};

// `Dialog` queues the answer for the modal type dialog that the following `Begin` opens.
TEST_F(SrnFrenchAngle, TheDialogsSpeakFrench) {
  Open(SrnTrimset(1));
  ASSERT_TRUE(Begin(kCamAngleAction));
  Window("Réglage de la référence d'arbre à cames BENCH", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kCamAngleGroup), "Avance du repère d'arbre à cames sur la référence de phase en degrés et fractions");
    d.Ok();
  });
  Dialog("Configuration du capteur de régime BENCH", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kHall), "Capteur à effet Hall");
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kRpmTypeAction));
}

}  // namespace
}  // namespace srntest
