/*
 * Implements the delegate that the framework's transmission exchange calls back while the engine
 * configuration is edited. Begin refuses a second action while one runs. The overrides then refuse
 * the edit for absent tables, a description rewrite in progress or an unknown format. Otherwise
 * they run the dialog on a CEmgEditSession built from the configuration, and on OK they hand the
 * session's six tables to the exchange in kPartOrder, the same order SetParts named the parts in.
 * dialogActive_ is raised in BeginChecks and lowered only when Reset targets the running action;
 * the instance reads it to hold back its checks.
 */
#include "EmgEditing.h"

#include <utility>
#include <vector>

#include "CSisCalEmgDialog.h"
#include "EmgChecks.h"
#include "resource_ids.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace emg {
namespace {

namespace res = vt6emg::res;

// The exchange's rules for the framework's opening check; a busy instance
// never gets that far (Begin refuses it first).
constexpr sis::BeginRules kBeginRules{.running = sis::flag::kTransmission,
                                      .refusing = 0,
                                      .needsOpen = true,
                                      .finishWhenResetMeanwhile = true};

// Transmission order: flywheel table, description tables 1 to 4, engine table.
constexpr std::array<size_t, kTableCount> kPartOrder = {kWheelTable, 2, 3, 4, 5, kEngineTable};

}  // namespace

// exchange_ is declared after the other members, so they are all initialised before it receives
// *this.
CEmgEditing::CEmgEditing(sis::Instance& instance, Configuration& config, uint32_t writingFlag,
                         std::function<bool()> tablesPresent, std::function<void()> checkAndApply)
    : instance_(instance), config_(config), writingFlag_(writingFlag), tablesPresent_(std::move(tablesPresent)),
      checkAndApply_(std::move(checkAndApply)), exchange_(instance, *this, kBeginRules, res::kDialogTitle) {}

// Part i is the table at kPartOrder[i], and RunDialog builds its edited list in the same order, so
// names and contents line up; config_.names must already be filled.
void CEmgEditing::SetParts() {
  std::vector<std::string> parts;
  for (size_t i : kPartOrder) parts.push_back(config_.names[i]);
  exchange_.SetParts(std::move(parts));
}

void CEmgEditing::Begin(const char* action) {
  // A closed instance goes on to exchange_.Begin, where the needsOpen rule decides.
  if (instance_.Has(sis::flag::kOpen) && exchange_.Running()) {
    const std::string running = exchange_.ActionName();
    sis::ShowMessageIds(sis::BoxKind::Error, instance_.MachineName(), {res::kOtherActionRunning});
    // Only a newcomer naming another action is finished here; the running action stays with its
    // exchange.
    if (running != action) instance_.Trimset().ActionFinished(action);
    return;
  }
  exchange_.Begin(action);
}

void CEmgEditing::Reset(const char* action) {
  // Taken before exchange_.Reset, which may change what Running and ActionName report; a reset of
  // any other action leaves dialogActive_ set.
  const bool ours = exchange_.Running() && exchange_.ActionName() == action;
  exchange_.Reset(action);
  if (ours) dialogActive_ = false;
}

bool CEmgEditing::FindTable(sis::TransmissionExchange&, const char*, std::string& table, int32_t& number) {
  // The action edits the whole configuration, not one table.
  table.clear();
  number = -1;
  return true;
}

bool CEmgEditing::OwnsTable(const std::string& table) {
  for (const std::string& name : config_.names) {
    if (name == table) return true;
  }
  return false;
}

int32_t CEmgEditing::CannotEdit(int32_t) { return 0; }

bool CEmgEditing::BeginChecks(sis::TransmissionExchange&) {
  // Raised even when the edit is refused below, so change notices keep waiting until the reset.
  dialogActive_ = true;
  int32_t refusal = 0;
  // Tested in this order: absent tables report kNotReceived even while descriptions are being
  // rewritten or the format is unknown.
  if (!tablesPresent_()) {
    refusal = res::kNotReceived;
  } else if (instance_.Has(writingFlag_)) {
    refusal = res::kTablesUpdating;
  } else if (config_.status == -1) {
    refusal = res::kFormatUnknown;
  }
  if (refusal == 0) return true;
  sis::ShowMessageIds(sis::BoxKind::Error, instance_.MachineName(), {refusal});
  return false;
}

std::wstring CEmgEditing::DialogTitle(sis::TransmissionExchange&) {
  return sis::LoadString(res::kDialogTitle) + sis::kTitleJoiner + instance_.MachineName();
}

bool CEmgEditing::RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) {
  CEmgEditSession session(config_.tables, config_.caps);
  auto report = [this](const std::wstring& lines) {
    if (sis::CSisReport* window = instance_.Report(0)) window->SetLine(-1, lines);
  };
  CSisCalEmgDialog dialog(session, instance_.MachineName(), report);
  dialog.SetTitle(title);
  // Cancel writes nothing and returns false.
  if (instance_.RunModal(dialog) != sis::kIdOk) return false;
  std::vector<sis::WordTable> edited;
  for (size_t i : kPartOrder) edited.push_back(session.Tables()[i]);
  // Every part is marked, so all six tables are sent, not only the changed ones.
  exchange.WriteStep(edited, exchange.AllPartsMask());
  return true;
}

void CEmgEditing::RefreshDisplays() { checkAndApply_(); }

}  // namespace emg
