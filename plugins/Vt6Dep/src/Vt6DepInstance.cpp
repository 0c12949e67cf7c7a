/*
 * Runs one instance's channels from reading to transmission. ReadConfiguration builds channels_,
 * Opened checks each channel into its report section, and OnChange re-reads and rechecks a channel
 * when its table or map changes. OnBegin opens an edit exchange: it shows the dialog, writes the
 * changed tables, then transmits tables before maps. OnPartFinished sets bits in tablesDone_ and
 * mapsDone_ until every bit is set. generation_ and dialog_ let a reset or a newer begin cancel a
 * dialog that is still shown.
 */
#include "Vt6DepInstance.h"

#include <algorithm>
#include <utility>

#include "CSisCalDepDialog.h"
#include "resource_ids.h"
#include "sis/framework/begin_gate.h"
#include "sis/framework/transmission.h"
#include "sis/platform/module.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"

using vt6dep::Channel;

bool CVt6DepInstance::ReadConfiguration() {
  // Clearing first means any failed read below returns with no channels, since channels_ is only
  // assigned once every channel has been read.
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  listCategories_ = static_cast<uint32_t>(ts.ReadConstant("VALUSER_LSTMES").value_or(0));
  // A missing or zero category list refuses the instance before the descriptor is read.
  if (listCategories_ == 0) return false;
  const auto descriptor = ts.ReadLongTable(tableName.c_str());
  if (!descriptor) return false;
  const auto refs = vt6dep::ParseDescriptor(*descriptor);
  if (!refs) return false;
  std::vector<Channel> channels;
  for (const vt6dep::ChannelRef& ref : *refs) {
    Channel c;
    c.ref = ref;
    c.image = vt6dep::ChannelImage(ref);
    auto config = ts.ReadVariableName(ref.configId);
    if (!config) return false;
    auto table = ts.ReadWordTable(config->c_str());
    if (!table) return false;
    auto map = ts.ReadVariableName(ref.mapId);
    if (!map) return false;
    c.configName = std::move(*config);
    c.table = std::move(*table);
    c.mapName = std::move(*map);
    channels.push_back(std::move(c));
  }
  channels_ = std::move(channels);
  // Report parts are indexed like channels_, with one empty section each until checked.
  for (const Channel& c : channels_) partNames.push_back(c.configName);
  checkLines.parts.assign(channels_.size(), std::wstring());
  return true;
}

void CVt6DepInstance::Opened() {
  BuildReport(checkLines, static_cast<int32_t>(channels_.size()));
  CheckAll();
}

bool CVt6DepInstance::FinalCheck() {
  return std::all_of(channels_.begin(), channels_.end(), [](const Channel& c) { return c.status == vt6dep::kValid; });
}

void CVt6DepInstance::ClearConfiguration() {
  channels_.clear();
  partNames.clear();
  checkLines = sis::ReportLines{};
  dialogActive_ = false;
  tablesDone_ = mapsDone_ = 0;
}

void CVt6DepInstance::CheckAll() {
  for (size_t i = 0; i < channels_.size(); ++i) CheckChannel(i);
}

void CVt6DepInstance::CheckChannel(size_t i) {
  Channel& c = channels_[i];
  const sis::TrimsetAccess& ts = Trimset();
  const char* config = c.configName.c_str();
  // Class 0 means not received, so status keeps its previous value, which is kNotChecked until a
  // first check; OnBegin refuses kNotChecked.
  const int32_t cls = ts.AttributeClass(config, false);
  if (cls == 0) return;  // not received: nothing to say yet

  vt6dep::CheckInputs in;
  in.modes = c.ref.modes;
  if (vt6dep::HasConfigShape(c.table)) {
    const sis::WordTable& t = c.table;
    const bool hasSecond = t[vt6dep::kSecondLow] != 0;
    if (t[vt6dep::kDataLow] != 0) {
      in.dataResolves = ts.ReadVariableName(vt6dep::Identifier(t, vt6dep::kDataLow)).has_value();
      // The map is classed only when there is data to record and the map has been received;
      // otherwise mapClass stays nullopt and the map test is skipped.
      if (ts.AttributeClass(c.mapName.c_str(), false) != 0) {
        if (const auto map = ts.ReadWordTable(c.mapName.c_str())) in.mapClass = vt6dep::MapClass(*map, hasSecond);
      }
    }
    if (hasSecond) in.secondResolves = ts.ReadVariableName(vt6dep::Identifier(t, vt6dep::kSecondLow)).has_value();
  }
  const vt6dep::CheckResult result = vt6dep::CheckChannel(c.table, in);
  c.status = result.status;

  const char* map = c.mapName.c_str();
  // A valid channel clears its error mark and points the map's line and column scales at its data
  // and second variables. Otherwise both scales get -1, and the mark is set only for attribute
  // class 1.
  if (c.status == vt6dep::kValid) {
    ts.WriteProperty(sis::code::kErrorMark, config, 0);
    ts.WriteProperty(sis::code::kWriteLineScale, map, vt6dep::Identifier(c.table, vt6dep::kDataLow));
    ts.WriteProperty(sis::code::kWriteColumnScale, map, vt6dep::Identifier(c.table, vt6dep::kSecondLow));
  } else {
    ts.WriteProperty(sis::code::kWriteLineScale, map, -1);
    ts.WriteProperty(sis::code::kWriteColumnScale, map, -1);
    if (cls == 1) ts.WriteProperty(sis::code::kErrorMark, config, 1);
  }
  const std::wstring text = sis::TextLines(result.lines);
  checkLines.parts[i] = text;
  if (sis::CSisReport* report = Report(0)) report->SetLine(static_cast<int32_t>(i), text);
}

void CVt6DepInstance::OnChange(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  const sis::TrimsetAccess& ts = Trimset();
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    const bool isConfig = c.configName == name;
    if (!isConfig && c.mapName != name) continue;
    // Only the first channel naming this variable is handled; with no value present, nothing is
    // re-read or checked.
    if (ts.ValuePresent(name).value_or(0) == 0) return;
    if (isConfig) {
      auto table = ts.ReadWordTable(name);
      if (!table) return;
      // A map change keeps the table and only rechecks, because CheckChannel reads the map afresh.
      c.table = std::move(*table);
    }
    // While a dialog is active the check is deferred; OnReset rechecks all channels.
    if (!dialogActive_) CheckChannel(i);
    return;
  }
}

void CVt6DepInstance::OnNothing(const char*) {}

// --- Edit exchange ---------------------------------------------------------------------

namespace {

// One action at a time: a new begin takes over a running one, unless that
// one was reset while the "another action" box was shown.
constexpr sis::BeginRules kBeginRules{.running = sis::flag::kTransmission,
                                      .refusing = 0,
                                      .needsOpen = true,
                                      .finishWhenResetMeanwhile = true};

}  // namespace

uint32_t CVt6DepInstance::AllChannels() const {
  // Shifting a 32-bit 1 by 32 is undefined, so 32 channels take the full mask directly; 3 channels
  // give 0x7.
  return channels_.size() >= 32 ? 0xFFFFFFFFu : (1u << channels_.size()) - 1u;
}

void CVt6DepInstance::Refuse(int32_t text) const {
  sis::ShowMessageIds(sis::BoxKind::Error, MachineName(), {text});
  FinishAction();
}

void CVt6DepInstance::OnBegin(const char* action) {
  if (!sis::OpenBegin(*this, action, kBeginRules)) return;
  // Each begin takes a new generation, which EditAndWrite compares after its modal loop.
  const uint32_t mine = ++generation_;
  // Taking over: the earlier action's dialog, still shown, ends as cancelled
  // (its maps restored); its begin sees a newer generation after its modal
  // loop and neither writes nor answers for this one.
  if (dialog_) dialog_->OnCancel();
  action_ = action;
  dialogActive_ = true;
  tablesDone_ = mapsDone_ = 0;
  const sis::TrimsetAccess& ts = Trimset();
  for (const Channel& c : channels_) {
    // Every channel must have been checked and its map received, and a channel of unknown format
    // also refuses the begin.
    if (c.status == vt6dep::kNotChecked || ts.AttributeClass(c.mapName.c_str(), false) == 0) {
      return Refuse(vt6dep::res::kNotReceived);
    }
    if (c.status == vt6dep::kFormatUnknown) return Refuse(vt6dep::res::kFormatUnknownBox);
  }
  const auto may = ts.ReadProperty(sis::code::kActionMayModify, action);
  // Without the may-modify property, the action ends with no box.
  if (!may) return FinishAction();
  const bool mayModify = *may != 0;
  // Consulting alone still needs every channel to be valid.
  if (!mayModify && !FinalCheck()) return Refuse(vt6dep::res::kErroneousConsult);
  if (!EditAndWrite(mayModify, mine)) return;
  Transmit();
}

bool CVt6DepInstance::EditAndWrite(bool mayModify, uint32_t generation) {
  std::vector<DepDialogChannel> shown;
  for (const Channel& c : channels_) shown.push_back({c.configName, c.mapName, c.table});
  const std::wstring title = sis::LoadString(vt6dep::res::kDialogTitle) + sis::kTitleJoiner + MachineName();
  // Each repair at building replaces that channel's report section with the repaired line and
  // refreshes the window.
  CSisCalDepDialog dialog(Trimset(), std::move(shown), listCategories_, mayModify, title, [this](size_t i) {
    const std::wstring line = sis::LoadString(vt6dep::res::kRepaired);
    checkLines.parts[i] = line;
    if (sis::CSisReport* report = Report(0)) {
      report->SetLine(static_cast<int32_t>(i), line);
      report->Refresh();
    }
  }, Report(0));
  dialog_ = &dialog;
  const int result = RunModal(dialog);
  // dialog_ is left to the newer begin, which has already pointed it at its own dialog.
  if (generation != generation_) return false;  // a later begin took the exchange over
  dialog_ = nullptr;
  // Cancel, consultation or a reset during the dialog write nothing. The action is answered only
  // if the exchange still runs, since a reset has already closed it.
  if (result != sis::kIdOk || !mayModify || !ExchangeRunning()) {
    if (ExchangeRunning()) FinishAction();
    return false;
  }
  const sis::TrimsetAccess& ts = Trimset();
  for (size_t i = 0; i < channels_.size(); ++i) {
    const uint32_t bit = 1u << i;
    const sis::WordTable& edited = dialog.Table(i);
    // Tables left untouched, or edited back to their original words, count as done, so Transmit
    // skips them.
    if (!(dialog.ChangedTables() & bit) || edited == channels_[i].table) {
      tablesDone_ |= bit;
      continue;
    }
    if (!ts.WriteWordTable(edited, channels_[i].configName.c_str())) {
      FinishAction();
      return false;
    }
    channels_[i].table = edited;
  }
  // Maps the dialog left unchanged need no transmission.
  mapsDone_ = dialog.UnchangedMaps();
  dialogActive_ = false;
  return true;
}

void CVt6DepInstance::Transmit() {
  const uint32_t all = AllChannels();
  // With nothing to send the action ends at once; otherwise the last OnPartFinished ends it.
  if ((tablesDone_ & all) == all && (mapsDone_ & all) == all) return FinishAction();
  if (!sis::MachineConnected(*this)) return FinishAction();
  const sis::TrimsetAccess& ts = Trimset();
  for (size_t i = 0; i < channels_.size(); ++i) {
    // All changed tables are sent before any changed map, and the first refused send ends the
    // action.
    if (!(tablesDone_ & (1u << i)) && !ts.Transmit(channels_[i].configName.c_str())) return FinishAction();
  }
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (!(mapsDone_ & (1u << i)) && !ts.Transmit(channels_[i].mapName.c_str())) return FinishAction();
  }
}

void CVt6DepInstance::OnPartFinished(const char* name) {
  if (!ExchangeRunning()) return;
  const uint32_t all = AllChannels();
  // Once every bit is set the action has already been finished, so returning here avoids answering
  // it twice.
  if ((tablesDone_ & all) == all && (mapsDone_ & all) == all) return;  // finished already
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].configName == name) tablesDone_ |= 1u << i;
    if (channels_[i].mapName == name) mapsDone_ |= 1u << i;
  }
  if ((tablesDone_ & all) == all && (mapsDone_ & all) == all) FinishAction();
}

void CVt6DepInstance::OnTransmissionError(const char* name) {
  if (!ExchangeRunning()) return;
  const bool ours = std::any_of(channels_.begin(), channels_.end(),
                                [name](const Channel& c) { return c.configName == name || c.mapName == name; });
  // Only names of this instance's tables or maps are reported, together with the running action.
  if (ours) sis::ReportTransmissionError(*this, name, action_);
}

void CVt6DepInstance::OnReset(const char* action) {
  // A reset of another action leaves this exchange alone.
  if (!ExchangeRunning() || action_ != action) return;
  // A shown dialog closes as cancelled: the maps it changed are written back.
  if (dialog_) dialog_->OnCancel();
  // The host's reset has closed the action, so nothing is answered. The channels are rechecked and
  // the transmission flags dropped.
  CheckAll();
  Clear(sis::flag::kTransmission | sis::flag::kResetWanted);
  mapsDone_ = 0;
  dialogActive_ = false;
}
