// One Vt6Emg instance: the engine configuration of one Trimset or machine.
// It reads the configuration at the run, checks it (migrating former table
// formats and keeping the flywheel description tables up to date), applies
// the dependency rules, follows change notices and runs the edit exchange.
#ifndef VT6EMG_INSTANCE_H
#define VT6EMG_INSTANCE_H

#include <cstdint>
#include <string>

#include "EmgChecks.h"
#include "EmgConfig.h"
#include "EmgEditing.h"
#include "sis/framework/instance.h"

class CVt6EmgInstance : public sis::Instance {
 public:
  explicit CVt6EmgInstance(const sis::InstanceContext& context);
  ~CVt6EmgInstance() override;

  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;

  // Verbs.
  void OnChange(const char* name);
  void OnConnect(const char* name);
  void OnNothing(const char* name);
  void OnBegin(const char* action);
  void OnPartFinished(const char* part);
  void OnTransmissionError(const char* part);
  void OnReset(const char* action);

  const emg::Configuration& Config() const { return config_; }
  // The check; true when the configuration is valid (status 1).
  bool RunCheck();
  // The check, then, when it passes, the rules and a pending connection update.
  void CheckAndApply();

 private:
  // Rewrites a table of the former format in the current one (files only).
  void Migrate(size_t table, uint32_t echoFlag);
  // Every tuned table exists with a tunable or read-only attribute class.
  bool TablesPresent() const;
  // Description tables that differ from the computed ones: rewritten on a
  // file, reported on a machine. False when a line was added.
  bool KeepDescriptions(emg::CheckLines& lines);
  void ApplyRules() const;
  void ConnectionUpdate();
  int32_t TableIndex(const char* name) const;

  emg::Configuration config_;
  emg::CEmgEditing editing_;
};

#endif
