// The gearbox dialog and the gears recording driven through SIS_UI_ANSWERS
// and observed through SIS_UI_LOG, from a host with no user interface of
// its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gea_fixture.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"

namespace geatest {
namespace {

namespace fs = std::filesystem;

class GeaHeadless : public ::testing::Test, public sis::testkit::Session {
 protected:
  GeaHeadless() : Session(sis::testkit::SessionOptions{.scriptedUi = false}) {}

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sis-vt6gea-headless-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    log_ = (dir_ / "ui.log").string();
    answers_ = (dir_ / "answers.txt").string();
    setenv("SIS_UI_LOG", log_.c_str(), 1);
    setenv("SIS_UI_ANSWERS", answers_.c_str(), 1);
    sis::SetBackend(nullptr);
    sis::DefaultHeadlessBackend().ResetAnswers();
  }
  void TearDown() override {
    unsetenv("SIS_UI_LOG");
    unsetenv("SIS_UI_ANSWERS");
    sis::DefaultHeadlessBackend().ResetAnswers();
    fs::remove_all(dir_);
  }
  std::vector<std::string> LinesOf(const std::string& prefix) const {
    std::vector<std::string> out;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  fs::path dir_;
  std::string log_;
  std::string answers_;
};

TEST_F(GeaHeadless, GearboxDialogAndRecordingFromFiles) {
  Open(GeaTrimset(8));
  const int32_t sheetTab = sis::PropertySheet::kSheetTabId;
  std::ofstream(answers_) << "click " << res::kRecordGears << "\n"
                          << "click " << res::kRecordNext << "\n"
                          << "cancel\n"
                          << "tab " << sheetTab << " 1\n"
                          << "type " << res::kGap << " 10001\n"
                          << "ok\n"
                          << "ok\n"
                          << "type " << res::kGap << " 250\n"
                          << "ok\n";
  ASSERT_TRUE(Begin(kAction));
  const auto dialogs = LinesOf("DIALOG");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0], "DIALOG 1008 Gearbox setting VALTOR");  // the active page's template
  EXPECT_EQ(dialogs[1], "DIALOG 1016 Gears potentiometer values recording VALTOR");
  const auto boxes = LinesOf("MSGBOX");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "MSGBOX warning VALTOR\\nMinimum blanking time out of limits");
  EXPECT_FALSE(LinesOf("CTRL 1011 1065 edit").empty());
  EXPECT_EQ(Words(kGearbox)[1], 250);
  std::vector<std::string> transmitted;
  for (const auto& t : host.Transmissions()) transmitted.push_back(t.variable);
  EXPECT_EQ(transmitted, std::vector<std::string>{kGearbox});
}

}  // namespace
}  // namespace geatest
