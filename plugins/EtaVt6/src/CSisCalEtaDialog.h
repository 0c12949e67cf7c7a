// The machine configuration display (kEtaDialog): a two-column list of
// labels and values, without header, built from the rows it is given.
#ifndef ETAVT6_CSISCALETADIALOG_H
#define ETAVT6_CSISCALETADIALOG_H

#include <string>

#include "EtaRows.h"
#include "sis/platform/dialog.h"

class CSisCalEtaDialog : public sis::Dialog {
 public:
  CSisCalEtaDialog(eta::Rows rows, std::wstring title);

  bool OnInitDialog() override;

 private:
  eta::Rows rows_;
  std::wstring title_;
};

#endif
