// The reference angle dialogs, modeless: the TDC reference (kTdcAngleDialog,
// with the fixed ignition advance) and the camshaft reference
// (kCamAngleDialog). A slider in whole degrees, a strong spin to whole
// degrees and a weak spin by tenths; every change goes to the sink at once.
#ifndef VT6SRN_SISSRN_ANGLE_DIALOG_H
#define VT6SRN_SISSRN_ANGLE_DIALOG_H

#include <cstdint>
#include <string>

#include "SrnAngleSession.h"
#include "SrnAngleSink.h"
#include "sis/framework/controls/color_static.h"
#include "sis/platform/dialog.h"
#include "sis/platform/module.h"

class CSisSrnAngleDialog : public sis::Dialog {
 public:
  // `tdc`: the TDC reference dialog, else the camshaft one.
  CSisSrnAngleDialog(bool tdc, uint16_t start, std::wstring title, SrnAngleSink& sink);

  const SrnAngleSession& Session() const { return session_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 private:
  struct Ids {
    int32_t slider, degrees, strong, fraction, weak;
  };
  // A spin's step since the last one (+1 or -1), its position put back.
  int32_t TakeSpin(int32_t id);
  // Shows the value and, when asked, moves the slider to it.
  void ShowValue(bool moveSlider);
  void ShowAdvance();
  void Changed(std::optional<uint16_t> value, bool moveSlider);
  // A user's action, called from the host's message loop outside any export:
  // run with the plug-in's resources, nothing thrown out of it.
  template <class Fn>
  void Handle(Fn fn);
  void Command(int32_t id, sis::Notify code);
  void Help(int32_t id);

  sis::ResourceModule* module_;  // the plug-in's, current when the dialog was made
  bool tdc_;
  Ids ids_;
  std::wstring title_;
  SrnAngleSink& sink_;
  SrnAngleSession session_;
  bool programSetsSlider_ = false;
  sis::CColorStatic degrees_;
  sis::CColorStatic fraction_;
  sis::CColorStatic advance_;
};

#endif
