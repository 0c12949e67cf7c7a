// One Vt6Apr instance: the injection time self-learning on one Trimset or
// machine. It reads and checks the configuration, keeps the learning command
// at 0 outside its exchange, applies the dependency rules and routes the
// exchange's verbs to the learning exchange.
#ifndef VT6APR_INSTANCE_H
#define VT6APR_INSTANCE_H

#include <cstdint>
#include <string>

#include "AprConfiguration.h"
#include "AprLearningExchange.h"
#include "sis/framework/instance.h"

class CVt6AprInstance : public sis::Instance {
 public:
  explicit CVt6AprInstance(const sis::InstanceContext& context);

  // Hooks of the frames.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;

  // Change verbs.
  void OnInputsChanged(const char* name);
  void OnInjectionChanged(const char* name);
  void OnQualityChanged(const char* name);
  void OnStateChanged(const char* name);
  void OnCommandChanged(const char* name);
  void OnSample(const char* name);
  // Exchange verbs.
  void OnBegin(const char* action) { exchange_.Begin(action); }
  void OnCommandSent(const char* name) { exchange_.CommandSent(name); }
  void OnCommandError(const char* name) { exchange_.TransmissionError(name, config_.commandName); }
  void OnDataError(const char* name) { exchange_.TransmissionError(name, config_.dataName); }
  void OnInjectionError(const char* name) { exchange_.TransmissionError(name, config_.injectionName); }
  void OnQualitySent(const char* name);
  void OnInjectionSent(const char* name);
  void OnReset(const char* action) { exchange_.Reset(action); }
  void OnConnect(const char* name);
  void OnNothing(const char* name);

  const apr::Configuration& Config() const { return config_; }

 private:
  // The check of the configuration, outside or during the exchange, and the
  // report line it leaves.
  void Check();
  void CheckIdle();
  void SetReportLine(const std::wstring& text);
  void ApplyRules() const;
  // Writes the command as the plug-in's own write, sent from a machine.
  bool WriteCommand(int32_t value);
  // A changed map: re-read unless it is the echo of the plug-in's own write.
  void MapChanged(const char* name, const std::string& mapName, bool& ownWrite, sis::WordTable& map);

  apr::Configuration config_;
  apr::LearningExchange exchange_;
};

#endif
