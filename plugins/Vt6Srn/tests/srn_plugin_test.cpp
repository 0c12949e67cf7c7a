// Vt6Srn in the trial host: opening, the record checks and their report,
// the rules, the change verbs, saving and closing.
#include <functional>

#include "srn_fixture.h"

namespace srntest {
namespace {

// The box after a failed opening shows this text after the BENCH line; its first line is also the
// report's second row.
constexpr const char* kMajor =
    "TRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\nHomogeneity control of RPM sensors "
    "calibrations aborted.\nContact Morvet";

TEST_F(SrnTest, OpensCleanAndAppliesTheRules) {
  Build();
  Open();
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(Save());
  EXPECT_TRUE(ReportRows().empty());
  // The flywheel condition holds (words 11 and 13 set): both rules send 1.
  EXPECT_EQ(ts->FindFunction("F_SRN_PHASE")->available, 1);
  EXPECT_EQ(ts->FindAction("A_SRN_PHASE")->available, 1);
  EXPECT_EQ(Var("SRN_PHASE_0").switchedOn, 1);
  EXPECT_EQ(ts->FindFunction("F_SRN_RPM")->available, 1);
  EXPECT_EQ(Var(kRpmType).errorMark, 0);
  EXPECT_EQ(Var(kCamType).errorMark, 0);
}

struct FlywheelCase {
  const char* what;
  std::function<void(TrimsetBuilder&)> change;
};
// Each case breaks the flywheel condition on TAB_CNFVLM in one way: the table's length, word 13,
// word 11, its availability or its size word.
const std::vector<FlywheelCase> kFlywheelCases = {
    {"32 bytes", [](TrimsetBuilder& b) { b.Var("TAB_CNFVLM")->words = WordsOf(std::vector<uint16_t>(15, 1)); }},
    {"word 13 zero", [](TrimsetBuilder& b) { b.Var("TAB_CNFVLM")->words = WordsOf(Flywheel(36, 0)); }},
    {"word 11 zero", [](TrimsetBuilder& b) { b.Var("TAB_CNFVLM")->words = WordsOf(Flywheel(0, 2)); }},
    {"not available", [](TrimsetBuilder& b) { b.Var("TAB_CNFVLM")->listable = 0; }},
    {"size word wrong", [](TrimsetBuilder& b) { b.Var("TAB_CNFVLM")->words[0] = 32; }},
};
class SrnFlywheel : public SrnTestWith<FlywheelCase> {};
// Only the phase function, action and variable follow the flywheel condition; the RPM function
// keeps the 1 its own rule sends.
TEST_P(SrnFlywheel, WithoutTheConditionRulesOfCondition0Send0) {
  Build();
  GetParam().change(trimset);
  Open();
  EXPECT_EQ(ts->FindFunction("F_SRN_PHASE")->available, 0);
  EXPECT_EQ(ts->FindAction("A_SRN_PHASE")->available, 0);
  EXPECT_EQ(Var("SRN_PHASE_0").switchedOn, 0);
  EXPECT_EQ(ts->FindFunction("F_SRN_RPM")->available, 1);  // its condition is set
}
INSTANTIATE_TEST_SUITE_P(Cases, SrnFlywheel, ::testing::ValuesIn(kFlywheelCases), CaseName());

// The change verb for TAB_CNFVLM applies the rules again in both directions: clearing word 13
// sends 0, and setting it again sends 1.
TEST_F(SrnTest, AFlywheelChangeAppliesTheRulesAgain) {
  Build();
  Open();
  ASSERT_TRUE(SetWords("TAB_CNFVLM", Flywheel(36, 0)));
  EXPECT_EQ(ts->FindFunction("F_SRN_PHASE")->available, 0);
  EXPECT_EQ(Var("SRN_PHASE_0").switchedOn, 0);
  ASSERT_TRUE(SetWords("TAB_CNFVLM", Flywheel(36, 2)));
  EXPECT_EQ(ts->FindFunction("F_SRN_PHASE")->available, 1);
}

struct ReadingCase {
  const char* what;
  std::function<void(TrimsetBuilder&)> spoil;
};
// Each case spoils one part that the opening reads: the configuration's records, its size word, a
// variable id a record names, or the rules text, which the rules reader rejects.
const std::vector<ReadingCase> kReadingCases = {
    {"header only", [](TrimsetBuilder& b) { b.Var(kConfig)->longs = LongsOf({kRulesId}); }},
    {"supported types 0",
     [](TrimsetBuilder& b) { b.Var(kConfig)->longs = LongsOf(ConfigFields(kRulesId, {{0xFFFF, kRpmAngleId, kRpmTypeId, 0}})); }},
    {"sensor word 1",
     [](TrimsetBuilder& b) { b.Var(kConfig)->longs = LongsOf(ConfigFields(kRulesId, {{1, kRpmAngleId, kRpmTypeId, 1}})); }},
    {"unknown angle variable",
     [](TrimsetBuilder& b) { b.Var(kConfig)->longs = LongsOf(ConfigFields(kRulesId, {{0xFFFF, 0x7777, kRpmTypeId, 1}})); }},
    {"unknown type table",
     [](TrimsetBuilder& b) { b.Var(kConfig)->longs = LongsOf(ConfigFields(kRulesId, {{0xFFFF, kRpmAngleId, 0x7777, 1}})); }},
    {"size word wrong", [](TrimsetBuilder& b) { b.Var(kConfig)->longs[0] = 28; }},
    {"rules rejected", [](TrimsetBuilder& b) { b.Var("TXT_RULSRN")->text = "CN0 = 1 XYZ = 2"; }},
};
class SrnReading : public SrnTestWith<ReadingCase> {};
// Any of these faults ends the opening with the major box and finishes the configuration variable.
// The second refused save shows that the first refusal does not clear the mark.
TEST_P(SrnReading, AnyFaultFailsTheOpeningAndEverySave) {
  Build();
  GetParam().spoil(trimset);
  Open();
  EXPECT_EQ(LastBox(), "BENCH\n" + std::string(kMajor));
  EXPECT_TRUE(Finished(kConfig));
  EXPECT_FALSE(Save());
  EXPECT_EQ(ReportRows()[1], "TRIMSET MAJOR ERROR");
  EXPECT_FALSE(Save());  // the mark stays
}
INSTANTIATE_TEST_SUITE_P(Cases, SrnReading, ::testing::ValuesIn(kReadingCases), CaseName());

// Unlike an unknown angle or type id, a rules id naming no variable is accepted: the opening
// succeeds with no rules, so F_SRN_RPM keeps 0.
TEST_F(SrnTest, NoRulesTextMeansNoRules) {
  Build();
  trimset.Var(kConfig)->longs = LongsOf(ConfigFields(0x7777, {{0xFFFF, kRpmAngleId, kRpmTypeId, 3}}));
  Open();
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_EQ(ts->FindFunction("F_SRN_RPM")->available, 0);
  EXPECT_TRUE(Save());
}

// Each case sets the RPM type table's attributes and words. The expected rows are a title, the
// faults and an empty row.
struct CheckCase {
  const char* what;
  std::vector<uint16_t> words;  // the RPM sensor's type table, word 0 included
  uint32_t attributes;
  std::vector<std::string> rows;
  int32_t mark;
};
// The read-only case is reported and refuses the save like the others, but its table's errorMark
// stays 0. The unknown structure gives the major error rows in place of a fault.
const std::vector<CheckCase> kCheckCases = {
    {"both types", {4, 3}, 0x80000000u, {"RPM SENSOR TYPE", kManyTypes, ""}, 1},
    {"three words", {6, 1, 0}, 0x88000000u,
     {"RPM SENSOR TYPE", "TRIMSET MAJOR ERROR", "This Trimset cannot be used and cannot be saved:",
      "Unknown sensor configuration structure", ""},
     1},
    {"read-only table", {4, 0}, 0x40000000u, {"RPM SENSOR TYPE", kNoType, ""}, 0},
};
class SrnCheck : public SrnTestWith<CheckCase> {};
TEST_P(SrnCheck, AFaultyTypeTableIsReportedMarkedAndVetoesTheSave) {
  const CheckCase& c = GetParam();
  Build();
  trimset.Var(kRpmType).Attributes(c.attributes)->words = c.words;
  Open();
  EXPECT_EQ(ReportRows(), c.rows);
  EXPECT_EQ(Var(kRpmType).errorMark, c.mark);
  EXPECT_FALSE(Save());
}
INSTANTIATE_TEST_SUITE_P(Cases, SrnCheck, ::testing::ValuesIn(kCheckCases), CaseName());

// The camshaft record with supported word 1 yields two faults; they follow one title row and end
// with one empty row.
TEST_F(SrnTest, TwoFaultsShareTheRecordsLine) {
  Build();
    trimset.Var(kConfig)->longs = LongsOf(ConfigFields(kRulesId, {{0xFFFF, kRpmAngleId, kRpmTypeId, 3}, {0, kCamAngleId, kCamTypeId, 1}}));
  Open();
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"CAMSHAFT SENSOR TYPE", kNotKnown, kNoType, ""}));
}

// With attributes 0 the table is not checked, so {3}, which would give the many-types fault, is
// neither reported nor blocks the save.
TEST_F(SrnTest, ATableWithoutTunableClassIsNotChecked) {
  Build();
  trimset.Var(kRpmType).Attributes(0)->words = WordsOf({3});
  Open();
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_TRUE(Save());
}

// The change verb checks the record again at once: selecting both types marks the table and
// refuses the save, and selecting Hall clears both.
TEST_F(SrnTest, ATypeTableChangeChecksItsRecordAgain) {
  Build();
  Open();
  ASSERT_TRUE(SetWords(kRpmType, {3}));
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"RPM SENSOR TYPE", kManyTypes, ""}));
  EXPECT_EQ(Var(kRpmType).errorMark, 1);
  EXPECT_FALSE(Save());
  ASSERT_TRUE(SetWords(kRpmType, {2}));
  EXPECT_EQ(Var(kRpmType).errorMark, 0);
  EXPECT_TRUE(Save());
}

TEST_F(SrnTest, ClosingWithAFaultKeepsTheSaveRefused) {
  Build();
  trimset.Var(kRpmType)->words = WordsOf({0});
  Open();
  // After the close, the refusal and the report stay as the opening left them.
  host.Close(instance);
  EXPECT_FALSE(Save());
  EXPECT_EQ(ReportRows()[1], "TRIMSET MAJOR ERROR");
  // Change verbs of a closed function do nothing.
  const size_t calls = CountCalls(0x40030, kRpmType);
  ASSERT_TRUE(SetWords(kRpmType, {1}));
  EXPECT_EQ(CountCalls(0x40030, kRpmType), calls);
}

class SrnFrench : public ::testing::Test, public sis::testkit::Session {
 public:
  SrnFrench() : Session(sis::testkit::SessionOptions{1036}) {}
};

// The fault rows come in French while the title row keeps its English text.
TEST_F(SrnFrench, TheReportSpeaksFrench) {
  TrimsetBuilder b = SrnTrimset(1);
  b.Var(kRpmType)->words = WordsOf({3});
  Open(b);
  EXPECT_EQ(ReportRows(),
            (std::vector<std::string>{"RPM SENSOR TYPE", "Plusieurs configurations de capteur sélectionnées ensemble", ""}));
  const auto reports = ui.Reports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().title, "Erreurs de configuration des capteurs de régime BENCH");
}

}  // namespace
}  // namespace srntest
