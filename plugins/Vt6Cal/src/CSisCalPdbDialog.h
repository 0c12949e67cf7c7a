// The pedal and motorised throttle calibration dialog: the pedal's two
// records, the motorised throttle sequence run by the timer, the command
// strength, and the closed and opened throttle tensions with their spins.
// The motor is commanded through the function it is given.
#ifndef VT6CAL_PDB_DIALOG_H
#define VT6CAL_PDB_DIALOG_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "CalSessions.h"
#include "sis/framework/controls/color_static.h"
#include "sis/platform/dialog.h"

class CSisCalPdbDialog : public sis::Dialog {
 public:
  // Writes and sends one motor command; false when that failed.
  using Motor = std::function<bool(int32_t command)>;

  CSisCalPdbDialog(const sis::WordTable& pedal, const sis::WordTable& throttle, std::wstring title,
                   std::wstring machine, Motor motor);

  cal::PdbSession& Session() { return session_; }
  void SetPedal(int32_t tension);
  void SetThrottle(int32_t tension);
  // One timer tick of the motorised sequence at clock reading `now`.
  void Tick(std::optional<uint32_t> now);
  // Stops a running sequence and gives the motor back (stop command, once).
  void StopSequence();

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  void ShowAll();
  void Show(sis::CColorStatic& field, std::optional<int32_t> value);
  // The spin's step since the last one (+1 or -1); the spin is re-centred.
  int32_t SpinStep(int32_t id);

  cal::PdbSession session_;
  std::wstring title_, machine_;
  Motor motor_;
  sis::CColorStatic pedalActual_, released_, pushed_, throttleActual_, strength_, closed_, opened_;
};

#endif
