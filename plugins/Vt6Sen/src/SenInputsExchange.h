// The inputs configuration exchange (DEBSETSEN ... RSTSETSEN): the channel
// assignment table edited in the Inputs configuration dialog, written, sent
// and followed to the reset.
//
// While the exchange may still change the table (from its begin to the
// dialog's OK, or to the reset when there is no OK) a change of the table
// is not checked at once: the reset checks it again.
#ifndef VT6SEN_INPUTS_EXCHANGE_H
#define VT6SEN_INPUTS_EXCHANGE_H

#include <string>

#include "SenAssignmentCheck.h"
#include "SenConfiguration.h"
#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"

class SenInputsExchange : public sis::ExchangeDelegate {
 public:
  SenInputsExchange(sis::Instance& owner, SenConfiguration& config, SenAssignmentCheck& check);

  sis::TransmissionExchange& Exchange() { return exchange_; }
  void Begin(const char* action) { exchange_.Begin(action); }
  void PartFinished(const char* part) { exchange_.PartFinished(part); }
  void TransmissionError(const char* part) { exchange_.TransmissionError(part); }
  void Reset(const char* action);
  // True when a change of the assignment table must wait for the reset
  // (the change is then remembered).
  bool DefersCheck();

  // The frame's steps.
  bool OwnsTable(const std::string&) override { return true; }
  // The assignment table, without asking the host for the action's table.
  bool FindTable(sis::TransmissionExchange& exchange, const char* action, std::string& table,
                 int32_t& number) override;
  int32_t CannotEdit(int32_t) override { return 0; }
  bool BeginChecks(sis::TransmissionExchange& exchange) override;
  // The fixed title and the machine name; no label is read.
  std::wstring DialogTitle(sis::TransmissionExchange& exchange) override;
  bool RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) override;
  void RefreshDisplays() override {}

 private:
  sis::Instance& owner_;
  SenConfiguration& config_;
  SenAssignmentCheck& check_;
  sis::TransmissionExchange exchange_;
  bool dialogInProgress_ = false;
  bool recheckPending_ = false;
};

#endif
