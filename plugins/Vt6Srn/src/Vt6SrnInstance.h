// One Vt6Srn instance: the RPM sensors function on one Trimset or machine. It
// owns the sensor configuration, its report window (through the framework
// instance), the record checks and the rules, and routes the exchange verbs
// to the sensor type and reference angle exchanges.
#ifndef VT6SRN_INSTANCE_H
#define VT6SRN_INSTANCE_H

#include "SrnAngleExchange.h"
#include "SrnModel.h"
#include "SrnTypeExchange.h"
#include "sis/framework/instance.h"

class CVt6SrnInstance : public sis::Instance {
 public:
  explicit CVt6SrnInstance(const sis::InstanceContext& context);

  // Hooks of the frames.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;
  void ShowMajorErrorReport() override;
  bool Watches(const char* name, sis::ChangeKind kind) const override;
  void TakeChange(const char* name, sis::ChangeKind kind) override;

  // VLMSETSRN: the flywheel table changed.
  void OnFlywheelChanged(const char* name);
  // CONSETSRN, DECSETSRN, TIMSETSRN: the function has nothing to do at a
  // connection, a disconnection or a timer tick.
  void OnNothing(const char*) {}

  void OnBeginType(const char* action, uint16_t sensor) { type_.Begin(action, sensor); }
  void OnTypeFinished(const char* name) { type_.PartFinished(name); }
  void OnTypeError(const char* name) { type_.TransmissionError(name); }
  void OnTypeReset(const char* action) { type_.Reset(action); }
  void OnBeginAngle(const char* action, uint16_t sensor) { angle_.Begin(action, sensor); }
  void OnAngleFinished(const char* name) { angle_.PartFinished(name); }
  void OnAngleError(const char* name) { angle_.TransmissionError(name); }
  void OnAngleReset(const char* action) { angle_.Reset(action); }

 private:
  // The rules with the flywheel condition read now.
  void ApplyRules();
  // The check of record `index`: status, error mark and report line.
  void CheckRecord(size_t index);
  void CheckAll();

  srn::Configuration config_;
  // Declared after the configuration: the dialogs go before what they show.
  SrnTypeExchange type_;
  SrnAngleExchange angle_;
};

#endif
