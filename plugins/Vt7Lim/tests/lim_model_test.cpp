// The limiter table's check and upgrade and the dialog's decisions, on their own.
#include <gtest/gtest.h>

#include "LimConfig.h"
#include "LimEditSession.h"
#include "resource_ids.h"

namespace {

namespace res = vt7lim::res;

// Makes a table of lim::kTableWords zero words with the byte size 30 in word 0 and the given
// target in word 1; every other limit stays 0.
sis::WordTable Table(uint16_t target) {
  sis::WordTable t(lim::kTableWords, 0);
  t[0] = 30;
  t[1] = target;
  return t;
}

// A supported word is valid with a target bit 1 or 2, optionally plus 0x8000. It is refused with
// no target bit (0, 0x8000), with bit 0x0004 present, or with any other bit such as 0x4000.
TEST(LimConfig, SupportedTargets) {
  for (uint16_t s : {0x0001, 0x0002, 0x0003, 0x8001, 0x8003}) EXPECT_TRUE(lim::SupportedTargetsValid(s)) << s;
  for (uint16_t s : {0x0000, 0x8000, 0x0004, 0x0005, 0x4001}) EXPECT_FALSE(lim::SupportedTargetsValid(s)) << s;
}

// 0x8001 against a supported word without 0x8000 is an unknown type, and a target of 0 is a target
// error. Both a 12-word table and 15 words whose size word is 1 instead of 30 are unknown tables.
TEST(LimConfig, CheckAndUpgrade) {
  struct Case {
    sis::WordTable table;
    uint16_t supported;
    int32_t status;
    int32_t message;
  } cases[] = {
      {Table(3), 0x0003, lim::kStatusUsable, 0},
      {Table(0x8001), 0x0001, lim::kStatusErrors, res::kUnknownType},
      {Table(0x8001), 0x8001, lim::kStatusUsable, 0},
      {Table(0), 0x8003, lim::kStatusErrors, res::kTargetError},
      {Table(4), 0x8003, lim::kStatusErrors, res::kUnknownType},
      {sis::WordTable{24, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x0003, lim::kStatusUnknown, res::kUnknownTable},
      {sis::WordTable(15, 1), 0x0003, lim::kStatusUnknown, res::kUnknownTable},
  };
  for (const Case& c : cases) {
    const lim::CheckResult r = lim::CheckTable(c.table, c.supported);
    EXPECT_EQ(r.status, c.status) << c.table[1];
    EXPECT_EQ(r.message, c.message) << c.table[1];
  }
  // The older form is 12 words sized 24 bytes. The upgrade appends three zero rise times and
  // rewrites word 0 to 30.
  const sis::WordTable old{24, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_TRUE(lim::IsOldForm(old));
  EXPECT_FALSE(lim::IsOldForm(Table(1)));
  EXPECT_EQ(lim::Upgraded(old), (sis::WordTable{30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0}));
}

// The shown word 1 is the table's word masked by the supported targets: 3 under 0x0002 becomes 2,
// 2 under 0x0001 becomes 1, and 0x8002 loses its rise bit under 0x0003. A target of 0 is shown as
// 1, on row 0. Row is an index into rows, not a target value.
TEST(LimEditSession, TargetIsMaskedByTheSupportedTargets) {
  struct Case {
    uint16_t word;
    uint16_t supported;
    uint16_t shown;  // word 1 once built
    std::vector<lim::Target> rows;
    int32_t row;
  } cases[] = {
      {3, 0x0003, 3, {lim::kTargetInjection, lim::kTargetIgnition, lim::kTargetBoth}, 2},
      {3, 0x0002, 2, {lim::kTargetIgnition}, 0},
      {2, 0x0001, 1, {lim::kTargetInjection}, 0},
      {0x8002, 0x8003, 0x8002, {lim::kTargetInjection, lim::kTargetIgnition, lim::kTargetBoth}, 1},
      {0x8002, 0x0003, 2, {lim::kTargetInjection, lim::kTargetIgnition, lim::kTargetBoth}, 1},
      {0, 0x0003, 1, {lim::kTargetInjection, lim::kTargetIgnition, lim::kTargetBoth}, 0},
  };
  for (const Case& c : cases) {
    const lim::LimEditSession s(Table(c.word), c.supported);
    EXPECT_EQ(s.Table()[1], c.shown) << c.word << " " << c.supported;
    EXPECT_EQ(s.TargetRows(), c.rows) << c.word << " " << c.supported;
    EXPECT_EQ(s.TargetRow(), c.row) << c.word << " " << c.supported;
  }
}

// Store checks every text before writing. One value of 65536 refuses the whole entry, names its
// edit and marks it out of range, and the table is left exactly as built.
TEST(LimEditSession, StoreTakesSixteenBitValuesOnly) {
  lim::LimEditSession s(Table(3), 0x8003);
  lim::LimEditSession::Entry entry;
  for (auto& text : entry.texts) text = L"65535";
  entry.targetRow = 0;
  entry.gradualRise = true;
  entry.texts[lim::kReinitWaitEdit] = L"65536";
  const auto refused = s.Store(entry);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->edit, lim::kReinitWaitEdit);
  EXPECT_TRUE(refused->outOfRange);
  EXPECT_EQ(s.Table(), Table(3));  // nothing stored
  entry.texts[lim::kReinitWaitEdit] = L"7";
  // With tab 1 shown, the launch texts land in launch limiter 2 (word 4) and its rise time (word
  // 13). Row 0 plus the ticked rise gives 0x8001.
  s.ShowTab(1);
  EXPECT_FALSE(s.Store(entry).has_value());
  EXPECT_EQ(s.Table()[1], 0x8001);
  EXPECT_EQ(s.Table()[4], 65535);   // launch limiter 2
  EXPECT_EQ(s.Table()[3], 0);       // launch limiter 1 untouched
  EXPECT_EQ(s.Table()[13], 65535);  // its rise time
  EXPECT_EQ(s.Table()[9], 7);
}

// A dialog scrolls only when taller than three quarters of the desktop. 768 × 3 / 4 = 576, so 708
// scrolls with a maximum of 708 − 576 = 132. A height of exactly 576 does not scroll, and a 1024
// desktop allows 768, so 708 fits.
TEST(LimEditSession, ADialogTallerThanThreeQuartersOfTheDesktopScrolls) {
  struct Case {
    int32_t full, desktop;
    lim::ScrollLayout layout;
  } cases[] = {
      {708, 768, {true, 576, 576, 10, 132}},
      {576, 768, {false, 576, 576, 10, 0}},
      {708, 1024, {false, 708, 708, 10, 0}},
  };
  for (const Case& c : cases) {
    const lim::ScrollLayout l = lim::FitToDesktop(c.full, c.desktop);
    EXPECT_EQ(l.scrolls, c.layout.scrolls) << c.full << " " << c.desktop;
    EXPECT_EQ(l.height, c.layout.height) << c.full << " " << c.desktop;
    EXPECT_EQ(l.page, c.layout.page) << c.full << " " << c.desktop;
    EXPECT_EQ(l.maximum, c.layout.maximum) << c.full << " " << c.desktop;
  }
}

}  // namespace
