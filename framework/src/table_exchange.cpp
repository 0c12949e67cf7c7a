#include "sis/framework/table_exchange.h"

#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace sis {

TableExchange::TableExchange(Instance& instance, TableDelegate& delegate, TableExchangeRules rules)
    : instance_(instance), delegate_(delegate), rules_(rules),
      // A begin while the exchange runs restarts it, also when the first was
      // reset while the "another action" box was shown.
      exchange_(
          instance, *this,
          BeginRules{.running = rules.running, .refusing = 0, .needsOpen = true, .finishWhenResetMeanwhile = false},
          rules.title) {}

bool TableExchange::DeferCheck() {
  if (!inProgress_) return false;
  instance_.Set(flag::kRefreshPending);
  return true;
}

void TableExchange::Begin(const char* action) {
  const bool restart = exchange_.Running();
  if (!exchange_.Open(action)) return;
  const uint32_t mine = ++generation_;
  // The earlier begin's dialog ends as cancelled; that begin sees a newer
  // generation after its modal loop and leaves this one alone.
  if (restart) instance_.CancelModals();
  inProgress_ = true;
  if (!delegate_.BeginChecks()) {
    exchange_.Finish();
    return;
  }
  const std::wstring title = delegate_.Caption().value_or(LoadString(rules_.title)) + kTitleJoiner + instance_.MachineName();
  const bool validated = delegate_.RunDialog(title);
  if (mine != generation_) return;
  if (!validated || !instance_.Has(flag::kOpen)) {
    exchange_.Finish();
    return;
  }
  const TableDelegate::Stored stored = delegate_.Store();
  inProgress_ = false;
  if (stored == TableDelegate::Stored::Failed) {
    exchange_.Finish();
    return;
  }
  if (stored == TableDelegate::Stored::Written) instance_.Set(rules_.written);

  if (!exchange_.Running()) return;
  if (!instance_.Has(rules_.written) || !MachineConnected(instance_)) {
    exchange_.Finish();
    return;
  }
  if (!instance_.Trimset().Transmit(delegate_.ItemName().c_str())) exchange_.Finish();
}

void TableExchange::PartFinished(const char* name) {
  if (Running() && delegate_.ItemName() == name) exchange_.Finish();
}

void TableExchange::TransmissionError(const char* name) {
  if (Running() && delegate_.ItemName() == name) ReportTransmissionError(instance_, name, exchange_.ActionName());
}

void TableExchange::Reset(const char* action) {
  if (!Running() || exchange_.ActionName() != action) return;
  // Ends a shown dialog, runs the deferred checks, clears the running flag.
  exchange_.Reset(action);
  instance_.Clear(rules_.written);
  inProgress_ = false;
}

}  // namespace sis
