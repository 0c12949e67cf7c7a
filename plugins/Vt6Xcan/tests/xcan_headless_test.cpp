// The frame editor driven through SIS_UI_ANSWERS and observed through
// SIS_UI_LOG, from a host that installs no user interface of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "resource_ids.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"
#include "xcan_fixture.h"

namespace xcantest {
namespace {

namespace fs = std::filesystem;
namespace res = vt6xcan::res;

class XcanHeadless : public ::testing::Test, public XcanSession, public sis::testkit::HeadlessFiles {
 protected:
  XcanHeadless() : XcanSession(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt6xcan") {}
};

TEST_F(XcanHeadless, FrameEditorRefusesThenTakesThePeriod) {
  Build(8);
  Open();
  std::ofstream(answers_) << "type " << res::kPeriod << " 5\n"
                          << "ok\n"
                          << "ok\n"
                          << "type " << res::kPeriod << " 30\n"
                          << "ok\n";
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  EXPECT_EQ(LinesOf("DIALOG"), std::vector<std::string>{"DIALOG 1020 Auxiliary CAN setting BENCH"});
  EXPECT_EQ(LinesOf("MSGBOX"),
            std::vector<std::string>{
                "MSGBOX error BENCH\\nThe period between frame emissions must be from 10 to 60000 milliseconds."});
  EXPECT_EQ(LinesOf("ITEM 1020 1103").size(), LinesOf("END 1020").size() * 2);  // two frame tabs in each snapshot
  EXPECT_TRUE(LinesOf("REFUSED").empty());
  EXPECT_EQ(Words("TAB_XCAN")[5], 30);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_XCAN:-1"});
}

}  // namespace
}  // namespace xcantest
