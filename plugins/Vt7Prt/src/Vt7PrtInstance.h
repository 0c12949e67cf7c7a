// One Vt7Prt instance: the engine protections permission of one Trimset or
// machine. It keeps the engine protections' host items available or not
// from the sensor and command configuration (the homogeneity control), and
// edits the permission through the shared permission exchange.
#ifndef VT7PRT_INSTANCE_H
#define VT7PRT_INSTANCE_H

#include <string>
#include <vector>

#include "sis/framework/homogeneity.h"
#include "sis/framework/instance.h"
#include "sis/framework/permission.h"

struct PrtState {
  bool fullRights = false;
  int32_t listSelect = 0;  // VALUSER_LSTSEL
  int32_t listUser = 0;    // VALUSER_LSTUTI
  std::string permissionName;
  int32_t permission = -1;  // -1 while closed
  std::string sensorName;
  sis::WordTable sensor;
  std::string commandName;
  sis::WordTable command;
  std::vector<sis::Rule> rules;
};

class CVt7PrtInstance : public sis::Instance {
 public:
  explicit CVt7PrtInstance(const sis::InstanceContext& context);

  bool ReadConfiguration() override;
  void Opened() override { ApplyAvailability(); }
  void ClearConfiguration() override { state_ = PrtState{}; }

  // VALSETPRT, SENSETPRT, CMDSETPRT.
  void OnPermissionChange(const char* name);
  void OnSensorChange(const char* name);
  void OnCommandChange(const char* name);
  void OnBegin(const char* action) { editing_.Exchange().Begin(action); }
  void OnPartFinished(const char* name) { editing_.Exchange().PartFinished(name); }
  void OnTransmissionError(const char* name) { editing_.Exchange().TransmissionError(name); }
  void OnReset(const char* action) { editing_.Exchange().Reset(action); }
  void OnMachineEvent(const char*) {}

 private:
  void ApplyAvailability();
  // `table` read again when `name` is its open, changed table.
  bool Reread(const char* name, const std::string& watched, sis::WordTable& table);
  bool BeginChecks();

  PrtState state_;
  sis::permission::PermissionExchange editing_;
};

#endif
