// The checks of the engine configuration as pure functions: tables and
// capabilities in, report lines out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EmgChecks.h"
#include "emg_fixture.h"

namespace vt6emg::testing {
namespace {

using emg::CheckLine;
using emg::CheckLines;

// One table-driven case: a name, a mutation applied to the clean fixture material, and the exact
// report lines CheckEdited must return, in order; an empty list means the configuration passes.
struct CheckCase {
  std::string what;
  // The vectors hold engine words 1 to 4 and flywheel words 1 to 16, so index i is word i + 1. In
  // the marks word, the low byte is the mark count and the high byte is the start tooth. For
  // example, 116 * 256 + 3 means 3 marks from tooth 116.
  std::function<void(std::vector<uint16_t>& engine, std::vector<uint16_t>& wheel, Caps& caps)> change;
  CheckLines lines;
};

// Field indices are word - 1.
const CheckCase kChecks[] = {
    {"clean", [](auto&, auto&, auto&) {}, {}},
    {"phase_word_above_a_byte", [](auto&, auto& w, auto&) { w[10] = 0x104; }, {{res::kPhaseAssignment}}},
    {"phase_type_the_ecu_refuses", [](auto&, auto&, auto& c) { c.phases = 0x07; }, {{res::kPhaseTypeUnknown}}},
    {"regular_teeth_phase_with_one_mark",
     [](auto&, auto& w, auto&) { w[10] = 3, w[11] = 58, w[12] = 1; }, {{res::kPhaseTeethNumber}}},
    {"missing_tooth_phase_with_seventeen_marks",
     [](auto&, auto& w, auto&) { w[12] = 17, w[11] = 240 / 18 - 3; }, {{res::kPhaseTeethNumber}}},
    {"start_tooth_past_the_cycle", [](auto&, auto& w, auto&) { w[12] = 116 * 256 + 3; }, {{res::kPhaseStartTooth}}},
    {"marks_state_start_tooth_past_a_revolution",
     [](auto&, auto& w, auto&) { w[10] = 1, w[12] = 58 * 256 + 2; }, {{res::kPhaseStartTooth}}},
    {"phase_mark_value", [](auto&, auto& w, auto&) { w[11] = 56; }, {{res::kPhaseMarkUnknown}}},
    {"phase_marks_beyond_a_small_wheel", [](auto&, auto& w, auto&) { w[0] = WheelWord(6, 8); },
     {{res::kPhaseTeethMismatch}, {res::kFlywheelTeeth}}},
    {"auxiliary_phase", [](auto&, auto& w, auto&) { w[14] = 0x0001; }, {{res::kAuxiliaryPhase}}},
    {"auxiliary_phase_high_byte_ignored", [](auto&, auto& w, auto&) { w[14] = 0x0100; }, {}},
    {"seven_cylinders", [](auto& e, auto&, auto&) { e[0] = 7; }, {{res::kCylindersNotAllowed}}},
    {"cylinders_the_ecu_refuses", [](auto&, auto&, auto& c) { c.cylinders = 0x1F7; }, {{res::kCylindersNotAllowed}}},
    {"two_extra_teeth", [](auto&, auto& w, auto&) { w[0] = WheelWord(14, 12), w[10] = 0; }, {{res::kFlywheelTeeth}}},
    {"fifty_nine_teeth", [](auto&, auto& w, auto&) { w[0] = WheelWord(59, 59), w[10] = 0; }, {{res::kFlywheelTeeth}}},
    {"regular_wheel_with_regular_teeth_phase",
     [](auto&, auto& w, auto&) { w[0] = WheelWord(36, 36), w[10] = 3, w[11] = 36, w[12] = 2; },
     {{res::kPhaseWheelMismatch}}},
    {"direct_injection_without_phase", [](auto& e, auto& w, auto&) { e[1] = 0x004, w[10] = 0; },
     {{res::kDirectWithoutPhase}}},
    {"two_rails_short_of_channels", [](auto& e, auto&, auto& c) { e[1] = 0x010, c.injection[1] = 7; },
     {{res::kInjectionChannelsTwoRails, 4, res::kCylindersTail}}},
    {"sequential_short_of_channels", [](auto&, auto&, auto& c) { c.injection[1] = 3; },
     {{res::kInjectionChannels, 4, res::kCylindersTail}}},
    {"two_injection_bits", [](auto& e, auto&, auto&) { e[1] = 0x003; }, {{res::kInjectionNotAllowed}}},
    {"injection_the_ecu_refuses", [](auto&, auto&, auto& c) { c.injection[0] = 0x1FD; }, {{res::kInjectionNotAllowed}}},
    {"delay_above_the_ecu_limit", [](auto& e, auto&, auto&) { e[3] = 101; }, {{res::kDelayOutOfLimits}}},
    {"static_short_of_channels", [](auto&, auto&, auto& c) { c.ignition[1] = 3; },
     {{res::kIgnitionChannels, 4, res::kCylindersTail}}},
    {"twin_spark_with_one_output", [](auto& e, auto&, auto& c) { e[2] = 2, c.ignition[2] = 1; },
     {{res::kIgnitionChannels, 4, res::kCylindersTail}}},
    {"distributed_odd_cylinders_without_phase",
     [](auto& e, auto& w, auto&) { e[0] = 3, e[2] = 1, w[10] = 0; }, {{res::kDistributedWithoutPhase}}},
    {"distributed_needs_more_teeth",
     [](auto& e, auto& w, auto& c) { e[0] = 6, e[2] = 1, w[0] = WheelWord(8, 10), c.ignition[2] = 6, w[10] = 0; },
     {{res::kDistributedTeeth, 13, res::kTeethTail}}},
    {"distributed_on_sixty_minus_two_needs_eight", [](auto& e, auto&, auto&) { e[2] = 1; }, {}},
    {"two_ignition_bits", [](auto& e, auto&, auto&) { e[2] = 5; }, {{res::kIgnitionNotAllowed}}},
    {"ignition_the_ecu_refuses", [](auto&, auto&, auto& c) { c.ignition[0] = 3; }, {{res::kIgnitionNotAllowed}}},
};

class Checks : public ::testing::TestWithParam<CheckCase> {};

// The change is applied before Computed, so a new cylinder count or wheel word also changes the
// timing words and the four description tables that the check sees.
TEST_P(Checks, ListTheirLines) {
  const CheckCase& c = GetParam();
  auto engine = EngineFields();
  auto wheel = WheelFields();
  Caps caps;
  c.change(engine, wheel, caps);
  // When ComputeFlywheel refuses the engine and wheel words, the fixture leaves every description
  // table as {4, 0} and the flywheel table keeps its zero timing words.
  const emg::TableSet set = Computed(engine, wheel);
  EXPECT_EQ(emg::CheckEdited(set, Images(caps)), c.lines);
}

// Each entry of kChecks runs as its own test under the Cases prefix.
INSTANTIATE_TEST_SUITE_P(Cases, Checks, ::testing::ValuesIn(kChecks), sis::testkit::CaseName());

// With phase type 0, the marks word set to 0xFFFF (255 marks from tooth 255) must raise no line,
// so the mark and start-tooth fields are only checked when a phase is configured.
TEST(Checks, PhaseTypeZeroIgnoresItsMarks) {
  auto wheel = WheelFields();
  wheel[10] = 0;
  wheel[12] = 0xFFFF;
  CheckLines lines;
  EXPECT_TRUE(emg::CheckPhaseAndWheel(Computed(EngineFields(), wheel), Images({}), lines).passed);
  EXPECT_TRUE(lines.empty());
}

// Seven cylinders fail the cylinder verdict but leave the wheel verdict good, so the two verdicts
// are reported independently.
TEST(Checks, FlywheelAndCylinderVerdicts) {
  CheckLines lines;
  auto engine = EngineFields();
  engine[0] = 7;
  const auto v = emg::CheckPhaseAndWheel(Computed(engine, WheelFields()), Images({}), lines);
  EXPECT_FALSE(v.cylindersGood);
  EXPECT_TRUE(v.wheelGood);
}

// The dialog's marks combo and the check share one range: type 5 on a
// regular wheel is capped at 16 like type 4.
TEST(Checks, PhaseMarkRanges) {
  // A phase type with the wheel's teeth n and positions p, the expected first and last selectable
  // mark counts, and whether any count fits.
  struct Range {
    int32_t type, n, p, first, last;
    bool fits;
  };
  // Types 1, 3 and 4 start at 1, 2 and 3 marks. Small wheels lower the top, down to 6/8, where
  // first 3 exceeds last 2 and fits is false. Type 5 on 58/60 tops out at 13, against 16 on 60/60.
  const Range ranges[] = {
      {0, 58, 60, 0, 0, true},   {1, 58, 60, 1, 16, true},  {3, 58, 60, 2, 16, true},
      {4, 58, 60, 3, 16, true},  {4, 12, 12, 3, 7, true},   {4, 8, 10, 3, 3, true},
      {4, 6, 8, 3, 2, false},    {5, 60, 60, 3, 16, true},  {5, 35, 36, 3, 10, true},
      {4, 35, 36, 3, 16, true},  {4, 30, 31, 3, 14, true},  {5, 58, 60, 3, 13, true},
  };
  // Each expectation prints the type and n/p so that a failing row can be identified.
  for (const Range& r : ranges) {
    const auto got = emg::PhaseMarkRange(r.type, r.n, r.p);
    EXPECT_EQ(got.first, r.first) << r.type << " " << r.n << "/" << r.p;
    EXPECT_EQ(got.last, r.last) << r.type << " " << r.n << "/" << r.p;
    EXPECT_EQ(got.fits, r.fits) << r.type << " " << r.n << "/" << r.p;
  }
}

// The arguments are teeth, positions, phase type and mark count. The first row gives the fixture's
// mark value 57 for three marks on 60-2.
TEST(Checks, ExpectedPhaseMarks) {
  EXPECT_EQ(emg::ExpectedPhaseMark(58, 60, 4, 3), 57);   // 240 / 4 - 3
  EXPECT_EQ(emg::ExpectedPhaseMark(35, 36, 4, 3), 34);   // 144 / 4 - 2
  EXPECT_EQ(emg::ExpectedPhaseMark(36, 36, 5, 4), 23);   // 72 / 3 - 1
  EXPECT_EQ(emg::ExpectedPhaseMark(36, 36, 5, 1), 36);
  EXPECT_EQ(emg::ExpectedPhaseMark(36, 36, 2, 9), 36);
}

// An engine table of byte size 8 grows to 10, with a word holding 1 appearing as word 2. A table
// already at size 10 yields nothing, so migration happens only once.
TEST(Checks, FormerFormatsMigrate) {
  const auto engine = emg::MigrateEngine({8, 4, 4, 15});
  ASSERT_TRUE(engine);
  EXPECT_EQ(*engine, (sis::WordTable{10, 4, 1, 4, 15}));
  EXPECT_FALSE(emg::MigrateEngine({10, 4, 1, 4, 15}));

  // Size 28 becomes 34. 58 and 60 fold into one wheel word, 0x38 and 0xC6 into 0x38C6, the word
  // holding 8 is dropped, and six zero words pad the table to 17 words. A size of 30 is not
  // recognised.
  sis::WordTable former = {28, 58, 60, 0x38, 0xC6, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const auto wheel = emg::MigrateWheel(former);
  ASSERT_TRUE(wheel);
  EXPECT_EQ(*wheel, (sis::WordTable{34, WheelWord(58, 60), 0x38C6, 5, 6, 7, 9, 10, 11, 12, 13, 0, 0, 0, 0, 0, 0}));
  former[0] = 30;
  EXPECT_FALSE(emg::MigrateWheel(former));
}

// A long table with its byte size first becomes a word table. 6 longs (24 bytes) give 7 words (14
// bytes): the last long splits into its low half 1, then its high half 2.
TEST(Checks, CapabilityImages) {
  EXPECT_EQ(emg::IgnitionImage({24, 7, 4, 4, 100, 0x00020001}), (sis::WordTable{14, 7, 4, 4, 100, 1, 2}));
  EXPECT_EQ(emg::InjectionImage({20, 0x1FF, 8, 0, 0x00040003}), (sis::WordTable{12, 0x1FF, 8, 0, 3, 4}));
  // Malformed or out-of-range capability tables give an empty image instead of a partial one.
  EXPECT_TRUE(emg::IgnitionImage({16, 7, 4, 4}).empty());        // fewer than 5 words
  EXPECT_TRUE(emg::IgnitionImage({20, 8, 4, 4, 100}).empty());   // modes above 7
  EXPECT_TRUE(emg::CylinderImage({8, 512}).empty());
  EXPECT_TRUE(emg::PhaseImage({12, 1, 0}).empty());               // three words
  EXPECT_EQ(emg::PhaseImage({8, 31}), (sis::WordTable{4, 31}));
}

// The conditions pair a configuration bit with a cylinder mask whose bits follow the count list 1
// 2 3 4 5 6 8 10 12. Bit 0x008 is the fourth entry, 4 cylinders, so 6 cylinders or another
// injection bit leave the rule inactive.
TEST(Checks, RuleActivity) {
  sis::Rule rule;
  rule.conditions = {0x002, 0x008, 0, 0, 0, 0};  // sequential injection on 4 cylinders
  EXPECT_TRUE(emg::RuleActive(rule, Table(EngineFields(4, 0x002))));
  EXPECT_FALSE(emg::RuleActive(rule, Table(EngineFields(6, 0x002))));
  EXPECT_FALSE(emg::RuleActive(rule, Table(EngineFields(4, 0x001))));
  // Seven is not in the count list, so even the full mask 0x1FF does not match it.
  rule.conditions = {0, 0, 0, 0, 0x004, 0x1FF};  // static ignition, any count of the list
  EXPECT_TRUE(emg::RuleActive(rule, Table(EngineFields(12))));
  EXPECT_FALSE(emg::RuleActive(rule, Table(EngineFields(7))));
}

}  // namespace
}  // namespace vt6emg::testing
