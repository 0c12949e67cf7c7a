// Vt7Prt in the trial host: opening, the availability over the sensor and
// command maps and its updates, and the permission exchange.
#include <gtest/gtest.h>

#include <functional>

#include "sis/abi/host_codes.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace {

using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

// The ids follow 0x1000 in order: permission 0x1001, rules 0x1002, sensors 0x1003, commands
// 0x1004. The sensor keys are 0x3000 and 0x3001.
enum Id : int32_t { kOpeningId = 0x1000, kPermissionId, kRulesId, kSensorsId, kCommandsId, kLambdaKey = 0x3000, kTempKey };

constexpr const char* kCaption = "Engine protections management configuration BENCH";
constexpr const char* kMajor = "Homogeneity control of engine protections configurations aborted.";

// The lambda sensor on a measuring channel (0x401), the temperature on none;
// one output configured with code 5, one failed (1). F_PRT needs the lambda
// sensor and output code 5, A_PRT the temperature sensor.
TrimsetBuilder PrtTrimset(int32_t instance) {
  TrimsetBuilder t(instance);
  t.Machine("BENCH").Query(5, 5);
  t.Constant("VALUSER_LSTSEL", 1).Constant("VALUSER_LSTUTI", 2);
  // The opening table's words link to the permission, rules, sensor and command tables by id.
  t.Longs("TAB_CNFPRT", {kPermissionId, kRulesId, kSensorsId, kCommandsId}, kOpeningId);
  t.Value("PRT_PERMIT", 1, kPermissionId).Label("Engine protections permission");
  t.Text("PRT_RULES", "CN0 = LAMBDA_0 CN4 = 5 FNC = F_PRT\nCN0 = ENGINE_TEMP_0 SUP = A_PRT", kRulesId);
  // Two 7-word sensor records, each starting with the sensor's key and ending with its channel,
  // 0x401 or 0xFFFF.
  t.Words("TAB_COMPSEN", {static_cast<uint16_t>(kLambdaKey), 0, 0, 0xFFFF, 0, 0xFFFF, 0x401,
                          static_cast<uint16_t>(kTempKey), 0, 0, 0xFFFF, 0, 0xFFFF, 0xFFFF},
          kSensorsId);
  t.Words("TAB_COMPCMD", {5, 0x10, 0, 1, 0x11, 0}, kCommandsId);
  t.Value("LAMBDA_0", 0, kLambdaKey);
  t.Value("ENGINE_TEMP_0", 0, kTempKey);
  t.Function("F_PRT", 0);
  t.Action("A_PRT");
  t.Action("PRT_SET", "PRT_PERMIT", "Vt7Prt");
  t.Plugin("Vt7Prt").Handshake("VT7PRT100").Opens("TAB_CNFPRT")
      .Watches("VALSETPRT", {"PRT_PERMIT"}).Watches("SENSETPRT", {"TAB_COMPSEN"}).Watches("CMDSETPRT", {"TAB_COMPCMD"});
  return t;
}

class PrtSession : public sis::testkit::Session {
 public:
  explicit PrtSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t number = 8) {
    instance = number;
    trimset = PrtTrimset(number);
    return trimset;
  }
  void Open() { Session::Open(trimset); }
  // Before Open there is no host Trimset, so Var reaches the builder's variable and lets a test
  // spoil it first.
  sis::host::Variable& Var(const std::string& name) { return ts ? Session::Var(name) : *trimset.Find(name); }
  // The value passed with the last call of that code and name, or −999 when there was none.
  int32_t LastInt(int32_t code, const std::string& name) const {
    int32_t value = -999;
    for (const auto& c : host.Calls()) {
      if (c.code == code && c.name == name && c.in.IsInt()) value = c.in.AsInt();
    }
    return value;
  }
  TrimsetBuilder trimset;
};

class PrtTest : public ::testing::Test, public PrtSession {};

// --- Opening ------------------------------------------------------------------------------

struct OpeningCase {
  std::string what;
  std::function<void(PrtSession&)> spoil;
};
// Each case breaks exactly one step of ReadConfiguration.
const std::vector<OpeningCase> kOpeningCases = {
    {"no VALUSER_LSTSEL", [](PrtSession& t) { t.trimset.RemoveConstant("VALUSER_LSTSEL"); }},
    {"opening table of 7 words",
     [](PrtSession& t) { t.Var("TAB_CNFPRT").longs = {28, kPermissionId, kRulesId, kSensorsId, kCommandsId, 0, 0}; }},
    {"unresolved permission", [](PrtSession& t) { t.Var("TAB_CNFPRT").longs[1] = 0x7777; }},
    {"unresolved sensor table", [](PrtSession& t) { t.Var("TAB_CNFPRT").longs[3] = 0x7777; }},
    {"unresolved command table", [](PrtSession& t) { t.Var("TAB_CNFPRT").longs[4] = 0x7777; }},
    {"rules text rejected", [](PrtSession& t) { t.Var("PRT_RULES").text = "FNC = F_PRT"; }},
};

class PrtOpening : public ::testing::TestWithParam<OpeningCase>, public PrtSession {};

// A refused opening shows the major box, finishes the opening and never sets F_PRT. The frame
// flags stay 0, so a second RUNSETPRT opens again and shows a second box.
TEST_P(PrtOpening, IsRefusedWithTheMajorErrorAndLeavesNoErrorState) {
  Build(8);
  GetParam().spoil(*this);
  Box(kMajor);
  Open();
  EXPECT_TRUE(Finished("TAB_CNFPRT"));
  EXPECT_EQ(CountCalls(0x31005, "F_PRT"), 0u);
  // Closed without error: a new opening runs again.
  Box(kMajor);
  ASSERT_TRUE(Call("RUNSETPRT", "TAB_CNFPRT"));
  EXPECT_EQ(BoxCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Prt, PrtOpening, ::testing::ValuesIn(kOpeningCases), sis::testkit::CaseName());

// --- Availability -------------------------------------------------------------------------

TEST_F(PrtTest, RulesFollowTheSensorAndCommandMaps) {
  Build(8);
  Open();
  // F_PRT is available because the lambda sensor has a channel and output code 5 is present.
  EXPECT_EQ(LastInt(0x31005, "F_PRT"), 1);
  EXPECT_EQ(LastInt(0x30005, "A_PRT"), 0);  // the temperature has no measuring channel
  // Output code 5 fails: F_PRT goes.
  ASSERT_TRUE(SetWords("TAB_COMPCMD", {1, 0x10, 0, 1, 0x11, 0}));
  Pump();
  EXPECT_EQ(LastInt(0x31005, "F_PRT"), 0);
  // The temperature on a measuring channel: A_PRT comes.
  ASSERT_TRUE(SetWords("TAB_COMPSEN", {static_cast<uint16_t>(kTempKey), 0, 0, 0xFFFF, 0, 0xFFFF, 0x402}));
  Pump();
  EXPECT_EQ(LastInt(0x30005, "A_PRT"), 1);
}

TEST_F(PrtTest, AMarkedSensorTableFeedsNoMap) {
  Build(8);
  // With this attribute word on the sensor table, the lambda sensor feeds no map and F_PRT stays
  // unavailable.
  Var("TAB_COMPSEN").attributes = 0x88000000u;
  Open();
  EXPECT_EQ(LastInt(0x31005, "F_PRT"), 0);
}

// --- Exchange -----------------------------------------------------------------------------

TEST_F(PrtTest, RaceOneAndRaceThreeStoreTenAndSendIt) {
  Build(8);
  Open();
  Dialog(kCaption, [](DialogDriver& d) {
    EXPECT_TRUE(d.Item(1100)->IsChecked());
    EXPECT_FALSE(d.Text(1110).empty());
    // The boxes are bits: 1100 = 1, 1101 = 2, 1102 = 4, 1103 = 8. Starting from 1, unticking 1100
    // and ticking 1101 and 1103 gives 2 + 8 = 10.
    d.Check(1100, false).Check(1101, true).Check(1103, true).Ok();
  });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_EQ(Var("PRT_PERMIT").value, 10);
  EXPECT_EQ(Sent(), std::vector<std::string>{"PRT_PERMIT:-1"});
  EXPECT_TRUE(Finished("PRT_SET"));
}

// On instance 0, 0x30 ticks none of the four boxes. Ticking 1102 then stores 4 rather than adding
// to 0x30, and nothing is sent.
TEST_F(PrtTest, AValueAboveFifteenShowsNoBoxTicked) {
  Build(0);
  Var("PRT_PERMIT").value = 0x30;
  Open();
  Dialog(kCaption, [](DialogDriver& d) {
    for (int32_t box = 1100; box <= 1103; ++box) EXPECT_FALSE(d.Item(box)->IsChecked());
    d.Check(1102, true).Ok();
  });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_EQ(Var("PRT_PERMIT").value, 4);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PrtTest, NotReceivedShowsItsMessage) {
  Build(8);
  // Attributes of 0 give a class of 0, so BeginChecks shows the not received message after the
  // permission's label.
  Var("PRT_PERMIT").attributes = 0;
  Open();
  Box("Engine protections permission\nThe data to be tuned has not been received from the machine");
  ASSERT_TRUE(Begin("PRT_SET"));
  EXPECT_TRUE(Finished("PRT_SET"));
}

TEST_F(PrtTest, AChangedPermissionIsShownByTheNextDialog) {
  Build(8);
  Open();
  // VALSETPRT updates the kept permission to 4, so the next dialog ticks 1102. An OK without
  // changes writes nothing.
  ASSERT_TRUE(Set("PRT_PERMIT", sis::host::Datum::Int(4)));
  Pump();
  Dialog(kCaption, [](DialogDriver& d) {
    EXPECT_TRUE(d.Item(1102)->IsChecked());
    EXPECT_FALSE(d.Item(1100)->IsChecked());
    d.Ok();
  });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "PRT_PERMIT"), 0u);
}

TEST_F(PrtTest, ResetEndsAShownDialogAsCancelled) {
  Build(8);
  Open();
  Dialog(kCaption, [&](DialogDriver& d) {
    d.Check(1103, true);
    // The reset ends the shown dialog as cancelled, so the tick on 1103 is dropped and the value
    // stays 1.
    ASSERT_TRUE(Call("RSTSETPRT", "PRT_SET"));
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_EQ(Var("PRT_PERMIT").value, 1);
  EXPECT_TRUE(Sent().empty());
}

// The second begin ends the first dialog and discards its 1103 tick. The second ticks 1101 on top
// of 1, giving 3, with one write and one finish.
TEST_F(PrtTest, ASecondBeginWhileTheDialogIsShownRestartsTheExchange) {
  Build(8);
  Open();
  bool firstEnded = false;
  Dialog(kCaption, [&](DialogDriver& first) {
    first.Check(1103, true);
    Box("An other action is running on this machine");
    Dialog(kCaption, [](DialogDriver& second) { second.Check(1101, true).Ok(); });
    ASSERT_TRUE(Begin("PRT_SET"));
    firstEnded = first.Ended();
  });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_TRUE(firstEnded);
  EXPECT_EQ(Var("PRT_PERMIT").value, 3);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "PRT_PERMIT"), 1u);
  EXPECT_EQ(CountCalls(sis::code::kActionFinished, "PRT_SET"), 1u);
}

TEST_F(PrtTest, CloseEndsTheOpening) {
  Build(8);
  Open();
  // After the close the instance is no longer open, so a begin shows the major box and finishes.
  ASSERT_TRUE(Call("CLSSETPRT", "TAB_CNFPRT"));
  Box(kMajor);
  ASSERT_TRUE(Begin("PRT_SET"));
  EXPECT_TRUE(Finished("PRT_SET"));
}

class PrtFrenchTest : public ::testing::Test, public PrtSession {
 public:
  // 1036 selects the French texts.
  PrtFrenchTest() : PrtSession(sis::testkit::SessionOptions{.language = 1036}) {}
};

// The exchange's texts are the plug-in's own (it has no report window).
TEST_F(PrtTest, AFinalTransmissionErrorEndsTheActionWithItsBox) {
  Build(8);
  Open();
  // The send of PRT_PERMIT fails with "Timeout". The box lists the machine, the message, that
  // reason and the abort, one per line.
  host.FailTransmission(instance, "PRT_PERMIT", "Timeout");
  Dialog(kCaption, [](DialogDriver& d) { d.Check(1101, true).Ok(); });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_EQ(LastBox(), "BENCH\nFinal transmission error\nTimeout\nAction aborted");
  EXPECT_TRUE(Finished("PRT_SET"));
}

TEST_F(PrtFrenchTest, AFinalTransmissionErrorSpeaksFrench) {
  Build(8);
  Open();
  host.FailTransmission(instance, "PRT_PERMIT", "Timeout");
  Dialog("Configuration de la gestion des protections moteur BENCH", [](DialogDriver& d) { d.Check(1101, true).Ok(); });
  ASSERT_TRUE(Begin("PRT_SET"));
  Pump();
  EXPECT_EQ(LastBox(), "BENCH\nErreur de transmission finale\nTimeout\nAction abandonnée");
}

// The French caption and checkbox text come from the plug-in's resources; Cancel ends the
// exchange.
TEST_F(PrtFrenchTest, TheDialogSpeaksFrench) {
  Build(8);
  Open();
  Dialog("Configuration de la gestion des protections moteur BENCH", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1103), "Autorisé en config. course 3");
    d.Cancel();
  });
  ASSERT_TRUE(Begin("PRT_SET"));
}

}  // namespace
