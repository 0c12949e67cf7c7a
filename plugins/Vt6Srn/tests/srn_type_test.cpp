// The sensor type exchange in the trial host: the modal dialog, the write
// and the transmission, the refusals, the reset and the deferred check.
#include "srn_fixture.h"

namespace srntest {
namespace {

// Shown after the BENCH and sensor lines when a Begin meets a type table of unknown structure.
constexpr const char* kFormatUnknown =
    "TRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\nSensor configuration table format "
    "unknown\nAction canceled";
constexpr const char* kOtherAction = "An other action is running on this machine";

// Build(8) gives a trimset where a written table is also sent, recorded as the name with -1; with
// Build(1), in the file test below, nothing is sent.
TEST_F(SrnTest, AChosenTypeIsWrittenSentAndFinishedByItsReport) {
  Build(8);
  Open();
  // The driver is set up before Begin and acts on the dialog it opens: inductive is shown checked,
  // then Hall is chosen.
  Dialog("RPM sensor configuration BENCH", [](DialogDriver& d) {
    EXPECT_TRUE(d.Item(res::kInductive)->IsChecked());
    d.Click(res::kHall).Ok();
  });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(Words(kRpmType), WordsOf({2}));
  EXPECT_EQ(Sent(), std::vector<std::string>{std::string(kRpmType) + ":-1"});
  EXPECT_TRUE(Finished(kRpmTypeAction));
  EXPECT_TRUE(Save());
}

// OK with the initial type unchanged makes no write call and sends nothing, and Cancel after
// clicking Hall keeps {1}. The two runs make two calls with code 0x30003 for the action.
TEST_F(SrnTest, OkOrCancelWithoutAChangeWritesAndSendsNothing) {
  Build(8);
  Open();
  Dialog("RPM sensor configuration", [](DialogDriver& d) { d.Ok(); });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(CountCalls(0x40032, kRpmType), 0u);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished(kRpmTypeAction));
  Dialog("RPM sensor configuration", [](DialogDriver& d) { d.Click(res::kHall).Cancel(); });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(Words(kRpmType), WordsOf({1}));
  EXPECT_EQ(CountCalls(0x30003, kRpmTypeAction), 2u);
}

TEST_F(SrnTest, OnAFileTheTypeIsWrittenNotSent) {
  Build(1);
  Open();
  Dialog("RPM sensor configuration", [](DialogDriver& d) { d.Click(res::kHall).Ok(); });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(Words(kRpmType), WordsOf({2}));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished(kRpmTypeAction));
}

// The camshaft table holds 0 and only Hall is offered, so the dialog opens on Hall (InitialType
// gives 2 for 0 with 2), and OK alone writes 2.
TEST_F(SrnTest, TheTypeDialogWithOnlyHallSupported) {
  Build();
  trimset.Var(kCamType)->words = WordsOf({0});
  Open();
  Dialog("Camshaft sensor configuration BENCH", [](DialogDriver& d) {
    EXPECT_FALSE(d.Item(res::kInductive)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kInductive)->IsChecked());
    EXPECT_TRUE(d.Item(res::kHall)->IsChecked());
    EXPECT_EQ(d.Text(res::kTuning).rfind("THE CONSEQUENCE IS A TUNING MODIFICATION", 0), 0u);
    EXPECT_NE(d.Text(res::kTuning).find("OR AN INDUCTIVE SENSOR"), std::string::npos);
    EXPECT_EQ(d.Text(res::kWarning).rfind("WARNING:\nThe ECU does not work the same", 0), 0u);
    // The picture is drawn at most at the control's size (177 x 163 units).
    const sis::Appearance& look = d.Item(res::kPicture)->Look();
    EXPECT_EQ(look.pictureWidth, 265);
    // The expected height is 163 × 13 / 8, which is 264 after integer division.
    EXPECT_EQ(look.pictureHeight, 163 * 13 / 8);
    d.Help(res::kHall);
    d.Ok();
  });
  ASSERT_TRUE(Begin(kCamTypeAction));
  EXPECT_EQ(Helps(), std::vector<std::string>{"The ECU can give you the choice between Hall effect and inductive "
                                              "sensors.\\nSelect the type following the engine equipment."});
  EXPECT_EQ(Words(kCamType), WordsOf({2}));  // word 0 became Hall
  EXPECT_TRUE(Save());
}

TEST_F(SrnTest, TheRpmTypeDialogWarnsAboutTheTdcMark) {
  Build();
  Open();
  Dialog("RPM sensor configuration", [](DialogDriver& d) {
    EXPECT_NE(d.Text(res::kTuning).find("VALTOR4 VERSION."), std::string::npos);
    EXPECT_TRUE(d.Item(res::kInductive)->IsEnabled());
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kRpmTypeAction));
}

// The configuration keeps only the RPM record, so both camshaft Begins finish at once with no
// dialog, window or box.
TEST_F(SrnTest, WithoutACamshaftRecordBothCamshaftActionsFinishAtOnce) {
  Build();
  trimset.Var(kConfig)->longs = LongsOf(ConfigFields(kRulesId, {{0xFFFF, kRpmAngleId, kRpmTypeId, 3}}));
  Open();
  ASSERT_TRUE(Begin(kCamTypeAction));
  ASSERT_TRUE(Begin(kCamAngleAction));
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_FALSE(WindowShown("Camshaft"));
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(Finished(kCamTypeAction));
  EXPECT_TRUE(Finished(kCamAngleAction));
}

// The three-word table has an unknown structure: the opening already refuses the save, and both
// RPM Begins show the format box without a window or dialog.
TEST_F(SrnTest, AnUnknownTypeTableBlocksBothExchangesOfItsSensor) {
  Build(8);
  trimset.Var(kRpmType)->words = {6, 1, 0};
  Open();
  EXPECT_FALSE(Save());
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(LastBox(), "BENCH\nRPM sensor type\n" + std::string(kFormatUnknown));
  ASSERT_TRUE(Begin(kRpmAngleAction));
  EXPECT_EQ(LastBox(), "BENCH\nRPM sensor type\n" + std::string(kFormatUnknown));
  EXPECT_FALSE(WindowShown("Top Dead Center"));
  EXPECT_TRUE(Dialogs().empty());
  // The camshaft sensor is not concerned.
  Dialog("Camshaft sensor configuration", [](DialogDriver& d) { d.Cancel(); });
  ASSERT_TRUE(Begin(kCamTypeAction));
}

// Attributes 0 make the table count as not received, so the Begin shows why and finishes.
TEST_F(SrnTest, ATableNotReceivedCannotBeTuned) {
  Build(8);
  trimset.Var(kRpmType).Attributes(0);
  Open();
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(LastBox(),
            "BENCH\nRPM sensor type\nThe data to be tuned has not been received from the machine\n\nThe setting can "
            "not be done yet");
  EXPECT_TRUE(Finished(kRpmTypeAction));
}

// After a failed opening, each Begin adds exactly one box, carrying the opening's fault line.
TEST_F(SrnTest, AFailedOpeningRefusesTheExchanges) {
  Build();
  trimset.Var(kConfig)->longs = LongsOf({kRulesId});
  Open();
  const size_t boxes = BoxCount();
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(BoxCount(), boxes + 1);
  EXPECT_NE(LastBox().find("Homogeneity control of RPM sensors calibrations aborted."), std::string::npos);
  EXPECT_TRUE(Finished(kRpmTypeAction));
}

// The camshaft angle window keeps its exchange open, so the RPM type Begin is refused with
// kOtherAction and finishes on its own.
TEST_F(SrnTest, AnotherRunningExchangeRefusesTheTypeExchange) {
  Build(8);
  Open();
  ASSERT_TRUE(Begin(kCamAngleAction));
  ASSERT_TRUE(WindowShown("Camshaft Reference tuning"));
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_NE(LastBox().find(kOtherAction), std::string::npos);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_TRUE(Finished(kRpmTypeAction));
  EXPECT_TRUE(WindowShown("Camshaft Reference tuning"));  // the running one goes on
}

// The failure text given to the host sits between the transmission line and the abort line of the
// box.
TEST_F(SrnTest, ATransmissionErrorIsReportedAndFinishes) {
  Build(8);
  Open();
  host.FailTransmission(instance, kRpmType, "line down");
  Dialog("RPM sensor configuration", [](DialogDriver& d) { d.Click(res::kHall).Ok(); });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(LastBox(), "BENCH\nFinal transmission error\nline down\nAction aborted");
  EXPECT_TRUE(Finished(kRpmTypeAction));
}

// A change verb during the dialog stores the table but waits; once the exchange ends, the
// many-types fault is reported and the save is refused.
TEST_F(SrnTest, AChangeDuringTheDialogIsCheckedAtTheReset) {
  Build(8);
  Open();
  Dialog("RPM sensor configuration", [this](DialogDriver& d) {
    ASSERT_TRUE(SetWords(kRpmType, {3}));
    EXPECT_TRUE(ReportRows().empty());  // the dialog's table: checked once the exchange ends
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"RPM SENSOR TYPE", kManyTypes, ""}));
  EXPECT_FALSE(Save());
}

// A second Begin while the dialog is open starts the exchange again: two dialogs appear, yet only
// one write call and one send take place.
TEST_F(SrnTest, ABeginForTheSameSensorStartsAgain) {
  Build(8);
  Open();
  Dialog("RPM sensor configuration", [this](DialogDriver&) {
    Box(kOtherAction);
    Dialog("RPM sensor configuration", [](DialogDriver& d) { d.Click(res::kHall).Ok(); });
    ASSERT_TRUE(Begin(kRpmTypeAction));
  });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Words(kRpmType), WordsOf({2}));
  EXPECT_EQ(CountCalls(0x40032, kRpmType), 1u);
  EXPECT_EQ(Sent(), std::vector<std::string>{std::string(kRpmType) + ":-1"});
  EXPECT_TRUE(Finished(kRpmTypeAction));
}

// The reset ends the dialog without writing the clicked Hall, and the host, not the plug-in,
// finishes the action.
TEST_F(SrnTest, TheResetEndsTheTypeDialog) {
  Build(8);
  Open();
  Dialog("RPM sensor configuration", [this](DialogDriver& d) {
    d.Click(res::kHall);
    ASSERT_TRUE(Call("RSTTYPSRN", kRpmTypeAction));
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(Words(kRpmType), WordsOf({1}));
  EXPECT_FALSE(Finished(kRpmTypeAction));  // the host ended it itself
}

}  // namespace
}  // namespace srntest
