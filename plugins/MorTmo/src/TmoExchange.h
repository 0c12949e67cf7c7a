// The engine commands test exchange (DEBSETTMO ... RSTSETTMO): the test dialog
// writes and sends the test command table at each command; at the exit the
// table is stopped (words 1 to 3 at 0), stored and sent by the framework's
// one-table exchange.
#ifndef MORTMO_EXCHANGE_H
#define MORTMO_EXCHANGE_H

#include <cstdint>
#include <functional>
#include <string>

#include "TmoModel.h"
#include "sis/framework/instance.h"
#include "sis/framework/table_exchange.h"

class CSisCalTmoDialog;

namespace tmo {
inline constexpr uint32_t kWrittenFlag = 0x40;  // the table was stored by the exchange's exit
}  // namespace tmo

struct TmoState {
  std::string tableName;  // the test command table
  std::string mapName;    // the coil loading time map
  sis::WordTable table;
  int32_t status = tmo::kStatusNotReceived;
};

class TmoExchange : public sis::TableDelegate {
 public:
  TmoExchange(sis::Instance& owner, TmoState& state, std::function<void()> check);

  sis::TableExchange& Exchange() { return exchange_; }
  // The test dialog while it is shown, else null.
  CSisCalTmoDialog* Shown() const { return dialog_; }
  // A change notice of the table while the dialog is shown: true when it was
  // the echo of the dialog's own write.
  bool TakeOwnEcho();

  std::string ItemName() override { return state_.tableName; }
  bool BeginChecks() override;
  bool RunDialog(const std::wstring& title) override;
  Stored Store() override;
  void DeferredCheck() override { check_(); }

 private:
  // Writes `table` when it differs from the stored one and, on a connected
  // machine, sends it; true when it was sent.
  bool Apply(const sis::WordTable& table);

  sis::Instance& owner_;
  TmoState& state_;
  std::function<void()> check_;
  int32_t coilTime_ = 0;
  CSisCalTmoDialog* dialog_ = nullptr;
  int ownEchoes_ = 0;  // change notices of the dialog's writes still to come
  sis::TableExchange exchange_;
};

#endif
