// One Vt6Gea instance: the sequential gearbox function on one Trimset or
// machine. It reads and checks the gearbox table, keeps the linked variables
// and the table in step, switches the host functions by the rules, and
// routes the edit exchange's verbs to its editing object.
#ifndef VT6GEA_INSTANCE_H
#define VT6GEA_INSTANCE_H

#include <cstdint>

#include "GeaConfiguration.h"
#include "GeaEditing.h"
#include "GeaFlags.h"
#include "sis/framework/instance.h"


class CVt6GeaInstance : public sis::Instance {
 public:
  explicit CVt6GeaInstance(const sis::InstanceContext& context);

  // Hooks of the frames.
  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override { config_ = GeaConfiguration{}; }
  void ShowMajorErrorReport() override;

  // Change verbs.
  void OnTableChanged(const char* name);
  void OnInputsChanged(const char* name);
  void OnStateChanged(const char* name);
  void OnLinkedChanged(const char* name, Linked which);
  void OnPotentiometerChanged(const char* name);
  // Exchange and machine verbs.
  void OnBegin(const char* action) { editing_.Begin(action); }
  void OnPartFinished(const char* part) { editing_.PartFinished(part); }
  void OnTransmissionError(const char* part) { editing_.TransmissionError(part); }
  void OnReset(const char* action) { editing_.Reset(action); }
  void OnTimer(const char* action) { editing_.Tick(action); }
  void OnDisconnect(const char* action) { editing_.Disconnected(action); }
  // The connection needs nothing of this plug-in: the table is sent by the exchange.
  void OnConnect(const char*) {}

  // The check of the gearbox table, its report, error mark, linked variables and rules.
  void Check();

 private:
  // The format step: migration or the default table; false when the check stops here.
  bool CheckFormat(std::vector<int32_t>& lines);
  // Writes the table with its echo ignored, and sends it to a connected machine.
  void RewriteTable();
  bool WriteOwnTable();
  void SetErrorMark(int32_t mark) const;
  void ApplyRules() const;
  void ShowLines(const std::vector<int32_t>& lines);
  bool TableClassAccepted(bool readOnlyToo) const;

  GeaConfiguration config_;
  GeaEditing editing_;
};

#endif
