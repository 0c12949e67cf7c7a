// The auxiliary CAN editing exchange (DEBSETXCA ... RSTSETXCA): the
// configuration table edited in the frame editor (full rights) or the bus
// type selector, written and sent by the framework's one-table exchange.
#ifndef VT6XCAN_EXCHANGE_H
#define VT6XCAN_EXCHANGE_H

#include <functional>
#include <string>

#include "XcanState.h"
#include "sis/framework/instance.h"
#include "sis/framework/table_exchange.h"

class XcanExchange : public sis::TableDelegate {
 public:
  // `check`: the instance's check, run at the reset when a change waited for it.
  XcanExchange(sis::Instance& owner, XcanState& state, std::function<void()> check);

  sis::TableExchange& Exchange() { return exchange_; }

  std::string ItemName() override { return state_.tableName; }
  bool BeginChecks() override;
  bool RunDialog(const std::wstring& title) override;
  Stored Store() override;
  void DeferredCheck() override { check_(); }

 private:
  sis::Instance& owner_;
  XcanState& state_;
  std::function<void()> check_;
  sis::WordTable edited_;
  sis::TableExchange exchange_;
};

// Whether the variable of `reference` may be emitted: it resolves to a name
// whose categories share a bit with `categories`.
bool EmittableVariable(const sis::TrimsetAccess& trimset, uint32_t categories, uint32_t reference);

#endif
