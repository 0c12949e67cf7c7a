/*
 * Gives the framework's one-table exchange its rev averaging steps. BeginChecks refuses while the
 * structure is unchecked or of unknown format. RunDialog edits a copy in the map scale dialog.
 * Store writes that copy only when it differs from the state's structure. DeferredCheck runs the
 * instance's check at the reset.
 */
#include "MrgExchange.h"

#include "CSisCalMrgDialog.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/text.h"

// exchange_ is the last member declared, so owner_, state_ and check_ are set before it receives
// *this.
MrgExchange::MrgExchange(sis::Instance& owner, MrgState& state, std::function<void()> check)
    : owner_(owner), state_(state), check_(std::move(check)),
      exchange_(owner, *this,
                sis::TableExchangeRules{.running = sis::flag::kTransmission, .written = mrg::kWrittenFlag}) {}

bool MrgExchange::BeginChecks() {
  int32_t refusal = 0;
  // A structure with errors is not refused, so the exchange can repair it.
  if (state_.status == mrg::kStatusNotChecked) refusal = vt5mrg::res::kNotReceived;
  if (state_.status == mrg::kStatusUnknown) refusal = vt5mrg::res::kFormatUnknown;
  if (refusal == 0) return true;
  sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(), {refusal});
  return false;
}

std::optional<std::wstring> MrgExchange::Caption() {
  // A pilot map without a label gives an empty caption rather than none.
  return sis::AnsiToWide(owner_.Trimset().ReadLabel(state_.pilotMap.c_str()).value_or(""));
}

bool MrgExchange::RunDialog(const std::wstring& title) {
  CSisCalMrgDialog dialog(owner_.Trimset(), state_.structure, state_.listSelect, state_.listUsual, state_.advanced,
                          title);
  // Cancel leaves edited_ as it was and reports that nothing was edited.
  if (owner_.RunModal(dialog) != sis::kIdOk) return false;
  // The dialog's structure starts as the repaired copy. Wrong words 1 and 2 therefore differ from
  // the state after OK, even with no other change, and get written.
  edited_ = dialog.Structure();
  return true;
}

sis::TableDelegate::Stored MrgExchange::Store() {
  if (edited_ == state_.structure) return Stored::Unchanged;
  // On a failed write the state keeps the structure it had.
  if (!owner_.Trimset().WriteWordTable(edited_, state_.structureName.c_str())) return Stored::Failed;
  state_.structure = edited_;
  return Stored::Written;
}
