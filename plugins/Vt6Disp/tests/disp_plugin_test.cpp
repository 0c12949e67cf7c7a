// The engine display through the trial host: the coil function's opening and
// charging time, the engine state texts and the regulation state texts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disp_fixture.h"
#include "sis/abi/host_codes.h"

namespace disptest {
namespace {

// Expected major-error box text; entries from Boxes() carry an "error: " prefix, while LastBox()
// does not.
constexpr const char* kMajorError =
    "VALTOR\nFinal Trimset error.\nHomogeneity control of ignition coil load display aborted.\nContact Morvet";

// --- Coil function ---------------------------------------------------------------

TEST_F(DispTest, ChargingTimeFollowsSpeedAndAngle) {
  // Opening runs the configuration and the first write: the fixture's speed 1000 and angle 0x2000
  // give 15000.
  Open(DispTrimset());
  EXPECT_EQ(Value("TIM_DWELL_0"), 15000);
  struct Case {
    int32_t speed, angle, time;
  };
  // Starting from 15000 at (1000, 0x2000), the time goes inversely with speed and with the angle:
  // (6000, 0x1000) gives 15000 / 6 / 2 = 1250. Opposite signs, and results past 0xFFFF, give
  // 0xFFFF; equal signs cancel.
  const Case cases[] = {
      {0, 0x2000, 0},          // no speed, no time
      {1000, 0x2000, 15000},
      {6000, 0x1000, 1250},
      {100, 0x8000, 0xFFFF},   // 600000 before the ceiling
      {-1000, 0x2000, 0xFFFF}, // a negative product
      {1000, -0x2000, 0xFFFF},
      {-1000, -0x2000, 15000},
      {120000001, 0x7FFFFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.angle));
    // Setting the speed already recomputes with the previous angle; only the time after the angle
    // is set is checked.
    ASSERT_TRUE(Set("ENGINE_RPMMES_0", Datum::Int(c.speed)));
    ASSERT_TRUE(Set("ANG_DWELL_0", Datum::Int(c.angle)));
    EXPECT_EQ(Value("TIM_DWELL_0"), c.time);
  }
  // No case, whether capped or negative, raises a box.
  EXPECT_EQ(BoxCount(), 0u);
}

TEST_F(DispTest, ClosedCoilFunctionComputesNothing) {
  Open(DispTrimset());
  host.Close(instance);
  // Reread ignores the speed change while the function is closed, so the time keeps 15000.
  ASSERT_TRUE(Set("ENGINE_RPMMES_0", Datum::Int(6000)));
  EXPECT_EQ(Value("TIM_DWELL_0"), 15000);
  host.Open(instance);  // opened again: computed at once
  // 2500 is 15000 / 6 for speed 6000 at angle 0x2000.
  EXPECT_EQ(Value("TIM_DWELL_0"), 2500);
}

TEST_F(DispTest, UnlistedTimingVariableOpensWithoutComputation) {
  auto b = DispTrimset();
  // An unlisted time variable makes ReadConfiguration succeed without setting dwellActive_, so the
  // time stays at the fixture's 0.
  b.Var("TIM_DWELL_0")->listable = 0;
  Open(b);
  ASSERT_TRUE(Set("ENGINE_RPMMES_0", Datum::Int(6000)));
  EXPECT_EQ(Value("TIM_DWELL_0"), 0);
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_FALSE(Finished(kTable));
  EXPECT_TRUE(Begin(kEngineAction));  // the function is open
  EXPECT_EQ(BoxCount(), 0u);
}

// One failing open: a change to the builder, an optional host result for reading the angle, and
// the boxes expected in order.
struct OpenFailure {
  std::string what;
  std::function<void(TrimsetBuilder&)> change;
  int32_t angleReadResult;  // 0: the angle reads as usual
  std::vector<std::string> boxes;
};

class DispOpenFailure : public ::testing::TestWithParam<OpenFailure>, public DispSession {};

TEST_P(DispOpenFailure, ShowsTheMajorErrorAndFinishes) {
  auto b = DispTrimset();
  GetParam().change(b);
  Load(b);
  // A nonzero code makes the host answer reads of the angle's value with that code, so ReadValue
  // fails after the existence and listing checks have passed.
  if (GetParam().angleReadResult != 0) host.Override(sis::code::kValue, "ANG_DWELL_0", GetParam().angleReadResult);
  host.Open(instance);
  EXPECT_EQ(Boxes(), GetParam().boxes);
  EXPECT_TRUE(Finished(kTable));
  // No failure path writes the charging time.
  EXPECT_EQ(Writes("TIM_DWELL_0"), 0u);
  Begin(kEngineAction);  // refused: the coil function is not open
  EXPECT_EQ(LastBox(), kMajorError);
  EXPECT_TRUE(Finished(kEngineAction));
}

// Renaming the speed or the time fails the existence check and gives the major error alone; an
// unreadable angle first shows the host's own error box.
const OpenFailure kOpenFailures[] = {
    {"missing speed", [](TrimsetBuilder& b) { b.Var("ENGINE_RPMMES_0")->name = "ENGINE_RPMMES_1"; }, 0,
     {std::string("error: ") + kMajorError}},
    {"missing time", [](TrimsetBuilder& b) { b.Var("TIM_DWELL_0")->name = "TIM_DWELL_1"; }, 0,
     {std::string("error: ") + kMajorError}},
    // The host error text is this plug-in's own number 30003, not its 17003.
    {"angle unreadable", [](TrimsetBuilder&) {}, 2,
     {"error: VALTOR\nAction canceled\nDll target error", std::string("error: ") + kMajorError}},
};
INSTANTIATE_TEST_SUITE_P(Cases, DispOpenFailure, ::testing::ValuesIn(kOpenFailures), CaseName());

TEST_F(DispTest, CreationDoesNotUseTheLevel) {
  auto b = DispTrimset();
  // Level 1 is set only to show that Initialise ignores it.
  b.Facts().level = 1;
  Open(b);
  EXPECT_EQ(Value("TIM_DWELL_0"), 15000);
}

TEST_F(DispTest, CreationNeedsTheMachineName) {
  Load(DispTrimset());
  // Reads of the machine name answer with code 4, so creation fails: nothing is written and the
  // table finishes.
  host.Override(sis::code::kMachineName, "*", 4);
  host.Open(instance);
  EXPECT_EQ(Value("TIM_DWELL_0"), 0);
  EXPECT_TRUE(Finished(kTable));
  EXPECT_EQ(LastBox(), "Machine\nAction canceled\nAcces rights too low");
}

// --- Engine state texts ----------------------------------------------------------

TEST_F(DispTest, EngineTextsFollowTheFlagWord) {
  Open(DispTrimset());
  ASSERT_TRUE(Begin(kEngineAction));
  // Begin writes both texts at once from flag word 0, because the last word starts as 0xFFFFFFFF.
  EXPECT_EQ(Text("ETAT_REGIME"), "Engine\trunning\nFlywheel teeth\tseen");
  EXPECT_EQ(Text("ETAT_MOTEUR"), "Engine\tnot ready");
  struct Case {
    int32_t flags;
    const char* a;
    const char* b;
  };
  // Each row sets the whole flag word and compares both texts in full, tabs and trailing newlines
  // included.
  const Case cases[] = {
      {0x8000, "Engine\tstopped\nFlywheel teeth\tnot seen", "Engine\tnot ready"},
      {0x8000 | 0x02 | 0x08, "Engine\tstopped\nFlywheel teeth\tnot seen\nPhase teeth\tnot fetched\n",
       "Engine\tnot ready"},
      {0x4000 | 0x1000 | 0x10 | 0x02 | 0x08 | 0x400 | 0x200,
       "Engine\tstarting\nSynchronization\tcompleted\nPhase mark\tfound\n", "Engine\tphased"},
      {0x0800 | 0x1000 | 0x02 | 0x08 | 0x100, "Engine\trunning\nSynchronization\tlost\nPhase mark\tlost\n",
       "Engine\tnot ready"},
      {0x2000 | 0x02 | 0x10, "Engine\trunning\nSynchronization\tsearch againg\nPhase mark\tnot used\n",
       "Engine\tphased"},
      {0x02 | 0x08, "Engine\trunning\nFlywheel teeth\tseen\nPhase teeth\tnot seen\n", "Engine\tnot ready"},
      {0x02 | 0x08 | 0x400, "Engine\trunning\nFlywheel teeth\tseen\nPhase mark\tnot found\n", "Engine\tnot ready"},
      {0x10, "Engine\trunning\nFlywheel teeth\tseen", "Engine\tnot phased"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(c.flags)));
    EXPECT_EQ(Text("ETAT_REGIME"), c.a);
    EXPECT_EQ(Text("ETAT_MOTEUR"), c.b);
  }
}

TEST_F(DispTest, EngineTextsAreRewrittenOnlyForTheirBits) {
  Open(DispTrimset());
  ASSERT_TRUE(Begin(kEngineAction));
  struct Case {
    int32_t flags;
    size_t writesA, writesB;
  };
  // Counts are taken from the row's Set and compared against the previous row's word, which is 0
  // after begin. From 0x14 to 0x114 only 0x100 changes, which is the engine text; from 0x114 to
  // 0x116 only 0x02 changes, which both masks hold.
  const Case cases[] = {
      {0x04, 0, 0},          // neither mask holds 0x04
      {0x04, 0, 0},          // no change at all
      {0x04 | 0x10, 0, 1},   // phasing only
      {0x04 | 0x10 | 0x100, 1, 0},  // the engine text only
      {0x04 | 0x12 | 0x100, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const size_t from = CallsSoFar();
    ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(c.flags)));
    EXPECT_EQ(Writes("ETAT_REGIME", from), c.writesA);
    EXPECT_EQ(Writes("ETAT_MOTEUR", from), c.writesB);
  }
}

TEST_F(DispTest, EngineDisplayRunsFromBeginToItsReset) {
  Open(DispTrimset());
  // from marks the host call count, so Writes counts only the calls made after it.
  size_t from = CallsSoFar();
  ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(0x10)));  // not running yet
  EXPECT_EQ(Writes("ETAT_MOTEUR", from), 0u);

  ASSERT_TRUE(Begin(kEngineAction));
  EXPECT_EQ(Text("ETAT_MOTEUR"), "Engine\tnot phased");
  EXPECT_FALSE(Finished(kEngineAction));  // stays open until its reset

  Begin(kEngineAction);  // begun again: the box, then it runs on
  EXPECT_EQ(LastBox(), "VALTOR\nThis function can not be executed\nAn other action is running on this machine");
  EXPECT_FALSE(Finished(kEngineAction));

  host.Close(instance);  // closing the coil function leaves the display running
  ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(0x12)));
  EXPECT_EQ(Text("ETAT_MOTEUR"), "Engine\tphased");

  EXPECT_TRUE(Call("RSTENGSTA", "OTHER_ACTION"));  // another action's reset: still running
  ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(0x10)));
  EXPECT_EQ(Text("ETAT_MOTEUR"), "Engine\tnot phased");

  // Only the reset carrying the begun action's name clears kEngineDisplay; after it, flag changes
  // write nothing.
  EXPECT_TRUE(Call("RSTENGSTA", kEngineAction));
  from = CallsSoFar();
  ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(0x12)));
  EXPECT_EQ(Writes("ETAT_MOTEUR", from), 0u);
}

TEST_F(DispTest, UnreadableFlagWordLeavesTheTexts) {
  Open(DispTrimset());
  ASSERT_TRUE(Begin(kEngineAction));
  // Code 5 makes reads of the flag word fail: UpdateEngineTexts returns before any write, and the
  // host shows its own transfer error box.
  host.Override(sis::code::kValue, "FLAG_RPMMES_0", 5);
  const size_t from = CallsSoFar();
  ASSERT_TRUE(Set("FLAG_RPMMES_0", Datum::Int(0x8012)));
  EXPECT_EQ(Writes("ETAT_REGIME", from) + Writes("ETAT_MOTEUR", from), 0u);
  EXPECT_EQ(LastBox(), "VALTOR\nAction canceled\nDll transfert error");
}

// --- Regulation state texts ------------------------------------------------------

TEST_F(DispTest, RegulationTextsAreWrittenInOrderAtBegin) {
  Open(DispTrimset());
  const size_t from = CallsSoFar();
  ASSERT_TRUE(Begin(kRegulationAction));
  std::vector<std::string> written;
  // Texts reach the host as kWriteValue calls, so the names of those calls since from give the
  // write order, which is the order of kRegulation.
  for (size_t i = from; i < host.Calls().size(); ++i)
    if (host.Calls()[i].code == sis::code::kWriteValue) written.push_back(host.Calls()[i].name);
  EXPECT_EQ(written, (std::vector<std::string>{"ETAT_REGUL", "ETAT_PRTSTP", "ETAT_PRTTRQ", "ETAT_MPRSTP", "ETAT_MPRTRQ"}));
  EXPECT_EQ(Text("ETAT_REGUL"), "Engine regulation state\nRegulation: nothing active");
  EXPECT_EQ(Text("ETAT_PRTSTP"), "Engine stop protection state\nEngine stop protection: nothing active");
  EXPECT_EQ(Text("ETAT_PRTTRQ"), "Torque protection state\nTorque protection: nothing active");
  EXPECT_EQ(Text("ETAT_MPRSTP"),
            "Memory of performed engine stop protections\nEngine stop protection memory: nothing active");
  EXPECT_EQ(Text("ETAT_MPRTRQ"), "Memory of performed torque protections\nTorque protection memory: nothing active");
}

TEST_F(DispTest, RegulationTextsFollowTheirFlagWords) {
  Open(DispTrimset());
  ASSERT_TRUE(Begin(kRegulationAction));
  struct Case {
    const char* flags;
    int32_t value;
    const char* text;
    const char* expected;
  };
  // Every row changes its flag word from its previous value, starting from 0, so each row must
  // produce its text.
  const Case cases[] = {
      {"FLAG_ETARGL_0", 0x01 | 0x02 | 0x04, "ETAT_REGUL",
       "Engine regulation state\nRegulation: bit 0x01 active\nRegulation: bit 0x02 active\n"
       "Regulation: bit 0x04 active"},
      {"FLAG_ETARGL_0", 0x0C, "ETAT_REGUL", "Engine regulation state\nRegulation: bit 0x08 active"},
      {"FLAG_ETARGL_0", 0x10, "ETAT_REGUL", "Engine regulation state\nRegulation: nothing active"},
      {"FLAG_PRTTRQ_0", 0x07, "ETAT_PRTTRQ", "Torque protection state\nTorque protection: nothing active"},
      {"FLAG_PRTTRQ_0", 0x500 | 0x05, "ETAT_PRTTRQ",
       "Torque protection state\nTorque protection: bit 0x100 active\nTorque protection: bit 0x400 active\n"
       "Torque protection: bit 0x01 active\nTorque protection: bit 0x04 active"},
      {"FLAG_MEMTRQ_0", 0x200 | 0x02, "ETAT_MPRTRQ",
       "Memory of performed torque protections\nTorque protection: bit 0x200 active\nTorque protection: bit 0x02 active"},
      {"FLAG_MEMTRQ_0", 0x04, "ETAT_MPRTRQ",
       "Memory of performed torque protections\nTorque protection memory: nothing active"},
      {"FLAG_PRTSTP_0", 0x03, "ETAT_PRTSTP",
       "Engine stop protection state\nEngine stop protection: bit 0x01 active\nEngine stop protection: bit 0x02 active"},
      {"FLAG_MEMSTP_0", 0x02, "ETAT_MPRSTP",
       "Memory of performed engine stop protections\nEngine stop protection: bit 0x02 active"},
      {"FLAG_MEMSTP_0", 0x04, "ETAT_MPRSTP",
       "Memory of performed engine stop protections\nEngine stop protection memory: nothing active"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + " " + std::to_string(c.value));
    ASSERT_TRUE(Set(c.flags, Datum::Int(c.value)));
    EXPECT_EQ(Text(c.text), c.expected);
    // from is taken after the first Set, so only the writes of the repeated Set count.
    const size_t from = CallsSoFar();
    ASSERT_TRUE(Set(c.flags, Datum::Int(c.value)));  // unchanged: not written again
    EXPECT_EQ(Writes(c.text, from), 0u);
  }
}

TEST_F(DispTest, RegulationBeginRewritesEveryText) {
  Open(DispTrimset());
  ASSERT_TRUE(Begin(kRegulationAction));
  ASSERT_TRUE(Call("RSTRGLSTA", kRegulationAction));
  size_t from = CallsSoFar();
  ASSERT_TRUE(Set("FLAG_ETARGL_0", Datum::Int(0x01)));  // not running: nothing
  EXPECT_EQ(Writes("ETAT_REGUL", from), 0u);
  from = CallsSoFar();
  ASSERT_TRUE(Begin(kRegulationAction));  // the last values start again from -1
  // Each text is written once, although four of the flag words kept their value since the previous
  // begin.
  for (const char* text : {"ETAT_REGUL", "ETAT_PRTTRQ", "ETAT_PRTSTP", "ETAT_MPRTRQ", "ETAT_MPRSTP"})
    EXPECT_EQ(Writes(text, from), 1u) << text;
  // The change made while the display was stopped shows at the next begin.
  EXPECT_EQ(Text("ETAT_REGUL"), "Engine regulation state\nRegulation: bit 0x01 active");
}

TEST(DispFrench, TextsComeFromTheSatellite) {
  // With language 1036, the display texts, the format labels and the host error box are all
  // expected in French.
  DispSession s({.language = 1036});
  s.Open(DispTrimset());
  ASSERT_TRUE(s.Begin(kEngineAction));
  EXPECT_EQ(s.Text("ETAT_REGIME"), "Moteur\ten marche\nDents du volant\tvues");
  EXPECT_EQ(s.Format("LMBSTATE", 0, 0), " CHAUFFE");
  // Result code 1 for the flag-word read gives a different host error text from code 5 in
  // UnreadableFlagWordLeavesTheTexts.
  s.host.Override(sis::code::kValue, "FLAG_RPMMES_0", 1);
  ASSERT_TRUE(s.Set("FLAG_RPMMES_0", Datum::Int(0x10)));
  EXPECT_EQ(s.LastBox(), "VALTOR\nAction annulée\nErreur de données de la Dll");
}

}  // namespace
}  // namespace disptest
