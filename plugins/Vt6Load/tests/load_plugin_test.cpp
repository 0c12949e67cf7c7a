// The engine load display through the trial host: the reading and its
// failures, the displays L and H, the source switches and the display texts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "load_fixture.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"

namespace loadtest {
namespace {

namespace code = sis::code;

// The last message box that every reading failure must leave behind.
constexpr const char* kMajorError =
    "error: VALTOR\nFinal Trimset error.\nHomogeneity control of load display aborted.\nContact Morvet";

// --- Reading -------------------------------------------------------------------------

struct ReadingFailure {
  std::string what;
  std::function<void(TrimsetBuilder&)> change;
};

// Each case alters one item of the default Trimset before opening. Opening must then show the
// major error, finish the table, write no display or target, and return a blank display text.
class LoadReadingFailure : public ::testing::TestWithParam<ReadingFailure>, public LoadSession {};

TEST_P(LoadReadingFailure, AbortsTheOpening) {
  auto b = LoadTrimset();
  GetParam().change(b);
  Open(b);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), kMajorError);
  EXPECT_TRUE(Finished(kTable));
  // A zero write count on these names shows that opening stopped before any display or switch
  // target was filled.
  for (const char* display : {"DSPL_LOAD_A", "DSPH_LOAD_B", "TGT_1"}) EXPECT_EQ(Count(code::kWriteValue, display), 0u);
  // With no configuration read, even a known display identifier gets the blank eight-character
  // text.
  EXPECT_EQ(Affval(kDisplayAL, 30), "        ");
}

// Replaces the variable's long table whole, so a case can shorten an entry, lengthen it, or name
// an absent item.
void SetLongs(TrimsetBuilder& b, const char* name, std::vector<int32_t> fields) {
  b.Var(name)->longs = sis::host::LongTable(fields);
}

// The mode-word cases pair one bit with an absent state item: 0x0002 with STA, 0x0100 with TMB and
// 0x0010 with RAL. "channel map not a table" names the STA value where the map belongs.
const ReadingFailure kReadingFailures[] = {
    {"load table of five words", [](TrimsetBuilder& b) { SetLongs(b, kTable, {kCompiledId, kSwitchId, kChannelId, 0}); }},
    {"unnamed channel table", [](TrimsetBuilder& b) { SetLongs(b, kTable, {kCompiledId, kSwitchId, kAbsent}); }},
    {"compiled commands marked", [](TrimsetBuilder& b) { b.Var("TAB_CMPCMD").Attributes(0x88000000u); }},
    {"compiled commands read-only", [](TrimsetBuilder& b) { b.Var("TAB_CMPCMD").Attributes(0x40000000u); }},
    {"compiled commands without entry", [](TrimsetBuilder& b) { b.Var("TAB_CMPCMD")->words = sis::host::WordTable({}); }},
    {"compiled commands of five words",
     [](TrimsetBuilder& b) { b.Var("TAB_CMPCMD")->words = sis::host::WordTable({0x2007, 0, 0, 1}); }},
    {"switch entry cut short", [](TrimsetBuilder& b) { SetLongs(b, "TAB_SWTLOA", {kSourceA, kSourceB, kTarget1}); }},
    {"switch source unnamed", [](TrimsetBuilder& b) { SetLongs(b, "TAB_SWTLOA", {kAbsent, kSourceB, kTarget1, 0, 0}); }},
    {"channel table with an odd entry",
     [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kStaId, kBngId, kTmbId, kRalId, kMapA}); }},
    {"mode word needing an absent STA",
     [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kAbsent, kBngId, kTmbId, kRalId, kMapA, 0x0002}); }},
    {"bang bit needing an absent TMB",
     [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kStaId, kBngId, kAbsent, kRalId, kMapA, 0x0100}); }},
    {"idle limit needing an absent RAL",
     [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kStaId, kBngId, kTmbId, kAbsent, kMapA, 0x0010}); }},
    {"mode word 0", [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kStaId, kBngId, kTmbId, kRalId, kMapA, 0}); }},
    {"mode word with an unknown bit",
     [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kStaId, kBngId, kTmbId, kRalId, kMapA, 0x0028}); }},
    {"channel map not a table",
     [](TrimsetBuilder& b) { SetLongs(b, "TAB_CHNLOA", {kStaId, kBngId, kTmbId, kRalId, kStaId, 0x0008}); }},
    {"display without base variable", [](TrimsetBuilder& b) { b.Var("LOAD_A")->name = "LOAD_Z"; }},
    {"display name without underscore", [](TrimsetBuilder& b) { b.Var("DSPL_LOAD_A")->name = "DSPLLOADA"; }},
    {"base without title lines", [](TrimsetBuilder& b) { b.Var("LOAD_B").Put(code::kReadTitleLines, Datum{}); }},
};
INSTANTIATE_TEST_SUITE_P(Cases, LoadReadingFailure, ::testing::ValuesIn(kReadingFailures), CaseName());

// The title bytes are the two lines, each ended by NUL: "LOAD_A title" is 12 bytes plus 1, and
// "second line" is 11 plus 1, giving 25.
TEST_F(LoadTest, OpeningCopiesTitlesAndHelpsToTheDisplays) {
  Open(LoadTrimset());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Finished(kTable));
  const std::string titles("LOAD_A title\0second line\0", 25);
  ASSERT_NE(Stored(code::kWriteTitleLines, "DSPL_LOAD_A"), nullptr);
  EXPECT_EQ(std::string(Stored(code::kWriteTitleLines, "DSPL_LOAD_A")->bytes.begin(),
                        Stored(code::kWriteTitleLines, "DSPL_LOAD_A")->bytes.end()),
            titles);
  ASSERT_NE(Stored(code::kWriteHelpLines, "DSPH_LOAD_B"), nullptr);
  EXPECT_EQ(std::string(Stored(code::kWriteHelpLines, "DSPH_LOAD_B")->bytes.begin(),
                        Stored(code::kWriteHelpLines, "DSPH_LOAD_B")->bytes.end()),
            std::string("LOAD_B help\0", 12));
  // Mode words without a high (low) byte have no display H (L).
  EXPECT_EQ(Stored(code::kWriteTitleLines, "DSPH_LOAD_A"), nullptr);
  EXPECT_EQ(Stored(code::kWriteTitleLines, "DSPL_LOAD_B"), nullptr);

  // After Close, a state change still reaches the host but must not write the display. Counting
  // from `from` leaves out the writes made at opening.
  host.Close(instance);
  const size_t from = CallsSoFar();
  ASSERT_TRUE(Set("ETAT_STA", Datum::Int(0)));  // closed: ignored
  EXPECT_EQ(Count(code::kWriteValue, "DSPL_LOAD_A", from), 0u);
}

// --- Displays ------------------------------------------------------------------------

struct DisplayCase {
  std::string what;
  LoadSetup setup;
  const char* display;
  int32_t value;
  bool suppressed;
};

class LoadDisplay : public ::testing::TestWithParam<DisplayCase>, public LoadSession {};

// Each case opens with its own setup. Suppression shows as one kMotorOp1 call on the display, in
// addition to its value.
TEST_P(LoadDisplay, IsWrittenOrSuppressed) {
  const DisplayCase& c = GetParam();
  Open(LoadTrimset(c.setup));
  ASSERT_TRUE(Boxes().empty()) << Boxes().front();
  // Example: in "no tick over raises to the axis", STA 2 with base 30 and map A's line axis 0, 50,
  // 100 gives DSPL_LOAD_A 50. With base 70 the base is kept. For "idle limit caps", RAL 20 below
  // base 30 gives DSPL_LOAD_B 20, while RAL 40 leaves 30.
  EXPECT_EQ(Value(c.display), c.value);
  EXPECT_EQ(Count(code::kMotorOp1, c.display), c.suppressed ? 1u : 0u);
}

// Both channels get the same base value.
LoadSetup States(uint32_t modeA, uint32_t modeB, int32_t sta, int32_t bng, int32_t tmb, int32_t ral,
                std::vector<uint16_t> codes = {0x1001}, int32_t base = 30) {
  return LoadSetup{modeA, modeB, sta, bng, tmb, ral, std::move(codes), base, base};
}

// TMB is 3 with its variable not 0 and code 0x2007 in use. Map A: line axis
// 0, 50, 100 (line zero, second value 50), column axis 10, 20. Map B: line
// axis 10, 20, column axis 0, 40 (column zero, second value 40).
const DisplayCase kDisplays[] = {
    {"tick over suppresses", States(0x08, 0x1000, 0, 0, 0, 100), "DSPL_LOAD_A", 0, true},
    {"no tick over raises to the axis", States(0x08, 0x1000, 2, 0, 0, 100), "DSPL_LOAD_A", 50, false},
    {"no tick over keeps a higher base", States(0x08, 0x1000, 2, 0, 0, 100, {1}, 70), "DSPL_LOAD_A", 70, false},
    {"cut off suppresses", States(0x04, 0x1000, 1, 0, 0, 100), "DSPL_LOAD_A", 0, true},
    {"both at tick over", States(0x02, 0x1000, 0, 0, 0, 100), "DSPL_LOAD_A", 0, true},
    {"both at cut off", States(0x02, 0x1000, 1, 0, 0, 100), "DSPL_LOAD_A", 0, true},
    {"cut off bit at tick over", States(0x04, 0x1000, 0, 0, 0, 100), "DSPL_LOAD_A", 50, false},
    {"bang suppresses", States(0x01, 0x1000, 2, 2, 1, 100, {0x2007}), "DSPL_LOAD_A", 0, true},
    {"bang with tick over", States(0x09, 0x1000, 0, 0, 1, 100, {0x2008}), "DSPL_LOAD_A", 0, true},
    {"bang bit without bang", States(0x01, 0x1000, 0, 0, 1, 100, {0x2007}), "DSPL_LOAD_A", 50, false},
    {"bang bit without the code", States(0x01, 0x1000, 0, 2, 1, 100), "DSPL_LOAD_A", 30, false},
    {"bang bit without the variable", States(0x01, 0x1000, 0, 2, 0, 100, {0x2007}), "DSPL_LOAD_A", 30, false},
    {"bang bit, otherwise cut off", States(0x05, 0x1000, 1, 0, 0, 100, {0x2007}), "DSPL_LOAD_A", 0, true},
    {"only the idle limit bit", States(0x10, 0x1000, 2, 0, 0, 100), "DSPL_LOAD_A", 30, false},
    {"idle limit caps", States(0x08, 0x10, 0, 1, 1, 20, {0x2007}), "DSPL_LOAD_B", 20, false},
    {"idle limit above the base", States(0x08, 0x10, 0, 1, 1, 40, {0x2007}), "DSPL_LOAD_B", 30, false},
    {"idle limit off bang 1", States(0x08, 0x10, 0, 0, 1, 20, {0x2007}), "DSPL_LOAD_B", 30, false},
    {"idle limit needs STA 0", States(0x08, 0x10, 2, 1, 1, 20, {0x2007}), "DSPL_LOAD_B", 30, false},
    {"H uses the column axis", States(0x08, 0x0800, 0, 0, 0, 100), "DSPH_LOAD_B", 0, true},
    {"H raised to the second column", States(0x08, 0x0800, 2, 0, 0, 100), "DSPH_LOAD_B", 40, false},
    {"H idle limit on the line axis", States(0x1000, 0x08, 0, 1, 1, 20, {0x2007}), "DSPH_LOAD_A", 20, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, LoadDisplay, ::testing::ValuesIn(kDisplays), CaseName());

// Follows one display through state, base and map changes in one session. The start is 50, the
// second value of the line axis, above base 30.
TEST_F(LoadTest, DisplaysFollowStatesBasesAndMaps) {
  Open(LoadTrimset(States(0x08, 0x1000, 2, 0, 0, 100)));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 50);
  // STA 0 suppresses the display: its value becomes 0 and it gets one kMotorOp1 call.
  ASSERT_TRUE(Set("ETAT_STA", Datum::Int(0)));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 0);
  EXPECT_EQ(Count(code::kMotorOp1, "DSPL_LOAD_A"), 1u);
  ASSERT_TRUE(Set("ETAT_STA", Datum::Int(2)));
  // Base 80 is above the axis value 50, so it shows as it is.
  ASSERT_TRUE(Set("LOAD_A", Datum::Int(80)));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 80);

  // The map's line axis no longer starts at 0: the base as it is.
  MapParts moved;
  moved.x = {5, 50, 100};
  moved.y = {10, 20};
  moved.values = {{1, 2}, {3, 4}, {5, 6}};
  ASSERT_TRUE(Set("MAP_LOAD_A", Datum::Words(sis::host::BuildMap(moved))));
  ASSERT_TRUE(Set("LOAD_A", Datum::Int(20)));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 20);
  ASSERT_TRUE(Set("ETAT_STA", Datum::Int(0)));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 20);

  // A map whose line axis falls is not valid: the base as it is.
  moved.x = {0, 50, 40};
  ASSERT_TRUE(Set("MAP_LOAD_A", Datum::Words(sis::host::BuildMap(moved))));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 20);
  // Flags 0x01 and 0x04 free the line axis (0x02 and 0x08 the column axis).
  struct Case {
    uint16_t flags;
    int32_t value;
  };
  // Each pass rebuilds the falling-axis map with new header flags. 0x04 and 0x01 give 0 under STA
  // 0, while 0x0A leaves the base 20.
  for (const Case& c : {Case{0x04, 0}, Case{0x01, 0}, Case{0x0A, 20}}) {
    SCOPED_TRACE(c.flags);
    moved.header[0] = c.flags;
    ASSERT_TRUE(Set("MAP_LOAD_A", Datum::Words(sis::host::BuildMap(moved))));
    EXPECT_EQ(Value("DSPL_LOAD_A"), c.value);
  }
}

// A TMB value of 5 with code 0x2007 in use gives TMB 3, which suppresses the bang-bit display and
// marks both maps once. Then 7 changes nothing and marks nothing. Dropping 0x2007 brings back the
// base 30 and marks the maps again.
TEST_F(LoadTest, TmbChangesRedrawAndMarkTheMaps) {
  Open(LoadTrimset(States(0x01, 0x1000, 2, 2, 0, 100, {0x2007})));
  EXPECT_EQ(Value("DSPL_LOAD_A"), 30);
  size_t from = CallsSoFar();
  ASSERT_TRUE(Set("ETAT_TMB", Datum::Int(5)));  // TMB 3: bang suppresses
  EXPECT_EQ(Value("DSPL_LOAD_A"), 0);
  EXPECT_EQ(Count(code::kMotorOp1, "MAP_LOAD_A", from), 1u);
  EXPECT_EQ(Count(code::kMotorOp1, "MAP_LOAD_B", from), 1u);
  from = CallsSoFar();
  ASSERT_TRUE(Set("ETAT_TMB", Datum::Int(7)));  // still not 0: nothing changes
  EXPECT_EQ(Count(code::kMotorOp1, "MAP_LOAD_A", from), 0u);
  ASSERT_TRUE(SetCodes({0x1001}));  // the code goes: TMB 1
  EXPECT_EQ(Value("DSPL_LOAD_A"), 30);
  EXPECT_EQ(Count(code::kMotorOp1, "MAP_LOAD_A", from), 1u);
}

// Only RAL changes here. 25 is still below base 30 and is shown; 40 is above the base, so the base
// 30 is shown.
TEST_F(LoadTest, RalRedrawsTheIdleLimitedDisplays) {
  Open(LoadTrimset(States(0x08, 0x10, 0, 1, 1, 20, {0x2007})));
  EXPECT_EQ(Value("DSPL_LOAD_B"), 20);
  ASSERT_TRUE(Set("ETAT_RAL", Datum::Int(25)));
  EXPECT_EQ(Value("DSPL_LOAD_B"), 25);
  ASSERT_TRUE(Set("ETAT_RAL", Datum::Int(40)));  // above the base
  EXPECT_EQ(Value("DSPL_LOAD_B"), 30);
}

// --- Switches ------------------------------------------------------------------------

TEST_F(LoadTest, SwitchesFollowTheCodesInUse) {
  // Each case replaces the codes in use and checks all four targets. The last case repeats the
  // first, so switching back to SRC_A is checked as well.
  Open(LoadTrimset());
  struct Case {
    std::vector<uint16_t> codes;
    int32_t targets[4];
  };
  const Case cases[] = {
      {{0x1001}, {111, 222, 111, 111}},
      {{0x2007}, {222, 222, 111, 111}},
      {{0x2007, 0x3001}, {222, 111, 111, 222}},
      {{0x3001}, {111, 111, 111, 222}},
      {{0x1001}, {111, 222, 111, 111}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.codes));
    ASSERT_TRUE(SetCodes(c.codes));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Value("TGT_" + std::to_string(i + 1)), c.targets[i]) << i + 1;
  }
  // The final codes leave TGT_1 on SRC_A, so its titles are SRC_A's: "SRC_A title" is 11 bytes
  // plus NUL, then 12 for the second line, giving 24.
  const auto* titles = Stored(code::kWriteTitleLines, "TGT_1");
  ASSERT_NE(titles, nullptr);
  EXPECT_EQ(std::string(titles->bytes.begin(), titles->bytes.end()), std::string("SRC_A title\0second line\0", 24));
}

// Under code 0x1001, TGT_2 takes SRC_B while TGT_1 takes SRC_A, so changing SRC_B reaches TGT_2
// only.
TEST_F(LoadTest, SwitchedTargetsFollowTheirCurrentSource) {
  Open(LoadTrimset());
  ASSERT_TRUE(Set("SRC_B", Datum::Int(333)));
  EXPECT_EQ(Value("TGT_2"), 333);
  EXPECT_EQ(Value("TGT_1"), 111);
  size_t from = CallsSoFar();
  // Rewriting the same codes selects the same sources, and no target value is written.
  ASSERT_TRUE(SetCodes({0x1001}));  // the same choices: nothing copied again
  EXPECT_EQ(Count(code::kWriteValue, "TGT_2", from), 0u);

  from = CallsSoFar();
  // A title change on SRC_B is copied only to the target it currently feeds. A help change on
  // LOAD_A reaches the display it is the base of.
  EXPECT_TRUE(Call("TITDATLOA", "SRC_B"));
  EXPECT_EQ(Count(code::kWriteTitleLines, "TGT_2", from), 1u);
  EXPECT_EQ(Count(code::kWriteTitleLines, "TGT_1", from), 0u);
  EXPECT_TRUE(Call("HLPDATLOA", "LOAD_A"));
  EXPECT_EQ(Count(code::kWriteHelpLines, "DSPL_LOAD_A", from), 1u);
}

// Opening with these attributes aborts, as a reading failure. Set after opening, the marked
// attributes still let a code change switch the targets, while 0x40000000 stops the update.
TEST_F(LoadTest, MarkedCompiledTableStillSwitchesOnChange) {
  Open(LoadTrimset());
  Var("TAB_CMPCMD").attributes = 0x88000000u;
  ASSERT_TRUE(SetCodes({0x2007}));
  EXPECT_EQ(Value("TGT_1"), 222);
  Var("TAB_CMPCMD").attributes = 0x40000000u;  // not tunable: no update
  ASSERT_TRUE(SetCodes({0x1001}));
  EXPECT_EQ(Value("TGT_1"), 222);
}

// --- Display texts -------------------------------------------------------------------

TEST_F(LoadTest, DisplayTextsOfDisplaysAndMaps) {
  // Mode B 0x0A00 gives channel B a display H. The three extra maps test how a map identifier
  // reaches a display through its axes, scale selector and scale variables.
  auto b = LoadTrimset(States(0x08, 0x0A00, 2, 0, 1, 100, {0x2007}));
  // Map identifiers: a map on the line scale of display A L (high half -1,
  // low half 0), one on the column scale of display B H.
  b.Map("MAP_ON_AL", sis::testkit::LineMap({1, 2}), kValueMap)
      .Put(code::kAxes, Datum::Int(static_cast<int32_t>(0xFFFF0000u)))
      .Put(code::kScaleSelector, Datum::Int(0))
      .Put(code::kReadLineScale, Datum::Int(kDisplayAL));
  b.Map("MAP_ON_BH", sis::testkit::LineMap({1, 2}), kValueMap + 1)
      .Put(code::kAxes, Datum::Int(0x0000FFFF))
      .Put(code::kScaleSelector, Datum::Int(1))
      .Put(code::kReadAltColumnScale, Datum::Int(kDisplayBH))
      .Put(code::kMapOwnTable, Datum::Words(sis::host::BuildMap(MapParts{{0, 0, 0, 0, 0, 0xFFFF}, {10}, {0, 5}, {{1, 2}}})));
  b.Map("MAP_OTHER", sis::testkit::LineMap({1, 2}), kValueMap + 2)
      .Put(code::kAxes, Datum::Int(static_cast<int32_t>(0xFFFF0001u)))
      .Put(code::kScaleSelector, Datum::Int(0))
      .Put(code::kReadLineScale, Datum::Int(kDisplayAL));
  Open(b);
  ASSERT_TRUE(Boxes().empty());
  struct Case {
    int32_t sta;
    int32_t id;
    const char* text;
  };
  const Case cases[] = {
      {2, kDisplayAL, "  30 %"},         // normal: the host's format of the base
      {0, kDisplayAL, "     TOV"},
      {1, kDisplayAL, "  30 %"},         // no cut-off bit on A L
      {1, kDisplayBH, "  CUTOFF"},       // B H: 0x0A00 holds 0x200
      {0, kDisplayBH, "     TOV"},
      {0, kValueMap, "  30 %"},          // line scale of A L, line zero; A L has no 0x02
      {1, kValueMap + 1, " TOV+CUT"},    // its own table has column zero; B H has 0x200
      {0, kValueMap + 2, "  30 %"},      // scale reference 1: no state text
      {0, kStaId, "        "},           // not a map
      {0, 0x7777, "        "},           // unknown identifier
  };
  // STA is set before each text request, so the texts follow the live state. A value item or an
  // unknown identifier gets eight blanks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(Set("ETAT_STA", Datum::Int(c.sta)));
    EXPECT_EQ(Affval(c.id, 30), c.text);
  }
  EXPECT_TRUE(Boxes().empty());
}

// Mode 0x03 with TMB 1 and code 0x2008 in use gives the bang texts. After TMB returns to 0, the
// map shows the tick-over and cut-off text and the display shows tick over.
TEST_F(LoadTest, BangTextsOfMaps) {
  auto b = LoadTrimset(States(0x03, 0x1000, 0, 2, 1, 100, {0x2008}));
  b.Map("MAP_ON_AL", sis::testkit::LineMap({1, 2}), kValueMap)
      .Put(code::kAxes, Datum::Int(static_cast<int32_t>(0xFFFF0000u)))
      .Put(code::kScaleSelector, Datum::Int(0))
      .Put(code::kReadLineScale, Datum::Int(kDisplayAL));
  Open(b);
  EXPECT_EQ(Affval(kValueMap, 30), "TOV+BANG");
  EXPECT_EQ(Affval(kDisplayAL, 30), "    BANG");
  ASSERT_TRUE(Set("ETAT_TMB", Datum::Int(0)));
  EXPECT_EQ(Affval(kValueMap, 30), " TOV+CUT");
  EXPECT_EQ(Affval(kDisplayAL, 30), "     TOV");
}

// A plain request sends 8 input bytes with the value at byte 4. Flag 1 sends 12 bytes.
TEST_F(LoadTest, HostFormattingAsksAndIsReadWithinItsCount) {
  Open(LoadTrimset());
  EXPECT_EQ(Affval(kDisplayAL, 42, 0), "  30 %");
  const auto& plain = host.Calls().back();
  ASSERT_EQ(plain.code, code::kFormatValue);
  EXPECT_EQ(plain.name, "LOAD_A");
  ASSERT_EQ(plain.in.count, 8);
  EXPECT_EQ(plain.in.bytes[4], 42);
  EXPECT_EQ(Affval(kDisplayAL, 42, 1), "  30 %");
  EXPECT_EQ(host.Calls().back().in.count, 12);

  // A reply counted as 3 bytes is cut at 3 even without a NUL, giving "ABC".
  host.Override(code::kFormatValue, "LOAD_A", 0, Datum::Raw(3, "ABCDEF", 6));  // no NUL within the count
  EXPECT_EQ(Affval(kDisplayAL, 42), "ABC");
  // This overridden reply makes the text blank and shows the host-error message box.
  host.Override(code::kFormatValue, "LOAD_A", 2);
  EXPECT_EQ(Affval(kDisplayAL, 42), "        ");
  EXPECT_EQ(LastBox(), "VALTOR\nAction canceled\nDll target error");
}

TEST(LoadFrench, TextsComeFromTheSatellite) {
  // Language 1036 makes the session load its texts from the satellite, so tick over and cut off
  // appear as "RAL" and "COUPURE".
  LoadSession s({.language = 1036});
  s.Open(LoadTrimset(States(0x08, 0x0A00, 0, 0, 0, 100)));
  EXPECT_EQ(s.Affval(kDisplayAL, 30), "     RAL");
  EXPECT_EQ(s.Affval(kDisplayBH, 30), "     RAL");
  ASSERT_TRUE(s.Set("ETAT_STA", Datum::Int(1)));
  EXPECT_EQ(s.Affval(kDisplayBH, 30), " COUPURE");
}

}  // namespace
}  // namespace loadtest
