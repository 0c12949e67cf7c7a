/*
 * Acts as the framework exchange's delegate for the test. The begin checks refuse a disconnected
 * machine, a table or map not received, and an unusable table or map. The dialog then runs
 * modally, with hooks that write and send each command, and the exit stores the idle table. Writes
 * made for the dialog are counted so the instance can drop their change notices.
 */
#include "TmoExchange.h"

#include "CSisCalTmoDialog.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"

namespace res = mortmo::res;

namespace {

constexpr const char* kSupplyVoltage = "ALIM_TENSION_0";

bool Connected(const sis::Instance& owner) {
  const auto state = owner.Trimset().ReadMachineState();
  return state && *state != -1;
}

}  // namespace

TmoExchange::TmoExchange(sis::Instance& owner, TmoState& state, std::function<void()> check)
    : owner_(owner), state_(state), check_(std::move(check)),
      exchange_(owner, *this,
                sis::TableExchangeRules{
                    .running = sis::flag::kTransmission, .written = tmo::kWrittenFlag, .title = res::kTestTitle}) {}

bool TmoExchange::BeginChecks() {
  const std::wstring machine = owner_.MachineName();
  if (!Connected(owner_)) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kDisconnected});
    return false;
  }
  const sis::TrimsetAccess& ts = owner_.Trimset();
  // A map not received from the machine gives no time (0).
  coilTime_ = -1;
  if (ts.AttributeClass(state_.mapName.c_str(), false) == 0) {
    coilTime_ = 0;
  } else if (const auto map = ts.ReadWordTable(state_.mapName.c_str())) {
    if (const auto voltage = ts.ReadValue(kSupplyVoltage)) coilTime_ = tmo::CoilLoadingTime(*map, tmo::kCoilTestRpm, *voltage);
  }
  // Not received is tested first, so an unreceived table reports that even when the map is also
  // unusable.
  if (state_.status == tmo::kStatusNotReceived || coilTime_ == 0) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kNotReceived});
    return false;
  }
  if (state_.status == tmo::kStatusUnusable || coilTime_ < 0) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kFormatUnknown});
    return false;
  }
  return true;
}

bool TmoExchange::Apply(const sis::WordTable& table) {
  // The exit stores the table through the exchange; until then each command goes out at once.
  if (!exchange_.Running() || owner_.Has(tmo::kWrittenFlag)) return false;
  const char* name = state_.tableName.c_str();
  if (table != state_.table) {
    // Counted before the write, so a change notice raised during the write already counts as the
    // dialog's own. The count is undone when the write fails.
    ++ownEchoes_;
    if (!owner_.Trimset().WriteWordTable(table, name)) {
      --ownEchoes_;
      return false;
    }
    state_.table = table;
  }
  // On a Trimset file or a disconnected machine the table is written but not sent, and the false
  // result keeps the dialog from waiting.
  if (owner_.Number() < sis::kFirstMachineInstance || !Connected(owner_)) return false;
  return owner_.Trimset().Transmit(name);
}

bool TmoExchange::TakeOwnEcho() {
  if (ownEchoes_ == 0) return false;
  --ownEchoes_;
  return true;
}

bool TmoExchange::RunDialog(const std::wstring& title) {
  CSisCalTmoDialog::Hooks hooks{
      .apply = [this](const sis::WordTable& table) { return Apply(table); },
      .clock = [this] { return owner_.Trimset().ReadClock(); },
      .machine = owner_.MachineName(),
  };
  CSisCalTmoDialog dialog(title, static_cast<uint16_t>(coilTime_), std::move(hooks));
  ownEchoes_ = 0;
  // dialog_ points at this stack object only during the modal run, so Shown() is null before and
  // after it.
  dialog_ = &dialog;
  const int result = owner_.RunModal(dialog);
  dialog_ = nullptr;
  // The echoes of the dialog's writes that come after it are plain changes.
  ownEchoes_ = 0;
  return result == sis::kIdOk;
}

sis::TableDelegate::Stored TmoExchange::Store() {
  // Leaving the test: no command at all.
  const sis::WordTable idle = tmo::CommandTable(0, 0, 0);
  // An idle table already stored is neither written nor sent again; the exchange is told it is
  // unchanged.
  if (idle == state_.table) return Stored::Unchanged;
  if (!owner_.Trimset().WriteWordTable(idle, state_.tableName.c_str())) return Stored::Failed;
  state_.table = idle;
  return Stored::Written;
}
