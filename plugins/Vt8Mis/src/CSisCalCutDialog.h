// The deceleration cut-off dialog: what the ECU cuts when the accelerator is released.
#ifndef VT8MIS_CSIS_CAL_CUT_DIALOG_H
#define VT8MIS_CSIS_CAL_CUT_DIALOG_H

#include <cstdint>
#include <string>

#include "sis/platform/dialog.h"

class CSisCalCutDialog : public sis::Dialog {
 public:
  // `value`: the variable's value; only its two low bits are a choice.
  CSisCalCutDialog(int32_t value, std::wstring title);

  bool OnInitDialog() override;
  void OnCommand(int32_t id, sis::Notify code) override;

  int32_t Value() const { return value_; }

 private:
  int32_t value_;
};

#endif
