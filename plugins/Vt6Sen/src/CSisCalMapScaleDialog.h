// The Map scale input data selection dialog (kMapScaleDialog): the vertical
// scale variable of one measurement's average map, edited on a copy of its
// average configuration structure by the framework's map scale dialog. This
// class adds what is the measurement's own: a structure that has not passed
// its check is replaced by a fresh one that must be validated, and the
// horizontal combo shows the average map's column scale variable.
#ifndef VT6SEN_MAP_SCALE_DIALOG_H
#define VT6SEN_MAP_SCALE_DIALOG_H

#include <cstdint>
#include <string>

#include "sis/framework/map_scale_dialog.h"
#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"

// What the dialog shows and edits, copied at its opening.
struct SenMapScaleSession {
  sis::WordTable structure;    // the measurement's average configuration structure
  int32_t structureStatus = 0;  // its last check's status
  std::string averageMap;      // the average map ("" when none)
  uint32_t selectMask = 0;     // categories that may be picked
  uint32_t usualMask = 0;      // categories listed without "advanced"
  bool advanced = false;       // "advanced" checked at opening
};

class CSisCalMapScaleDialog : public sis::MapScaleDialog {
 public:
  CSisCalMapScaleDialog(const sis::TrimsetAccess& trimset, const SenMapScaleSession& session, std::wstring title);

  bool OnInitDialog() override;

 private:
  int32_t structureStatus_;
  std::string averageMap_;
};

#endif
