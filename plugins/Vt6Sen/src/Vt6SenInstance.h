// One Vt6Sen instance: the measurement inputs function on one Trimset or
// machine. It owns the configuration, its three report windows (through the
// framework instance), the checks and the two editing exchanges, and routes
// the verbs to them.
#ifndef VT6SEN_INSTANCE_H
#define VT6SEN_INSTANCE_H

#include "SenActivation.h"
#include "SenAssignmentCheck.h"
#include "SenAverageExchange.h"
#include "SenConfiguration.h"
#include "SenInputsExchange.h"
#include "SenMapChecks.h"
#include "sis/framework/instance.h"

class CVt6SenInstance : public sis::Instance {
 public:
  explicit CVt6SenInstance(const sis::InstanceContext& context);

  // Hooks of the frames.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;
  void ShowMajorErrorReport() override;

  // Change verbs.
  void OnTableChanged(const char* name);
  void OnActivationChanged(const char* name);
  void OnMapChanged(const char* name);
  void OnStructureChanged(const char* name);
  void OnStateChanged(const char* name);
  // Machine verbs.
  void OnConnect(const char* name);
  void OnDisconnect(const char* name);
  void OnNothing(const char*) {}
  // Exchange verbs.
  void OnBegin(const char* action) { inputs_.Begin(action); }
  void OnPartFinished(const char* part) { inputs_.PartFinished(part); }
  void OnTransmissionError(const char* part) { inputs_.TransmissionError(part); }
  void OnReset(const char* action) { inputs_.Reset(action); }
  void OnBeginAverage(const char* action) { average_.Begin(action); }
  void OnAveragePartFinished(const char* part) { average_.PartFinished(part); }
  void OnAverageTransmissionError(const char* part) { average_.TransmissionError(part); }
  void OnAverageReset(const char* action) { average_.Reset(action); }

 private:
  // The changed table, read when the change is present; nullopt otherwise.
  std::optional<sis::WordTable> ReadChanged(const char* name) const;
  void CreateReports();

  SenConfiguration config_;
  SenMapChecks maps_;
  SenAssignmentCheck assignment_;
  SenActivation activation_;
  SenInputsExchange inputs_;
  SenAverageExchange average_;
};

#endif
