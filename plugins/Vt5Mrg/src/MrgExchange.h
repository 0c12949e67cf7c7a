// The rev averaging exchange (DEBSETMRG ... RSTSETMRG): the averaging
// structure edited in the map scale dialog, written and sent by the
// framework's one-table exchange. The dialog's caption is the pilot map's label.
#ifndef VT5MRG_EXCHANGE_H
#define VT5MRG_EXCHANGE_H

#include <functional>
#include <optional>
#include <string>

#include "MrgState.h"
#include "sis/framework/instance.h"
#include "sis/framework/table_exchange.h"

class MrgExchange : public sis::TableDelegate {
 public:
  // `check`: the instance's check, run at the reset when a change waited for it.
  MrgExchange(sis::Instance& owner, MrgState& state, std::function<void()> check);

  sis::TableExchange& Exchange() { return exchange_; }

  std::string ItemName() override { return state_.structureName; }
  bool BeginChecks() override;
  bool RunDialog(const std::wstring& title) override;
  Stored Store() override;
  void DeferredCheck() override { check_(); }
  std::optional<std::wstring> Caption() override;

 private:
  sis::Instance& owner_;
  MrgState& state_;
  std::function<void()> check_;
  sis::WordTable edited_;
  sis::TableExchange exchange_;
};

#endif
