// The map shape rules shared by the plug-ins that check maps: word count,
// empty axes and increasing breakpoints, each axis freed by its flag bits.
#include <gtest/gtest.h>

#include <vector>

#include "sis/framework/map_rules.h"

namespace sis::testing {
namespace {

using maps::MapFault;

// A map from its fields (word 1 on): nx, ny, flags, five header words, axes, cells.
WordTable Map(std::vector<uint16_t> fields) {
  fields.insert(fields.begin(), static_cast<uint16_t>((fields.size() + 1) * 2));
  return fields;
}

TEST(MapRules, EachRuleOnItsOwn) {
  const struct {
    const char* what;
    WordTable map;
    MapFault fault;
  } cases[] = {
      {"1 x 2", Map({1, 2, 0, 0, 0, 0, 0, 0, 7, 100, 200, 1, 2}), MapFault::None},
      {"2 x 2", Map({2, 2, 0, 0, 0, 0, 0, 0, 1, 2, 100, 200, 1, 2, 3, 4}), MapFault::None},
      {"header only", Map({1, 2, 0, 0, 0, 0, 0}), MapFault::TooShort},
      {"no X breakpoint", Map({0, 2, 0, 0, 0, 0, 0, 0, 100, 200}), MapFault::EmptyAxis},
      {"no Y breakpoint", Map({1, 0, 0, 0, 0, 0, 0, 0, 7}), MapFault::EmptyAxis},
      {"one cell short", Map({2, 2, 0, 0, 0, 0, 0, 0, 1, 2, 100, 200, 1, 2, 3}), MapFault::WordCount},
      {"one word long", Map({1, 2, 0, 0, 0, 0, 0, 0, 7, 100, 200, 1, 2, 0}), MapFault::WordCount},
      {"X equal", Map({2, 1, 0, 0, 0, 0, 0, 0, 5, 5, 100, 1, 2}), MapFault::XNotIncreasing},
      {"X freed by bit 0", Map({2, 1, 0x1, 0, 0, 0, 0, 0, 5, 5, 100, 1, 2}), MapFault::None},
      {"X freed by bit 2", Map({2, 1, 0x4, 0, 0, 0, 0, 0, 9, 5, 100, 1, 2}), MapFault::None},
      {"Y falling", Map({1, 2, 0, 0, 0, 0, 0, 0, 7, 200, 100, 1, 2}), MapFault::YNotIncreasing},
      {"Y freed by bit 1", Map({1, 2, 0x2, 0, 0, 0, 0, 0, 7, 200, 100, 1, 2}), MapFault::None},
      {"Y freed by bit 3", Map({1, 2, 0x8, 0, 0, 0, 0, 0, 7, 200, 100, 1, 2}), MapFault::None},
      {"Y flag does not free X", Map({2, 1, 0xA, 0, 0, 0, 0, 0, 5, 5, 100, 1, 2}), MapFault::XNotIncreasing},
      // Unsigned comparison: 0x8000 is above 0x7FFF.
      {"unsigned breakpoints", Map({1, 2, 0, 0, 0, 0, 0, 0, 7, 0x7FFF, 0x8000, 1, 2}), MapFault::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maps::CheckMapRules(c.map), c.fault) << c.what;
  }
  EXPECT_EQ(maps::MapWordCount(1, 2), 14u);
}

}  // namespace
}  // namespace sis::testing
