// The sensor type exchange (PMHTYPSRN, PHATYPSRN): the modal sensor type
// dialog on the sensor's first record, the type table written when the
// choice changed it and sent to a connected machine, then the end of the
// action on its transmission report, error or reset.
#ifndef VT6SRN_SRN_TYPE_EXCHANGE_H
#define VT6SRN_SRN_TYPE_EXCHANGE_H

#include <cstdint>
#include <functional>
#include <string>

#include "SrnExchangeSteps.h"
#include "sis/framework/instance.h"

class SrnTypeExchange {
 public:
  using RecordCheck = std::function<void(size_t)>;
  SrnTypeExchange(sis::Instance& instance, srn::Configuration& config, RecordCheck check)
      : instance_(instance), config_(config), check_(std::move(check)) {}

  void Begin(const char* action, uint16_t sensor);
  void PartFinished(const char* name);
  void TransmissionError(const char* name);
  void Reset(const char* action);
  // A change of record `index`'s type table: true when its check waits for
  // the end of the exchange (its table is being edited).
  bool DefersCheck(size_t index);
  // The function closes: the dialog ends and the record is forgotten.
  void Closed();

 private:
  bool Running() const { return instance_.Has(srn::flag::kTypeRunning); }
  void Finish() const { instance_.Trimset().ActionFinished(action_.c_str()); }
  void SendStep(size_t index);

  sis::Instance& instance_;
  srn::Configuration& config_;
  RecordCheck check_;
  std::string action_;
  int32_t record_ = -1;   // the record in exchange
  int32_t editing_ = -1;  // the record whose type table the dialog edits
  uint32_t generation_ = 0;  // a begin, reset or close since the dialog opened
};

#endif
