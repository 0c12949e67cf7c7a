// Vt6Xcan in the trial host: opening, the check and its report, the repair of
// a table that a change made unusable, the change, save and close verbs.
#include <functional>

#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "xcan_fixture.h"

namespace xcantest {
namespace {

constexpr const char* kTitle = "Auxiliary CAN configuration errors BENCH";

// --- Opening ---------------------------------------------------------------------------

struct OpeningCase {
  std::string what;
  // Damages the built session before Open. Each case breaks one input the plugin reads at opening:
  // TAB_CNFXCA's words, TAB_XCAN's kind, or a VALUSER constant of the trimset.
  std::function<void(XcanSession&)> spoil;
};
const std::vector<OpeningCase> kOpeningCases = {
    {"opening table of 5 words", [](XcanSession& t) { t.Var("TAB_CNFXCA").longs = {20, kTableId, 3, 0xFF00, 0}; }},
    {"opening table of 3 words", [](XcanSession& t) { t.Var("TAB_CNFXCA").longs = {12, kTableId, 3}; }},
    {"bus bits 0x0180", [](XcanSession& t) { t.Var("TAB_CNFXCA").longs[3] = 0x0180; }},
    {"no bus bit", [](XcanSession& t) { t.Var("TAB_CNFXCA").longs[3] = 0; }},
    {"no frame allowed", [](XcanSession& t) { t.Var("TAB_CNFXCA").longs[2] = 0; }},
    {"unresolved table", [](XcanSession& t) { t.Var("TAB_CNFXCA").longs[1] = 0x7777; }},
    {"table not a word table",
     [](XcanSession& t) {
       // Only the kind changes and the words stay, so the rejection rests on the type alone.
       t.Var("TAB_XCAN").kind = sis::host::Kind::Text;
     }},
    {"VALUSER_LSTINF missing", [](XcanSession& t) { t.trimset.RemoveConstant("VALUSER_LSTINF"); }},
    {"VALUSER_LSTSEL 0", [](XcanSession& t) { t.trimset.Constant("VALUSER_LSTSEL", 0); }},
};

using OpeningRejected = XcanTestWith<OpeningCase>;

// Every spoiled opening must end the same way: the abort text in the last box, the TAB_CNFXCA
// action finished, saving vetoed, a major error heading the untitled report, and the edit verb
// refused.
TEST_P(OpeningRejected, Case) {
  Build();
  GetParam().spoil(*this);
  Open();
  ASSERT_GE(BoxCount(), 1u);  // a failed read shows the host's error first
  EXPECT_NE(LastBox().find("Homogeneity control of auxiliary CAN aborted."), std::string::npos);
  // The action opened under the configuration table's name must be finished, not left pending.
  EXPECT_TRUE(Finished("TAB_CNFXCA"));
  EXPECT_FALSE(Savable());
  const auto rows = ReportRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "TRIMSET MAJOR ERROR");
  // The editing action is refused with the same text.
  ASSERT_TRUE(Begin("XCAN_SET"));
  EXPECT_NE(LastBox().find("Homogeneity control of auxiliary CAN aborted."), std::string::npos);
  EXPECT_TRUE(Finished("XCAN_SET"));
}

// One test per entry of kOpeningCases.
INSTANTIATE_TEST_SUITE_P(Xcan, OpeningRejected, ::testing::ValuesIn(kOpeningCases), CaseName());

TEST_F(XcanTest, CleanOpeningShowsNothingAndMarksTheTableValid) {
  Build();
  // Set beforehand so that the test shows Open clears the mark, rather than the mark simply never
  // being set.
  Var("TAB_XCAN").errorMark = 1;
  Open();
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_EQ(Var("TAB_XCAN").errorMark, 0);
  EXPECT_TRUE(Savable());
}

// --- The check's report ------------------------------------------------------------------

struct ReportCase {
  std::string what;
  // Words handed to Fields to build TAB_XCAN before Open.
  std::vector<uint16_t> fields;
  // Expected rows under kTitle. A non-empty list ends with an empty row.
  std::vector<std::string> rows;
  bool savable;
  // Expected errorMark after Open: 1 whenever any row is reported here.
  int32_t mark;
};
// With "two bus types", 0x8800 sets two bits (0x8000 and 0x0800) in the bus word. The single bit
// 0x0080 is instead an unknown configuration. A bus word of 0 reports nothing and leaves saving
// allowed.
const std::vector<ReportCase> kReportCases = {
    {"bus not activated", {0, 0}, {}, true, 0},
    {"two bus types", {0, 0x8800}, {"Many auxiliary CAN bus configuration", ""}, false, 1},
    {"bus bit 0x0080", {0, 0x0080}, {"Auxiliary CAN configuration not known by the ECU", ""}, false, 1},
    {"period 5 and an unknown variable in frame 2",
     {1, 11, 0x2000, 10, 0x7FF, 0x4000, 0, 5, 0x10, 0xD8FF, 1, 9, 1, 0, 0x0100},
     {"Frame 2, identifier 0x18FF0010", "Transmision period not correct", "Frame variable not existing", ""},
     false, 1},
    {"variable of a category that cannot be emitted",
     {1, 7, 0x2000, 10, 0x07, 0x4000, 1, 1, 3, 0, 0x0100},
     {"Frame 1, identifier 0x007", "Frame variable not existing", ""},
     false, 1},
    {"reception frame after a clean one",
     {0, 0x2000, 10, 0x100, 0x4000, 0, 10, 0x101, 0x0000, 0},
     {"Frame 2, identifier 0x101", "Reception frames are not allowed by the ECU", ""},
     false, 1},
    {"frame cut short", {0, 0x2000, 10, 0x100}, {"Frame 1", "Auxiliary CAN configuration not known by the ECU", ""},
     false, 1},
};

using CheckReport = XcanTestWith<ReportCase>;

TEST_P(CheckReport, Case) {
  const ReportCase& c = GetParam();
  Build();
  Fields(c.fields);
  Open();
  // The check's findings go only to the report: no box may be shown.
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_EQ(ReportRows(kTitle), c.rows);
  EXPECT_EQ(Var("TAB_XCAN").errorMark, c.mark);
  EXPECT_EQ(Savable(), c.savable);
}

INSTANTIATE_TEST_SUITE_P(Xcan, CheckReport, ::testing::ValuesIn(kReportCases), CaseName());

// The French session reads the report under its French title, and the lines come in French too.
TEST_F(XcanFrenchTest, FrameLinesFollowEachCheck) {
  Build();
  Fields({0, 0x2000, 5, 0x100, 0x4000, 0});
  Open();
  EXPECT_EQ(ReportRows("Erreurs de configuration du CAN auxiliaire BENCH"),
            (std::vector<std::string>{"Trame 1, identifiant 0x100", "Période d'émission incorrecte", ""}));
  // Fewer frames at the next check: the old lines go with them.
  SetWords("TAB_XCAN", {0, 0x2000, 10, 0x100, 0x4000, 0, 5, 0x20, 0x4000, 0});
  // Frame 1 is now clean (period 10) and frame 2 has period 5. Only frame 2 is listed, and the old
  // frame 1 lines are gone. Identifier 0x20 prints with three hex digits as 0x020.
  EXPECT_EQ(ReportRows("Erreurs de configuration du CAN auxiliaire BENCH"),
            (std::vector<std::string>{"Trame 2, identifiant 0x020", "Période d'émission incorrecte", ""}));
}

TEST_F(XcanTest, ATableNotReceivedKeepsTheStatusAndEmptiesTheGeneralLine) {
  Build();
  Fields({0, 0x8800});
  // Despite the two-bus-type fields, this attribute word makes the check report nothing and keeps
  // saving allowed. The edit verb shows the not-received text instead.
  Var("TAB_XCAN").attributes = 0x20000000;
  Open();
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());  // not received: nothing to veto
  ASSERT_TRUE(Begin("XCAN_SET"));
  EXPECT_NE(LastBox().find("Auxiliairy CAN configuration has not been received from the machine"),
            std::string::npos);
  EXPECT_TRUE(Finished("XCAN_SET"));
  // The verb ends at once without opening any dialog.
  EXPECT_TRUE(Dialogs().empty());
}

// --- Changes and the repair ------------------------------------------------------------

const std::vector<uint16_t> kReceptionFrame = {0, 0x2000, 10, 0x100, 0x0000, 0};
// Rows expected after a repair on a file, matched exactly as written.
const std::vector<std::string> kCanceledRows = {
    "Auxiliary CAN bus original configuration have been canceled due to some some irrecoverable configuration errors",
    "The machine or other devices connected on the auxiliary CAN bus could not work as desired", ""};

TEST_F(XcanTest, OnAFileAChangeThatBreaksTheStructureIsRepaired) {
  // Build(0) gives the file case named by the test; Build(8) gives the machine case.
  Build(0);
  Open();
  // Calls are counted from here, so the reads done by Open are left out.
  const size_t before = host.Calls().size();
  ASSERT_TRUE(SetWords("TAB_XCAN", kReceptionFrame));
  // Replaced by an empty configuration, written, its own change notice not read again.
  EXPECT_EQ(Words("TAB_XCAN"), (std::vector<uint16_t>{6, 0, 0}));
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_XCAN", before), 1u);
  // One read, for the reception frame's change. The notice raised by the repair's own write is not
  // read back.
  EXPECT_EQ(CountCalls(sis::code::kValue, "TAB_XCAN", before), 1u);
  EXPECT_EQ(ReportRows(kTitle), kCanceledRows);
  // The repaired empty configuration counts as valid: mark 0, saving allowed.
  EXPECT_EQ(Var("TAB_XCAN").errorMark, 0);
  EXPECT_TRUE(Savable());

  // The next change is taken again: usable with errors, without frame lines.
  ASSERT_TRUE(SetWords("TAB_XCAN", {0, 0x2000, 5, 0x100, 0x4000, 0}));
  // The second change is not repaired. Period 5 is an error, but the table stays usable, so the
  // report says "modified" without frame lines, the mark is 1 and saving is vetoed.
  EXPECT_EQ(ReportRows(kTitle),
            (std::vector<std::string>{"Auxiliary CAN bus original configuration have been modified due to some some "
                                      "configuration errors",
                                      "The machine or other devices connected on the auxiliary CAN bus could not work "
                                      "as desired",
                                      ""}));
  EXPECT_EQ(Var("TAB_XCAN").errorMark, 1);
  EXPECT_FALSE(Savable());
  // And a clean one empties the report.
  ASSERT_TRUE(SetWords("TAB_XCAN", CleanFields()));
  // A clean table clears every row and allows saving again.
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
}

TEST_F(XcanTest, ARepairWhoseWriteFailsDoesNotSwallowTheNextChange) {
  Build(0);
  Open();
  // Forces the repair's write to fail, so that no own-write notice follows it.
  host.Override(sis::code::kWriteValue, "TAB_XCAN", sis::code::kDataError);
  ASSERT_TRUE(SetWords("TAB_XCAN", kReceptionFrame));
  host.ClearOverrides();
  const size_t before = host.Calls().size();
  ASSERT_TRUE(SetWords("TAB_XCAN", {0, 0x2000, 5, 0x100, 0x4000, 0}));
  // The following change is still read once: a failed repair leaves nothing that skips the next
  // notice.
  EXPECT_EQ(CountCalls(sis::code::kValue, "TAB_XCAN", before), 1u);
  EXPECT_FALSE(Savable());
}

TEST_F(XcanTest, OnAFileTheFirstCheckIsFullAndNothingIsRepaired) {
  Build(0);
  Fields(kReceptionFrame);
  Open();
  // On a file the check at Open is full. The reception frame is kept as written (WithSize adds its
  // size word) and reported per frame.
  EXPECT_EQ(Words("TAB_XCAN"), WithSize(kReceptionFrame));
  EXPECT_EQ(ReportRows(kTitle),
            (std::vector<std::string>{"Frame 1, identifier 0x100", "Reception frames are not allowed by the ECU", ""}));
  EXPECT_FALSE(Savable());
}

// On a machine no repair happens: each change is checked in full and the frame errors are listed.
TEST_F(XcanTest, OnAMachineEveryCheckIsFull) {
  Build(8);
  Open();
  ASSERT_TRUE(SetWords("TAB_XCAN", kReceptionFrame));
  EXPECT_EQ(Words("TAB_XCAN"), WithSize(kReceptionFrame));
  EXPECT_EQ(ReportRows(kTitle),
            (std::vector<std::string>{"Frame 1, identifier 0x100", "Reception frames are not allowed by the ECU", ""}));
  EXPECT_EQ(Var("TAB_XCAN").errorMark, 1);
  EXPECT_FALSE(Savable());
}

TEST_F(XcanTest, ChangesReadTheTableOnlyWhenTheyMustBe) {
  Build(8);
  Open();
  struct Step {
    const char* what;
    const char* name;
    int32_t present;
    // Expected number of reads of TAB_XCAN for the step.
    size_t reads;
  };
  // Valid: an unchanged indicator is not read again; another name is not ours.
  for (const Step& s : {Step{"indicator 0, valid", "TAB_XCAN", 0, 0}, Step{"another table", "TAB_CNFXCA", 1, 0},
                        Step{"indicator 1", "TAB_XCAN", 1, 1}}) {
    // The indicator is set before each notice to stand for the host's changed flag.
    Var("TAB_XCAN").present = s.present;
    const size_t before = host.Calls().size();
    // VALSETXCA is the change notice, given the name of the table that changed.
    ASSERT_TRUE(Call("VALSETXCA", s.name));
    EXPECT_EQ(CountCalls(sis::code::kValue, "TAB_XCAN", before), s.reads) << s.what;
  }
  // Not valid: read again whatever the indicator says.
  ASSERT_TRUE(SetWords("TAB_XCAN", {0, 0x8800}));
  Var("TAB_XCAN").present = 0;
  // The words are replaced behind the host's back and the indicator says unchanged. The empty
  // report after the call shows the table was read anyway, because it was not valid.
  Var("TAB_XCAN").words = WithSize(CleanFields());
  ASSERT_TRUE(Call("VALSETXCA", "TAB_XCAN"));
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
}

TEST_F(XcanTest, CloseOfAnUnusableConfigurationVetoesTheNextSave) {
  Build(8);
  Fields({0, 0x8800});
  Open();
  // The configuration is still unusable when the instance closes.
  host.Close(instance);
  // The report is still empty right after close. The major-error row appears only once Savable()
  // is asked below, so the save check is what writes it.
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_FALSE(Savable());
  const auto rows = ReportRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "TRIMSET MAJOR ERROR");
  // Closed: a change is not taken.
  const size_t before = host.Calls().size();
  ASSERT_TRUE(Call("VALSETXCA", "TAB_XCAN"));
  // After close, a change notice must not read the table.
  EXPECT_EQ(CountCalls(sis::code::kValue, "TAB_XCAN", before), 0u);
}

}  // namespace
}  // namespace xcantest
