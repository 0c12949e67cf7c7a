/*
 * Runs both actions of one machine under one kActionBusy flag and a generation counter. Each begin
 * verb calls Start, reads and checks its variables, shows a modal dialog, writes the result and
 * transmits it. The action ends through Finish on failure, cancel or no connection, or when the
 * matching sent notice arrives. A reset or a new begin can run during any modal box, so each
 * handler takes the generation first and checks Current after each modal step.
 */
#include "Vt8MisInstance.h"

#include "CSisCalCboDialog.h"
#include "CSisCalCutDialog.h"
#include "MisCoilMap.h"
#include "MisCoilSession.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/begin_gate.h"
#include "sis/framework/map_edit.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"

namespace res = vt8mis::res;

namespace {

const std::string kCutoffVariable = "PERM_COUDECEL_0";
const std::string kEngineTable = "TAB_CNFENG";
const std::string kEngineExtraTable = "TAB_CNFVLM";
constexpr size_t kTimesWords = 6;
constexpr size_t kEngineWords = 5;
constexpr size_t kEngineExtraWords = 17;

}  // namespace

bool CVt8MisInstance::Start(const char* action) {
  // This is read before OpenBegin, so it tells whether an earlier action was running when this
  // request came.
  const bool replacing = Has(kActionBusy);
  const sis::BeginRules rules{.running = kActionBusy, .needsOpen = false, .finishWhenResetMeanwhile = true};
  if (!sis::OpenBegin(*this, action, rules)) return false;
  // The request replaces the running action: its dialog ends as cancelled,
  // and the begin that showed it stops there.
  if (replacing) CancelModals();
  // The new generation makes Current false for the replaced action's handler, which is still
  // inside its modal call.
  ++generation_;
  action_ = action;
  return true;
}

void CVt8MisInstance::Finish() const { Trimset().ActionFinished(action_.c_str()); }

bool CVt8MisInstance::Tunable(const std::string& name) const {
  if (name.empty() || !Trimset().VariableExists(name.c_str())) return false;
  const auto attributes = Trimset().ReadAttributes(name.c_str());
  if (!attributes) return false;
  // Only the class bits count, and only the three listed classes are accepted.
  const uint32_t cls = static_cast<uint32_t>(*attributes) & sis::code::kAttributeClassMask;
  return cls == sis::code::kClassReadOnly || cls == sis::code::kClassTunable || cls == sis::code::kClassTunableMarked;
}

void CVt8MisInstance::SendOrFinish(std::initializer_list<const std::string*> items) const {
  // An action that is already reset or finished sends nothing.
  if (!Has(kActionBusy)) return;
  if (!sis::MachineConnected(*this)) {
    Finish();
    return;
  }
  // After every item is sent, the action stays busy until the sent notice finishes it.
  for (const std::string* item : items) {
    if (!Trimset().Transmit(item->c_str())) {
      Finish();
      return;
    }
  }
}

void CVt8MisInstance::OnCoilLoading(const char* action) {
  if (!Start(action)) return;
  const uint32_t generation = generation_;
  const sis::TrimsetAccess& trimset = Trimset();

  const auto hostMap = trimset.ReadTextProperty(sis::code::kActionTable, action, sis::OnFail::Silent);
  const mis::CoilNames names = mis::ResolveCoilNames(
      hostMap, action_, [&trimset](const std::string& name) { return trimset.VariableExists(name.c_str()); });
  // When no map name is found, the action ends without a message.
  if (names.map.empty()) {
    Finish();
    return;
  }
  mapName_ = names.map;
  timesName_ = names.times;

  const std::wstring machine = MachineName();
  // An empty times name, from a map name without "_", fails Tunable and also lands here.
  if (!Tunable(mapName_) || !Tunable(timesName_) || !Tunable(kEngineTable) || !Tunable(kEngineExtraTable)) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kNotReceived});
    // The error box is modal, and a reset or a new action may come meanwhile; Finish must then not
    // end the newer one.
    if (Current(generation)) Finish();
    return;
  }

  mis::CoilTables tables;
  const auto map = trimset.ReadWordTable(mapName_.c_str());
  const auto times = map ? trimset.ReadWordTable(timesName_.c_str()) : std::nullopt;
  if (!map || !times || !mis::CoilMapReadable(*map) || !mis::TableReadable(*times, kTimesWords)) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kMapFormat});
    if (Current(generation)) Finish();
    return;
  }
  const auto engine = trimset.ReadWordTable(kEngineTable.c_str());
  const auto extra = engine ? trimset.ReadWordTable(kEngineExtraTable.c_str()) : std::nullopt;
  if (!engine || !extra || !mis::TableReadable(*engine, kEngineWords) ||
      !mis::TableReadable(*extra, kEngineExtraWords)) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kEngineFormat});
    if (Current(generation)) Finish();
    return;
  }

  // The session lives on this stack frame; the lambda holds it by reference and is only called
  // from inside RunModal below.
  mis::CoilSession session({*map, *times, *engine, *extra});
  const auto apply = [this, &session, generation](const mis::CoilSession::Result& result) {
    // A replaced or reset action reports Failed, so the dialog closes without writing.
    if (!Current(generation)) return CoilApplied::Failed;
    const sis::TrimsetAccess& ts = Trimset();
    if (!ts.WriteWordTable(result.map, mapName_.c_str()) || !ts.WriteWordTable(result.times, timesName_.c_str())) {
      Finish();
      return CoilApplied::Failed;
    }
    if (sis::HostAcceptsMap(ts, mapName_.c_str())) return CoilApplied::Accepted;
    // Refused: the Trimset keeps the tables the dialog started from.
    ts.WriteWordTable(session.Initial().map, mapName_.c_str());
    ts.WriteWordTable(session.Initial().times, timesName_.c_str());
    return CoilApplied::Refused;
  };
  CSisCalCboDialog dialog(session, sis::LoadString(res::kCoilTitle) + sis::kTitleJoiner + machine, machine, apply);
  const int result = RunModal(dialog);
  // On Failed the callback has already finished the action, so nothing is left to do here.
  if (!Current(generation) || dialog.Failed()) return;
  if (result != sis::kIdOk) {
    Finish();
    return;
  }
  // Both tables are sent, and the map's sent notice ends the action.
  SendOrFinish({&mapName_, &timesName_});
}

void CVt8MisInstance::OnCutoff(const char* action) {
  if (!Start(action)) return;
  const uint32_t generation = generation_;
  const sis::TrimsetAccess& trimset = Trimset();
  const std::wstring machine = MachineName();

  // A missing variable ends the action silently, while an existing but untunable one gets the
  // error box.
  if (!trimset.VariableExists(kCutoffVariable.c_str())) {
    Finish();
    return;
  }
  if (!Tunable(kCutoffVariable)) {
    sis::ShowMessageIds(sis::BoxKind::Error, machine, {res::kNotReceived});
    if (Current(generation)) Finish();
    return;
  }
  const auto value = trimset.ReadValue(kCutoffVariable.c_str());
  if (!value) {
    Finish();
    return;
  }
  cutValue_ = *value;

  CSisCalCutDialog dialog(cutValue_, sis::LoadString(res::kCutTitle) + sis::kTitleJoiner + machine);
  const int result = RunModal(dialog);
  if (!Current(generation)) return;
  if (result != sis::kIdOk) {
    Finish();
    return;
  }
  cutValue_ = dialog.Value();
  if (!trimset.WriteValue(kCutoffVariable.c_str(), cutValue_)) {
    Finish();
    return;
  }
  SendOrFinish({&kCutoffVariable});
}

void CVt8MisInstance::OnCoilSent(const char* table) {
  // Only the map's notice finishes the coil action, even though the times table is sent as well.
  if (Has(kActionBusy) && !mapName_.empty() && mapName_ == table) Finish();
}

void CVt8MisInstance::OnCutoffSent(const char* variable) {
  if (Has(kActionBusy) && kCutoffVariable == variable) Finish();
}

void CVt8MisInstance::OnTransmissionError(const char* name) {
  if (Has(kActionBusy)) sis::ReportTransmissionError(*this, name, action_);
}

void CVt8MisInstance::OnReset(const char* action) {
  // A reset naming another action is ignored.
  if (!Has(kActionBusy) || action_ != action) return;
  // Cancelling makes the pending RunModal return, and the cleared flag then fails Current, so the
  // waiting handler stops.
  CancelModals();
  Clear(kActionBusy | sis::flag::kResetWanted);
}

void CVt8MisInstance::OnNothing(const char*) {}
