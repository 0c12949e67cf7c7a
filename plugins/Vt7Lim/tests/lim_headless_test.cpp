// The RPM limiter dialog driven through SIS_UI_ANSWERS and observed through
// SIS_UI_LOG, from a host that installs no user interface of its own.
#include <gtest/gtest.h>

#include <fstream>

#include "lim_fixture.h"
#include "resource_ids.h"
#include "sis/testkit/headless_files.h"

namespace limtest {
namespace {

namespace res = vt7lim::res;

class LimHeadless : public ::testing::Test, public LimSession, public sis::testkit::HeadlessFiles {
 protected:
  LimHeadless() : LimSession(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt7lim") {}
};

TEST_F(LimHeadless, TheRaceLimitRefusedAbove65535ThenTaken) {
  Build(8);
  Open();
  std::ofstream(answers_) << "type " << res::kRaceLimit << " 70000\n"
                          << "ok\n"
                          << "ok\n"
                          << "type " << res::kRaceLimit << " 13000\n"
                          << "ok\n";
  ASSERT_TRUE(Begin("LIM_SET"));
  Pump();
  EXPECT_EQ(LinesOf("DIALOG"), std::vector<std::string>{"DIALOG 1014 RPM limiter configuration BENCH"});
  EXPECT_EQ(LinesOf("MSGBOX"), std::vector<std::string>{"MSGBOX error Please enter an integer between 0 and 65535."});
  EXPECT_TRUE(LinesOf("REFUSED").empty());
  EXPECT_EQ(Words(kTable)[2], 13000);
  EXPECT_EQ(Sent(), std::vector<std::string>{std::string(kTable) + ":-1"});
}

}  // namespace
}  // namespace limtest
