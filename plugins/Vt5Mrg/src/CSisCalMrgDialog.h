// The rev averaging map scale dialog (kMrgDialog): the framework's map scale
// dialog on a copy of the averaging structure, whose words 1 and 2 are set
// right, with no horizontal scale and Cancel always allowed.
#ifndef VT5MRG_MRG_DIALOG_H
#define VT5MRG_MRG_DIALOG_H

#include <cstdint>
#include <string>

#include "sis/framework/map_scale_dialog.h"

class CSisCalMrgDialog : public sis::MapScaleDialog {
 public:
  CSisCalMrgDialog(const sis::TrimsetAccess& trimset, sis::WordTable structure, uint32_t selectMask,
                   uint32_t usualMask, bool advanced, std::wstring title);
};

#endif
