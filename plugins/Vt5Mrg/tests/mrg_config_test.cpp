// The averaging structure's check and the pilot map scale it gives, on their own.
#include <gtest/gtest.h>

#include "MrgConfig.h"
#include "resource_ids.h"

namespace {

namespace res = vt5mrg::res;

// Only 0x10001 names a variable. Each case also gives the pilot scale from that case's own check
// status.
TEST(MrgConfig, CheckAndPilotScale) {
  const auto known = [](int32_t id) { return id == 0x10001; };
  struct Case {
    sis::WordTable words;
    int32_t status;
    std::vector<int32_t> messages;
    int32_t scale;
  } cases[] = {
      {{10, 1, 2, 1, 1}, mrg::kStatusUsable, {}, 0x10001},
      {{10, 1, 2, 0, 0xFFFF}, mrg::kStatusUsable, {}, -1},
      {{11, 1, 2, 0, 0}, mrg::kStatusUsable, {}, -1},
      {{10, 2, 2, 5, 0}, mrg::kStatusErrors, {res::kUnknownTableFormat, res::kUnknownScaleVariable}, 5},
      {{10, 1, 3, 0, 0}, mrg::kStatusErrors, {res::kUnknownTableFormat}, -1},
      {{9, 1, 2, 0, 0}, mrg::kStatusUnknown, {res::kUnknownStructure}, -1},
      {{12, 1, 2, 1, 1, 0}, mrg::kStatusUnknown, {res::kUnknownStructure}, -1},
      {{8, 1, 2, 1}, mrg::kStatusUnknown, {res::kUnknownStructure}, -1},
  };
  for (const Case& c : cases) {
    const mrg::CheckResult r = mrg::CheckStructure(c.words, known);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.words);
    EXPECT_EQ(r.messages, c.messages) << ::testing::PrintToString(c.words);
    // With errors, the identifier still comes through: {10, 2, 2, 5, 0} gives 5. With word 3 at 0,
    // word 4's 0xFFFF is ignored and gives -1.
    EXPECT_EQ(mrg::PilotScale(c.words, r.status), c.scale) << ::testing::PrintToString(c.words);
  }
}

}  // namespace
