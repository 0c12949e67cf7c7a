// The throttle (CSisCalPapDialog) and accelerator pedal (CSisCalPedDialog)
// calibration dialogs, on one template: the actual tension, "Record mini",
// "Record maxi" and "Validate and exit". They differ only in their texts.
#ifndef VT6CAL_POT_DIALOGS_H
#define VT6CAL_POT_DIALOGS_H

#include <cstdint>
#include <string>

#include "CalSessions.h"
#include "sis/framework/controls/color_static.h"
#include "sis/platform/dialog.h"

// The texts of one kind of potentiometer.
struct CalPotTexts {
  int32_t help, actual, mini, maxi, missing, tooClose;
};

class CSisCalPotDialog : public sis::Dialog {
 public:
  CSisCalPotDialog(const sis::WordTable& table, const CalPotTexts& texts, std::wstring title, std::wstring machine);

  cal::PotSession& Session() { return session_; }
  // A new measured tension.
  void SetActual(int32_t tension);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  void Show(sis::CColorStatic& field, std::optional<int32_t> value);

  CalPotTexts texts_;
  cal::PotSession session_;
  std::wstring title_, machine_;
  sis::CColorStatic actual_, mini_, maxi_;
};

class CSisCalPapDialog : public CSisCalPotDialog {
 public:
  CSisCalPapDialog(const sis::WordTable& table, std::wstring title, std::wstring machine);
};

class CSisCalPedDialog : public CSisCalPotDialog {
 public:
  CSisCalPedDialog(const sis::WordTable& table, std::wstring title, std::wstring machine);
};

#endif
