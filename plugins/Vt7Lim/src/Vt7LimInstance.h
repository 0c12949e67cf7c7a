// One Vt7Lim instance: the RPM limiter on one Trimset or machine. It reads
// the configuration table and the limiter table, upgrades a file's older
// table, checks the table at the opening, after each change and after an
// exchange, and routes the exchange verbs.
#ifndef VT7LIM_INSTANCE_H
#define VT7LIM_INSTANCE_H

#include "LimExchange.h"
#include "LimState.h"
#include "sis/framework/instance.h"

class CVt7LimInstance : public sis::Instance {
 public:
  explicit CVt7LimInstance(const sis::InstanceContext& context);

  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override { state_ = LimState{}; }

  // VALSETLIM: the limiter table changed.
  void OnChange(const char* name);
  void OnBegin(const char* action) { editing_.Exchange().Begin(action); }
  void OnPartFinished(const char* name) { editing_.Exchange().PartFinished(name); }
  void OnTransmissionError(const char* name) { editing_.Exchange().TransmissionError(name); }
  void OnReset(const char* action) { editing_.Exchange().Reset(action); }
  // Connection, disconnection and timer: the table does not depend on them.
  void OnMachineEvent(const char*) {}

 private:
  void Check();

  LimState state_;
  LimExchange editing_;
};

#endif
