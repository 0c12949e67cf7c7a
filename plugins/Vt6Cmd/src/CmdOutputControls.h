// The controls that show and edit one output in the editing dialogs (output
// dialog, pilot map dialog, standard page): they read the choices from the
// edit session and hand the user's actions back to it. Controls a template
// lacks are skipped; the control and text names are those of res/en.rc.
#ifndef VT6CMD_CMD_OUTPUT_CONTROLS_H
#define VT6CMD_CMD_OUTPUT_CONTROLS_H

#include <cstdint>
#include <string>
#include <vector>

#include "CmdEditor.h"
#include "sis/platform/dialog.h"

namespace vt6cmd {

class COutputControls {
 public:
  // `advancedChoice`: the advanced check box is offered.
  COutputControls(sis::Dialog& dialog, CCmdEditSession& session, size_t index, bool advancedChoice);

  // Shows the output's current choices in every control.
  void Load();
  // Takes a user action; false when the control is not one of these.
  bool OnCommand(int32_t id, sis::Notify code);

 private:
  void FillAxis(int32_t id, int32_t current, std::vector<int32_t>& ids);
  void LoadPartner();

  sis::Dialog& dialog_;
  CCmdEditSession& session_;
  size_t index_;
  bool advancedChoice_;
  std::vector<uint16_t> codes_;
  std::vector<uint16_t> modes_;
  std::vector<int32_t> lineIds_, columnIds_;
};

// The box refusing OK: the machine name, the reason and the broken checks.
void ShowRefusal(const std::wstring& machine, const std::vector<int32_t>& problems);

}  // namespace vt6cmd

#endif
