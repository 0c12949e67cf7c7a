#include "SenInputsExchange.h"

#include "CSisCalInputsDialog.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

SenInputsExchange::SenInputsExchange(sis::Instance& owner, SenConfiguration& config, SenAssignmentCheck& check)
    : owner_(owner),
      config_(config),
      check_(check),
      // Refused while the average exchange runs; a second begin takes over,
      // also when the first was reset while the "another action" box was shown.
      exchange_(owner, *this,
                sis::BeginRules{.running = sis::flag::kTransmission,
                                .refusing = sen::kAverageExchangeFlag,
                                .needsOpen = true,
                                .finishWhenResetMeanwhile = false},
                vt6sen::res::kInputsTitle) {}

bool SenInputsExchange::DefersCheck() {
  if (!dialogInProgress_) return false;
  recheckPending_ = true;
  return true;
}

bool SenInputsExchange::FindTable(sis::TransmissionExchange&, const char*, std::string& table, int32_t& number) {
  dialogInProgress_ = true;  // until the dialog's OK or the reset
  table = config_.assignmentName;
  number = 0;
  return true;
}

bool SenInputsExchange::BeginChecks(sis::TransmissionExchange&) {
  const int32_t status = config_.status;
  if (status != sen::kStatusNotReceived && status != sen::kStatusUnknown) return true;
  sis::ShowMessageIds(sis::BoxKind::Error, owner_.MachineName(),
                      {status == sen::kStatusNotReceived ? vt6sen::res::kNotReceived : vt6sen::res::kFormatUnknown});
  return false;
}

std::wstring SenInputsExchange::DialogTitle(sis::TransmissionExchange&) {
  return sis::LoadString(vt6sen::res::kInputsTitle) + sis::kTitleJoiner + owner_.MachineName();
}

bool SenInputsExchange::RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) {
  SenInputsSession session{config_.records, config_.channels,
                           config_.labels ? config_.labels->All() : std::vector<std::wstring>{}, config_.assignment};
  CSisCalInputsDialog dialog(owner_.Trimset(), std::move(session), title);
  if (owner_.RunModal(dialog) != sis::kIdOk) {
    dialog.RestoreSwitchedOn();
    return false;  // a cancel leaves the dialog state to the reset
  }
  if (!owner_.Has(sis::flag::kOpen)) {
    dialogInProgress_ = false;
    return false;
  }
  // The words are written when they differ from the table; a refused write
  // has finished the action and nothing is sent.
  const sis::WordTable edited = dialog.Words();
  if (exchange.WriteStep({edited}, 1) && exchange.Running() && (exchange.CompletedMask() & 1) == 0) {
    config_.assignment = edited;
    if (owner_.Number() <= sis::kLastFileInstance) config_.savedAssignment = edited;
  }
  dialogInProgress_ = false;
  return true;
}

void SenInputsExchange::Reset(const char* action) {
  if (!exchange_.Running() || exchange_.ActionName() != action) return;
  exchange_.Reset(action);  // ends the dialog as cancelled, clears the running flag
  while (recheckPending_) {
    recheckPending_ = false;
    if (owner_.Has(sis::flag::kOpen)) check_.CheckAssignment();
  }
  dialogInProgress_ = false;
}
