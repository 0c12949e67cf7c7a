// The bus type selector (kBusDialog), for users without full rights: "Not
// activated" and the allowed protocol types. A bus at a plain speed shows one
// empty entry and cannot be changed.
#ifndef VT6XCAN_CLI_DIALOG_H
#define VT6XCAN_CLI_DIALOG_H

#include <string>

#include "XcanEditSession.h"
#include "sis/platform/dialog.h"

class CSisCliXcaDialog : public sis::Dialog {
 public:
  CSisCliXcaDialog(xcan::XcanEditSession session, std::wstring title, std::wstring machine);

  // The table with the chosen bus type (after OK).
  const sis::WordTable& Table() const { return table_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  xcan::XcanEditSession session_;
  std::wstring title_;
  std::wstring machine_;
  std::vector<uint16_t> buses_;
  sis::WordTable table_;
};

#endif
