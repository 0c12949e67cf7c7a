// Vt6Apr in the trial host outside its exchange: opening, the check and its
// report, saving, the rules, the command kept at 0, change verbs and the
// display texts.
#include <cstdint>
#include <string>
#include <vector>

#include "apr_fixture.h"
#include "sis/abi/host_codes.h"

namespace aprtest {
namespace {

namespace res = vt6apr::res;
namespace code = sis::code;

// The file's command of 1 is written to 0 and sent once. The temperature entry has no channel, so
// only the first rule's function becomes available.
TEST_F(AprTest, ACleanTrimsetOpensWithTheCommandAt0AndTheRulesApplied) {
  Build().Var("APR_CMD_0")->value = 1;
  Open();
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"APR_CMD_0:-1"});
  EXPECT_EQ(Count(code::kValue, "APR_CMD_0"), 1u) << "the echo of the opening write is ignored";
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(ts->FindFunction("SELF_LEARNING")->available, 1);
  EXPECT_EQ(Var("APR_CORR_0").switchedOn, 0) << "the second rule's measurement is not wired";
  EXPECT_TRUE(Save());
}

TEST_F(AprTest, AFileInstanceWritesTheCommandWithoutSendingIt) {
  // Number 1 replaces the default 8. The command is still written to 0, but nothing is sent.
  Build(1).Var("APR_CMD_0")->value = 1;
  Open();
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
  EXPECT_TRUE(Sent().empty());
}

struct OpeningCase {
  std::string what;
  void (*spoil)(TrimsetBuilder&);
};

class AprOpeningFails : public AprTestWith<OpeningCase> {};

// The box is queued before Open. A failed opening finishes TAB_CNFAPR, refuses the save, and puts
// the major error first in the report.
TEST_P(AprOpeningFails, WithTheMajorErrorAndTheSaveRefused) {
  GetParam().spoil(Build());
  Box("Homogeneity control of self learning configuration aborted");
  Open();
  EXPECT_TRUE(Finished("TAB_CNFAPR"));
  EXPECT_FALSE(Save());
  const auto rows = ReportRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "TRIMSET MAJOR ERROR");
}

// Index 1 is the rules, 4 the state and 7 the quality map, matching AprTrimset's order after the
// leading word. No variable in the built trimset has the id 0x7777.
const OpeningCase kOpeningCases[] = {
    {"configuration of 7 words", [](TrimsetBuilder& t) { t.Var("TAB_CNFAPR")->longs.pop_back(); }},
    {"configuration byte size wrong", [](TrimsetBuilder& t) { t.Var("TAB_CNFAPR")->longs[0] = 28; }},
    {"quality map unknown", [](TrimsetBuilder& t) { t.Var("TAB_CNFAPR")->longs[7] = 0x7777; }},
    {"rules text rejected", [](TrimsetBuilder& t) { t.Var("TXT_RULES_APR")->text = "CN0 = LAMBDA_0 XYZ = 1"; }},
    {"state unreadable", [](TrimsetBuilder& t) { t.Var("TAB_CNFAPR")->longs[4] = 0x7777; }},
};
INSTANTIATE_TEST_SUITE_P(Cases, AprOpeningFails, ::testing::ValuesIn(kOpeningCases), CaseName());

// An unknown rules id is not an opening failure. There are simply no rules, the function stays
// unavailable, and the save is allowed.
TEST_F(AprTest, WithoutARulesTextThereAreNoRules) {
  Build().Var("TAB_CNFAPR")->longs[1] = 0x7777;
  Open();
  EXPECT_EQ(ts->FindFunction("SELF_LEARNING")->available, 0);
  EXPECT_TRUE(Save());
}

// rows is the whole expected report, mark is TAB_DATAPR's error mark, and function is
// SELF_LEARNING's availability.
struct CheckCase {
  std::string what;
  void (*spoil)(TrimsetBuilder&);
  std::vector<std::string> rows;
  bool savable;
  int32_t mark;
  int32_t function;  // the first rule's function state
};

class AprCheck : public AprTestWith<CheckCase> {};

TEST_P(AprCheck, ReportsSavesMarksAndRules) {
  const CheckCase& c = GetParam();
  c.spoil(Build());
  Open();
  EXPECT_EQ(ReportRows(), c.rows);
  EXPECT_EQ(Save(), c.savable);
  EXPECT_EQ(Var("TAB_DATAPR").errorMark, c.mark);
  EXPECT_EQ(ts->FindFunction("SELF_LEARNING")->available, c.function);
}

// A data table one word longer than the seven built is a major error and marks TAB_DATAPR. A
// quality of 5001 is above the 5000 shown as 100.000. An absent quality map skips every check, so
// the spoiled injection map passes. An unwired lambda reports nothing but leaves the function
// unavailable.
const CheckCase kCheckCases[] = {
    {"data table of 9 words", [](TrimsetBuilder& t) { t.Var("TAB_DATAPR")->words = sis::host::WordTable({0, 0, 0, 0, 0, 0, 0x8000, 0}); },
     {"SELF LEARNING IMPOSSIBLE", "TRIMSET MAJOR ERROR", "This Trimset cannot be used and cannot be saved:",
      "Self learning data configuration not known by the ECU", ""},
     false, 1, 0},
    {"quality cell of 5001",
     [](TrimsetBuilder& t) { t.Var("MAP_QUALAPP_0")->words = sis::host::BuildMap(Map3({{0, 0, 0}, {0, 5001, 0}, {0, 0, 0}})); },
     {"SELF LEARNING IMPOSSIBLE", "Unknown injection self learning quality map configuration", ""}, false, 0, 1},
    {"injection map lines not increasing",
     [](TrimsetBuilder& t) { t.Var("MAP_INJ_0")->words[10] = 2000; },
     {"SELF LEARNING IMPOSSIBLE", "Unknown injection time map configuration", ""}, false, 0, 1},
    {"quality map absent: nothing checked, save allowed",
     [](TrimsetBuilder& t) {
       t.Var("MAP_QUALAPP_0").Attributes(0);
       t.Var("MAP_INJ_0")->words[10] = 2000;
     },
     {}, true, 0, 1},
    {"lambda not wired", [](TrimsetBuilder& t) { t.Var("TAB_COMPSEN")->words = sis::host::WordTable(Compiled(0xFFFF)); }, {}, true, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, AprCheck, ::testing::ValuesIn(kCheckCases), CaseName());

TEST_F(AprTest, ChangedTablesAreCheckedAgain) {
  Build();
  Open();
  // A table changed after opening is checked again: 5001 blocks the save, and 5000 allows it
  // again.
  ASSERT_TRUE(Set("MAP_QUALAPP_0", Datum::Words(sis::host::BuildMap(Map3({{0, 0, 0}, {0, 0, 5001}, {0, 0, 0}})))));
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"SELF LEARNING IMPOSSIBLE",
                                                    "Unknown injection self learning quality map configuration", ""}));
  EXPECT_FALSE(Save());
  ASSERT_TRUE(Set("MAP_QUALAPP_0", Datum::Words(sis::host::BuildMap(Map3({{0, 0, 0}, {0, 0, 5000}, {0, 0, 0}})))));
  EXPECT_TRUE(Save());
  // The lambda moved off its channel: the rules follow.
  ASSERT_TRUE(SetWords("TAB_COMPSEN", Compiled(0xFFFF)));
  EXPECT_EQ(ts->FindFunction("SELF_LEARNING")->available, 0);
  // Any channel in place of 0xFFFF brings the rule back; here 0x501 replaces the opening's 0x101.
  ASSERT_TRUE(SetWords("TAB_COMPSEN", Compiled(0x501)));
  EXPECT_EQ(ts->FindFunction("SELF_LEARNING")->available, 1);
}

TEST_F(AprTest, TheCommandIsKeptAt0OutsideTheExchange) {
  Build();
  Open();
  const size_t sentAtOpening = Sent().size();
  ASSERT_TRUE(Set("APR_CMD_0", Datum::Int(1)));
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
  EXPECT_EQ(Sent().size(), sentAtOpening + 1);
  // The count is one read at opening plus the user's change. The echo of the write back to 0 is
  // not read.
  EXPECT_EQ(Count(code::kValue, "APR_CMD_0"), 2u) << "the user's change read once, the own write's echo ignored";
  ASSERT_TRUE(Set("APR_CMD_0", Datum::Int(1)));
  EXPECT_EQ(Var("APR_CMD_0").value, 0) << "the next change is the user's again";
  // A learning state the ECU reports outside the exchange stops it too.
  ASSERT_TRUE(Set("APR_CMD_0", Datum::Int(0)));
  // Setting the value straight in the trimset bypasses the watched verb, so only the state report
  // of 2 puts it back to 0.
  ts->Find("APR_CMD_0")->value = 1;
  ASSERT_TRUE(Set("APR_STATE_0", Datum::Int(2)));
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
}

TEST_F(AprTest, StateTexts) {
  Build();
  Open();
  struct Case {
    int32_t value, kind;
    std::string text;
  };
  // Kind 0 names the states 0 to 4, and any other value is ERROR. Kinds 1 and 2 print the value
  // minus 0x8000 with a sign, right-aligned in eight characters but not cut when longer. Under
  // kind 1, exactly 0x8000 reads ->STABLE. INT32_MIN gives -2147483648 - 32768 = -2147516416.
  const Case cases[] = {
      {0, 0, "     OFF"},    {1, 0, " WAITING"},   {2, 0, "  ACTIVE"},  {3, 0, "  RECORD"}, {4, 0, "   ERROR"},
      {-1, 0, "   ERROR"},   {0x8000, 1, "->STABLE"}, {0x8005, 1, "      +5"}, {0x7FFB, 2, "      -5"},
      {0x8000 + 12345678, 1, "+12345678"}, {INT32_MIN, 1, "-2147516416"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text("STAAPPREN", c.value, c.kind), c.text) << c.value << " kind " << c.kind;
}

TEST_F(AprTest, QualityTexts) {
  Build();
  Open();
  struct Case {
    int32_t value, kind;
    std::string text;
  };
  // Kind 0 is out of range above 5000 and below 0, and both show ERROR+. Kind 1 is signed around
  // 0x8000 within ±2500, with ERROR+ or ERROR- beyond that.
  const Case cases[] = {
      {5000, 0, " 100.000"},           {0, 0, "   0.000"},           {4999, 0, "  98.229"},
      {5001, 0, "  ERROR+"},           {-1, 0, "  ERROR+"},           {0x8000, 1, "+000.000"},
      {0x8000 + 2500, 1, "+100.000"},  {0x8000 + 2501, 1, "  ERROR+"}, {0x8000 - 1, 1, "-000.006"},
      {0x8000 - 2500, 1, "-100.000"},  {0x8000 - 2501, 1, "  ERROR-"}, {0x8000 + 2499, 1, "+096.638"},
      {INT32_MIN, 1, "  ERROR-"},      {INT32_MAX, 1, "  ERROR+"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text("QUALAPP", c.value, c.kind), c.text) << c.value << " kind " << c.kind;
}

class AprFrenchTest : public ::testing::Test, public AprSession {
 public:
  // Only the SessionOptions value differs from AprTest, and it gives the French texts checked
  // below.
  AprFrenchTest() : AprSession(sis::testkit::SessionOptions{1036}) {}
};

TEST_F(AprFrenchTest, ReportAndFixedWidthTexts) {
  Build().Var("TAB_DATAPR")->words = sis::host::WordTable({0, 0, 0, 0, 0, 0, 0x8000, 0});
  Open();
  const auto rows = ReportRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "AUTO-APPRENTISSAGE IMPOSSIBLE");
  EXPECT_EQ(Text("STAAPPREN", 0, 0), "   ARR\xCAT");
  // size() counts bytes, so each state text, including the one with the \xCA byte, must be exactly
  // eight bytes.
  for (int32_t state = 0; state <= 4; ++state) EXPECT_EQ(Text("STAAPPREN", state, 0).size(), 8u) << state;
  EXPECT_EQ(Text("QUALAPP", 5001, 0), " ERREUR+");
  EXPECT_EQ(Text("QUALAPP", 0x8000 - 2501, 1), " ERREUR-");
}

}  // namespace
}  // namespace aprtest
