// The tuning data list (kLstDialog): type, name and comment of each tunable
// map and value, from the rows it is given. Low-level users' lists are
// repainted at the end of each scroll.
#ifndef ETAVT6_CSISCALLSTDIALOG_H
#define ETAVT6_CSISCALLSTDIALOG_H

#include <cstdint>
#include <string>

#include "EtaRows.h"
#include "sis/platform/dialog.h"

class CSisCalLstDialog : public sis::Dialog {
 public:
  CSisCalLstDialog(eta::Rows rows, std::wstring title, bool repaintAtEndScroll);

  bool OnInitDialog() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  // Repaints asked by the end of a scroll.
  int32_t Repaints() const { return repaints_; }

 private:
  eta::Rows rows_;
  std::wstring title_;
  bool repaintAtEndScroll_;
  int32_t repaints_ = 0;
};

#endif
