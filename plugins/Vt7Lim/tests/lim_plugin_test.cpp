// Vt7Lim in the trial host: the opening and its failures, the upgrade of a
// file's older table, the check with its report and mark, the change verb
// and the save.
#include "lim_fixture.h"

namespace limtest {
namespace {

// The report rows of the major error, closed by a blank row.
const std::vector<std::string> kNotKnown = {"TRIMSET MAJOR ERROR", "This Trimset cannot be used and cannot be saved:",
                                            "RPM limiter configuration not known by the ECU", ""};

// One opening scenario: the instance (0 for a file) with its supported word and fields, and what
// the opening must leave behind.
struct CheckCase {
  const char* what;
  int32_t instance;
  int32_t supported;
  std::vector<uint16_t> fields;
  std::vector<std::string> rows;  // the report's rows (a blank row closes them)
  bool savable;
  int32_t mark;
  std::vector<uint16_t> after;  // the table after the opening (fields, word 0 added)
};

using LimCheck = LimTestWith<CheckCase>;

// After the opening, the case's report rows, error mark, table and savability must all hold. No
// case may show a box at the opening; the format box only appears at a begin.
TEST_P(LimCheck, OpeningChecksReportsAndMarks) {
  const CheckCase& c = GetParam();
  Build(c.instance, c.supported);
  Fields(c.fields);
  Open();
  EXPECT_EQ(ReportRows(kTitle), c.rows);
  EXPECT_EQ(Var(kTable).errorMark, c.mark);
  EXPECT_EQ(Words(kTable), WithSize(c.after));
  EXPECT_EQ(Savable(), c.savable);
  EXPECT_TRUE(Boxes().empty());
}

// The older table has 11 fields (12 words, 24 bytes). The upgraded one adds three zero rise times.
const std::vector<uint16_t> kOld = {3, 12000, 6000, 6500, 7000, 200, 300, 2000, 1000, 150, 50};
const std::vector<uint16_t> kUpgraded = {3, 12000, 6000, 6500, 7000, 200, 300, 2000, 1000, 150, 50, 0, 0, 0};
std::vector<uint16_t> Target(uint16_t target) {
  std::vector<uint16_t> f = CleanFields();
  f[0] = target;
  return f;
}

// The same older table is upgraded on a file (instance 0) but left as is with the major error on a
// machine (instance 8). Twelve fields are never upgraded.
const CheckCase kCheckCases[] = {
    {"clean", 8, 0x8003, CleanFields(), {}, true, 0, CleanFields()},
    {"rise_not_supported", 8, 0x0001, Target(0x8001), {"Unknown limiter configuration type", ""}, false, 1,
     Target(0x8001)},
    {"rise_supported", 8, 0x8001, Target(0x8001), {}, true, 0, Target(0x8001)},
    {"ignition_not_supported", 8, 0x0001, Target(2), {"Unknown limiter configuration type", ""}, false, 1, Target(2)},
    {"no_target", 8, 0x8003, Target(0), {"Error in selected RPM limiter configuration", ""}, false, 1, Target(0)},
    {"rise_alone", 8, 0x8003, Target(0x8000), {"Error in selected RPM limiter configuration", ""}, false, 1,
     Target(0x8000)},
    {"older_table_on_a_file_upgraded", 0, 0x8003, kOld, {}, true, 0, kUpgraded},
    {"older_table_on_a_machine", 8, 0x8003, kOld, kNotKnown, false, 1, kOld},
    {"thirteen_words", 0, 0x8003, {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, kNotKnown, false, 1,
     {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
};
INSTANTIATE_TEST_SUITE_P(Lim, LimCheck, ::testing::ValuesIn(kCheckCases), CaseName());

struct FailureCase {
  const char* what;
  std::vector<int32_t> config;  // the configuration table as it stands
};

using LimFailure = LimTestWith<FailureCase>;

// Each configuration fault ends the opening with the major error box and finishes TAB_CNFLIM. It
// leaves the Trimset unsavable and puts the contact row just above the report's closing blank row.
TEST_P(LimFailure, OpeningFailsWithTheMajorErrorAndEverySaveIsRefused) {
  Build(8);
  trimset.Var("TAB_CNFLIM")->longs = GetParam().config;
  Box("Homogeneity control of RPM limiter calibration aborted.");
  Open();
  EXPECT_TRUE(Finished("TAB_CNFLIM"));
  EXPECT_FALSE(Savable());
  const auto rows = ReportRows(kTitle);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "Contact Morvet");
}

// The faults: a 16-byte table, a supported word with no target bit, one with bit 0x0004 set, and a
// table id that names no variable.
const FailureCase kFailureCases[] = {
    {"sixteen_bytes", {16, kTableId, 3, 0}},
    {"no_target_supported", {12, kTableId, 0x8000}},
    {"bit_2_supported", {12, kTableId, 0x0005}},
    {"unknown_table", {12, 0x777, 3}},
};
INSTANTIATE_TEST_SUITE_P(Lim, LimFailure, ::testing::ValuesIn(kFailureCases), CaseName());

// On a file the upgraded table is written by one host call. The change that this write echoes back
// is not checked, but the next change is.
TEST_F(LimTest, TheUpgradeIsWrittenOnceAndItsEchoIgnoredOnce) {
  Build(0);
  Fields(kOld);
  Open();
  Pump();
  EXPECT_EQ(CountCalls(0x40032, kTable), 1u);
  EXPECT_TRUE(ReportRows(kTitle).empty());
  // The next change is the user's and is checked.
  std::vector<uint16_t> changed = kUpgraded;
  // Word 1 set to 0 has no target, so the check reports it and blocks the save until the clean
  // table returns.
  changed[0] = 0;
  ASSERT_TRUE(SetWords(kTable, changed));
  EXPECT_EQ(ReportRows(kTitle), (std::vector<std::string>{"Error in selected RPM limiter configuration", ""}));
  EXPECT_FALSE(Savable());
  ASSERT_TRUE(SetWords(kTable, kUpgraded));
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
  EXPECT_EQ(CountCalls(0x40032, kTable), 1u);
}

}  // namespace
}  // namespace limtest
