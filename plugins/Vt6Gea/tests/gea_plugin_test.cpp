// Vt6Gea in the trial host: opening, format migrations and the default
// table, the check's report, error mark, rules and save, the linked
// variables and the table's state.
#include "gea_fixture.h"

namespace geatest {
namespace {

std::string Line(int32_t id) {
  switch (id) {
    case res::kFormatUnknown: return "Gearbox configuration not known by the ECU, gear box is to be configured";
    case res::kBadGearNames: return "Error in gear names, gear box is to be configured";
    case res::kInvalidSwitch: return "Invalid gear shift signal switch configuration, gear box is to be configured";
    default: return "?";
  }
}

TEST_F(GeaTest, CleanOpeningWritesLinkedVariablesAndSwitchesRules) {
  Build(1);
  Open();
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(Var("GEAR_LINK_A").Value(), Datum::Int(5));
  EXPECT_EQ(Var("GEAR_LINK_B").Value(), Datum::Int(20));
  EXPECT_EQ(Var("GEAR_LINK_C").Value(), Datum::Int(0x8010));
  EXPECT_EQ(Var(kGearbox).errorMark, 0);
  EXPECT_EQ(ts->FindFunction("F_GEARBOX")->available, 1);
  EXPECT_EQ(ts->FindAction("A_SWITCH")->available, 1);  // analog switch
  EXPECT_EQ(Var("GEAR_LEVEL_0").switchedOn, 1);
  EXPECT_TRUE(Save());
  EXPECT_EQ(Gearbox()[0], 40);  // nothing rewritten
}

TEST_F(GeaTest, FaultyTableIsReportedMarkedAndVetoed) {
  Build(1);
  Var(kGearbox).words[19] = 0x7FFE;  // first gear's code below reverse
  Open();
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{Line(res::kBadGearNames)}));
  EXPECT_EQ(Var(kGearbox).errorMark, 1);
  EXPECT_EQ(ts->FindFunction("F_GEARBOX")->available, 0);
  EXPECT_EQ(ts->FindAction("A_SWITCH")->available, 0);
  EXPECT_FALSE(Save());
  // A corrected table from the host is checked again: the report empties.
  ASSERT_TRUE(SetWords(kGearbox, GearboxFields()));
  Pump();
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(Var(kGearbox).errorMark, 0);
  EXPECT_TRUE(Save());
}

TEST_F(GeaTest, SwitchInputsNotConfiguredAreNoFault) {
  Build(1);
  Var("TAB_COMPSEN").attributes = 0x88000000u;  // not the tunable class: no classes
  Open();
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_EQ(ts->FindFunction("F_GEARBOX")->available, 0);
  EXPECT_TRUE(Save());
  // The inputs are compiled with a logic channel: the analog switch is invalid.
  Var("TAB_COMPSEN").attributes = 0x80000000u;
  ASSERT_TRUE(Set("TAB_COMPSEN", Datum::Words(CompiledInputs(0x301))));
  Pump();
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{Line(res::kInvalidSwitch)}));
  EXPECT_FALSE(Save());
}

// Old formats, migrated on files only; unknown tables and the default table.
struct FormatCase {
  std::string what;
  int32_t instance;
  std::vector<uint16_t> words;  // as they stand
  uint16_t channel;             // of the compiled inputs; 0xFFFF: none
  std::vector<uint16_t> after;  // the table after opening
  std::vector<std::string> rows;
  bool savable;
};

const std::vector<uint16_t> kFormatB = {32, 100, 3000, 4000, 200, 2, 1500, 3500, 5, 20, 300, 700, 0x7FFF, 1000, 1400, 0x8000};
const std::vector<uint16_t> kFormatA = {30, 100, 3000, 200, 2, 1500, 3500, 5, 20, 300, 700, 0x7FFF, 1000, 1400, 0x8000};
const std::vector<uint16_t> kMigratedB = {34, 100, 3000, 4000, 200, 2, 1500, 3500, 5, 20, 0x8000,
                                          300, 700, 0x7FFF, 1000, 1400, 0x8000};
const std::vector<uint16_t> kMigratedA = {34, 100, 3000, 3000, 200, 2, 1500, 3500, 5, 20, 0x8000,
                                          300, 700, 0x7FFF, 1000, 1400, 0x8000};
const std::vector<uint16_t> kDefault = {28, 10000, 60000, 60000, 1000, 0, 0, 0, 0x8000, 0, 0x8000, 0, 5000, 0x8000};
const std::vector<uint16_t> kUnknown = {14, 1, 2, 3, 4, 5, 6};

const FormatCase kFormatCases[] = {
    {"B on a file is migrated", 1, kFormatB, 0x201, kMigratedB, {}, true},
    {"A on a file is migrated", 0, kFormatA, 0x201, kMigratedA, {}, true},
    {"B on a machine is unknown", 8, kFormatB, 0x201, kFormatB, {Line(res::kFormatUnknown)}, false},
    {"A on a machine is unknown", 9, kFormatA, 0x201, kFormatA, {Line(res::kFormatUnknown)}, false},
    {"unknown on a file without inputs gets the default", 1, kUnknown, 0xFFFF, kDefault, {}, true},
    {"unknown on a file with inputs stays", 1, kUnknown, 0x201, kUnknown, {Line(res::kFormatUnknown)}, false},
    {"unknown on a machine stays", 8, kUnknown, 0xFFFF, kUnknown, {Line(res::kFormatUnknown)}, false},
};

class GeaFormat : public GeaTestWith<FormatCase> {};

TEST_P(GeaFormat, Opening) {
  const FormatCase& c = GetParam();
  Build(c.instance);
  Var(kGearbox).words = c.words;
  Var("TAB_COMPSEN").words = CompiledInputs(c.channel);
  Open();
  Pump();
  EXPECT_EQ(Gearbox(), c.after);
  EXPECT_EQ(ReportRows(), c.rows);
  EXPECT_EQ(Var(kGearbox).errorMark, c.rows.empty() ? 0 : 1);
  // A rewrite is written once and its echo not checked again.
  const bool rewritten = c.after != c.words;
  EXPECT_EQ(CountCalls(0x40032, kGearbox), rewritten ? 1u : 0u);
  EXPECT_EQ(CountCalls(0x40020, kGearbox), 0u);
  EXPECT_EQ(Save(), c.savable);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeaFormat, ::testing::ValuesIn(kFormatCases), CaseName());

TEST_F(GeaTest, LinkedVariablesKeepTheTableInStep) {
  Build(8);
  Open();
  Connect();
  // B above its bound: the bound is written back, its echo ignored, the table rewritten and sent.
  ASSERT_TRUE(Set("GEAR_LINK_B", Datum::Int(150)));
  Pump();
  EXPECT_EQ(Var("GEAR_LINK_B").Value(), Datum::Int(100));
  EXPECT_EQ(CountCalls(0x40032, "GEAR_LINK_B"), 2u);  // the opening's write and the bound
  EXPECT_EQ(Gearbox()[9], 100);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_CNFGEASEQ:-1"});
  EXPECT_EQ(CountCalls(0x40020, kGearbox), 0u);  // the table's echo is ignored
  // The next notice acts.
  ASSERT_TRUE(Set("GEAR_LINK_B", Datum::Int(50)));
  Pump();
  EXPECT_EQ(Gearbox()[9], 50);
  EXPECT_EQ(Var("GEAR_LINK_B").Value(), Datum::Int(50));
  // C below 0x8000 is raised; A is taken as it is.
  ASSERT_TRUE(Set("GEAR_LINK_C", Datum::Int(0x10)));
  ASSERT_TRUE(Set("GEAR_LINK_A", Datum::Int(7)));
  Pump();
  EXPECT_EQ(Var("GEAR_LINK_C").Value(), Datum::Int(0x8000));
  EXPECT_EQ(Gearbox()[10], 0x8000);
  EXPECT_EQ(Gearbox()[8], 7);
  EXPECT_TRUE(ReportRows().empty());
}

TEST_F(GeaTest, LinkedVariableOnAFileIsWrittenNotSent) {
  Build(1);
  Open();
  ASSERT_TRUE(Set("GEAR_LINK_A", Datum::Int(9)));
  Pump();
  EXPECT_EQ(Gearbox()[8], 9);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(GeaTest, TableStateGoesToTheLinkedVariables) {
  Build(1);
  trimset.Put(0x4003B, kGearbox, Datum::Int(1));
  Open();
  ASSERT_TRUE(Call("STASETGEA", kGearbox));
  for (const char* linked : {"GEAR_LINK_A", "GEAR_LINK_B", "GEAR_LINK_C"}) {
    ASSERT_NE(Stored(0x40036, linked), nullptr) << linked;
    EXPECT_EQ(*Stored(0x40036, linked), Datum::Int(1)) << linked;
  }
}

TEST_F(GeaTest, ClosedWithFaultsStaysUnsavable) {
  Build(1);
  Var(kGearbox).words[19] = 0x7FFE;
  Open();
  host.Close(instance);
  EXPECT_FALSE(Save());
  EXPECT_EQ(ReportRows().size(), 4u);  // the major error's four lines
}

TEST_F(GeaTest, ClosedCleanOrUncheckedStaysSavable) {
  Build(1);
  Var("TAB_COMPSEN").attributes = 0x88000000u;  // switch inputs not configured: not checked
  Open();
  host.Close(instance);
  EXPECT_TRUE(Save());
}

TEST_F(GeaTest, MajorErrorAtOpening) {
  Build(1);
  trimset.Constant("VALUSER_LSTSEL", 0);
  Box("Homogeneity control of gearbox calibration aborted");
  Open();
  EXPECT_FALSE(Save());
  EXPECT_EQ(ReportRows().size(), 4u);  // the major error's four lines
}

}  // namespace
}  // namespace geatest
