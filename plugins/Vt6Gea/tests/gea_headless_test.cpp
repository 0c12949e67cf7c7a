// The gearbox dialog and the gears recording driven through SIS_UI_ANSWERS
// and observed through SIS_UI_LOG, from a host with no user interface of
// its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gea_fixture.h"
#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"
#include "sis/testkit/headless_files.h"

namespace geatest {
namespace {

namespace fs = std::filesystem;

// Scripted answers are turned off, so the plug-in reads the answers_ file through the headless
// backend and logs what it shows.
class GeaHeadless : public ::testing::Test, public sis::testkit::Session, public sis::testkit::HeadlessFiles {
 protected:
  GeaHeadless() : Session(sis::testkit::SessionOptions{.scriptedUi = false}), HeadlessFiles("vt6gea") {}
};

TEST_F(GeaHeadless, GearboxDialogAndRecordingFromFiles) {
  Open(GeaTrimset(8));
  const int32_t sheetTab = sis::PropertySheet::kSheetTabId;
  // The answers are used in order by each dialog and box that appears: record one gear and cancel,
  // try gap 10001, then settle on 250.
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
  // Only the gap of 10001 raises a box; the cancelled recording raises none.
  const auto boxes = LinesOf("MSGBOX");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "MSGBOX warning VALTOR\\nMinimum blanking time out of limits");
  EXPECT_FALSE(LinesOf("CTRL 1011 1065 edit").empty());
  // The last answers leave 250 as word 1 of the table.
  EXPECT_EQ(Words(kGearbox)[1], 250);
  std::vector<std::string> transmitted;
  for (const auto& t : host.Transmissions()) transmitted.push_back(t.variable);
  // The written gearbox table is the only transmission.
  EXPECT_EQ(transmitted, std::vector<std::string>{kGearbox});
}

}  // namespace
}  // namespace geatest
