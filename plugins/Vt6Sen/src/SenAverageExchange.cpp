/*
 * Handles the edit of one measurement's average configuration structure through a transmission
 * exchange. FindTable picks the measurement whose average map matches the action and records it in
 * edited_ with editedPending_. CannotEdit refuses it until its structure was received. RunDialog
 * runs the map scale dialog and writes the result as one exchange step. While the edit is pending,
 * DefersCheck postpones that measurement's structure checks, and Reset runs the deferred check
 * when the exchange is reset.
 */
#include "SenAverageExchange.h"

#include "CSisCalMapScaleDialog.h"
#include "resource_ids.h"
#include "sis/platform/message_box.h"

SenAverageExchange::SenAverageExchange(sis::Instance& owner, SenConfiguration& config, SenMapChecks& checks)
    : owner_(owner),
      config_(config),
      checks_(checks),
      // Refused while the inputs exchange runs (judged after the "another
      // action" box); a second begin takes over unless the first was reset meanwhile.
      exchange_(owner, *this,
                sis::BeginRules{.running = sen::kAverageExchangeFlag,
                                .refusing = sis::flag::kTransmission,
                                .needsOpen = true,
                                .finishWhenResetMeanwhile = true},
                vt6sen::res::kInputsTitle) {}

bool SenAverageExchange::DefersCheck(size_t i) {
  // Only the measurement being edited, and only before its dialog was confirmed, defers its check.
  if (edited_ != static_cast<int32_t>(i) || !editedPending_) return false;
  recheckPending_ = true;
  return true;
}

bool SenAverageExchange::FindTable(sis::TransmissionExchange& exchange, const char* action, std::string& table,
                                   int32_t& number) {
  const sis::TrimsetAccess& trimset = owner_.Trimset();
  number = 0;
  edited_ = -1;
  editedPending_ = false;
  std::string map;
  // The map comes from the action's table when that names an existing variable, otherwise from the
  // action name after its first underscore: "Edit_MapA" gives "MapA".
  const auto actionTable = trimset.ReadActionTable(action);
  if (actionTable && trimset.VariableExists(actionTable->c_str())) {
    map = *actionTable;
  } else {
    const std::string name = action;
    const size_t cut = name.find('_');
    map = cut == std::string::npos ? std::string() : name.substr(cut + 1);
    if (map.empty() || !trimset.VariableExists(map.c_str())) return false;
  }
  for (size_t i = 0; i < config_.records.size(); ++i) {
    const sen::Measurement& m = config_.records[i];
    // The first record with this average map and a structure is taken.
    if (m.name[sen::kAverageMap].empty() || m.name[sen::kAverageMap] != map || !m.HasStructure()) continue;
    edited_ = static_cast<int32_t>(i);
    editedPending_ = true;
    table = m.name[sen::kStructure];
    exchange.SetParts({table});
    return true;
  }
  return false;
}

int32_t SenAverageExchange::CannotEdit(int32_t) {
  const bool received = EditedValid() && config_.records[static_cast<size_t>(edited_)].structureStatus !=
                                             sen::kStatusNotReceived;
  return received ? 0 : vt6sen::res::kNotReceived;
}

bool SenAverageExchange::RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) {
  if (edited_ < 0) return false;
  const size_t i = static_cast<size_t>(edited_);
  const sen::Measurement& m = config_.records[i];
  SenMapScaleSession session{m.structure,       m.structureStatus, std::string(m.name[sen::kAverageMap]),
                             config_.listSelect, config_.listUsual, config_.levelAtMost4};
  CSisCalMapScaleDialog dialog(owner_.Trimset(), std::move(session), title);
  const int result = owner_.RunModal(dialog);
  // During the modal loop the instance may close or the edit may be reset or moved; any of these
  // drops the dialog's result.
  if (result != sis::kIdOk || !owner_.Has(sis::flag::kOpen) || edited_ != static_cast<int32_t>(i) || !EditedValid()) {
    return false;
  }
  const sis::WordTable edited = dialog.Structure();
  // The local structure changes only if the write succeeded, the exchange still runs and its first
  // part is not yet marked complete.
  if (exchange.WriteStep({edited}, 1) && exchange.Running() && (exchange.CompletedMask() & 1) == 0) {
    config_.records[i].structure = edited;
  }
  editedPending_ = false;  // later changes of the structure are checked at once
  return true;
}

void SenAverageExchange::Reset(const char* action) {
  if (!exchange_.Running() || exchange_.ActionName() != action) return;
  exchange_.Reset(action);
  while (recheckPending_) {
    recheckPending_ = false;
    // The deferred check runs only if the instance is still open and the edited index is valid.
    if (owner_.Has(sis::flag::kOpen) && EditedValid()) checks_.CheckAverageStructure(static_cast<size_t>(edited_));
  }
  // Cleared after the deferred check, which needs edited_.
  edited_ = -1;
  editedPending_ = false;
}
