// Vt6Trc's pure rules: the command table, the permission and the decision
// for the second rules text's items.
#include <gtest/gtest.h>

#include "TrcModel.h"

namespace {

// By default each case is 16 words with word 0 holding 32, two bytes per word, and word 1 holding
// the command bits.
TEST(TrcModel, CommandTableShape) {
  struct Case {
    const char* what;
    std::vector<uint16_t> table;
    bool valid;
  };
  auto table = [](uint16_t word1, size_t words = 16, uint16_t size = 32) {
    std::vector<uint16_t> t(words, 0);
    t[0] = size;
    if (words > 1) t[1] = word1;
    return t;
  };
  // Word 1 passes with bit 0 alone, bits 0 and 2, or bit 1 with bit 15. It fails with all of bits
  // 0 to 2 set, with bit 2 alone, or with any bit in 0x7FF0 (0x11 has bit 4).
  const Case cases[] = {
      {"road bit", table(0x1), true},
      {"race bit with bit 15", table(0x8002), true},
      {"bits 0 and 2", table(0x5), true},
      {"bits 0 to 2 all set", table(0x7), false},
      {"only bit 2", table(0x4), false},
      {"a bit in 0x7FF0", table(0x11), false},
      {"15 words", table(0x1, 15, 30), false},
      {"size word not the byte size", table(0x1, 16, 30), false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(trc::CommandTableValid(c.table), c.valid) << c.what;
}

// Only 0 to 15 are accepted, four bits with no sign: 16 and -1 fail.
TEST(TrcModel, PermissionHoldsFourBits) {
  EXPECT_TRUE(trc::PermissionValid(0));
  EXPECT_TRUE(trc::PermissionValid(15));
  EXPECT_FALSE(trc::PermissionValid(16));
  EXPECT_FALSE(trc::PermissionValid(-1));
}

TEST(TrcModel, ItemDecisionTable) {
  using trc::Reference;
  constexpr int32_t Q = trc::kQueryItem, D = trc::kDetachItem, A = trc::kAttachItem;
  struct Case {
    int32_t state;
    uint16_t command;
    bool enabled;
    std::vector<std::pair<int32_t, Reference>> calls;
  };
  // State bit 0x1 selects word 5, 0x2 word 6 and 0x4 both. Each selected word is queried, then
  // attached when enabled is true and its command bit is set (0x1 for word 5, 0x2 for word 6),
  // otherwise detached. For example, state 0x4 with command 0x1 attaches word 5 and detaches word
  // 6.
  const Case cases[] = {
      {0x0, 0x3, true, {}},
      {0x8, 0x3, true, {}},  // bits above the low three select nothing
      {0x1, 0x1, true, {{Q, Reference::Word5}, {A, Reference::Word5}}},
      {0x1, 0x2, true, {{Q, Reference::Word5}, {D, Reference::Word5}}},
      {0x1, 0x1, false, {{Q, Reference::Word5}, {D, Reference::Word5}}},
      {0x2, 0x2, true, {{Q, Reference::Word6}, {A, Reference::Word6}}},
      {0x2, 0x1, true, {{Q, Reference::Word6}, {D, Reference::Word6}}},
      {0x4, 0x1, true, {{Q, Reference::Word5}, {A, Reference::Word5}, {Q, Reference::Word6}, {D, Reference::Word6}}},
      {0x3, 0x0, true, {{Q, Reference::Word5}, {D, Reference::Word5}, {Q, Reference::Word6}, {D, Reference::Word6}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, Reference>> got;
    // Only the code and the reference of each call are compared, in their order.
    for (const auto& call : trc::ItemCalls(c.state, c.command, c.enabled)) got.emplace_back(call.code, call.reference);
    EXPECT_EQ(got, c.calls) << "state " << c.state << " command " << c.command << " enabled " << c.enabled;
  }
}

}  // namespace
