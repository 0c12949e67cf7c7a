// The map scale dialog driven through SIS_UI_ANSWERS and observed through
// SIS_UI_LOG, from a host that installs no user interface of its own.
#include <gtest/gtest.h>

#include <fstream>

#include "mrg_fixture.h"
#include "resource_ids.h"
#include "sis/testkit/headless_files.h"

namespace mrgtest {
namespace {

namespace res = vt5mrg::res;

class MrgHeadless : public ::testing::Test, public MrgSession, public sis::testkit::HeadlessFiles {
 protected:
  MrgHeadless() : MrgSession(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt5mrg") {}
};

TEST_F(MrgHeadless, ChoosingTheThrottleAmongTheAdvancedData) {
  Build(8);
  Open();
  std::ofstream(answers_) << "check " << res::kAdvanced << " 1\n"
                          << "select " << res::kVertical << " 2\n"
                          << "ok\n";
  ASSERT_TRUE(Begin("MRG_SET"));
  Pump();
  EXPECT_EQ(LinesOf("DIALOG"), std::vector<std::string>{"DIALOG 1012 Rev averaging BENCH"});
  EXPECT_TRUE(LinesOf("REFUSED").empty());
  EXPECT_EQ(Words(kStructure), (std::vector<uint16_t>{10, 1, 2, kThrottle & 0xFFFF, kThrottle >> 16}));
  EXPECT_EQ(Sent(), std::vector<std::string>{std::string(kStructure) + ":-1"});
}

}  // namespace
}  // namespace mrgtest
