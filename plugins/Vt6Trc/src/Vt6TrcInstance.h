// One Vt6Trc instance: the traction control permission of one Trimset or
// machine. It reads the opening table, checks the permission and the command
// table, makes the traction control's host items available or not, and
// edits the permission through the shared permission exchange.
#ifndef VT6TRC_INSTANCE_H
#define VT6TRC_INSTANCE_H

#include <string>
#include <vector>

#include "TrcModel.h"
#include "sis/framework/instance.h"
#include "sis/framework/permission.h"
#include "sis/framework/rules.h"

struct TrcState {
  bool fullRights = false;
  int32_t listSelect = 0;  // VALUSER_LSTSEL
  int32_t listUser = 0;    // VALUSER_LSTUTI
  std::string permissionName;
  int32_t permission = 0;
  std::string commandName;
  sis::WordTable command;
  int32_t word5 = 0;  // raw reference words handed to the second rules text's items
  int32_t word6 = 0;
  std::vector<sis::Rule> availability;  // first rules text (may be empty)
  std::vector<sis::Rule> items;         // second rules text, with state words
  int32_t status = trc::kNotReceived;
};

class CVt6TrcInstance : public sis::Instance {
 public:
  explicit CVt6TrcInstance(const sis::InstanceContext& context);

  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override { return state_.status == trc::kValid; }
  void ClearConfiguration() override { state_ = TrcState{}; }

  // VALSETTRC and LIMSETTRC.
  void OnPermissionChange(const char* name);
  void OnCommandChange(const char* name);
  void OnBegin(const char* action) { editing_.Exchange().Begin(action); }
  void OnPartFinished(const char* name) { editing_.Exchange().PartFinished(name); }
  void OnTransmissionError(const char* name) { editing_.Exchange().TransmissionError(name); }
  void OnReset(const char* action) { editing_.Exchange().Reset(action); }
  // Timer, connection and disconnection: nothing depends on the machine's state.
  void OnMachineEvent(const char*) {}

 private:
  void Check();
  void ApplyAvailability();
  // A change notice of `name` that can be read again (it is re-read by `read`).
  bool Changed(const char* name, const std::string& watched);
  bool BeginChecks();

  TrcState state_;
  sis::permission::PermissionExchange editing_;
};

#endif
