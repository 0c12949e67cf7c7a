// The tick-over dialog driven through SIS_UI_ANSWERS and observed through
// SIS_UI_LOG, from a host without a user interface of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cal_fixture.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"

namespace caltest {
namespace {

namespace fs = std::filesystem;

// The session runs without a scripted UI, so the headless backend takes its answers from the
// answers_ file and writes DIALOG and MSGBOX lines to the log.
class CalHeadless : public ::testing::Test, public sis::testkit::Session, public sis::testkit::HeadlessFiles {
 protected:
  CalHeadless() : Session(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt6cal") {}
};

TEST_F(CalHeadless, TickOverDialogRefusesThenTakesTheValues) {
  Open(CalTrimset(1));
  // Types 70000, Ok (refused), Ok to close the error box, then types 1250 and Ok, which the dialog
  // accepts.
  std::ofstream(answers_) << "type " << res::kBase << " 70000\n"
                          << "ok\n"
                          << "ok\n"
                          << "type " << res::kBase << " 1250\n"
                          << "ok\n";
  // Instance 1 is a file, so the values are written without a machine and the action still
  // finishes.
  ASSERT_TRUE(Call("DEBSETRAP", kRapAction));
  const auto dialogs = LinesOf("DIALOG");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], "DIALOG 1009 Tick-over tuning with throttle BENCH 6");
  // Only the first Ok gives a box; newlines appear escaped in the log.
  EXPECT_EQ(LinesOf("MSGBOX"),
            std::vector<std::string>{"MSGBOX error BENCH 6\\nPlease enter an integer between 0 and 65535."});
  EXPECT_EQ(Var("BASE_REGRAL").value, 1250);
  EXPECT_TRUE(Finished(kRapAction));
}

}  // namespace
}  // namespace caltest
