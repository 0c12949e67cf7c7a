// One engine display per host instance: the coil charging time kept in the
// Trimset, and the engine and regulation state texts while their displays run.
#ifndef VT6DISP_VT6DISPINSTANCE_H
#define VT6DISP_VT6DISPINSTANCE_H

#include <array>
#include <cstdint>
#include <string>

#include "DispTexts.h"
#include "sis/framework/instance.h"

class CVt6DispInstance : public sis::Instance {
 public:
  using sis::Instance::Instance;

  // Displays run from their begin verb to their reset verb.
  static constexpr uint32_t kEngineDisplay = sis::flag::kFirstPluginFlag;
  static constexpr uint32_t kRegulationDisplay = sis::flag::kFirstPluginFlag << 1;

  // Created with the machine name only: the level is not used.
  bool Initialise() override { return InitialiseMachineOnly(); }
  // Run: the coil timing variables must exist; when all three are listable
  // the speed and angle are read and the dwell computation starts.
  bool ReadConfiguration() override;
  // No report window: the charging time is written when computed.
  void Opened() override;
  void ClearConfiguration() override { dwellActive_ = false; }

  void OnSpeed(const char* unused);
  void OnAngle(const char* unused);
  void OnBeginEngine(const char* action);
  void OnResetEngine(const char* action);
  void OnEngineFlags(const char* name);
  void OnBeginRegulation(const char* action);
  void OnResetRegulation(const char* action);
  void OnRegulationFlags(const char* name, disp::Regulation which);

  bool DwellActive() const { return dwellActive_; }

 private:
  // Reads one coil timing value again and recomputes.
  void Reread(const char* name, int32_t& value);
  void WriteChargingTime();
  void UpdateEngineTexts();
  void UpdateRegulationText(disp::Regulation which);

  bool dwellActive_ = false;
  int32_t speed_ = 0;
  int32_t angle_ = 0;
  int32_t categoryMask_ = 0;  // read at every run, not used further
  std::string engineAction_;
  std::string regulationAction_;
  uint32_t lastEngineFlags_ = 0xFFFFFFFFu;
  std::array<int64_t, disp::kRegulationTexts> lastRegulation_{-1, -1, -1, -1, -1};
};

#endif
