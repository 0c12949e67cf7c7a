// The reference angle exchange (PMHANGSRN, PHAANGSRN): live tuning in a
// modeless dialog. The export that begins it returns with the dialog shown;
// each value the user picks is written at once and sent to a connected
// machine; OK finishes the action, Cancel writes the starting value back
// and the end of its transmission finishes it. Every host call may arrive
// while the dialog is shown, also the reset that destroys it.
#ifndef VT6SRN_SRN_ANGLE_EXCHANGE_H
#define VT6SRN_SRN_ANGLE_EXCHANGE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CSisSrnAngleDialog.h"
#include "SrnAngleSink.h"
#include "SrnExchangeSteps.h"

class SrnAngleExchange : public SrnAngleSink {
 public:
  using RecordCheck = std::function<void(size_t)>;
  SrnAngleExchange(sis::Instance& instance, srn::Configuration& config, RecordCheck check)
      : instance_(instance), config_(config), check_(std::move(check)) {}
  ~SrnAngleExchange() override;
  SrnAngleExchange(const SrnAngleExchange&) = delete;
  SrnAngleExchange& operator=(const SrnAngleExchange&) = delete;

  void Begin(const char* action, uint16_t sensor);
  void PartFinished(const char* name);
  void TransmissionError(const char* name);
  void Reset(const char* action);
  // The function closes: the dialogs go, the record is forgotten.
  void Closed();

  // The dialog shown, or null.
  CSisSrnAngleDialog* Shown() const;

  // SrnAngleSink
  void AngleChanged(uint16_t value) override;
  void AdvanceChanged(uint16_t value) override;
  void AngleAccepted() override;
  void AngleCancelled(uint16_t start) override;

 private:
  bool Running() const { return instance_.Has(srn::flag::kAngleRunning); }
  void Finish() const { instance_.Trimset().ActionFinished(action_.c_str()); }
  const srn::Record* InExchange() const;
  // Writes the fixed advance to both limits and sends them to a connected
  // machine; false (the action finished) on a failure.
  bool WriteAdvance(uint16_t low, uint16_t high);
  bool ReleaseAdvance();
  // The dialogs' windows go now; the objects are freed once no handler of
  // theirs runs (a host call may reset the exchange from inside one).
  void DestroyDialogs();
  void FreeRetired();

  sis::Instance& instance_;
  srn::Configuration& config_;
  RecordCheck check_;
  std::string action_;
  int32_t record_ = -1;
  std::unique_ptr<CSisSrnAngleDialog> tdc_;
  std::unique_ptr<CSisSrnAngleDialog> cam_;
  std::vector<std::unique_ptr<CSisSrnAngleDialog>> retired_;
  int32_t inHandler_ = 0;  // dialog handlers running (nested host calls)
};

#endif
