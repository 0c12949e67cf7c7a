#include <gtest/gtest.h>

#include "sis/platform/text.h"

namespace sis {
namespace {

TEST(Text, AnsiBytesBecomeTheirCharacters) {
  struct Case {
    std::string ansi;
    std::wstring wide;
  };
  const Case cases[] = {
      {"Machine 1", L"Machine 1"},
      {"\xE9t\xE9", L"\u00E9t\u00E9"},      // été
      {"\x80 \x9C \x9F", L"\u20AC \u0153 \u0178"},  // € œ Ÿ from the 0x80..0x9F block
      {"\x81", L"\u0081"},                  // unassigned byte kept as is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
  }
  EXPECT_EQ(WideToAnsi(L"\u4E2D"), "?");
}

TEST(Text, Utf8RoundTripAndMalformedInput) {
  const std::wstring wide = L"Réglé € \U0001F600";
  EXPECT_EQ(Utf8ToWide(WideToUtf8(wide)), wide);
  EXPECT_EQ(Utf8ToWide("a\xC3"), L"a\uFFFD");      // truncated sequence
  EXPECT_EQ(Utf8ToWide("\xFF" "b"), L"\uFFFD" L"b");  // invalid lead byte
  EXPECT_EQ(Utf8ToWide("\xC3(x"), L"\uFFFD(x");    // bad continuation
}

// The strict conversion of texts bound for the host boundary: all that
// Windows-1252 holds goes through, anything else is refused whole.
TEST(Text, StrictUtf8ToAnsi) {
  struct Case {
    std::string utf8;
    bool ok;
    std::string ansi;
  };
  const Case cases[] = {
      {"", true, ""},
      {"a\xC3\xA9\xE2\x82\xAC", true, "a\xE9\x80"},  // a é €
      {"\xC5\xB8\xC2\xA0", true, "\x9F\xA0"},        // Ÿ and a no-break space
      {"\xE6\x97\xA5", false, ""},                     // not in the code page
      {"\xF0\x9F\x98\x80", false, ""},                 // 4 bytes: decoded, not in the code page
      {"\xC2\x81", false, ""},                          // U+0081: the code page leaves 0x81 unassigned
      {"\xC3", false, ""},                              // cut short
      {"\xF0\x9F\x98", false, ""},                      // 4-byte sequence cut short
      {"\xC1\x81", false, ""},                          // overlong 'A'
      {"\xE0\x80\xC1", false, ""},                      // overlong and broken
      {"\xED\xA0\x80", false, ""},                      // a surrogate
      {"\xF4\x90\x80\x80", false, ""},                  // beyond U+10FFFF
      {"\xFF", false, ""},                              // not a lead byte
      {std::string("a\0b", 3), false, ""},              // a NUL
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(Utf8ToAnsiStrict(c.utf8, out), c.ok) << c.utf8;
    EXPECT_EQ(out, c.ok ? c.ansi : "unchanged") << c.utf8;
  }
}

TEST(Text, AnsiToUtf8MarksUnassignedBytes) {
  EXPECT_EQ(AnsiToUtf8("a\xE9\x80\x9F"), "a\xC3\xA9\xE2\x82\xAC\xC5\xB8");
  EXPECT_EQ(AnsiToUtf8("\x81\x8D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  std::string back;
  ASSERT_TRUE(Utf8ToAnsiStrict(AnsiToUtf8("Pr\xE9" "chauffage \x9C"), back));
  EXPECT_EQ(back, "Pr\xE9" "chauffage \x9C");
}

TEST(Text, UpperCaseCoversWindows1252Letters) {
  EXPECT_EQ(UpperWide(L"pédale œuvre ÿ ß 1/2"), L"PÉDALE ŒUVRE Ÿ ß 1/2");
}

}  // namespace
}  // namespace sis
