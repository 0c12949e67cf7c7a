// The homogeneity control: sensor and command maps from the compiled tables
// and which rules are active over them.
#include <gtest/gtest.h>

#include <vector>

#include "sis/framework/homogeneity.h"

namespace sis::testing {
namespace {

namespace h = homogeneity;

// The first word is the table's size in bytes including itself, so 44 is 22 words: the size word
// plus three 7-word records.
TEST(Homogeneity, MapsKeepMeasuringSensorsAndConfiguredOutputs) {
  // Records: key (low, high), item, map, channel.
  const WordTable inputs = {44,     0x10, 0, 0, 0xFFFF, 0, 0xFFFF, 0x101,  // class 0x04: kept
                            0x11,   0x2,  0, 0xFFFF, 0, 0xFFFF, 0xFFFF,    // no channel
                            0x12,   0,    0, 0xFFFF, 0, 0xFFFF, 0x600};    // no class
  // Only the first record's 0x10 survives; the notes mark the other two as lacking a channel or a
  // class.
  EXPECT_EQ(h::SensorMap(inputs), (std::vector<int32_t>{0x10}));
  // 14 bytes is 7 words, but only six follow the size word, so there is no whole record and the
  // map is empty.
  EXPECT_TRUE(h::SensorMap({14, 1, 2, 3, 4, 5, 6}).empty());  // not whole records

  // 20 bytes is 10 words: three 3-word records. The keys 5 and 9 are kept and the record with 0x21
  // is dropped.
  const WordTable commands = {20, 5, 0x20, 0, 1, 0x21, 0, 9, 0x22, 0};
  EXPECT_EQ(h::CommandMap(commands), (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(h::CommandMap({8, 5, 0x20, 0}), (std::vector<int32_t>{5}));
  // 10 bytes leaves four words after the size, not a whole number of 3-word records, so nothing is
  // returned.
  EXPECT_TRUE(h::CommandMap({10, 5, 0x20, 0, 7}).empty());
}

TEST(Homogeneity, RuleActiveWhenBothConditionsHold) {
  const h::Maps maps{{0x10, 0x30}, {5, 9}};
  // Builds a rule with slots 0 to 3 for sensors and 4 to 7 for commands. An unset slot is 0.
  auto rule = [](std::vector<int32_t> sensors, std::vector<int32_t> commands) {
    Rule r;
    r.conditions.assign(8, 0);
    for (size_t i = 0; i < sensors.size(); ++i) r.conditions[i] = sensors[i];
    for (size_t i = 0; i < commands.size(); ++i) r.conditions[4 + i] = commands[i];
    return r;
  };
  const struct {
    const char* what;
    Rule rule;
    bool active;
  } cases[] = {
      {"no condition set", rule({}, {}), true},
      {"sensor present", rule({0x30}, {}), true},
      {"one of two sensors present", rule({0x99, 0x10}, {}), true},
      {"sensor absent", rule({0x99}, {}), false},
      {"command present", rule({}, {0, 9}), true},
      {"command absent", rule({}, {7}), false},
      {"sensor present, command absent", rule({0x10}, {7}), false},
      {"both present", rule({0x10}, {5}), true},
  };
  for (const auto& c : cases) EXPECT_EQ(h::RuleActive(c.rule, maps), c.active) << c.what;
  EXPECT_EQ(h::Keywords().size(), 8u);
}

}  // namespace
}  // namespace sis::testing
