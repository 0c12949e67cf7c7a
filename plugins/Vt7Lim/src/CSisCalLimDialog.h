// The RPM limiter dialog (kLimDialog): the limiter's target, the cylinder
// cut-off range, the race limiter, the three launch limiters (one tab each)
// and their leave and re-enter conditions, edited on a copy of the limiter
// table. Its decisions are the edit session's; this class shows them.
#ifndef VT7LIM_LIM_DIALOG_H
#define VT7LIM_LIM_DIALOG_H

#include <cstdint>
#include <string>

#include "LimEditSession.h"
#include "sis/platform/dialog.h"

class CSisCalLimDialog : public sis::Dialog {
 public:
  CSisCalLimDialog(lim::LimEditSession session, std::wstring title);

  // After OK: the edited table.
  const sis::WordTable& Table() const { return session_.Table(); }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 private:
  void ShowValues();
  // Stores the shown values; false after the prompt of a refused edit.
  bool StoreShown();

  lim::LimEditSession session_;
  std::wstring title_;
};

#endif
