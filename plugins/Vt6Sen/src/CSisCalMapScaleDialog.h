// The Map scale input data selection dialog (kMapScaleDialog): the vertical
// scale variable of one measurement's average map, edited on a copy of its
// average configuration structure. It works on the data it is given and reads
// the host only for the scale variables' names and labels and the candidates.
#ifndef VT6SEN_MAP_SCALE_DIALOG_H
#define VT6SEN_MAP_SCALE_DIALOG_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"
#include "sis/framework/variable_picker.h"
#include "sis/platform/dialog.h"

// What the dialog shows and edits, copied at its opening.
struct SenMapScaleSession {
  sis::WordTable structure;    // the measurement's average configuration structure
  int32_t structureStatus = 0;  // its last check's status
  std::string averageMap;      // the average map ("" when none)
  uint32_t selectMask = 0;     // categories that may be picked
  uint32_t usualMask = 0;      // categories listed without "advanced"
  bool advanced = false;       // "advanced" checked at opening
};

class CSisCalMapScaleDialog : public sis::Dialog {
 public:
  CSisCalMapScaleDialog(const sis::TrimsetAccess& trimset, SenMapScaleSession session, std::wstring title);

  const sis::WordTable& Structure() const { return structure_; }
  int32_t Choice() const { return choice_; }
  // The variables listed after "NO DATA", in list order.
  const std::vector<std::string>& Listed() const { return picker_.Listed(); }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  void FillList();

  const sis::TrimsetAccess& trimset_;
  SenMapScaleSession session_;
  std::wstring title_;
  sis::WordTable structure_;
  bool cancellable_ = true;
  int32_t choice_ = -1;  // identifier of the vertical scale variable, -1: none
  std::string choiceName_;
  sis::VariablePicker picker_;
};

#endif
