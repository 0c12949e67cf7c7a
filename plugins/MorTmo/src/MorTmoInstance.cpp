/*
 * Keeps one instance's copy of the test command table up to date and grades it. The opening reads
 * the table's and the coil map's names, and the check sets the status and the Trimset's error
 * mark. Host verbs go to the test dialog while it is shown and to the framework exchange
 * otherwise. While the dialog is shown, a transmission of the table confirms its command, and a
 * change notice passes the new words to it unless the notice is an echo of the dialog's own write.
 */
#include "MorTmoInstance.h"

#include "CSisCalTmoDialog.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"

namespace {

namespace res = mortmo::res;

// The opening table: byte size, the test command table, the coil loading time map.
constexpr size_t kOpeningWords = 3;
constexpr int32_t kOpeningMinBytes = 12;
constexpr int32_t kOpeningMaxBytes = 15;

}  // namespace

CMorTmoInstance::CMorTmoInstance(const sis::InstanceContext& context)
    : Instance(context), editing_(*this, state_, [this] { Check(); }) {}

// Cleared first, so any refusal below leaves the default state, whose status is not received.
bool CMorTmoInstance::ReadConfiguration() {
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  const auto opening = ts.ReadLongTable(tableName.c_str());
  if (!opening || opening->size() != kOpeningWords) return false;
  const int32_t bytes = (*opening)[0];
  if (bytes < kOpeningMinBytes || bytes > kOpeningMaxBytes) return false;
  const auto table = ts.ReadVariableName((*opening)[1]);
  const auto map = ts.ReadVariableName((*opening)[2]);
  if (!table || !map) return false;
  auto words = ts.ReadWordTable(table->c_str());
  // The map's words are only checked as readable here; the begin checks read them again.
  if (!words || !ts.ReadWordTable(map->c_str())) return false;
  state_.tableName = *table;
  state_.mapName = *map;
  state_.table = std::move(*words);
  return true;
}

void CMorTmoInstance::Opened() {
  AddReport(sis::ReportLayout{}, ReportTitle(res::kReportTitle), {}).Create();
  Check();
}

void CMorTmoInstance::Check() {
  const sis::TrimsetAccess& ts = Trimset();
  const char* name = state_.tableName.c_str();
  // Not received from the machine: nothing to judge yet, the status stays.
  const int32_t cls = ts.AttributeClass(name, false);
  if (cls == 0) return;
  const tmo::CheckResult result = tmo::CheckCommandTable(state_.table);
  state_.status = result.status;
  if (sis::CSisReport* report = Report(0)) report->SetLine(-1, sis::TextLines(result.messages));
  if (result.status == tmo::kStatusValid) {
    ts.WriteProperty(sis::code::kErrorMark, name, 0);
  } else if (cls == 1) {
    ts.WriteProperty(sis::code::kErrorMark, name, 1);
  }
}

void CMorTmoInstance::OnChange(const char* name) {
  if (!Has(sis::flag::kOpen) || state_.tableName != name) return;
  CSisCalTmoDialog* dialog = editing_.Shown();
  // Echoes are dropped. The echo carries the table just sent, and the dialog would take it as the
  // ECU's confirmation before the ECU answered.
  if (dialog && editing_.TakeOwnEcho()) return;
  auto table = Trimset().ReadWordTable(name);
  if (!table) return;
  state_.table = std::move(*table);
  if (dialog) dialog->TableRewritten(state_.table);
  if (editing_.Exchange().DeferCheck()) return;
  Check();
}

void CMorTmoInstance::OnPartFinished(const char* name) {
  // While the dialog is shown the table's transmission is the ECU taking the
  // command; the action goes on until the exit's own transmission.
  if (CSisCalTmoDialog* dialog = editing_.Shown(); dialog && state_.tableName == name) {
    // Returning here keeps the exchange from seeing this transmission. The exit's transmission
    // arrives after RunDialog cleared the dialog pointer, so it reaches the exchange.
    dialog->Confirmed();
    return;
  }
  editing_.Exchange().PartFinished(name);
}

void CMorTmoInstance::OnTimer(const char*) {
  if (CSisCalTmoDialog* dialog = editing_.Shown()) dialog->Tick();
}

void CMorTmoInstance::OnDisconnect(const char*) {
  CSisCalTmoDialog* dialog = editing_.Shown();
  if (!dialog) return;
  sis::ShowMessageIds(sis::BoxKind::Error, MachineName(), {res::kDisconnected});
  dialog->Disconnected();
}
