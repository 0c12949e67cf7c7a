/*
 * Formats tensions and positions for display and shows the stop box headed by the machine name.
 */
#include "CalDialogTexts.h"

#include <cwchar>

#include "sis/framework/messages.h"

namespace cal {

std::wstring FourDigits(int32_t value) {
  wchar_t text[16];
  // Example: 42 gives 0042 and 12345 stays 12345.
  std::swprintf(text, 16, L"%.4u", static_cast<unsigned>(value));
  return text;
}

std::wstring FourDigits(std::optional<int32_t> value) { return value ? FourDigits(*value) : std::wstring(); }

void ShowStop(const std::wstring& machine, int32_t textId) {
  sis::ShowMessageIds(sis::BoxKind::Error, machine, {textId});
}

}  // namespace cal
