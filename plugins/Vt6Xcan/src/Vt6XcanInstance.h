// One Vt6Xcan instance: the auxiliary CAN function on one Trimset or
// machine. It reads the opening table and the configuration, checks the
// configuration at the opening and after each change (repairing it on a
// Trimset file when a change made it unusable), reports per frame and routes
// the exchange verbs.
#ifndef VT6XCAN_INSTANCE_H
#define VT6XCAN_INSTANCE_H

#include "XcanExchange.h"
#include "XcanState.h"
#include "sis/framework/instance.h"

class CVt6XcanInstance : public sis::Instance {
 public:
  explicit CVt6XcanInstance(const sis::InstanceContext& context);

  // Hooks of the frames.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;

  // VALSETXCA: the configuration table changed.
  void OnChange(const char* name);
  // Exchange verbs.
  void OnBegin(const char* action) { editing_.Exchange().Begin(action); }
  void OnPartFinished(const char* name) { editing_.Exchange().PartFinished(name); }
  void OnTransmissionError(const char* name) { editing_.Exchange().TransmissionError(name); }
  void OnReset(const char* action) { editing_.Exchange().Reset(action); }
  // Timer, connection and disconnection: the configuration does not depend on the machine's state.
  void OnMachineEvent(const char*) {}

  const XcanState& State() const { return state_; }

 private:
  // The check of the configuration: full (with frame lines) or silent.
  void Check();

  XcanState state_;
  XcanExchange editing_;
};

#endif
