// The Vt8Mis instance: the coil loading and deceleration cut-off actions of
// one machine. There is no run verb: the first begin verb creates it.
#ifndef VT8MIS_VT8MIS_INSTANCE_H
#define VT8MIS_VT8MIS_INSTANCE_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "sis/framework/instance.h"

class CVt8MisInstance : public sis::Instance {
 public:
  // One running flag for both actions.
  static constexpr uint32_t kActionBusy = sis::flag::kFirstPluginFlag;

  using sis::Instance::Instance;

  bool Initialise() override { return InitialiseMachineOnly(); }

  void OnCoilLoading(const char* action);
  void OnCutoff(const char* action);
  void OnCoilSent(const char* table);
  void OnCutoffSent(const char* variable);
  void OnTransmissionError(const char* name);
  void OnReset(const char* action);
  // Connection, disconnection and timer notices: nothing here depends on them.
  void OnNothing(const char* name);

  const std::string& ActionName() const { return action_; }

 private:
  // The opening of both actions: true when this request now runs (a running
  // one, of either action, is replaced after the "another action" box).
  bool Start(const char* action);
  // Whether the action begun as `generation` still runs (not reset, not replaced).
  bool Current(uint32_t generation) const { return generation == generation_ && Has(kActionBusy); }
  void Finish() const;
  // Exists with a class that may be tuned or read.
  bool Tunable(const std::string& name) const;
  // Transmits the items to a connected machine, or finishes the action.
  void SendOrFinish(std::initializer_list<const std::string*> items) const;

  std::string action_;
  std::string mapName_;
  std::string timesName_;
  int32_t cutValue_ = -1;
  uint32_t generation_ = 0;
};

#endif
