// One Vt5Mrg instance: the rev averaging function on one Trimset or machine.
// It reads the configuration table, checks the averaging structure at the
// opening, after each change and after an exchange, tells the host which
// variable drives the pilot map's vertical scale and routes the exchange verbs.
#ifndef VT5MRG_INSTANCE_H
#define VT5MRG_INSTANCE_H

#include "MrgExchange.h"
#include "MrgState.h"
#include "sis/framework/instance.h"

class CVt5MrgInstance : public sis::Instance {
 public:
  explicit CVt5MrgInstance(const sis::InstanceContext& context);

  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override { state_ = MrgState{}; }

  // VALSETMRG: the averaging structure changed.
  void OnChange(const char* name);
  void OnBegin(const char* action) { editing_.Exchange().Begin(action); }
  void OnPartFinished(const char* name) { editing_.Exchange().PartFinished(name); }
  void OnTransmissionError(const char* name) { editing_.Exchange().TransmissionError(name); }
  void OnReset(const char* action) { editing_.Exchange().Reset(action); }
  // Connection, disconnection and timer: the structure does not depend on them.
  void OnMachineEvent(const char*) {}

 private:
  void Check();

  MrgState state_;
  MrgExchange editing_;
};

#endif
