// Small helpers the calibration dialogs share: value formatting and the
// stop box headed by the machine name.
#ifndef VT6CAL_CAL_DIALOG_TEXTS_H
#define VT6CAL_CAL_DIALOG_TEXTS_H

#include <cstdint>
#include <optional>
#include <string>

namespace cal {

// A tension or position as the dialogs show it: at least four digits ("%.4u").
std::wstring FourDigits(int32_t value);
// The same, empty when unknown.
std::wstring FourDigits(std::optional<int32_t> value);
// The stop box: machine name, line break, the text `textId`.
void ShowStop(const std::wstring& machine, int32_t textId);

}  // namespace cal

#endif
