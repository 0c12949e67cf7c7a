// What the gearbox dialogs and the gears recording ask of the exchange that
// shows them: the machine, the host clock, the potentiometer value and the
// modal run that a reset can end.
#ifndef VT6GEA_GEA_DIALOG_HOST_H
#define VT6GEA_GEA_DIALOG_HOST_H

#include <cstdint>
#include <optional>

namespace sis {
class Dialog;
}

class GeaDialogHost {
 public:
  virtual ~GeaDialogHost() = default;
  // A machine instance whose machine state reads other than -1.
  virtual bool MachineReady() = 0;
  // The host clock; nullopt after the host's error box.
  virtual std::optional<uint32_t> Clock() = 0;
  // The last potentiometer value the host reported.
  virtual uint32_t Potentiometer() = 0;
  // Runs a dialog modally, registered so that the exchange's reset ends it.
  virtual int RunModal(sis::Dialog& dialog) = 0;
};

// The help text of a control of the gearbox dialogs.
int32_t GeaHelpText(int32_t control);

#endif
