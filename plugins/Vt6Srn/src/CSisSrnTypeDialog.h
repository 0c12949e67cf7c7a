// The sensor type dialog (kTypeDialog): inductive or Hall effect sensor for
// one record, on copies of its expected descriptor and its type table. Modal.
#ifndef VT6SRN_SISSRN_TYPE_DIALOG_H
#define VT6SRN_SISSRN_TYPE_DIALOG_H

#include <array>
#include <cstdint>
#include <string>

#include "sis/framework/controls/picture_ctrl.h"
#include "sis/framework/tables.h"
#include "sis/platform/dialog.h"

class CSisSrnTypeDialog : public sis::Dialog {
 public:
  // `expected`: 10, type table id (low, high), supported types, sensor word.
  CSisSrnTypeDialog(const std::array<uint16_t, 5>& expected, sis::WordTable table, std::wstring title);

  // The type table with the chosen type in word 1 (after OK).
  const sis::WordTable& Table() const { return table_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnHelp(int32_t id) override;

 private:
  std::array<uint16_t, 5> expected_;
  sis::WordTable table_;
  std::wstring title_;
  uint16_t selected_;
  sis::CPictureCtrl picture_;
};

#endif
