// Vt6Trc in the trial host: opening, the check and its report, the
// availability of both rules texts, the exchange and the signed gain display.
#include <functional>

#include "sis/abi/host_codes.h"
#include "trc_fixture.h"

namespace trctest {
namespace {

constexpr const char* kTitle = "Traction control configuration errors BENCH";
// Expected in a message box at a refused opening, and again at each later Save or Begin.
constexpr const char* kMajor = "Homogeneity control of traction control configuration aborted.";

// --- Opening --------------------------------------------------------------------------

struct OpeningCase {
  std::string what;
  // Runs between Build and Open, so it edits the builder's variables.
  std::function<void(TrcSession&)> spoil;
};
// Each case spoils one input the opening reads, using the opening table's order. An unresolved
// first rules text is not listed because it is accepted.
const std::vector<OpeningCase> kOpeningCases = {
    {"no VALUSER_LSTSEL", [](TrcSession& t) { t.trimset.RemoveConstant("VALUSER_LSTSEL"); }},
    {"opening table of 6 words", [](TrcSession& t) { t.Var("TAB_CNFTRC").longs.pop_back(); t.Var("TAB_CNFTRC").longs[0] = 24; }},
    {"unresolved permission", [](TrcSession& t) { t.Var("TAB_CNFTRC").longs[1] = 0x7777; }},
    {"permission not one integer", [](TrcSession& t) { t.Var("TRC_PERMIT").kind = sis::host::Kind::Text; }},
    {"unresolved command table", [](TrcSession& t) { t.Var("TAB_CNFTRC").longs[4] = 0x7777; }},
    {"unresolved word 5", [](TrcSession& t) { t.Var("TAB_CNFTRC").longs[5] = 0x7777; }},
    {"unresolved word 6", [](TrcSession& t) { t.Var("TAB_CNFTRC").longs[6] = 0x7777; }},
    {"unresolved second rules text", [](TrcSession& t) { t.Var("TAB_CNFTRC").longs[3] = 0x7777; }},
    {"first rules text rejected", [](TrcSession& t) { t.Var("TXT_TRC_1").text = "FNC=F_TRC"; }},
    {"second rules text rejected", [](TrcSession& t) { t.Var("TXT_TRC_2").text = "CN0=1 FNC=F_TRC [0x1"; }},
    {"an item without state word", [](TrcSession& t) { t.Var("TXT_TRC_2").text = "CN0=1 FNC=F_TRC DAT=TRC_GAIN [1]"; }},
};

class TrcOpening : public ::testing::TestWithParam<OpeningCase>, public TrcSession {};

TEST_P(TrcOpening, IsRefusedWithTheMajorErrorAndTheSaveVetoed) {
  Build(8);
  GetParam().spoil(*this);
  // The refusal's box appears during opening, so it is expected before Open. The opening is then
  // finished, F_TRC gets no 0x31005 call, and Save is vetoed with the same message.
  Box(kMajor);
  Open();
  EXPECT_TRUE(Finished("TAB_CNFTRC"));
  EXPECT_EQ(CountCalls(0x31005, "F_TRC"), 0u);
  EXPECT_FALSE(Save());
  EXPECT_NE(LastBox().find(kMajor), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Trc, TrcOpening, ::testing::ValuesIn(kOpeningCases), sis::testkit::CaseName());

// Unlike the other ids, an unresolved first rules text is not an error: no rules are applied and
// the Trimset still saves.
TEST_F(TrcTest, AnUnresolvedFirstRulesTextMeansNoRules) {
  Build(8);
  Var("TAB_CNFTRC").longs[2] = 0x7777;
  Open();
  EXPECT_EQ(CountCalls(0x31005, "F_TRC"), 0u);
  EXPECT_TRUE(Save());
}

// --- Check ----------------------------------------------------------------------------

TEST_F(TrcTest, AValidPermissionEnablesTheFirstRulesAndClearsTheMark) {
  Build(8);
  Open();
  // Permission 1 with command word 0x1 is valid. Each item of the first rules text gets 1, and
  // TRC_PERMIT's error mark gets 0.
  EXPECT_EQ(LastInt(0x31005, "F_TRC"), 1);
  EXPECT_EQ(LastInt(0x30005, "A_TRC"), 1);
  EXPECT_EQ(LastInt(0x40014, "TRC_GAIN"), 1);
  EXPECT_EQ(LastInt(sis::code::kErrorMark, "TRC_PERMIT"), 0);
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Save());
}

TEST_F(TrcTest, APermissionAboveFifteenIsInvalidAndVetoesTheSave) {
  Build(8);
  Var("TRC_PERMIT").value = 16;
  Open();
  EXPECT_EQ(LastInt(0x31005, "F_TRC"), 0);
  EXPECT_EQ(LastInt(sis::code::kErrorMark, "TRC_PERMIT"), 1);
  EXPECT_FALSE(Save());
  EXPECT_EQ(ReportRows(kTitle), (std::vector<std::string>{"TRIMSET MAJOR ERROR",
                                                          "This Trimset cannot be used and cannot be saved:",
                                                          "Command table format unknown", "Action canceled", ""}));
  // The dialog still opens, with every box cleared.
  Dialog("Traction control configuration BENCH", [](DialogDriver& d) {
    // 16 is 0x10, which sets none of the four low bits, so boxes 1100 to 1103 all start clear.
    for (int32_t box = 1100; box <= 1103; ++box) EXPECT_FALSE(d.Item(box)->IsChecked());
    d.Check(1100, true).Ok();
  });
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  // Ticking road alone stores 1, which is valid, so the veto lifts.
  EXPECT_EQ(Var("TRC_PERMIT").value, 1);
  EXPECT_TRUE(Save());
}

TEST_F(TrcTest, AZeroPermissionDisablesTheFirstRules) {
  Build(8);
  Var("TRC_PERMIT").value = 0;
  Open();
  EXPECT_EQ(LastInt(0x31005, "F_TRC"), 0);
  EXPECT_TRUE(Save());
}

TEST_F(TrcTest, NotReceivedLeavesTheStatusAndTheExchangeRefuses) {
  Build(8);
  // With no attributes the permission counts as not received. The status keeps its initial value,
  // so no rules are applied, Save is refused, and Begin ends TRC_SET at once with the not-received
  // box.
  Var("TRC_PERMIT").attributes = 0;
  Open();
  EXPECT_EQ(CountCalls(0x31005, "F_TRC"), 0u);
  EXPECT_FALSE(Save());
  Box("Traction control permission\nThe data to be tuned has not been received from the machine");
  ASSERT_TRUE(Begin("TRC_SET"));
  EXPECT_TRUE(Finished("TRC_SET"));
}

TEST_F(TrcTest, SecondRulesTextItemsFollowTheirStateWordsOnce) {
  Build(8);
  Open();
  // F_TRC state 0x1: word 5, command bit 0x1 set; TRC_GAIN 0x6: both words,
  // word 6 without its command bit.
  const std::vector<ItemCall> expected = {
      {0x32003, "F_TRC", kWord5Id}, {0x32005, "F_TRC", kWord5Id},
      {0x32003, "TRC_GAIN", kWord5Id}, {0x32005, "TRC_GAIN", kWord5Id},
      {0x32003, "TRC_GAIN", kWord6Id}, {0x32004, "TRC_GAIN", kWord6Id},
  };
  EXPECT_EQ(ItemCalls(), expected);
  // The low state bits were cleared: a later check calls nothing more.
  ASSERT_TRUE(Set("TRC_PERMIT", sis::host::Datum::Int(3)));
  Pump();
  EXPECT_EQ(ItemCalls(), expected);
}

// The example of docs/traction-rules.md, with the calls it lists.
TEST_F(TrcTest, TheDocumentedSecondRulesTextMakesTheDocumentedCalls) {
  Build(8);
  // F_TRC_SLIP has state 0x1, so word 5 is attached because command bit 0x1 is set. F_TRC_GAIN has
  // 0x2, so word 6 is detached because bit 0x2 is clear. TRC_GAIN_0 has 0x4, so it takes both.
  // TRC_SLIP_TEST has 0x0 and makes no call.
  Var("TXT_TRC_2").text = "CN0 = 1 FNC = F_TRC_SLIP [0x1] FNC = F_TRC_GAIN [0x2]\n"
                          "CN0 = 2 DAT = TRC_GAIN_0 [0x4] SUP = TRC_SLIP_TEST [0x0]";
  trimset.Function("F_TRC_SLIP").Function("F_TRC_GAIN").Action("TRC_SLIP_TEST", "TRC_GAIN", "Vt6Trc");
  trimset.Value("TRC_GAIN_0", 0).Put(0x40012, sis::host::Datum::Int(1));
  for (const char* item : {"F_TRC_SLIP", "F_TRC_GAIN", "TRC_GAIN_0"}) trimset.Put(0x32003, item, sis::host::Datum::Int(0));
  Open();
  EXPECT_EQ(ItemCalls(), (std::vector<ItemCall>{
                             {0x32003, "F_TRC_SLIP", kWord5Id}, {0x32005, "F_TRC_SLIP", kWord5Id},
                             {0x32003, "F_TRC_GAIN", kWord6Id}, {0x32004, "F_TRC_GAIN", kWord6Id},
                             {0x32003, "TRC_GAIN_0", kWord5Id}, {0x32005, "TRC_GAIN_0", kWord5Id},
                             {0x32003, "TRC_GAIN_0", kWord6Id}, {0x32004, "TRC_GAIN_0", kWord6Id},
                         }));
}

TEST_F(TrcTest, AnItemTheHostCannotBeAskedAboutIsNotSet) {
  Build(8);
  trimset.Put(0x32003, "F_TRC", sis::host::Datum::Text("?"));  // not an integer: the query fails
  Open();
  // The host's error for F_TRC; TRC_GAIN is still asked and set.
  EXPECT_EQ(ItemCalls(), (std::vector<ItemCall>{
                             {0x32003, "F_TRC", kWord5Id},
                             {0x32003, "TRC_GAIN", kWord5Id}, {0x32005, "TRC_GAIN", kWord5Id},
                             {0x32003, "TRC_GAIN", kWord6Id}, {0x32004, "TRC_GAIN", kWord6Id},
                         }));
  // An item failure shows one box and skips that item's second call only. The permission stays
  // valid, so the save is allowed.
  EXPECT_EQ(BoxCount(), 1u);
  EXPECT_EQ(LastBox(), "BENCH\nAction canceled\nDravix internal error");
  EXPECT_TRUE(Save());
}

TEST_F(TrcTest, AnInvalidCommandTableDetachesTheItems) {
  Build(8);
  // 0x7 sets bits 0 to 2 together, which the command table rule rejects, so F_TRC is detached
  // (0x32004) instead of attached.
  Var("TAB_CMDTRC").words[1] = 0x7;
  Open();
  EXPECT_EQ(ItemCalls().at(1), (ItemCall{0x32004, "F_TRC", kWord5Id}));
  EXPECT_TRUE(Save());
}

TEST_F(TrcTest, ChangesAreCheckedAgain) {
  Build(8);
  Open();
  // 32 is above 15, so the check fails and F_TRC gets 0. Then 8 (race 3) is valid and F_TRC gets 1
  // again.
  ASSERT_TRUE(Set("TRC_PERMIT", sis::host::Datum::Int(32)));
  Pump();
  EXPECT_FALSE(Save());
  EXPECT_EQ(LastInt(0x31005, "F_TRC"), 0);
  ASSERT_TRUE(Set("TRC_PERMIT", sis::host::Datum::Int(8)));
  Pump();
  EXPECT_TRUE(Save());
  EXPECT_EQ(LastInt(0x31005, "F_TRC"), 1);
}

TEST_F(TrcTest, CloseOfAnInvalidPermissionKeepsTheSaveVetoed) {
  Build(8);
  Var("TRC_PERMIT").value = 16;
  Open();
  // The close notice CLSSETTRC does not lift the veto, so Save still shows the major error.
  ASSERT_TRUE(Call("CLSSETTRC", "TAB_CNFTRC"));
  Box(kMajor);
  EXPECT_FALSE(Save());
}

// --- Exchange -------------------------------------------------------------------------

struct EditCase {
  std::string what;
  std::vector<bool> boxes;  // road, race 1, race 2, race 3
  // The stored integer sums road 1, race 1 2, race 2 4 and race 3 8.
  int32_t value;
};

class TrcEdit : public ::testing::TestWithParam<EditCase>, public TrcSession {};

TEST_P(TrcEdit, TickedBoxesAreStoredAndSentUntilTheHostFinishes) {
  Build(8);
  Open();
  Edit(GetParam().boxes);
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  EXPECT_EQ(Var("TRC_PERMIT").value, GetParam().value);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TRC_PERMIT:-1"});
  // The host's end of the transmission (FEM) finished the action.
  EXPECT_TRUE(Finished("TRC_SET"));
  // No Vt6Trc action stays running on this instance once the host's end of transmission has been
  // handled.
  EXPECT_EQ(host.Running(instance, "Vt6Trc"), nullptr);
  EXPECT_TRUE(Save());
}

// Road and race 2 give 1 + 4 = 5, and race 1 and race 3 give 2 + 8 = 10.
INSTANTIATE_TEST_SUITE_P(Trc, TrcEdit,
                         ::testing::Values(EditCase{"road and race 2", {true, false, true, false}, 5},
                                           EditCase{"race 1 and race 3", {false, true, false, true}, 10},
                                           EditCase{"none", {false, false, false, false}, 0}),
                         sis::testkit::CaseName());

TEST_F(TrcTest, AnUnchangedValueWritesAndSendsNothing) {
  Build(8);
  Open();
  Dialog("Traction control configuration BENCH", [](DialogDriver& d) {
    // The dialog opens on the stored 1, so only the road box is ticked.
    EXPECT_TRUE(d.Item(1100)->IsChecked());
    EXPECT_FALSE(d.Item(1101)->IsChecked());
    EXPECT_FALSE(d.Text(1110).empty());
    d.Ok();
  });
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  // With the value unchanged there is no write and no send, yet the action still finishes.
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TRC_PERMIT"), 0u);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished("TRC_SET"));
}

TEST_F(TrcTest, OnAFileTheValueIsWrittenNotSent) {
  // Instance 0 is a file, not a machine: 8 (race 3) is written but nothing is sent.
  Build(0);
  Open();
  Edit({false, false, false, true});
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  EXPECT_EQ(Var("TRC_PERMIT").value, 8);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished("TRC_SET"));
}

TEST_F(TrcTest, CancelFinishesTheAction) {
  Build(8);
  Open();
  // Cancel drops the race 2 tick, so the permission stays 1 and the action still finishes.
  Dialog("Traction control configuration BENCH", [](DialogDriver& d) { d.Check(1102, true).Cancel(); });
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  EXPECT_EQ(Var("TRC_PERMIT").value, 1);
  EXPECT_TRUE(Finished("TRC_SET"));
}

TEST_F(TrcTest, AFinalTransmissionErrorEndsTheAction) {
  Build(8);
  Open();
  // The failure is armed before the edit, so sending the new value 3 fails with Timeout and the
  // action ends with the error box.
  host.FailTransmission(instance, "TRC_PERMIT", "Timeout");
  Edit({true, true, false, false});
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  EXPECT_EQ(LastBox(), "BENCH\nFinal transmission error\nTimeout\nAction aborted");
  EXPECT_TRUE(Finished("TRC_SET"));
}

TEST_F(TrcTest, ASecondBeginWhileTheDialogIsShownRestartsTheExchange) {
  Build(8);
  Open();
  bool firstEnded = false;
  // A second Begin while the first dialog is open shows the busy box, ends the first dialog and
  // restarts. The 1103 tick is lost, and only race 1 (2) is written once and sent once.
  Dialog("Traction control configuration BENCH", [&](DialogDriver& first) {
    first.Check(1103, true);
    Box("An other action is running on this machine");
    Edit({false, true, false, false});
    ASSERT_TRUE(Begin("TRC_SET"));
    firstEnded = first.Ended();
  });
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  EXPECT_TRUE(firstEnded);
  EXPECT_EQ(Var("TRC_PERMIT").value, 2);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TRC_PERMIT"), 1u);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TRC_PERMIT:-1"});
}

TEST_F(TrcTest, AChangeDuringTheDialogIsCheckedAtTheReset) {
  Build(8);
  Open();
  Dialog("Traction control configuration BENCH", [&](DialogDriver& d) {
    // A change made while the dialog is shown is not checked at once. The report stays empty until
    // the reset notice RSTSETTRC checks 16 and vetoes the save.
    ASSERT_TRUE(Set("TRC_PERMIT", sis::host::Datum::Int(16)));
    EXPECT_TRUE(ReportRows(kTitle).empty());
    d.Cancel();
  });
  ASSERT_TRUE(Begin("TRC_SET"));
  Pump();
  ASSERT_TRUE(Call("RSTSETTRC", "TRC_SET"));
  EXPECT_FALSE(ReportRows(kTitle).empty());
  EXPECT_FALSE(Save());
}

TEST_F(TrcTest, ABeginOnARefusedOpeningShowsTheMajorError) {
  Build(8);
  Var("TAB_CNFTRC").longs[1] = 0x7777;
  Box(kMajor);
  Open();
  // The major error is expected twice: at the refused opening, and again when Begin is tried on
  // it, which finishes the action at once.
  Box(kMajor);
  ASSERT_TRUE(Begin("TRC_SET"));
  EXPECT_TRUE(Finished("TRC_SET"));
}

// --- Signed gain display ----------------------------------------------------------------

TEST_F(TrcTest, SignedGainText) {
  // The host frees the text with the array form of delete.
  auto built = TrcTrimset(8).Build();
  built->plugins.front().textExports["PISIG_2"] = sis::host::FreeStyle::DeleteArray;
  // The Trimset is attached directly instead of through Open, which sets ts and makes Var read
  // from the session.
  ts = &host.Attach(std::move(built));
  ASSERT_TRUE(host.LoadAll(SIS_DEFAULT_PLUGIN_DIR, nullptr));
  // The text is -2 + raw / 16384, cut to five decimals with a sign. For example, 0xA000 is 40960,
  // giving +0.50000, and 0xFFFF gives 1.999939, printed +1.99993.
  const std::pair<int32_t, const char*> cases[] = {
      {0x0000, "-2.00000"}, {0x4000, "-1.00000"}, {0x8000, "+0.00000"},
      {0xA000, "+0.50000"}, {0xC000, "+1.00000"}, {0xFFFF, "+1.99993"},
  };
  for (const auto& [raw, text] : cases) EXPECT_EQ(Format("PISIG_2", raw, 0), text) << raw;
}

TEST_F(TrcFrenchTest, TheDialogAndTheMessagesSpeakFrench) {
  Build(8);
  Var("TRC_PERMIT").value = 16;
  Open();
  // In this session's language the report's third row, index 2, and the dialog's labels come out
  // in French.
  EXPECT_EQ(ReportRows("Erreurs de configuration de l'antipatinage BENCH").at(2), "Format de la table de commande inconnu");
  Dialog("Configuration de l'antipatinage BENCH", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1100), "Autorisé en config. route");
    d.Cancel();
  });
  ASSERT_TRUE(Begin("TRC_SET"));
}

}  // namespace
}  // namespace trctest
