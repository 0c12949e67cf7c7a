// The engine configuration dialog driven through SIS_UI_ANSWERS and observed
// through SIS_UI_LOG, from a host without a user interface of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "emg_fixture.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"

namespace vt6emg::testing {
namespace {

namespace fs = std::filesystem;

class HeadlessEmg : public ::testing::Test, public sis::testkit::Session, public sis::testkit::HeadlessFiles {
 protected:
  HeadlessEmg() : Session(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt6emg") {}
};

TEST_F(HeadlessEmg, TheDialogIsDrivenFromFiles) {
  Open(CleanTrimset());
  ASSERT_TRUE(LinesOf("MSGBOX").empty());
  std::ofstream(answers_) << "select " << res::kCylinders << " 5\n"
                          << "tab " << res::kTabs << " 2\n"
                          << "type " << res::kDelay << " 101\n"
                          << "tab " << res::kTabs << " 3\n"
                          << "ok\n"
                          << "type " << res::kDelay << " 20\n"
                          << "ok\n";
  ASSERT_TRUE(Begin(kAction));
  Pump();

  // The pages are child windows; the modal dialog shows its engine page first.
  const auto dialogs = LinesOf("DIALOG ");
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "DIALOG 1010 Engine management configuration Bench"),
            dialogs.end());
  EXPECT_EQ(LinesOf("MSGBOX"), std::vector<std::string>{"MSGBOX error Bench\\nThe Ignition delay is too high"});
  // Six cylinders leave twin spark allowed on eight channels.
  EXPECT_FALSE(LinesOf("CTRL 1011 1092 radio 1").empty());
  EXPECT_TRUE(LinesOf("REFUSED").empty());
  EXPECT_EQ(Words("TAB_CNFENG"), (std::vector<uint16_t>{10, 6, 2, 4, 20}));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_CNFVLM:-1", "TAB_VLMDES1:-1", "TAB_CNFENG:-1"}));
  EXPECT_TRUE(Finished(kAction));
}

}  // namespace
}  // namespace vt6emg::testing
