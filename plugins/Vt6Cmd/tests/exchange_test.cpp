// The editing exchanges of Vt6Cmd from begin to reset, with the dialogs
// driven by script: the output dialog, the pilot map dialog, the standard
// pages and the map normalisation.
#include "cmd_fixture.h"
#include "sis/platform/dialog.h"

namespace vt6cmd::testing {
namespace {

constexpr int32_t kAllPwm = 0x85;
constexpr int32_t kAllPwmTwin = 0x1183;
constexpr int32_t kSheetTab = sis::PropertySheet::kSheetTabId;

// Outputs 1 and 2 name each other as twins; the last output has maps only when lastHasMaps is set.
std::vector<Out> Outputs(bool lastHasMaps = false) {
  return {
      {Rec(0x8000, 0x13, kAllPwm, 0, 0), Tab(0x2000, 0, 100, kRpmId)},
      {Rec(0x800, 0, 0, kAllPwmTwin, 0, 2), Tab(0x2800, 0x800, 200)},
      {Rec(0x800, 0, 0, kAllPwmTwin, 0, 1), Tab(1, 0x800, 0)},
      {Rec(0, 0, 0, 0, 0x3), Tab(0x3001, 0, 2), lastHasMaps},
  };
}

// Turns the eleven fields into the stored form that Words returns, so the two can be compared.
std::vector<uint16_t> Table(std::vector<uint16_t> fields) { return sis::host::WordTable(fields); }

using Exchange = CmdHost;

TEST_F(Exchange, ANewCodeIsWrittenTransmittedAndTheMachineReset) {
  Open(MakeTrimset(Outputs()));
  // Codes offered: 1, 0x1000, 0x1001, 0x1004, 0x2000, 0x2002, 0x2007.
  Dialog(std::to_string(res::kOutputDialog), [](DialogDriver& d) {
    // Index 5 in the offered list is 0x2002; the written table also drops the old RPM line axis.
    d.Select(res::kCode, 5).Type(res::kParameter, "150").Ok();
  });
  // Answering yes to the reset question produces exactly one machine reset.
  Box("Do you want that Dravix do it now", "yes");
  ASSERT_TRUE(host.Begin(instance, "CMDSET_0"));
  host.Pump();
  EXPECT_EQ(Words(Part(0)), Table(Tab(0x2002, 0, 150)));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CMD_0:-1"}));
  EXPECT_EQ(host.MachineResets(instance), 1);
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"8:CMDSET_0"});
  EXPECT_EQ(host.Running(instance, "Vt6Cmd"), nullptr);
  EXPECT_EQ(Text(Desc(0)), "Camshaft PWM command (150 Hz)\nStandard command mode");
  EXPECT_TRUE(ui.TakeFaults().empty());
}

TEST_F(Exchange, TheTwinPartnerFollowsThePair) {
  Open(MakeTrimset(Outputs()));
  // Codes offered: 1, 0x2800, 0x2801, 0x2807, 0x2808, 0x280C.
  Dialog(std::to_string(res::kOutputDialog), [](DialogDriver& d) {
    // Index 4 is 0x2808; the twin partner, output 2, receives 0x280C with the same mode and
    // parameter, and both tables are transmitted.
    d.Select(res::kCode, 4).Type(res::kParameter, "400").Ok();
  });
  Box("must be reset", "no");
  ASSERT_TRUE(host.Begin(instance, "CMDSET_1"));
  host.Pump();
  EXPECT_EQ(Words(Part(1)), Table(Tab(0x2808, 0x800, 400)));
  EXPECT_EQ(Words(Part(2)), Table(Tab(0x280C, 0x800, 400)));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CMD_1:-1", "TAB_CMD_2:-1"}));
  EXPECT_EQ(host.MachineResets(instance), 0);
  EXPECT_EQ(Text(Desc(1)), "Motorised throttle PWM twin command positive asynchronous output (400 Hz)\nPush-Pull command mode");
  // Saving succeeds, so the new pair passes every final check.
  EXPECT_TRUE(host.Save(instance));
}

TEST_F(Exchange, OkIsRefusedWhileAChoiceBreaksACheck) {
  Open(MakeTrimset(Outputs()));
  Dialog(std::to_string(res::kOutputDialog), [](DialogDriver& d) {
    // A parameter of 5 breaks a check, so Ok is refused with a box and the script then cancels;
    // PendingAnswers of zero shows that every scripted answer was consumed.
    d.Type(res::kParameter, "5").Ok();
    d.Cancel();
  });
  Box("Parametric value out off limits");
  ASSERT_TRUE(host.Begin(instance, "CMDSET_0"));
  host.Pump();
  EXPECT_EQ(Words(Part(0)), Table(Tab(0x2000, 0, 100, kRpmId)));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"8:CMDSET_0"});
  EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(Exchange, AChangeDuringTheTransferIsPublishedAtTheReset) {
  Open(MakeTrimset(Outputs()));
  const std::string before = Text(Desc(3));
  std::vector<std::string> probes;  // the description as it is while the dialog is shown
  Dialog(std::to_string(res::kOutputDialog), [&](DialogDriver& d) {
    // The change made while the dialog is open is not shown until the exchange ends; the error
    // description and the failed save show that the new table breaks a check.
    EXPECT_TRUE(SetWords(Part(3), Tab(0x3001, 0, 99)));
    probes.push_back(Text(Desc(3)));
    d.Cancel();
  });
  ASSERT_TRUE(host.Begin(instance, "CMDSET_0"));
  host.Pump();
  EXPECT_EQ(probes, std::vector<std::string>{before});
  EXPECT_EQ(Text(Desc(3)), "Error or unknown configuration\n");
  EXPECT_FALSE(host.Save(instance));
}

TEST_F(Exchange, ThePilotMapDialogSetsItsAxes) {
  Open(MakeTrimset(Outputs()));
  // TPS is offered only once "advanced" is ticked.
  Dialog(std::to_string(res::kMapDialog), [](DialogDriver& d) {
    // TPS becomes selectable only after advanced is ticked; the table then holds TPS as the line
    // axis, RPM as the column axis and advanced word 1.
    d.Select(res::kColumnAxis, 1).Check(res::kAdvanced, true).Select(res::kLineAxis, 2).Ok();
  });
  ASSERT_TRUE(host.Begin(instance, "MAPSET_0"));
  host.Pump();
  EXPECT_EQ(Words(Part(0)), Table(Tab(0x2000, 0, 100, kTpsId, kRpmId, 1)));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CMD_0:-1"}));
  EXPECT_EQ(host.MachineResets(instance), 0);
  // The pilot map's axis entries are set to match the table's axes.
  EXPECT_EQ(ts->Entry(0x40062, Map(0))->datum, Datum::Int(kTpsId));
  EXPECT_EQ(ts->Entry(0x40064, Map(0))->datum, Datum::Int(kRpmId));
}

TEST_F(Exchange, AFileInstanceWritesWithoutTransmitting) {
  // Instance 2 is a file instance, so Ok writes the table but sends nothing.
  Open(MakeTrimset(Outputs(), 2));
  Dialog(std::to_string(res::kOutputDialog), [](DialogDriver& d) { d.Type(res::kParameter, "150").Ok(); });
  ASSERT_TRUE(host.Begin(instance, "CMDSET_0"));
  host.Pump();
  // Word 10 of the stored table holds the parameter.
  EXPECT_EQ(Words(Part(0))[10], 150);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"2:CMDSET_0"});
}

TEST_F(Exchange, StandardPagesNeedEveryPilotMap) {
  Open(MakeTrimset(Outputs(false)));
  ASSERT_TRUE(host.Begin(instance, "AUXSET"));
  host.Pump();
  ASSERT_EQ(Boxes().size(), 1u);
  // The last output has no pilot map, so the standard pages refuse to open, naming Output 4 from
  // its label.
  EXPECT_EQ(Boxes()[0], "error: BENCH\nOutput 4\nThe data to be tuned has not been received from the machine\n\nThe setting can not be done yet");
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"8:AUXSET"});
}

TEST_F(Exchange, StandardPagesEditEveryOutput) {
  Open(MakeTrimset(Outputs(true)));
  Dialog("Auxiliary outputs standard configuration BENCH", [](DialogDriver& d) {
    // Types into the first page, switches to the fourth page (output index 3) and types there;
    // only those two outputs are written and sent.
    d.Type(res::kParameter, "300").Tab(kSheetTab, 3).Type(res::kParameter, "4").Ok();
  });
  ASSERT_TRUE(host.Begin(instance, "AUXSET"));
  host.Pump();
  EXPECT_EQ(Words(Part(0))[10], 300);
  EXPECT_EQ(Words(Part(3))[10], 4);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CMD_0:-1", "TAB_CMD_3:-1"}));
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"8:AUXSET"});
  EXPECT_TRUE(ui.TakeFaults().empty());
}

struct NormalisationCase {
  const char* what;
  std::vector<uint16_t> table;
  std::vector<uint16_t> values;
  std::vector<uint16_t> after;
  std::string box;
  uint32_t partAttributes = 0x80000000u;  // 0: the table has not been received
};

// On-off maps clamp every nonzero value to 1 and PWM maps clamp values above 0x8000, while an
// output in error, a table with an unknown format or a table not yet received leaves the map
// untouched and shows a box.
const NormalisationCase kNormalisationCases[] = {
    {"on-off", Tab(0x1001, 0, 0), {0, 1, 2, 300}, {0, 1, 1, 1}, ""},
    {"PWM within range", Tab(0x2000, 0, 100), {0, 1, 2, 0x8000}, {0, 1, 2, 0x8000}, ""},
    {"PWM above range", Tab(0x2000, 0, 100), {0, 0x9000, 2, 0xFFFF}, {0, 0x8000, 2, 0x8000}, ""},
    {"output in error", Tab(0x2000, 0, 5), {0, 0x9000, 2, 0xFFFF}, {0, 0x9000, 2, 0xFFFF},
     "BENCH\nOutput 1\nThe configuration has first to be corrected before operating on the map\nAction canceled"},
    {"table format unknown", {2, 5, 7, 0x2000, 0, 0, 0, 0, 0, 100, 0, 0}, {0, 0x9000, 2, 0xFFFF}, {0, 0x9000, 2, 0xFFFF},
     "BENCH\nOutput 1\nTRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\n"
     "Command table format unknown\nAction canceled"},
    {"table not received", Tab(0x2000, 0, 100), {0, 0x9000, 2, 0xFFFF}, {0, 0x9000, 2, 0xFFFF},
     "BENCH\nOutput 1\nThe data to be tuned has not been received from the machine\n\nThe setting can not be done yet",
     0},
};
using Normalisation = CmdHostWith<NormalisationCase>;

TEST_P(Normalisation, ClampsTheMapByCommandFamily) {
  const NormalisationCase& c = GetParam();
  TrimsetBuilder t = MakeTrimset({{Rec(0, 0x13, kAllPwm, 0, 0), c.table}});
  t.Find(Map(0))->words = sis::host::BuildMap(LineMap(c.values));
  t.Var(Part(0)).Attributes(c.partAttributes);
  Open(t);
  ASSERT_TRUE(Begin("NORM_0"));
  Pump();
  const auto& words = ts->Find(Map(0))->words;
  // Compares the map's last four words, which are the four line values.
  EXPECT_EQ(std::vector<uint16_t>(words.end() - 4, words.end()), c.after);
  const bool changed = c.values != c.after;
  // A transmission happens only when normalisation changed a value.
  EXPECT_EQ(host.Transmissions().size(), changed ? 1u : 0u);
  EXPECT_EQ(ui.Messages().empty() ? std::string() : ui.Messages()[0].text, c.box);
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"8:NORM_0"});
}

// CaseName gives each instance its case's name.
INSTANTIATE_TEST_SUITE_P(Exchange, Normalisation, ::testing::ValuesIn(kNormalisationCases), CaseName());

}  // namespace
}  // namespace vt6cmd::testing
