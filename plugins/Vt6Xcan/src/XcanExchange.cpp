/*
 * Implements the table delegate that the framework's one-table exchange drives. BeginChecks stops
 * the exchange while the configuration is still not received. RunDialog opens the frame editor or
 * the bus type selector on an edit session over the state's table and keeps the resulting table in
 * edited_. Store writes edited_ and then adopts it into the state, so it stores whatever RunDialog
 * last kept.
 */
#include "XcanExchange.h"

#include "CSisCalXcaDialog.h"
#include "CSisCliXcaDialog.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"

// exchange_ is declared last, so owner_, state_, check_ and edited_ are already built when it
// receives *this.
XcanExchange::XcanExchange(sis::Instance& owner, XcanState& state, std::function<void()> check)
    : owner_(owner), state_(state), check_(std::move(check)),
      exchange_(owner, *this,
                sis::TableExchangeRules{.running = sis::flag::kTransmission,
                                        .written = xcan::kWrittenFlag,
                                        .title = vt6xcan::res::kSettingTitle}) {}

// Returns false when the reference resolves to no name or the name has no category; otherwise the
// bits must overlap, e.g. category 4 against 1|2 gives 4 & 3 = 0.
bool EmittableVariable(const sis::TrimsetAccess& trimset, uint32_t categories, uint32_t reference) {
  const auto name = trimset.ReadVariableName(static_cast<int32_t>(reference));
  if (!name) return false;
  const auto category = trimset.ReadProperty(sis::code::kCategory, name->c_str(), sis::OnFail::Silent);
  return category && (static_cast<uint32_t>(*category) & categories) != 0;
}

// Only kStatusNotReceived blocks; an invalid or unusable configuration may still be opened for
// editing.
bool XcanExchange::BeginChecks() {
  if (state_.status != xcan::kStatusNotReceived) return true;
  sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(), {vt6xcan::res::kNotReceived});
  return false;
}

bool XcanExchange::RunDialog(const std::wstring& title) {
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  const uint32_t categories = state_.EmittableCategories();
  xcan::XcanEditSession session(state_.table, state_.limits, [&trimset, categories](uint32_t reference) {
    return EmittableVariable(trimset, categories, reference);
  });
  // Any answer other than kIdOk returns false with edited_ untouched; only the frame editor also
  // gets the Trimset and categories for its variable picker.
  if (state_.fullRights) {
    CSisCalXcaDialog dialog(trimset, std::move(session), categories, title, owner_.MachineName());
    if (owner_.RunModal(dialog) != sis::kIdOk) return false;
    edited_ = dialog.Table();
  } else {
    CSisCliXcaDialog dialog(std::move(session), title, owner_.MachineName());
    if (owner_.RunModal(dialog) != sis::kIdOk) return false;
    edited_ = dialog.Table();
  }
  return true;
}

sis::TableDelegate::Stored XcanExchange::Store() {
  // A table whose status is not valid is rewritten even when the dialog changed nothing;
  // state_.table changes only after a successful write.
  if (edited_ == state_.table && state_.status == xcan::kStatusValid) return Stored::Unchanged;
  if (!owner_.Trimset().WriteWordTable(edited_, state_.tableName.c_str())) return Stored::Failed;
  state_.table = edited_;
  return Stored::Written;
}
