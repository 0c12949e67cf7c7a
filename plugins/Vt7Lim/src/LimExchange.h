// The RPM limiter exchange (DEBSETLIM ... RSTSETLIM): the limiter table
// edited in the RPM limiter dialog, written and sent by the framework's
// one-table exchange.
#ifndef VT7LIM_EXCHANGE_H
#define VT7LIM_EXCHANGE_H

#include <functional>
#include <string>

#include "LimState.h"
#include "sis/framework/instance.h"
#include "sis/framework/table_exchange.h"

class LimExchange : public sis::TableDelegate {
 public:
  // `check`: the instance's check, run at the reset when a change waited for it.
  LimExchange(sis::Instance& owner, LimState& state, std::function<void()> check);

  sis::TableExchange& Exchange() { return exchange_; }

  std::string ItemName() override { return state_.tableName; }
  bool BeginChecks() override;
  bool RunDialog(const std::wstring& title) override;
  Stored Store() override;
  void DeferredCheck() override { check_(); }

 private:
  sis::Instance& owner_;
  LimState& state_;
  std::function<void()> check_;
  sis::WordTable edited_;
  sis::TableExchange exchange_;
};

#endif
