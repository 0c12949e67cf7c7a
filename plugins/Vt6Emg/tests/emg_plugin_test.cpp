// Vt6Emg through the trial host: opening, the check and its report, the
// migrations, the description tables, change notices, rules, the connection
// update, save and close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmgChecks.h"
#include "emg_fixture.h"
#include "sis/abi/host_codes.h"

namespace vt6emg::testing {
namespace {

const std::string kMajor = "TRIMSET MAJOR ERROR";

TEST_F(EmgTest, ACleanConfigurationOpensWithoutLinesAndSaves) {
  TrimsetBuilder b = CleanTrimset();
  b.Var("TAB_CNFENG")->errorMark = 1;  // left by an earlier check
  Open(b);
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(Var("TAB_CNFENG").errorMark, 0);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_CNFVLM"), 0u);
  EXPECT_TRUE(Save());
}

struct OpenFailure {
  std::string what;
  std::function<void(TrimsetBuilder&)> change;
};

const OpenFailure kOpenFailures[] = {
    {"descriptor_of_thirteen_words",
     [](TrimsetBuilder& b) {
       auto& longs = b.Find(kDescriptor)->longs;
       longs.push_back(0);
       longs[0] = 52;
     }},
    {"descriptor_word_zero_of_fifty_two", [](TrimsetBuilder& b) { b.Find(kDescriptor)->longs[0] = 52; }},
    {"no_list_selection", [](TrimsetBuilder& b) { b.Constant("VALUSER_LSTSEL", 0); }},
    {"phase_capability_above_31", [](TrimsetBuilder& b) { b.Find("TAB_CAPPHA")->longs = {8, 32}; }},
    {"injection_capability_too_short", [](TrimsetBuilder& b) { b.Find("TAB_CAPESS")->longs = {12, 0x1FF, 8}; }},
    {"rules_text_rejected", [](TrimsetBuilder& b) { b.Text(kRules, "CN9 = 1", kRulesId); }},
    {"rules_value_without_a_final_nul", [](TrimsetBuilder& b) { b.Words(kRules, {1, 0x4142}, kRulesId); }},
};

class OpenFails : public ::testing::TestWithParam<OpenFailure>, public sis::testkit::Session {};

TEST_P(OpenFails, WithTheMajorErrorAndASaveVeto) {
  TrimsetBuilder b = CleanTrimset();
  GetParam().change(b);
  Open(b);
  // A reply of the wrong shape shows the host error box first.
  ASSERT_GE(BoxCount(), 1u);
  EXPECT_NE(LastBox().find(kMajor), std::string::npos);
  EXPECT_TRUE(Finished(kDescriptor));
  EXPECT_FALSE(Save());
  ASSERT_FALSE(ReportRows().empty());
  EXPECT_EQ(ReportRows().front(), kMajor);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFails, ::testing::ValuesIn(kOpenFailures), sis::testkit::CaseName());

TEST_F(EmgTest, UnresolvedRulesMeanNoRules) {
  TrimsetBuilder b = CleanTrimset();
  Open(b);  // no rules text under identifier kRulesId
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(Save());
}

// Former formats: a file instance rewrites them and ignores the notice of
// its own write once, whether the host delivers it during the write or after
// the export; a machine reports the engine configuration as unknown.
class EchoDelivery : public ::testing::TestWithParam<bool>, public sis::testkit::Session {
 protected:
  void OpenWith(const TrimsetBuilder& b) {
    host.Options().changesDuringWrites = GetParam();
    Open(b);
    Pump();
  }
};

TEST_P(EchoDelivery, TheFormerEngineTableIsMigratedOnAFile) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  set[emg::kEngineTable] = {8, 4, 4, 15};
  OpenWith(EmgTrimset(0, set));
  EXPECT_EQ(Words("TAB_CNFENG"), (std::vector<uint16_t>{10, 4, 1, 4, 15}));
  // Semi-sequential injection on one rail: the check passes, once.
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_CNFENG"), 1u);
  EXPECT_EQ(CountCalls(sis::code::kValuePresent, "TAB_CNFENG"), 0u);
  EXPECT_EQ(CountCalls(sis::code::kErrorMark, "TAB_CNFENG"), 1u);
  EXPECT_TRUE(Save());
}

// Rewritten description tables: notices during the writes only re-read.
TEST_P(EchoDelivery, RewrittenDescriptionTablesAreCheckedOnce) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  const emg::TableSet good = set;
  set[emg::kFirstDescription + 1][3] ^= 1;
  OpenWith(EmgTrimset(0, set));
  EXPECT_EQ(Words("TAB_VLMDES2"), good[emg::kFirstDescription + 1]);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_VLMDES2"), 1u);
  // After the export a notice checks again and finds the tables right.
  EXPECT_EQ(CountCalls(sis::code::kErrorMark, "TAB_CNFENG"), GetParam() ? 1u : 2u);
  EXPECT_TRUE(ReportRows().empty());
}

INSTANTIATE_TEST_SUITE_P(Delivery, EchoDelivery, ::testing::Bool(), DeliveryName);

TEST_F(EmgTest, TheFormerFlywheelTableIsMigratedOnAFile) {
  emg::TableSet set = Computed(EngineFields(), WheelFields(WheelWord(58, 60), 0, 0, 0));
  const sis::WordTable current = set[emg::kWheelTable];
  sis::WordTable former = {28, 58, 60, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0};
  set[emg::kWheelTable] = former;
  Open(EmgTrimset(0, set));
  // Migrated, then its timing words recomputed by the check.
  EXPECT_EQ(Words("TAB_CNFVLM"), current);
  EXPECT_TRUE(ReportRows().empty());
}

TEST_F(EmgTest, TheFormerEngineTableOnAMachineIsUnknown) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  set[emg::kEngineTable] = {8, 4, 4, 15};
  Open(EmgTrimset(8, set));
  EXPECT_EQ(Words("TAB_CNFENG"), (std::vector<uint16_t>{8, 4, 4, 15}));
  const auto rows = ReportRows();
  ASSERT_EQ(rows.size(), 4u);  // three text lines and the blank after them
  EXPECT_EQ(rows[2], "Engine configuration not known by the ECU");
  EXPECT_EQ(Var("TAB_CNFENG").errorMark, 1);
  EXPECT_FALSE(Save());
  // The edit is refused while the format is unknown.
  Box("Command table format unknown");
  ASSERT_TRUE(Begin(kAction));
  Pump();
  EXPECT_TRUE(Finished(kAction));
  EXPECT_TRUE(Dialogs().empty());
}

// Only the differing tables are rewritten, timing words included.
TEST_F(EmgTest, TheFormerFlywheelTableOnAMachineIsUnknown) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  const sis::WordTable former = {28, 58, 60, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0};
  set[emg::kWheelTable] = former;
  Open(EmgTrimset(8, set));
  EXPECT_EQ(Words("TAB_CNFVLM"), former);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_CNFVLM"), 0u);
  const auto rows = ReportRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[2], "Engine configuration not known by the ECU");
  EXPECT_FALSE(Save());
}

TEST_F(EmgTest, StaleTablesAreRewrittenOnAFile) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  const emg::TableSet good = set;
  set[emg::kFirstDescription + 2][5] ^= 1;
  set[emg::kWheelTable][6] = 0;
  Open(EmgTrimset(0, set));
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(Words("TAB_VLMDES3"), good[emg::kFirstDescription + 2]);
  EXPECT_EQ(Words("TAB_CNFVLM"), good[emg::kWheelTable]);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_VLMDES1"), 0u);
  EXPECT_TRUE(Save());
}

TEST_F(EmgTest, StaleDescriptionTablesOnAMachineFailTheCheck) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  set[emg::kFirstDescription][1] ^= 2;
  Open(EmgTrimset(8, set));
  EXPECT_EQ(ReportRows().front(),
            "Flywheel description tables are erroneous or not optimized : the engine does not run correctly or at "
            "its best");
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_VLMDES1"), 0u);
  EXPECT_FALSE(Save());
}

TEST_F(EmgTest, MalformedDescriptionTablesAreAGeneralError) {
  emg::TableSet set = Computed(EngineFields(), WheelFields());
  set[emg::kFirstDescription + 3] = {2};
  Open(EmgTrimset(8, set));
  EXPECT_EQ(ReportRows().front(), "FlyWheel tables configuration general error");
  EXPECT_FALSE(Save());
}

// Each line of a failing check appears once, in order; a change notice
// checks again.
TEST_F(EmgTest, AChangeNoticeChecksAgain) {
  Open(CleanTrimset());
  ASSERT_TRUE(ReportRows().empty());
  ASSERT_TRUE(SetWords("TAB_CNFENG", EngineFields(4, 0x004, 4, 15)));
  ASSERT_TRUE(SetWords("TAB_CNFVLM", Fields(Computed(EngineFields(), WheelFields(WheelWord(58, 60), 0, 0, 0))[1])));
  EXPECT_EQ(ReportRows().front(), "Direct injection cannot be executed without engine phased configuration");
  EXPECT_FALSE(Save());
  ASSERT_TRUE(SetWords("TAB_CNFENG", EngineFields()));
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_TRUE(Save());
}

TEST_F(EmgTest, NumbersJoinTheirTexts) {
  Caps caps;
  caps.injection = {0x1FF, 3, 0};
  Open(CleanTrimset(8, caps));
  EXPECT_EQ(ReportRows().front(),
            "The ECU does not own enougth injection channels for the selected type of injection with 4 cylinders");
}

TEST_F(EmgTest, RulesFollowTheConfiguration) {
  TrimsetBuilder b = CleanTrimset(8, {}, "CN0 = 0x002 CN1 = 0x1FF FNC = F_SEQ DAT = VAR_SEQ");
  b.Function("F_SEQ");
  b.Value("VAR_SEQ", 0, 60);
  Open(b);
  EXPECT_EQ(ts->FindFunction("F_SEQ")->available, 1);
  EXPECT_EQ(Var("VAR_SEQ").switchedOn, 1);
  ASSERT_TRUE(SetWords("TAB_CNFENG", EngineFields(4, 0x001)));
  EXPECT_EQ(ts->FindFunction("F_SEQ")->available, 0);
  EXPECT_EQ(Var("VAR_SEQ").switchedOn, 0);
}

TEST_F(EmgTest, AConnectionWaitsForAValidConfiguration) {
  TrimsetBuilder b = CleanTrimset(8, {}, "CN0 = 0x002 CN1 = 0x1FF DAT = VAR_SEQ");
  b.Value("VAR_SEQ", 0, 60).KindCode(0).State1(0).State2(0);
  Open(b);
  ASSERT_TRUE(SetWords("TAB_CNFENG", EngineFields(7)));
  Connect();
  Pump();
  EXPECT_TRUE(Sent().empty());
  ASSERT_TRUE(SetWords("TAB_CNFENG", EngineFields()));
  EXPECT_EQ(Sent(), std::vector<std::string>{"VAR_SEQ:3"});
}

TEST_F(EmgTest, CloseKeepsTheErrorOfAFailedCheck) {
  Open(CleanTrimset(8, Caps{.cylinders = 0x1F7}));
  ASSERT_TRUE(Call("CLSSETEMG", kDescriptor));
  EXPECT_FALSE(Save());
  ASSERT_FALSE(ReportRows().empty());
}

}  // namespace
}  // namespace vt6emg::testing
