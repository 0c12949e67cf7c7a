// Vt8Mis through the trial host: both actions from the begin verb to the
// host's end of the action, their dialogs, refusals and replacements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MisCoilMap.h"
#include "mis_fixture.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/map_edit.h"

namespace {

using namespace mistest;
namespace res = vt8mis::res;

// These are the fixture's times with the first raised from 3000 to 3100, as the dialogs below type
// it into kTime8; the expected tables are computed from it with the plug-in's own functions.
const mis::CoilTimes kEdited = {3100, 2800, 2600, 2400, 2200};

// The dialog opens filled from the Trimset: the five times, 4 cylinders and the fixture's ignition
// word 0x4 shown as full static. One time is edited, then both tables must be written and sent,
// map first.
TEST_F(MisTest, CoilLoadingComputesWritesAndSendsMapThenTimes) {
  Load(MisTrimset());
  Dialog("Ignition coil loading BENCH 8", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kTime8), "3000");
    EXPECT_EQ(d.Text(res::kTime16), "2200");
    EXPECT_EQ(d.Text(res::kCylinders), "4");
    EXPECT_TRUE(d.Item(res::kFullStatic)->IsChecked());
    EXPECT_FALSE(d.Item(res::kTwinSpark)->IsChecked());
    // Each Help call records one popup in order, which the Helps() checks below read back by
    // index.
    d.Help(res::kTime12).Help(res::kCylinders);
    d.Type(res::kTime8, "3100");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kCoilAction));
  // With 4 cylinders and full static ignition, the expected map is what ComputeCoilMap gives for
  // the edited times with 120000000.
  EXPECT_EQ(Words(kMap), mis::ComputeCoilMap(kEdited, 120000000));
  EXPECT_EQ(Words(kTimes), mis::CoilTimesTable(kEdited));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"CBO_MAP_0:-1", "TAB_MAP_0:-1"}));
  ASSERT_EQ(Helps().size(), 2u);
  EXPECT_NE(Helps()[0].find("RPM lines"), std::string::npos);
  EXPECT_NE(Helps()[1].find("only used to calculate"), std::string::npos);
  Pump();  // the machine reports both tables sent
  EXPECT_TRUE(Finished(kCoilAction));
  EXPECT_TRUE(TakeFaults().empty());
}

// A transmission failure queued on the map makes the host report an error; the plug-in shows the
// host's reason and still ends the action.
TEST_F(MisTest, FailedTransmissionShowsTheErrorAndEndsTheAction) {
  Load(MisTrimset());
  host.FailTransmission(instance, kMap, "checksum refused");
  Dialog("Ignition coil loading", [](DialogDriver& d) { d.Ok(); });
  // Box only checks that the text contains this string, so the heading, the host's reason and the
  // abort line must appear in this order with these line breaks.
  Box("Final transmission error\nchecksum refused\nAction aborted");
  ASSERT_TRUE(Begin(kCoilAction));
  Pump();
  EXPECT_TRUE(Finished(kCoilAction));
}

// The question carries the column scale in the high half, the line scale in the low one, both signed.
TEST(MapEditPayload, BothHalvesSigned) {
  // The payload is the column scale shifted up 32 bits plus the signed line scale: for (-2, 7)
  // that is 30064771072 - 2 = 30064771070, and for (5, -1) it is -4294967296 + 5.
  EXPECT_EQ(sis::MapEditPayload(-2, 7), (int64_t{7} << 32) - 2);
  EXPECT_EQ(sis::MapEditPayload(5, -1), -(int64_t{1} << 32) + 5);
}

// Each case sets the instance (0..7 a file, 8 and up a machine), the host's state fact and the
// transmissions expected.
struct SendCase {
  std::string what;
  int32_t instance;
  int32_t state;
  std::vector<std::string> sent;
};
class MisSendTest : public ::testing::TestWithParam<SendCase>, public sis::testkit::Session {};

// The chosen value 3 is stored in every case, but only instance 8 with state 0 transmits it.
TEST_P(MisSendTest, CutoffIsSentOnlyToAConnectedMachine) {
  const SendCase& c = GetParam();
  TrimsetBuilder b = MisTrimset(c.instance);
  b.Facts().state = c.state;
  Load(b);
  Dialog("Deceleration cutoff setting", [](DialogDriver& d) {
    // The fixture's cut-off value 1 shows as selection 1.
    EXPECT_EQ(d.Item(res::kCutChoice)->Selection(), 1);
    d.Select(res::kCutChoice, 3).Ok();
  });
  ASSERT_TRUE(Begin(kCutAction));
  EXPECT_EQ(Var(kCutoff).value, 3);
  EXPECT_EQ(Sent(), c.sent);
  Pump();
  EXPECT_TRUE(Finished(kCutAction));
}

// Cases are named from `what` through CaseName, which turns each character other than a letter or
// digit into '_', so "file instance" becomes file_instance.
INSTANTIATE_TEST_SUITE_P(Cases, MisSendTest,
                         ::testing::ValuesIn(std::vector<SendCase>{
                             {"file instance", 0, 0, {}},
                             {"machine state unknown", 8, -1, {}},
                             {"connected machine", 8, 0, {"PERM_COUDECEL_0:-1"}},
                         }),
                         sis::testkit::CaseName());

TEST_F(MisTest, RefusedMapIsWrittenBackAndTheDialogStaysUntilAccepted) {
  Load(MisTrimset(1));
  // A stored kEditMap answer of 0 on the map means the host refuses map edits, where the fixture's
  // answer of 1 accepts them.
  host.Find(instance)->Put(sis::code::kEditMap, kMap, Datum::Int(0));
  Dialog("Ignition coil loading", [this](DialogDriver& d) {
    d.Type(res::kTime8, "3100").Ok();
    EXPECT_FALSE(d.Ended());
    // After the refusal, both tables hold the fixture's words again, because the plug-in wrote
    // them back.
    EXPECT_EQ(Words(kMap), kDecreasingMap);
    EXPECT_EQ(Words(kTimes), mis::CoilTimesTable(kDecreasingTimes));
    // Once edits are accepted again, the second OK closes the dialog, and the edited map is
    // written.
    host.Find(instance)->Put(sis::code::kEditMap, kMap, Datum::Int(1));
    d.Ok();
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kCoilAction));
  Pump();
  EXPECT_EQ(Words(kMap), mis::ComputeCoilMap(kEdited, 120000000));
  EXPECT_TRUE(Finished(kCoilAction));
}

// Each bad entry shows one box on the next OK and keeps the dialog open. The Box expectation is
// queued before that OK, which shows it.
TEST_F(MisTest, OkRefusesBadEntriesAndAsksAboutTimesNotDecreasing) {
  Load(MisTrimset(1));
  Dialog("Ignition coil loading", [this](DialogDriver& d) {
    d.Type(res::kTime10, "15001");
    Box("Please enter an integer between 0 and 15000.");
    d.Ok();
    // 2800 is valid again, and 13 is one above the 0..12 range for cylinders.
    d.Type(res::kTime10, "2800").Type(res::kCylinders, "13");
    Box("between 0 and 12.");
    d.Ok();
    // Distributed on 0 cylinders would divide by zero.
    d.Type(res::kCylinders, "0").Check(res::kDistributed, true);
    Box("needs the number of cylinders");
    d.Ok();
    EXPECT_FALSE(d.Ended());
    d.Type(res::kTime10, "3000");
    // 3000 equals the time before it, so the times are not decreasing; answering no keeps the
    // dialog open.
    Box("not decreasing", "no");
    d.Ok();
    EXPECT_FALSE(d.Ended());
    // With twin spark checked, answering yes accepts the equal times, and the expected map then
    // uses 60000000.
    d.Check(res::kTwinSpark, true);
    Box("not decreasing", "yes");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kCoilAction));
  Pump();
  EXPECT_EQ(Words(kMap), mis::ComputeCoilMap({3000, 3000, 2600, 2400, 2200}, 60000000));
  EXPECT_TRUE(Finished(kCoilAction));
}

// Beginning the cutoff action while the coil dialog is open shows the "another action" box, ends
// the coil dialog and runs the cutoff dialog in its place.
TEST_F(MisTest, CutoffBeginDuringTheCoilDialogTakesItsPlace) {
  Load(MisTrimset(1));
  Dialog("Ignition coil loading", [this](DialogDriver& d) {
    d.Type(res::kTime8, "3100");
    // The box and the replacing dialog are queued before Begin below, because that call shows both
    // at once.
    Box("An other action is running on this machine");
    Dialog("Deceleration cutoff setting", [](DialogDriver& cut) { cut.Select(res::kCutChoice, 2).Ok(); });
    ASSERT_TRUE(Begin(kCutAction));
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kCoilAction));
  Pump();
  EXPECT_EQ(Var(kCutoff).value, 2);
  EXPECT_TRUE(Finished(kCutAction));
  // The replaced coil action neither wrote nor ended anything.
  EXPECT_EQ(Words(kMap), kDecreasingMap);
  EXPECT_FALSE(Finished(kCoilAction));
}

// The coil action replacing the cutoff dialog writes and sends the edited tables, while the
// cut-off keeps its value 1 and its action is never answered finished.
TEST_F(MisTest, CoilBeginDuringTheCutoffDialogTakesItsPlace) {
  Load(MisTrimset(8));
  Dialog("Deceleration cutoff setting", [this](DialogDriver& cut) {
    cut.Select(res::kCutChoice, 3);
    Box("An other action is running on this machine");
    Dialog("Ignition coil loading", [](DialogDriver& coil) { coil.Type(res::kTime8, "3100").Ok(); });
    ASSERT_TRUE(Begin(kCoilAction));
    EXPECT_TRUE(cut.Ended());
  });
  ASSERT_TRUE(Begin(kCutAction));
  Pump();
  EXPECT_EQ(Words(kMap), mis::ComputeCoilMap(kEdited, 120000000));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"CBO_MAP_0:-1", "TAB_MAP_0:-1"}));
  EXPECT_EQ(Var(kCutoff).value, 1);
  EXPECT_EQ(CountCalls(sis::code::kActionFinished, kCutAction), 0u);
}

// The earlier coil begin's OK handling, still on the stack, must not write
// for the action that replaced it: one write of each table, one answer.
TEST_F(MisTest, ASecondCoilBeginDuringTheCoilDialogRestartsIt) {
  Load(MisTrimset(8));
  Dialog("Ignition coil loading", [this](DialogDriver& first) {
    first.Type(res::kTime8, "3300");
    Box("An other action is running on this machine");
    Dialog("Ignition coil loading", [](DialogDriver& second) {
      EXPECT_EQ(second.Text(res::kTime8), "3000");  // built again from the Trimset
      second.Type(res::kTime8, "3100").Ok();
    });
    ASSERT_TRUE(Begin(kCoilAction));
    EXPECT_TRUE(first.Ended());
  });
  ASSERT_TRUE(Begin(kCoilAction));
  Pump();
  EXPECT_EQ(Words(kMap), mis::ComputeCoilMap(kEdited, 120000000));
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, kMap), 1u);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, kTimes), 1u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"CBO_MAP_0:-1", "TAB_MAP_0:-1"}));
  // The coil action is answered finished once, not once per begin.
  EXPECT_EQ(CountCalls(sis::code::kActionFinished, kCoilAction), 1u);
}

// A reset verb naming another action leaves the dialog open. Naming this action ends it and frees
// the instance, so the next begin shows no "another action" box.
TEST_F(MisTest, ResetEndsTheDialogAndFreesTheInstance) {
  Load(MisTrimset(1));
  Dialog("Deceleration cutoff setting", [this](DialogDriver& d) {
    ASSERT_TRUE(Call("RSTSETCUT", "ANOTHER"));
    EXPECT_FALSE(d.Ended());
    ASSERT_TRUE(Call("RSTSETCUT", kCutAction));
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kCutAction));
  Pump();
  EXPECT_EQ(Var(kCutoff).value, 1);
  // The box count is taken before the second begin; an unchanged count afterwards proves no box
  // was shown.
  const size_t boxes = BoxCount();
  Dialog("Deceleration cutoff setting", [](DialogDriver& d) { d.Cancel(); });
  ASSERT_TRUE(Begin(kCutAction));
  Pump();
  EXPECT_EQ(BoxCount(), boxes);  // no "another action" box
  EXPECT_TRUE(Finished(kCutAction));
}

// Each case names one Trimset variable to spoil and the box that must end the coil action before
// any dialog opens.
struct RefusalCase {
  std::string what;
  std::string variable;
  std::vector<uint16_t> words;  // replaces the variable's words; empty: attributes 0
  std::string box;
};
class MisRefusalTest : public ::testing::TestWithParam<RefusalCase>, public sis::testkit::Session {};

TEST_P(MisRefusalTest, CoilActionEndsWithItsBox) {
  const RefusalCase& c = GetParam();
  TrimsetBuilder b = MisTrimset(1);
  // With no words given, the variable keeps its words but gets attributes 0, which leads to the
  // "not received" box in the cases below.
  if (c.words.empty()) {
    b.Var(c.variable).Attributes(0);
  } else {
    b.Var(c.variable)->words = c.words;
  }
  Load(b);
  Box(c.box);
  ASSERT_TRUE(Begin(kCoilAction));
  Pump();
  EXPECT_TRUE(Finished(kCoilAction));
  // The refusal comes before any dialog is shown.
  EXPECT_TRUE(Dialogs().empty());
}

// In the map case, word 0 says 20 bytes although the 12 words take 24. The engine table of 4 words
// has a consistent length of 8 bytes but is shorter than the fixture's 5 words, and the extra
// table has 16 words where the fixture has 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, MisRefusalTest,
    ::testing::ValuesIn(std::vector<RefusalCase>{
        {"engine table of 4 words", "TAB_CNFENG", {8, 4, 0, 4}, "Engine configuration table format unknown"},
        {"extra table of 16 words", "TAB_CNFVLM", std::vector<uint16_t>(16, 32), "Engine configuration table"},
        {"map size word wrong", kMap, {20, 1, 1, 0, 2, 0, 0, 0, 0xFFFF, 1, 8000, 7}, "Coil load map format unknown"},
        {"times of 5 words", kTimes, {10, 1, 2, 3, 4}, "Coil load map format unknown"},
        {"times not received", kTimes, {}, "has not been received"},
        {"engine table not received", "TAB_CNFENG", {}, "has not been received"},
    }),
    sis::testkit::CaseName());

// A map name without '_' gives the plug-in no times table to pair with it, so the action ends with
// the "not received" box.
TEST_F(MisTest, MapNameWithoutUnderscoreHasNoTimesTable) {
  TrimsetBuilder b = MisTrimset(1);
  // No id is given, so one is assigned above the highest given id when the Trimset is built.
  b.RawWords("CBOMAP", kDecreasingMap);
  b.Action("SET_CBOMAP", "", "Vt8Mis").Verbs("DEBSETCBO", "FEMSETCBO", "ERRSETCBO", "RSTSETCBO");
  Load(b);
  Box("has not been received");
  ASSERT_TRUE(Begin("SET_CBOMAP"));
  Pump();
  EXPECT_TRUE(Finished("SET_CBOMAP"));
}

// Language 1036 gives the French title and texts. The stored 6 shows as selection 2 ("ALLUMAGE"),
// and OK stores 2 in place of 6.
TEST_F(MisFrenchTest, CutoffDialogInFrenchOnTheMaskedValue) {
  TrimsetBuilder b = MisTrimset(1);
  b.Var(kCutoff)->value = 6;
  Load(b);
  Dialog("Réglage de la coupure en décélération", [](DialogDriver& d) {
    EXPECT_EQ(d.Item(res::kCutChoice)->Selection(), 2);
    EXPECT_EQ(d.Text(res::kCutChoice), "ALLUMAGE");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kCutAction));
  Pump();
  EXPECT_EQ(Var(kCutoff).value, 2);
}

}  // namespace
