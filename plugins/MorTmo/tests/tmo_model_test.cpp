// The coil loading time lookup and the test command table check on their own.
#include <gtest/gtest.h>

#include "TmoModel.h"
#include "resource_ids.h"

namespace {

namespace res = mortmo::res;

// A map with X breakpoints {1000, 3000}, Y {10, 20}, flags `flags`, cells
// (X-major) a b / c d: cell(x0,y0)=a, cell(x0,y1)=b, cell(x1,y0)=c, cell(x1,y1)=d.
sis::WordTable Map(uint16_t flags, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  // Word 3 holds the flags, words 9 and 10 the X breakpoints, 11 and 12 the Y breakpoints and 13
  // to 16 the cells; word 9 is the one the falling-axis case overwrites.
  sis::WordTable t{0, 2, 2, flags, 0, 0, 0, 0, 0, 1000, 3000, 10, 20, a, b, c, d};
  // Word 0 becomes the byte size: 17 words give 34.
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

// Units turns a cell value into what CoilLoadingTime returns, scaled by 40000/65536 and truncated:
// 1000 gives 610, and 65535 gives 39999.
int32_t Units(int64_t d) { return static_cast<int32_t>(d * 40000 / 65536); }

// With cells 1000, 2000, 3000, 4000: at RPM 2000 and voltage 15, X is interpolated first, giving
// 2000 at Y 10 and 3000 at Y 20, and Y then gives 2500.
TEST(CoilLoadingTime, LooksUpTheMap) {
  struct Case {
    const char* what;
    uint16_t flags;
    int64_t rpm, voltage;
    int32_t expected;
  };
  const Case cases[] = {
      {"on a breakpoint", 0, 1000, 10, Units(1000)},
      {"on the last breakpoints", 0, 3000, 20, Units(4000)},
      {"between on Y", 0, 1000, 15, Units(1500)},
      {"between on X", 0, 2000, 10, Units(2000)},
      {"between on both: X first, then Y", 0, 2000, 15, Units(2500)},
      {"below the first: no extrapolation", 0, 500, 5, Units(1000)},
      {"beyond the last", 0, 9000, 99, Units(4000)},
      {"bit 0 keeps X on the breakpoint below", 0x1, 2000, 10, Units(1000)},
      {"bit 1 keeps Y on the breakpoint below", 0x2, 1000, 15, Units(1000)},
      {"bit 2 rounds X up", 0x4, 2000, 10, Units(3000)},
      {"bit 3 rounds Y up", 0x8, 1000, 15, Units(2000)},
      {"bit 3 on a breakpoint stays", 0x8, 1000, 10, Units(1000)},
  };
  // Each case names itself in the trace, so a failure shows which rule broke.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same four cells serve every case; only the flags and the inputs change.
    EXPECT_EQ(tmo::CoilLoadingTime(Map(c.flags, 1000, 2000, 3000, 4000), c.rpm, c.voltage), c.expected);
  }
}

// The cells fall along X here, so the interpolation has to work with a negative difference.
TEST(CoilLoadingTime, FallingCellsInterpolateDownAndTruncate) {
  // 3000 to 1001 half way: 3000 - 999.5, truncated towards zero to 2001.
  EXPECT_EQ(tmo::CoilLoadingTime(Map(0, 3000, 3000, 1001, 1001), 2000, 10), Units(2001));
  // The largest cell does not overflow the conversion.
  EXPECT_EQ(tmo::CoilLoadingTime(Map(0, 65535, 65535, 65535, 65535), 3000, 20), 39999);
}

// Three maps that each fail: a four-word table, one cell short of the counts, and X breakpoints
// running 5000 then 3000.
TEST(CoilLoadingTime, FailsOnAMapBreakingTheRules) {
  sis::WordTable shortMap{8, 1, 1, 0};
  sis::WordTable wrongCount = Map(0, 1, 2, 3, 4);
  wrongCount.pop_back();
  sis::WordTable falling = Map(0, 1, 2, 3, 4);
  falling[9] = 5000;
  // Each broken map gives -1, whatever the inputs.
  for (const sis::WordTable& map : {shortMap, wrongCount, falling}) {
    EXPECT_EQ(tmo::CoilLoadingTime(map, 3000, 12), -1);
  }
  // A falling axis freed by its flag is accepted.
  EXPECT_GE(tmo::CoilLoadingTime([&] { auto m = falling; m[3] = 0x1; return m; }(), 3000, 12), 0);
}

// A word 0 other than 8 makes the table unusable with one message. The other cases keep word 0 at
// 8 and are judged on the command word. 0xF004 gives both messages, the unknown type first.
TEST(CommandTableCheck, JudgesTheCommandWord) {
  struct Case {
    sis::WordTable table;
    int32_t status;
    std::vector<int32_t> messages;
  };
  const Case cases[] = {
      {{8, 0x8000, 0, 0}, tmo::kStatusValid, {}},
      {{8, 0, 0, 0}, tmo::kStatusValid, {}},
      {{8, 0xA003, 10000, 1000}, tmo::kStatusValid, {}},
      {{8, 0xC002, 500, 1000}, tmo::kStatusValid, {}},
      {{10, 0x8000, 0, 0, 0}, tmo::kStatusUnusable, {res::kUnknownConfiguration}},
      {{6, 0x8000, 0}, tmo::kStatusUnusable, {res::kUnknownConfiguration}},
      {{8, 0x8100, 0, 0}, tmo::kStatusErrors, {res::kUnknownType}},
      {{8, 0xE000, 0, 0}, tmo::kStatusErrors, {res::kConfigurationError}},
      {{8, 0xA004, 0, 0}, tmo::kStatusErrors, {res::kConfigurationError}},
      {{8, 0xF004, 0, 0}, tmo::kStatusErrors, {res::kUnknownType, res::kConfigurationError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.table));
    // The status and the message list, in order, are compared whole.
    const tmo::CheckResult r = tmo::CheckCommandTable(c.table);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.messages, c.messages);
  }
}

}  // namespace
