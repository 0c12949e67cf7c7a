// Vt5Mrg in the trial host: the opening and its failures, the structure's
// check with its report, mark and pilot map scale, the change verb and the save.
#include "mrg_fixture.h"
#include "resource_ids.h"

namespace mrgtest {
namespace {

// The report texts the rows are matched against: the format fault, the unknown scale variable and
// the unknown configuration.
constexpr const char* kBadFormat = "Unknown configuration table structure";
constexpr const char* kBadScale = "Rev averaging map verticale scale input data not known by the ECU";
constexpr const char* kNotKnown = "Rev averaging configuration not known by the ECU";

// One opening case, compared after the structure's words are set and the plug-in is opened.
struct StructureCase {
  const char* what;
  std::vector<uint16_t> words;
  std::vector<std::string> rows;  // the report's rows (a blank row closes them)
  bool savable;
  std::vector<std::string> scale;  // the pilot map's scale calls
  int32_t mark;
};

using MrgStructure = MrgTestWith<StructureCase>;

TEST_P(MrgStructure, OpeningChecksReportsMarksAndSetsThePilotScale) {
  const StructureCase& c = GetParam();
  Build(8);
  Structure(c.words);
  Open();
  EXPECT_EQ(ReportRows(kTitle), c.rows);
  EXPECT_EQ(ScaleCalls(), c.scale);
  EXPECT_EQ(Var(kStructure).errorMark, c.mark);
  EXPECT_EQ(Savable(), c.savable);
  // No message box may appear during a structure check.
  EXPECT_TRUE(Boxes().empty());
}

// Word 0 is twice the word count: 10 for five words, 12 for six. A high word of 0xFFFF gives the
// scale call −1, and words 3 and 4 combine low word first (9 << 16 | 9). Word 1 at 2 gives the
// format row. The six-word structure gets only the −1 call under the major error heading.
const StructureCase kStructureCases[] = {
    {"chosen_variable", {10, 1, 2, 1, 1}, {}, true, {"op", std::to_string(kRpm)}, 0},
    {"none_chosen", {10, 1, 2, 0, 0xFFFF}, {}, true, {"op", "-1"}, 0},
    {"wrong_words_and_unknown_variable", {10, 2, 2, 9, 9}, {kBadFormat, kBadScale, ""}, false,
     {"op", std::to_string(9 << 16 | 9)}, 1},
    {"unknown_variable", {10, 1, 2, 9, 0}, {kBadScale, ""}, false, {"op", "9"}, 1},
    {"six_words", {12, 1, 2, 0, 0, 0},
     {"TRIMSET MAJOR ERROR", "This Trimset cannot be used and cannot be saved:", kNotKnown, ""}, false, {"-1"}, 1},
};
INSTANTIATE_TEST_SUITE_P(Mrg, MrgStructure, ::testing::ValuesIn(kStructureCases), CaseName());

struct FailureCase {
  const char* what;
  std::function<void(TrimsetBuilder&)> spoil;
};

using MrgFailure = MrgTestWith<FailureCase>;

TEST_P(MrgFailure, OpeningFailsWithTheMajorErrorAndEverySaveIsRefused) {
  Build(8);
  GetParam().spoil(trimset);
  // The box text is given before Open because the box is raised while opening.
  Box("Homogeneity control of Rev averaging configuration aborted.");
  Open();
  EXPECT_TRUE(Finished("TAB_CNFMRG"));
  EXPECT_TRUE(ScaleCalls().empty());
  EXPECT_FALSE(Savable());
  // The last row is the closing blank row, so the contact row comes just before it.
  const auto rows = ReportRows(kTitle);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "Contact Morvet");
}

// Each spoils one input: no selectable category, a four-word configuration, or a structure or
// pilot map identifier other than the known ones.
const FailureCase kFailureCases[] = {
    {"no_selectable_category", [](TrimsetBuilder& t) { t.Constant("VALUSER_LSTSEL", 0); }},
    {"four_word_configuration", [](TrimsetBuilder& t) { t.Var("TAB_CNFMRG")->longs = {16, kStructureId, kPilotId, 0}; }},
    {"structure_unknown", [](TrimsetBuilder& t) { t.Var("TAB_CNFMRG")->longs = {12, 0x777, kPilotId}; }},
    {"pilot_map_unknown", [](TrimsetBuilder& t) { t.Var("TAB_CNFMRG")->longs = {12, kStructureId, 0x777}; }},
};
INSTANTIATE_TEST_SUITE_P(Mrg, MrgFailure, ::testing::ValuesIn(kFailureCases), CaseName());

TEST_F(MrgTest, AStructureTheHostDoesNotOfferIsNeitherCheckedNorEdited) {
  Build(8);
  Structure({12, 7, 7, 0, 0, 0});
  // With listable 0 the structure is skipped: no scale call, no report, and the save stays
  // allowed.
  trimset.Var(kStructure)->listable = 0;
  Open();
  EXPECT_TRUE(ScaleCalls().empty());
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
  Box("has not been received from the machine");
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_TRUE(Finished("MRG_SET"));
}

TEST_F(MrgTest, AChangedStructureIsCheckedAgain) {
  Build(8);
  Open();
  // Scale calls are counted from here, so those made at opening are left out.
  const size_t from = host.Calls().size();
  ASSERT_TRUE(SetWords(kStructure, {2, 2, 0, 0}));
  EXPECT_EQ(ReportRows(kTitle), (std::vector<std::string>{kBadFormat, ""}));
  EXPECT_EQ(ScaleCalls(from), (std::vector<std::string>{"op", "-1"}));
  EXPECT_FALSE(Savable());
  ASSERT_TRUE(SetWords(kStructure, {1, 2, kThrottle & 0xFFFF, kThrottle >> 16}));
  EXPECT_TRUE(ReportRows(kTitle).empty());
  // Valid words store the throttle identifier on the pilot at 0x40062 and allow the save again.
  EXPECT_EQ(Stored(0x40062, kPilot)->AsInt(), kThrottle);
  EXPECT_TRUE(Savable());
}

TEST_F(MrgTest, ClosingAnUnusableConfigurationKeepsTheSaveRefused) {
  Build(8);
  // Word 1 at 3 makes the configuration unusable. Closing it must not allow the save.
  Structure({10, 3, 2, 0, 0});
  Open();
  ASSERT_TRUE(Call("CLSSETMRG", "TAB_CNFMRG"));
  EXPECT_FALSE(Savable());
}

}  // namespace
}  // namespace mrgtest
