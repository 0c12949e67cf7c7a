// Whole numbers typed in dialog edits, and the standard prompt shown when
// one is out of its range ("... between %1 and %2.").
#ifndef SIS_FRAMEWORK_INTEGER_ENTRY_H
#define SIS_FRAMEWORK_INTEGER_ENTRY_H

#include <cstdint>
#include <optional>
#include <string>

namespace sis {

// A whole number (optional sign, blanks around) within [low, high]; nullopt otherwise.
std::optional<int32_t> ParseIntegerInRange(const std::wstring& text, int32_t low, int32_t high);

// The range prompt `text` with %1 and %2 replaced by the bounds.
std::wstring RangePrompt(std::wstring text, int32_t low, int32_t high);

}  // namespace sis

#endif
