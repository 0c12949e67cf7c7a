// Both dialogs driven through SIS_UI_ANSWERS and observed through SIS_UI_LOG,
// from a host that installs no user interface of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "mis_fixture.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"

namespace {

using namespace mistest;
namespace fs = std::filesystem;
namespace res = vt8mis::res;

class MisHeadless : public ::testing::Test, public sis::testkit::Session, public sis::testkit::HeadlessFiles {
 protected:
  // Session is built before HeadlessFiles, in the order the bases are listed; with scriptedUi
  // false no scripted interface is installed, so the platform's default headless backend answers
  // both dialogs from the answers file and writes what it shows to the log.
  MisHeadless() : Session(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt8mis") {}
};

TEST_F(MisHeadless, CoilThenCutoffDialogs) {
  Load(MisTrimset(1));
  // The answers are read in order: 0 cylinders with distributed checked makes the first OK open a
  // box, the next "ok" closes it, 6 cylinders lets the OK be accepted, and the second dialog then
  // gets cut choice 0 and its OK.
  std::ofstream(answers_) << "type " << res::kCylinders << " 0\n"
                          << "check " << res::kDistributed << " 1\n"
                          << "ok\n"
                          << "ok\n"
                          << "type " << res::kCylinders << " 6\n"
                          << "ok\n"
                          << "select " << res::kCutChoice << " 0\n"
                          << "ok\n";
  ASSERT_TRUE(Begin(kCoilAction));
  ASSERT_TRUE(Begin(kCutAction));
  // Pump delivers the host's pending events, including the machine's transmission reports, before
  // the log and the finished state are read.
  Pump();
  EXPECT_EQ(LinesOf("DIALOG"), (std::vector<std::string>{"DIALOG 1004 Ignition coil loading BENCH 8",
                                                         "DIALOG 1011 Deceleration cutoff setting BENCH 8"}));
  ASSERT_EQ(LinesOf("MSGBOX").size(), 1u);
  EXPECT_NE(LinesOf("MSGBOX")[0].find("needs the number of cylinders"), std::string::npos);
  // The map is computed from the unchanged times with 20000000, the value the distributed setting
  // on 6 cylinders leads to here; the fixture's 4 full static cylinders give 120000000 in the
  // other tests.
  EXPECT_EQ(Words(kMap), mis::ComputeCoilMap(kDecreasingTimes, 20000000));
  EXPECT_EQ(Var(kCutoff).value, 0);
  EXPECT_TRUE(Finished(kCoilAction));
  EXPECT_TRUE(Finished(kCutAction));
}

}  // namespace
