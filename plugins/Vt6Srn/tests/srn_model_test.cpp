// The pure parts of Vt6Srn: the table shapes and record fields, the type
// table check, the flywheel condition and rule values, the angle arithmetic
// and the angle dialog's steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SrnAngle.h"
#include "SrnAngleSession.h"
#include "SrnModel.h"
#include "resource_ids.h"

namespace {

namespace res = vt6srn::res;

// The cases expect the size word to equal four bytes per long (six longs give 24), and the longs
// after the two-long header to split into whole four-long records. Three longs leave one over, and
// seven leave a stray word.
TEST(SrnShape, TheConfigurationTableNeedsItsSizeAndWholeRecords) {
  struct Case {
    sis::LongTable table;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {{8, 0}, false},                             // header only: under 12 bytes
      {{12, 0, 0}, false},                         // 12 bytes but no whole record
      {{24, 0, -1, 1, 2, 3}, true},                // one record
      {{20, 0, -1, 1, 2, 3}, false},               // size word disagrees
      {{28, 0, -1, 1, 2, 3, 0}, false},            // a record and a stray word
      {{40, 0, -1, 1, 2, 3, 0, 4, 5, 2}, true},    // two records
  };
  for (const Case& c : cases) EXPECT_EQ(srn::ShapeAccepted(c.table), c.accepted) << c.table.size() << " words";
}

// A sensor word passes when its low 16 bits are 0xFFFF or 0, so 0x1FFFF passes while 1 and 0x7FFF
// fail. The supported word's low 16 bits must be 1, 2 or 3, so 0x10002 passes as 2 while 0 and 4
// fail.
TEST(SrnShape, ARecordNeedsAKnownSensorAndSupportedTypes) {
  struct Case {
    uint32_t sensor, supported;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {0xFFFF, 1, true}, {0, 2, true},      {0, 3, true},         {0xFFFF, 0, false}, {0, 4, false},
      {1, 1, false},     {0x7FFF, 1, false}, {0x1FFFF, 1, true},  // only the low 16 bits count
      {0, 0x10002, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(srn::RecordAccepted(c.sensor, c.supported), c.accepted) << c.sensor << "/" << c.supported;
  }
}

// A two-word table with size word 4 gets a good or faulty status from word 1; any other shape is
// unknown, with the structure fault alone. Faults keep their order: Hall (2) with only inductive
// (1) supported is first an unknown type, then, with nothing known left, no type. 5 with 3
// supported still leaves inductive selected, so it gives only the unknown-type fault.
TEST(SrnTypeCheck, StatusAndFaultsOfATypeTable) {
  struct Case {
    const char* what;
    sis::WordTable table;
    uint16_t supported;
    int32_t status;
    std::vector<int32_t> faults;
  };
  const std::vector<Case> cases = {
      {"inductive", {4, 1}, 3, srn::kStatusGood, {}},
      {"hall only", {4, 2}, 2, srn::kStatusGood, {}},
      {"both selected", {4, 3}, 3, srn::kStatusFaulty, {res::kManyTypes}},
      {"none selected", {4, 0}, 3, srn::kStatusFaulty, {res::kNoType}},
      {"hall not supported", {4, 2}, 1, srn::kStatusFaulty, {res::kTypeNotKnown, res::kNoType}},
      {"unknown bit", {4, 5}, 3, srn::kStatusFaulty, {res::kTypeNotKnown}},
      {"three words", {6, 1, 0}, 3, srn::kStatusUnknown, {res::kUnknownStructure}},
      {"size word wrong", {6, 1}, 3, srn::kStatusUnknown, {res::kUnknownStructure}},
      {"one word", {2}, 3, srn::kStatusUnknown, {res::kUnknownStructure}},
  };
  for (const Case& c : cases) {
    const srn::TypeCheck check = srn::CheckTypeTable(c.table, c.supported);
    EXPECT_EQ(check.status, c.status) << c.what;
    EXPECT_EQ(check.faults, c.faults) << c.what;
  }
}

TEST(SrnRules, TheFlywheelConditionAndRuleValues) {
  // The lambda sets words 11 and 13 only on tables longer than 13 words. The condition holds for
  // 17 words with both set, and fails for 16 words, for word 13 at 0, for word 0 changed to 32 and
  // for a null table.
  auto flywheel = [](size_t words, uint16_t w11, uint16_t w13) {
    sis::WordTable t = sis::MakeWordTable(words);
    if (words > 13) {
      t[11] = w11;
      t[13] = w13;
    }
    return t;
  };
  const sis::WordTable good = flywheel(17, 36, 2);
  const sis::WordTable short32 = flywheel(16, 36, 2);
  const sis::WordTable noWord13 = flywheel(17, 36, 0);
  sis::WordTable badSize = good;
  badSize[0] = 32;
  EXPECT_TRUE(srn::FlywheelCondition(&good));
  EXPECT_FALSE(srn::FlywheelCondition(&short32));
  EXPECT_FALSE(srn::FlywheelCondition(&noWord13));
  EXPECT_FALSE(srn::FlywheelCondition(&badSize));
  EXPECT_FALSE(srn::FlywheelCondition(nullptr));

  // A rule whose first field is 0 sends the condition itself; the rule with 0x1001 sends 1 even
  // when the condition fails.
  const sis::Rule off{{0}, {}, {}, {}};
  const sis::Rule on{{0x1001}, {}, {}, {}};
  EXPECT_EQ(srn::RuleValue(off, false), 0);
  EXPECT_EQ(srn::RuleValue(off, true), 1);
  EXPECT_EQ(srn::RuleValue(on, false), 1);
}

// The expected type is the selected bits that are also supported (3 with 2 gives 2, 3 with 3 keeps
// both). When none remain it is the lowest supported bit (0 with 3 gives 1, 2 with 1 gives 1).
TEST(SrnTypeDialog, TheTypeItOpensWith) {
  struct Case {
    uint16_t selected, supported, shown;
  };
  const std::vector<Case> cases = {
      {1, 3, 1}, {2, 3, 2}, {0, 2, 2}, {1, 2, 2}, {0, 3, 1}, {2, 1, 1}, {3, 3, 3}, {3, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(srn::InitialType(c.selected, c.supported), c.shown) << c.selected << "/" << c.supported;
  }
}

// The expected hundredths are value × 72000 / 65536 rounded to a tenth of a degree. 5 gives 5.49,
// kept as 10; 65531 gives 71994.5, kept as 71990; 65532 gives 71995.6, kept as 72000.
TEST(SrnAngle, ConversionsKeepEveryTenthOfADegree) {
  struct Case {
    uint16_t value;
    int32_t hundredths;
  };
  const std::vector<Case> cases = {
      {0, 0},           {1, 0},           {5, 10},          {0x8000, 36000},  {0x4000, 18000},
      {65531, 71990},   {65532, 72000},   {65535, 72000},  // a full cycle shows as 720.00
  };
  for (const Case& c : cases) EXPECT_EQ(srn::Hundredths(c.value), c.hundredths) << c.value;
  // Products beyond 32 bits: 71990 * 65536 and 719 * 100 * 65536.
  EXPECT_EQ(srn::ValueOfHundredths(71990), 65526);
  // 71900 × 65536 / 72000 is 65444.9 and 65444 is expected, so the quotient is cut, not rounded;
  // likewise 71990 above gives 65526.9 and 65526.
  EXPECT_EQ(srn::ValueOfDegrees(719), 65444);
  EXPECT_EQ(srn::ValueOfDegrees(360), 0x8000);
  // Every tenth of a degree over the cycle must come back unchanged after going to a value and
  // back.
  for (int32_t a = 0; a < srn::kCycleHundredths; a += 10) {
    ASSERT_EQ(srn::Hundredths(srn::ValueOfHundredths(a)), a) << a;
  }
  // The slider and the spins take a full cycle as 0.
  EXPECT_EQ(srn::SliderDegrees(65535), 0);
  EXPECT_EQ(srn::SliderDegrees(0x8000), 360);
}

// A strong step goes to the next whole degree in its direction (1050 up to 1100, down to 1000),
// while a weak step moves 10 hundredths. Both wrap, and 72000 counts as 0, so a strong step up
// from it gives 100.
TEST(SrnAngle, StepsWrapWithinTheCycle) {
  struct Case {
    const char* what;
    int32_t from;
    bool strong;
    int32_t direction;
    int32_t to;
  };
  const std::vector<Case> cases = {
      {"strong up from a fraction", 1050, true, 1, 1100},
      {"strong up from a whole degree", 1000, true, 1, 1100},
      {"strong down from a fraction", 1050, true, -1, 1000},
      {"strong down from a whole degree", 1000, true, -1, 900},
      {"strong down from 0.00", 0, true, -1, 71900},
      {"strong up from 719.90", 71990, true, 1, 0},
      {"strong up from 720.00", 72000, true, 1, 100},
      {"weak up from 719.90", 71990, false, 1, 0},
      {"weak down from 0.00", 0, false, -1, 71990},
      {"weak up from 720.00", 72000, false, 1, 10},
  };
  for (const Case& c : cases) {
    const int32_t to = c.strong ? srn::StrongStep(c.from, c.direction) : srn::WeakStep(c.from, c.direction);
    EXPECT_EQ(to, c.to) << c.what;
  }
}

// Degrees are right-aligned in four places and the fraction has two digits. The advance position
// shows position − 360 with its sign: 359 gives -1 and 719 gives +359.
TEST(SrnAngle, Texts) {
  EXPECT_EQ(srn::DegreesText(36050), L" 360");
  EXPECT_EQ(srn::FractionText(36050), L"50");
  EXPECT_EQ(srn::FractionText(36000), L"00");
  EXPECT_EQ(srn::DegreesText(72000), L" 720");
  EXPECT_EQ(srn::DegreesText(500), L"   5");
  EXPECT_EQ(srn::AdvanceText(360), L"+  0");
  EXPECT_EQ(srn::AdvanceText(359), L"-  1");
  EXPECT_EQ(srn::AdvanceText(0), L"-360");
  EXPECT_EQ(srn::AdvanceText(719), L"+359");
}

// The session starts at 720.00, so the slider shows 0 and steps count from 0: a weak spin up gives
// 0.10 and a strong spin down gives 719. The advance text stays empty until the first advance
// click, and Start still returns the opening value after these changes.
TEST(SrnAngleSession, SliderSpinsAndAdvance) {
  SrnAngleSession s(65535, true);  // 720.00: the slider stands at 0
  EXPECT_EQ(s.DegreesText(), L" 720");
  EXPECT_EQ(s.SliderPosition(), 0);
  EXPECT_EQ(s.AdvanceText(), L"");
  EXPECT_EQ(s.WeakSpin(1), srn::ValueOfHundredths(10));
  EXPECT_EQ(s.Slide(720), uint16_t{0});  // 720 is reduced to 0
  EXPECT_EQ(s.Slide(0), std::nullopt);   // unchanged: nothing handed on
  EXPECT_EQ(s.StrongSpin(-1), srn::ValueOfDegrees(719));
  EXPECT_EQ(s.FractionText(), L"00");
  EXPECT_EQ(s.Start(), 65535);

  EXPECT_EQ(s.AdvanceSpin(-1), 0x8000);  // the first click sets 360 degrees whatever the direction
  EXPECT_EQ(s.AdvanceText(), L"+  0");
  EXPECT_EQ(s.AdvanceSpin(1), srn::ValueOfDegrees(361));
  s.AdvanceSpin(-1);
  EXPECT_EQ(s.AdvanceSpin(-1), srn::ValueOfDegrees(359));
  EXPECT_EQ(s.AdvanceText(), L"-  1");
  // From 359, 360 clicks up reach 719, and one more wraps to 0.
  for (int i = 0; i < 360; ++i) s.AdvanceSpin(1);
  EXPECT_EQ(s.AdvancePosition(), 719);
  EXPECT_EQ(s.AdvanceSpin(1), 0);  // wraps to 0 degrees
}

}  // namespace
