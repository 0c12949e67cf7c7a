// The average map exchange (DEBMODSEN ... RSTMODSEN): one measurement's
// average configuration structure, found from the action, edited in the Map
// scale dialog, written, sent and followed to the reset.
//
// Until the dialog's OK, a change of the edited structure is not checked at
// once: the reset checks it again.
#ifndef VT6SEN_AVERAGE_EXCHANGE_H
#define VT6SEN_AVERAGE_EXCHANGE_H

#include <cstddef>
#include <string>

#include "SenConfiguration.h"
#include "SenMapChecks.h"
#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"

class SenAverageExchange : public sis::ExchangeDelegate {
 public:
  SenAverageExchange(sis::Instance& owner, SenConfiguration& config, SenMapChecks& checks);

  sis::TransmissionExchange& Exchange() { return exchange_; }
  void Begin(const char* action) { exchange_.Begin(action); }
  void PartFinished(const char* part) { exchange_.PartFinished(part); }
  void TransmissionError(const char* part) { exchange_.TransmissionError(part); }
  void Reset(const char* action);
  // True when a change of measurement i's structure must wait for the reset
  // (the change is then remembered).
  bool DefersCheck(size_t i);

  // The frame's steps.
  bool OwnsTable(const std::string&) override { return true; }
  // The structure of the action's average map: the action's table, or else
  // the action name after its first "_"; false when no measurement has it.
  bool FindTable(sis::TransmissionExchange& exchange, const char* action, std::string& table,
                 int32_t& number) override;
  int32_t CannotEdit(int32_t) override;
  bool RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) override;
  void RefreshDisplays() override {}

 private:
  bool EditedValid() const { return edited_ >= 0 && static_cast<size_t>(edited_) < config_.records.size(); }

  sis::Instance& owner_;
  SenConfiguration& config_;
  SenMapChecks& checks_;
  sis::TransmissionExchange exchange_;
  int32_t edited_ = -1;          // the measurement whose structure is edited
  bool editedPending_ = false;   // its changes wait for the reset (until the dialog's OK)
  bool recheckPending_ = false;
};

#endif
