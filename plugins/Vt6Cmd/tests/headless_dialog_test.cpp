// The output dialog driven entirely through SIS_UI_ANSWERS and observed
// through SIS_UI_LOG, from a host that installs no user interface of its own:
// what a batch host or an acceptance check sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "resource_ids.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace vt6cmd::testing {
namespace {

namespace fs = std::filesystem;
using sis::testkit::Session;
using sis::testkit::SessionOptions;
using sis::testkit::TrimsetBuilder;

// Words 1..11 of an output configuration table.
std::vector<uint16_t> OutputTable(uint16_t code, uint16_t parameter) {
  return {2, 5, 7, code, 0, 0, 0, 0, 0, parameter, 0};
}

class HeadlessDialog : public ::testing::Test, public Session, public sis::testkit::HeadlessFiles {
 protected:
  HeadlessDialog() : Session(SessionOptions{.scriptedUi = false}), HeadlessFiles("vt6cmd") {}

  void SetUp() override {
    // One PWM output on a machine instance, no rules texts, no pilot maps.
    trimset.Longs("TAB_CNFCMD", {12, 13, 10, 11, 100, 0, 0, 200, 0x8000, 0x13, 0, 0x85, 0, 0, 0, 0xFFFF}, 9);
    trimset.Words("TAB_CMD_0", OutputTable(0x2000, 100), 100).Label("Output 1");
    trimset.Text("TXT_CMD_0", "", 200).Label("Output 1");
    trimset.Words("TAB_CMDCOMP", {}, 10);
    trimset.Words("TAB_SENCOMP", {50, 0, 0, 0, 0, 0, 300}, 11);
    trimset.Value("RPM", 0, 50).Category(3);
    trimset.Value("ENGINE_RPMMES_0", 0, 60);
    trimset.Constant("VALUSER_LSTSEL", 1).Constant("VALUSER_LSTUTI", 2);
    trimset.Query(5, 5).Machine("Bench");
    trimset.Action("CMDSET_0", "TXT_CMD_0", "Vt6Cmd");
    trimset.Plugin("Vt6Cmd").Opens("TAB_CNFCMD");
  }
  std::vector<std::string> Log() const { return LinesOf(""); }

  TrimsetBuilder trimset{8};
};

TEST_F(HeadlessDialog, OutputDialogIsObservedAndDrivenFromFiles) {
  Open(trimset);
  ASSERT_TRUE(LinesOf("MSGBOX").empty()) << Log().front();

  // Codes offered: 1, 0x1000, 0x1001, 0x1004, 0x2000 (current), 0x2002, 0x2007.
  std::ofstream(answers_) << "select " << res::kCode << " 5\n"
                             "type " << res::kParameter << " 150\n"
                             "click 4242\n"
                             "ok\n"
                             "yes\n";
  ASSERT_TRUE(Call("DEBSETCMD", "CMDSET_0"));

  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "DIALOG 1013 Output 1 Bench");
  // A snapshot at opening, after the selection and after the typing, each whole.
  EXPECT_EQ(LinesOf("END 1013").size(), 3u);
  const auto combos = LinesOf("CTRL 1013 1003 combo");
  ASSERT_EQ(combos.size(), 3u);
  EXPECT_NE(combos[0].find(" 4 "), std::string::npos) << combos[0];  // selection index field
  EXPECT_NE(combos[1].find(" 5 "), std::string::npos) << combos[1];
  EXPECT_EQ(LinesOf("ITEM 1013 1003").size(), 3u * 7u);
  const auto edits = LinesOf("CTRL 1013 1008 edit");
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].substr(edits[0].size() - 4), " 100");
  EXPECT_EQ(edits[2].substr(edits[2].size() - 4), " 150");
  EXPECT_EQ(LinesOf("REFUSED"), std::vector<std::string>{"REFUSED click 4242"});
  const auto boxes = LinesOf("MSGBOX");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("MSGBOX question Bench\\nThe machine must be reset", 0), 0u) << boxes[0];

  // OK wrote the edited table, which went to the machine.
  const std::vector<uint16_t> written = {24, 2, 5, 7, 0x2002, 0, 0, 0, 0, 0, 150, 0};
  EXPECT_EQ(Words("TAB_CMD_0"), written);
  std::vector<std::string> transmitted;
  for (const auto& t : host.Transmissions()) transmitted.push_back(t.variable);
  EXPECT_EQ(transmitted, std::vector<std::string>{"TAB_CMD_0"});
}

}  // namespace
}  // namespace vt6cmd::testing
