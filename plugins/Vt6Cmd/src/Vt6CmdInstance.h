// One Vt6Cmd instance: the auxiliary outputs function on one Trimset or
// machine. It owns the configuration and the pieces that work on it, and
// wires the framework's hooks and the verbs to them:
//   reading       the run (CmdReading)
//   publishing    checks, compiled table, descriptions, maps (CCmdPublisher)
//   rules         dependency rules and the connection update (CCmdRules)
//   display texts the four text exports (CCmdDisplayTexts)
//   editing       the begin verbs around the transmission frame (CCmdEditing)
#ifndef VT6CMD_INSTANCE_H
#define VT6CMD_INSTANCE_H

#include <cstdint>
#include <string>

#include "CmdConfiguration.h"
#include "CmdDisplayTexts.h"
#include "CmdEditing.h"
#include "CmdPublishing.h"
#include "CmdRules.h"
#include "sis/framework/instance.h"

class CVt6CmdInstance : public sis::Instance {
 public:
  explicit CVt6CmdInstance(const sis::InstanceContext& context);
  ~CVt6CmdInstance() override;

  // Run, close, save and change hooks of the framework.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;
  void RefreshDisplays() override;
  bool Watches(const char* name, sis::ChangeKind kind) const override;
  void TakeChange(const char* name, sis::ChangeKind kind) override;

  // Verbs.
  void OnConnect(const char* name);
  void OnNothing(const char* name);
  void OnBegin(const char* action);
  void OnStandardBegin(const char* action);
  void OnNormaliseBegin(const char* action);
  void OnPartFinished(const char* part);
  void OnTransmissionError(const char* part);
  void OnReset(const char* action);

  // Display texts: (identifier, value, signed) and (unused, value, signed).
  std::string AuxValueText(int32_t identifier, int32_t value, int32_t isSigned);
  std::string AuxVariableText(int32_t identifier, int32_t value, int32_t isSigned);
  std::string MotorRegulationText(int32_t unused, int32_t value, int32_t isSigned);
  std::string MotorPidText(int32_t unused, int32_t value, int32_t unused2);

 private:
  // A check's line into the report window.
  void SetReportLine(int32_t index, const std::wstring& text);

  vt6cmd::Configuration config_;
  vt6cmd::CCmdRules rules_;
  vt6cmd::CCmdPublisher publisher_;
  vt6cmd::CCmdDisplayTexts displayTexts_;
  vt6cmd::CCmdEditing editing_;
};

#endif
