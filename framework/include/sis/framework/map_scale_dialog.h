// The map scale input data selection dialog: the variable that drives a
// map's vertical scale, chosen among the picker's candidates and stored in
// words 3 (low half) and 4 (high half) of an averaging structure of five
// words. A plug-in gives its template's numbers, its "none" text and what its
// dialog does differently (a horizontal scale shown or left empty, whether
// Cancel is allowed); a derived class may prepare the session in its own
// OnInitDialog before calling this one's.
#ifndef SIS_FRAMEWORK_MAP_SCALE_DIALOG_H
#define SIS_FRAMEWORK_MAP_SCALE_DIALOG_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"
#include "sis/framework/variable_picker.h"
#include "sis/platform/dialog.h"

namespace sis {

// The numbers of one plug-in's template and texts.
struct MapScaleControls {
  int32_t templateId = 0;
  int32_t vertical = 0;    // combo of the candidates
  int32_t horizontal = 0;  // combo of the horizontal scale, always disabled
  int32_t advanced = 0;    // "Show advanced data"
  int32_t cancel = 2;
  int32_t noData = 0;  // the text of "no variable"
};

// What the dialog edits, copied at its opening.
struct MapScaleSession {
  WordTable structure;     // five words; the choice in words 3 and 4
  uint32_t selectMask = 0;  // categories that may be picked
  uint32_t usualMask = 0;   // categories listed without "advanced"
  bool advanced = false;    // "advanced" checked at opening
  bool cancellable = true;
  // The horizontal scale's label; none leaves the combo empty.
  std::optional<std::wstring> horizontal;
};

class MapScaleDialog : public Dialog {
 public:
  MapScaleDialog(const TrimsetAccess& trimset, MapScaleControls controls, MapScaleSession session,
                 std::wstring title);

  // After OK: the structure with the choice (0 and 0xFFFF for none).
  const WordTable& Structure() const { return session_.structure; }
  int32_t Choice() const { return choice_; }  // -1: none
  // The variables listed after the "none" row, in list order.
  const std::vector<std::string>& Listed() const { return picker_.Listed(); }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, Notify code) override;

 protected:
  MapScaleSession& Session() { return session_; }
  const TrimsetAccess& Host() const { return trimset_; }

 private:
  void FillList();

  const TrimsetAccess& trimset_;
  MapScaleControls controls_;
  MapScaleSession session_;
  std::wstring title_;
  int32_t choice_ = -1;
  std::string choiceName_;
  VariablePicker picker_;
};

}  // namespace sis

#endif
