/*
 * Parses a whole wide string as a decimal integer within a range, allowing spaces around it and
 * one sign. It also fills %1 and %2 of a prompt with the range.
 */
#include "sis/framework/integer_entry.h"

#include <cwctype>
#include <utility>

namespace sis {

std::optional<int32_t> ParseIntegerInRange(const std::wstring& text, int32_t low, int32_t high) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == text.size() || !std::iswdigit(text[i])) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size() && std::iswdigit(text[i]); ++i) {
    value = value * 10 + (text[i] - L'0');
    // Digits are checked before the sign is applied, so "-2147483648" is refused.
    if (value > INT32_MAX) return std::nullopt;
  }
  while (i < text.size() && std::iswspace(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::wstring RangePrompt(std::wstring text, int32_t low, int32_t high) {
  for (const auto& [mark, value] : {std::pair{L"%1", low}, std::pair{L"%2", high}}) {
    const size_t at = text.find(mark);
    // Only the first %1 and the first %2 are replaced; e.g. "%1 to %2" with 1 and 9 gives "1 to
    // 9".
    if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(value));
  }
  return text;
}

}  // namespace sis
