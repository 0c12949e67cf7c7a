/*
 * Runs one map import per request. It claims the instance through the framework's begin gate, gets
 * the action's target table and checks its attribute class, lets the user pick a file, converts
 * it, then writes and transmits the table. The modal dialogs let the host call in meanwhile, so a
 * serial counter and the import flags let ChooseFile notice a reset or a newer request. The
 * transmission verbs act only while an import flag is set, and only on the running import's table
 * or action.
 */
#include "Vt7CnvInstance.h"

#include <utility>

#include "CnvFileReader.h"
#include "CnvMapConvert.h"
#include "resource_ids.h"
#include "sis/framework/begin_gate.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"
#include "sis/platform/text.h"

using namespace vt7cnv;

void CVt7CnvInstance::Import(const char* action, MapKind kind) {
  const ImportKind& info = KindInfo(kind);
  // An import of another kind refuses the request; one of the same kind is
  // replaced by it, under the new action name.
  sis::BeginRules rules;
  rules.running = info.flag;
  rules.refusing = kAnyImport & ~info.flag;
  rules.needsOpen = false;
  rules.finishWhenResetMeanwhile = false;
  rules.refuseJudgedBeforeBox = true;
  if (!sis::OpenBegin(*this, action, rules)) return;
  Clear(kAnyImport & ~info.flag);
  // Each request gets a new serial. A request nested in a dialog below raises serial_ past this
  // one, which Superseded then sees.
  const uint32_t serial = ++serial_;
  actionName_ = action;
  // A nested request overwrites actionName_, so each ActionFinished below reports this request's
  // own name: an outer import stopped by an inner one still finishes under its own name.
  const std::string act = actionName_;  // kept across the modal waits below
  const sis::TrimsetAccess& trimset = Trimset();

  auto table = trimset.ReadActionTable(action);
  if (!table) {
    targetTable_.clear();
    trimset.ActionFinished(act.c_str());
    return;
  }
  targetTable_ = std::move(*table);
  const char* target = targetTable_.c_str();
  // A class of 0 stops before any dialog, with the not-received error box for the target.
  if (trimset.AttributeClass(target, false) == 0) {
    trimset.ShowTableError(target, res::kNotReceived);
    trimset.ActionFinished(act.c_str());
    return;
  }

  // Cancelling, or being superseded during a dialog, finishes the action without a box.
  if (!ChooseFile(info, serial, fileBytes_)) {
    trimset.ActionFinished(act.c_str());
    return;
  }
  if (!ImportMap(kind, fileBytes_.data(), fileBytes_.size(), converted_)) {  // a rejected file is not written
    trimset.ActionFinished(act.c_str());
    return;
  }
  if (!trimset.WriteWordTable(converted_, targetTable_.c_str())) {
    trimset.ActionFinished(act.c_str());
    return;
  }
  // Written but not connected: the action finishes without a transmission.
  if (sis::MachineConnected(*this)) trimset.Transmit(targetTable_.c_str());
  trimset.ActionFinished(act.c_str());
}

bool CVt7CnvInstance::ChooseFile(const ImportKind& info, uint32_t serial, std::vector<uint8_t>& bytes) {
  for (;;) {
    std::string path;
    const bool chosen = sis::FileOpenDialog(sis::LoadString(info.titleId), sis::LoadString(info.filterId), path);
    if (!chosen || Superseded(serial)) return false;
    // At most kMaxMapFileBytes + 1 bytes are read, so a longer file reaches the check with a
    // length it refuses.
    if (!ReadWholeFile(path, kMaxMapFileBytes, bytes)) {
      sis::ShowMessageIds(sis::BoxKind::Error, MachineName(), {res::kFileUnreadable});
      if (Superseded(serial)) return false;
      continue;
    }
    // An empty file opens the dialog again without a box.
    if (!bytes.empty()) return true;
  }
}

void CVt7CnvInstance::OnPartFinished(const char* table) {
  if (Has(kAnyImport) && targetTable_ == table) Trimset().ActionFinished(actionName_.c_str());
}

void CVt7CnvInstance::OnTransmissionError(const char* table) {
  if (Has(kAnyImport) && targetTable_ == table) sis::ReportTransmissionError(*this, table, actionName_);
}

void CVt7CnvInstance::OnReset(const char* action) {
  // Only a reset with the running action's name clears the flags; one with an earlier name is
  // ignored.
  if (Has(kAnyImport) && actionName_ == action) Clear(kAnyImport);
}

void CVt7CnvInstance::OnNothing(const char*) {}
