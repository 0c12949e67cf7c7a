// The edit exchange of the engine configuration around the framework's
// transmission frame: the begin verb's own checks, the dialog on copies of
// the tables, the write of the changed ones and their transmission in the
// order the ECU takes them (flywheel, description tables, engine).
#ifndef VT6EMG_EMG_EDITING_H
#define VT6EMG_EMG_EDITING_H

#include <cstdint>
#include <functional>
#include <string>

#include "EmgConfig.h"
#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"

namespace emg {

class CEmgEditing : public sis::ExchangeDelegate {
 public:
  // `writingFlag`: the instance flag set while description tables are
  // rewritten; `tablesPresent`: the check's presence test; `checkAndApply`:
  // the check deferred to the end of the exchange.
  CEmgEditing(sis::Instance& instance, Configuration& config, uint32_t writingFlag,
              std::function<bool()> tablesPresent, std::function<void()> checkAndApply);

  sis::TransmissionExchange& Exchange() { return exchange_; }
  // The exchange's parts from the configuration's table names.
  void SetParts();
  // From the begin verb until the reset: change notices wait for the reset.
  bool DialogActive() const { return dialogActive_; }

  // DEBSETEMG. A running exchange is never taken over: the newcomer is
  // refused, and finished unless it is the running action itself.
  void Begin(const char* action);
  // RSTSETEMG.
  void Reset(const char* action);

  bool FindTable(sis::TransmissionExchange& exchange, const char* action, std::string& table,
                 int32_t& number) override;
  bool OwnsTable(const std::string& table) override;
  int32_t CannotEdit(int32_t index) override;
  bool BeginChecks(sis::TransmissionExchange& exchange) override;
  std::wstring DialogTitle(sis::TransmissionExchange& exchange) override;
  bool RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) override;
  void RefreshDisplays() override;

 private:
  sis::Instance& instance_;
  Configuration& config_;
  uint32_t writingFlag_;
  std::function<bool()> tablesPresent_;
  std::function<void()> checkAndApply_;
  sis::TransmissionExchange exchange_;
  bool dialogActive_ = false;
};

}  // namespace emg

#endif
