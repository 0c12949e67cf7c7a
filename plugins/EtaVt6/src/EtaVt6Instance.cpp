/*
 * Starts and ends the two displays for the host's actions. OnBegin records the action and reads
 * the three mask constants; for the machine display it also copies the inputs and commands tables
 * found by those masks. Show then builds the window's rows and runs the window modally, and
 * answers the host with ActionFinished once the window closes. The Shown slots hold each kind's
 * window while it runs, so that a restart in OnBegin, or OnReset, can end it as cancelled. The
 * flags field holds the one kind that is running.
 */
#include "EtaVt6Instance.h"

#include <memory>

#include "CSisCalEtaDialog.h"
#include "CSisCalLstDialog.h"
#include "EtaMachineRows.h"
#include "EtaTuningRows.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/host_message_ids.h"
#include "sis/framework/messages.h"

namespace code = sis::code;

// Walks the names in host order and returns the first one that has kind 1, nonzero listable and
// pickable properties, and a category sharing a bit with mask; with mask 8, a category of 8 or 12
// matches. A mask of 0 returns "" without asking the host.
std::string CEtaVt6Instance::FindTable(int32_t mask) const {
  if (mask == 0) return {};
  const auto names = Trimset().ListVariables();
  if (!names) return {};
  for (const auto& name : *names) {
    // A failure on one name shows the host error; the walk goes on.
    const auto kind = Trimset().ReadProperty(code::kKind, name.c_str());
    if (!kind || *kind != 1) continue;
    const auto listable = Trimset().ReadProperty(code::kListable, name.c_str());
    if (!listable || *listable == 0) continue;
    const auto pickable = Trimset().ReadProperty(code::kPickable, name.c_str());
    if (!pickable || *pickable == 0) continue;
    const auto category = Trimset().ReadProperty(code::kCategory, name.c_str());
    if (category && (*category & mask) != 0) return name;
  }
  return {};
}

sis::WordTable CEtaVt6Instance::ReadTableByMask(int32_t mask) const {
  const std::string name = FindTable(mask);
  // The table is only copied when its attribute class is 1; a failed read also gives an empty
  // table.
  if (name.empty() || Trimset().AttributeClass(name.c_str(), true) != 1) return {};
  return Trimset().ReadWordTable(name.c_str()).value_or(sis::WordTable{});
}

void CEtaVt6Instance::OnBegin(const char* action, Kind kind) {
  const std::string opening = action;
  // True while either kind runs, so the box is shown both for a refusal and for a restart of the
  // same kind.
  if (Has(kMachineDisplay | kTuningList)) {
    sis::ShowMessageIds(sis::BoxKind::Error, MachineName(), {sis::res::kOtherActionRunning});
    if (!Has(kind)) {
      // The other display runs: refused.
      Trimset().ActionFinished(opening.c_str());
      return;
    }
    // The same display starts again: a window still shown ends as cancelled,
    // and its close answers the action that opened it.
    if (sis::Dialog* shown = Shown(kind)) shown->EndDialog(sis::kIdCancel);
  }
  flags = kind;
  actionName_ = opening;
  Trimset().ReadMachineName();
  // A missing constant gives 0, and FindTable turns a 0 mask into no table, so that table stays
  // empty.
  selectionMask_ = Trimset().ReadConstant("VALUSER_LSTSEL").value_or(0);
  inputsMask_ = Trimset().ReadConstant("VALUSER_LSTSEN").value_or(0);
  commandsMask_ = Trimset().ReadConstant("VALUSER_LSTCMD").value_or(0);
  if (kind == kMachineDisplay) {
    inputs_.clear();
    commands_.clear();
    inputs_ = ReadTableByMask(inputsMask_);
    commands_ = ReadTableByMask(commandsMask_);
  }
  Show(kind, opening);
}

void CEtaVt6Instance::Show(Kind kind, const std::string& action) {
  std::unique_ptr<sis::Dialog> window;
  if (kind == kMachineDisplay) {
    window = std::make_unique<CSisCalEtaDialog>(eta::MachineRows(Trimset(), inputs_, commands_),
                                                ReportTitle(etavt6::res::kEtaTitle));
  } else {
    window = std::make_unique<CSisCalLstDialog>(eta::TuningRows(Trimset()), ReportTitle(etavt6::res::kLstTitle),
                                                level <= 3);
  }
  Shown(kind) = window.get();
  RunModal(*window);
  // Whatever the button: the window goes and the host is answered.
  if (Shown(kind) == window.get()) Shown(kind) = nullptr;
  window.reset();
  // Runs after the window is gone, so every Show answers its own action exactly once.
  Trimset().ActionFinished(action.c_str());
}

void CEtaVt6Instance::OnReset(const char* action, Kind kind) {
  // A reset naming any other action, or a kind that is not running, changes nothing.
  if (actionName_ != action || !Has(kind)) return;
  if (sis::Dialog* shown = Shown(kind)) shown->EndDialog(sis::kIdCancel);
  Clear(kind);
}
