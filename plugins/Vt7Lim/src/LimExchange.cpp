/*
 * Delegate of the framework's one-table exchange for the limiter table. BeginChecks refuses while
 * the table is unchecked or of unknown form. RunDialog edits a copy and keeps the result in
 * edited_, and Store writes that result to the trimset, then into the shared state.
 */
#include "LimExchange.h"

#include "CSisCalLimDialog.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"

LimExchange::LimExchange(sis::Instance& owner, LimState& state, std::function<void()> check)
    : owner_(owner), state_(state), check_(std::move(check)),
      exchange_(owner, *this,
                sis::TableExchangeRules{.running = sis::flag::kTransmission,
                                        .written = lim::kWrittenFlag,
                                        .title = vt7lim::res::kDialogTitle}) {}

bool LimExchange::BeginChecks() {
  int32_t refusal = 0;
  // Only NotChecked and Unknown refuse; a table with errors may still be edited.
  if (state_.status == lim::kStatusNotChecked) refusal = vt7lim::res::kNotReceived;
  if (state_.status == lim::kStatusUnknown) refusal = vt7lim::res::kFormatUnknown;
  if (refusal == 0) return true;
  sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(), {refusal});
  return false;
}

bool LimExchange::RunDialog(const std::wstring& title) {
  CSisCalLimDialog dialog(lim::LimEditSession(state_.table, state_.supported), title);
  if (owner_.RunModal(dialog) != sis::kIdOk) return false;
  edited_ = dialog.Table();
  return true;
}

sis::TableDelegate::Stored LimExchange::Store() {
  // An unedited table reports Unchanged without writing.
  if (edited_ == state_.table) return Stored::Unchanged;
  if (!owner_.Trimset().WriteWordTable(edited_, state_.tableName.c_str())) return Stored::Failed;
  // The state follows only after a successful write, so a failed write keeps the old table.
  state_.table = edited_;
  return Stored::Written;
}
