// One Vt6Cal instance: the calibration configuration of one Trimset or
// machine (reading, homogeneity control, calibration check, report, save
// veto, change verbs) and its five calibration exchanges.
#ifndef VT6CAL_INSTANCE_H
#define VT6CAL_INSTANCE_H

#include "CalConfiguration.h"
#include "CalExchanges.h"
#include "sis/framework/instance.h"

class CVt6CalInstance : public sis::Instance {
 public:
  explicit CVt6CalInstance(const sis::InstanceContext& context);

  // Hooks of the frames.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override { config_ = CalConfiguration{}; }

  // Change verbs.
  void OnTableChanged(const char* name);
  void OnSensorsChanged(const char* name);
  void OnCommandsChanged(const char* name);
  // The machine's connection changes nothing in the configuration.
  void OnConnect(const char*) {}
  void OnDisconnect(const char* name) { exchanges_.Disconnected(name); }
  void OnTimer(const char* name) { exchanges_.Timer(name); }

  // Exchange verbs.
  void OnBeginThrottle(const char* table) { exchanges_.BeginPot(table, CalExchanges::kPap); }
  void OnBeginPedal(const char* table) { exchanges_.BeginPot(table, CalExchanges::kPed); }
  void OnBeginBoth(const char* tables) { exchanges_.BeginPdb(tables); }
  void OnBeginTickOver(const char* action, CalExchanges::Kind kind) { exchanges_.BeginTickOver(action, kind); }
  void OnPartFinished(const char* name, CalExchanges::Kind kind) { exchanges_.PartFinished(name, kind); }
  void OnTransmissionError(const char* name, CalExchanges::Kind kind) { exchanges_.TransmissionError(name, kind); }
  void OnReset(const char* action, CalExchanges::Kind kind) { exchanges_.Reset(action, kind); }
  void OnMeasured(const char* name, CalExchanges::Kind kind, bool throttle) {
    exchanges_.Measured(name, kind, throttle);
  }

 private:
  // The calibration check of every table: statuses, error marks, report lines.
  void CheckCalibrations();
  // Sensor and command maps from their tables, then every rule applied.
  void ControlHomogeneity();
  // The changed table `name` read again when its change is present.
  std::optional<sis::WordTable> ReadChanged(const char* name) const;

  CalConfiguration config_;
  CalExchanges exchanges_;
};

#endif
