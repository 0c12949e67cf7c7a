// Vt6Srn's dialogs in a host without a user interface of its own: the type
// dialog answered from SIS_UI_ANSWERS, the modeless angle dialog shown in
// SIS_UI_LOG and ended by the host's reset.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SrnAngle.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"
#include "srn_fixture.h"

namespace srntest {
namespace {

namespace fs = std::filesystem;

class SrnHeadless : public ::testing::Test, public sis::testkit::Session, public sis::testkit::HeadlessFiles {
 protected:
  SrnHeadless() : Session(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt6srn") {}
};

TEST_F(SrnHeadless, TheDialogsRunWithoutAUserInterface) {
  Open(SrnTrimset(1));
  std::ofstream(answers_) << "click " << res::kHall << "\nok\n";
  ASSERT_TRUE(Begin(kRpmTypeAction));
  EXPECT_EQ(LinesOf("DIALOG 1009"), std::vector<std::string>{"DIALOG 1009 RPM sensor configuration BENCH"});
  EXPECT_EQ(Words(kRpmType), WordsOf({2}));
  EXPECT_TRUE(Finished(kRpmTypeAction));

  ASSERT_TRUE(Begin(kRpmAngleAction));
  EXPECT_EQ(LinesOf("DIALOG 1020"), std::vector<std::string>{"DIALOG 1020 Top Dead Center Reference tuning BENCH"});
  EXPECT_FALSE(LinesOf("CTRL 1020 " + std::to_string(res::kTdcDegrees)).empty());
  EXPECT_FALSE(Finished(kRpmAngleAction));
  ASSERT_TRUE(Call("RSTANGSRN", kRpmAngleAction));
  EXPECT_TRUE(LinesOf("MSGBOX").empty());
}

}  // namespace
}  // namespace srntest
