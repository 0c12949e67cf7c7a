// CSisCalAprDialog: the modeless learning dialog (help text, learning state,
// Start, Continue and Stop). It only shows what it is given and forwards its
// buttons; a button may end the exchange and destroy the window before its
// handler returns, so handlers touch nothing after forwarding.
#ifndef VT6APR_CSIS_CAL_APR_DIALOG_H
#define VT6APR_CSIS_CAL_APR_DIALOG_H

#include <string>

#include "AprDialogEvents.h"
#include "sis/platform/dialog.h"
#include "sis/platform/module.h"

class CSisCalAprDialog : public sis::Dialog {
 public:
  // `module`: the plug-in's resources, made current for each user action
  // (they arrive outside any export).
  CSisCalAprDialog(apr::DialogEvents& events, sis::ResourceModule* module);

  void ShowHelp(const std::wstring& text);
  void ShowState(const std::wstring& text);
  void EnableStart(bool start, bool resume);

  void OnCommand(int32_t id, sis::Notify code) override;
  void OnOK() override {}
  void OnCancel() override;

 private:
  void SetText(int32_t id, const std::wstring& text);

  apr::DialogEvents& events_;
  sis::ResourceModule* module_;
};

#endif
