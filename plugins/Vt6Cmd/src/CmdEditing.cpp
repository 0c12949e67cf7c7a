/*
 * Connects Vt6Cmd's editing actions to a TransmissionExchange. The exchange calls back through
 * OwnsTable, CannotEdit, RunDialog and RefreshDisplays, while the standard and normalise actions
 * open the same exchange directly. Each editing path builds a CCmdEditSession from copies of the
 * configuration's outputs and runs a modal dialog over it. On OK it passes the session's tables to
 * the exchange's write step, copies the written tables back into the configuration and publishes.
 * OwnsTable must run before RunDialog, because it sets target_ and index_, which RunDialog reads.
 * The refusals and cancels below call Finish so the exchange is released.
 */
#include "CmdEditing.h"

#include "CmdDialogs.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace vt6cmd {
namespace {

// One editing action at a time: a new begin takes over a running one,
// unless that one was reset while the "another action" box was shown.
constexpr sis::BeginRules kBeginRules{.running = sis::flag::kTransmission,
                                      .refusing = 0,
                                      .needsOpen = true,
                                      .finishWhenResetMeanwhile = true};

}  // namespace

CCmdEditing::CCmdEditing(sis::Instance& instance, Configuration& config, CCmdPublisher& publisher)
    : instance_(instance), ts_(instance.Trimset()), config_(config), publisher_(publisher),
      exchange_(instance, *this, kBeginRules, res::kDefaultTitle) {}

// --- The begin verb's exchange --------------------------------------------------

bool CCmdEditing::OwnsTable(const std::string& table) {
  // target_ is reset first, so a table that no output owns leaves None and RunDialog then returns
  // false. The first matching output wins, and an output's description is tested before its pilot
  // map.
  target_ = Target::None;
  const auto& outputs = config_.outputs;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].description == table) {
      target_ = Target::Output;
    } else if (outputs[i].HasMaps() && outputs[i].pilotMap == table) {
      target_ = Target::Map;
    } else {
      continue;
    }
    index_ = i;
    return true;
  }
  return false;
}

int32_t CCmdEditing::CannotEdit(int32_t index) {
  const auto& outputs = config_.outputs;
  // An index out of range, or any status from 0 up, returns 0, meaning editable; an output in
  // error can still be opened to correct it. Only not-received (-2) and unknown-format (-1) give a
  // reason.
  if (index < 0 || static_cast<size_t>(index) >= outputs.size()) return 0;
  switch (outputs[static_cast<size_t>(index)].status) {
    case -2: return res::kNotReceived;
    case -1: return res::kFormatUnknown;
    default: return 0;
  }
}

bool CCmdEditing::RunDialog(sis::TransmissionExchange&, const std::wstring& title) {
  // The session holds copies, so when the dialog is cancelled, dropping the session discards every
  // edit.
  CCmdEditSession session = Session(false);
  // Under the first run option the host offers no advanced tuning.
  const bool advancedChoice = !config_.optionFlag;
  uint32_t mask = 0;
  if (target_ == Target::Output) {
    CSisCalAffDialog dialog(session, index_, instance_.MachineName(), advancedChoice);
    dialog.SetTitle(title);
    // The registration lasts through DoModal and ends when this branch's scope closes.
    sis::ModalRegistration registration(instance_, dialog);
    if (dialog.DoModal() != sis::kIdOk) return false;
    mask = dialog.EditedMask();
  } else if (target_ == Target::Map) {
    CSisCalMapDialog dialog(session, index_, instance_.MachineName(), advancedChoice);
    dialog.SetTitle(title);
    sis::ModalRegistration registration(instance_, dialog);
    if (dialog.DoModal() != sis::kIdOk) return false;
    // The map dialog writes only its own output's table.
    mask = 1u << index_;
  } else {
    return false;
  }
  // A reset is asked for only when an output that is both in the mask and actually changed has a
  // new code or mode, or started from an ill-shaped table.
  return Write(session.Tables(), mask, session.NeedsReset(mask & session.ChangedMask()));
}

// A transmission reset with a refresh that waited for it.
void CCmdEditing::RefreshDisplays() { publisher_.Publish(); }

// --- The standard pages ------------------------------------------------------------

void CCmdEditing::BeginStandard(const char* action) {
  // When Open refuses, nothing further happens here.
  if (!exchange_.Open(action)) return;
  const auto& outputs = config_.outputs;
  for (size_t d = 0; d < outputs.size(); ++d) {
    const Output& o = outputs[d];
    const char* map = o.pilotMap.c_str();
    // A map with an empty name, or one missing from the Trimset, counts as not received.
    // Attributes that cannot be read fall back to kAttributesUnknown, whose class must still be
    // one of the three accepted.
    const bool known = !o.pilotMap.empty() && ts_.VariableExists(map);
    int32_t bits = sis::code::kAttributesUnknown;
    if (known) bits = ts_.ReadAttributes(map).value_or(bits);
    const uint32_t cls = static_cast<uint32_t>(bits) & sis::code::kAttributeClassMask;
    const bool accepted = cls == sis::code::kClassReadOnly || cls == sis::code::kClassTunable ||
                          cls == sis::code::kClassTunableMarked;
    int32_t reason = 0;
    // The first output that has a reason shows its box and finishes the action. No page opens
    // while any output fails this test.
    if (o.status == -2 || !known || !accepted) {
      reason = res::kNotReceived;
    } else if (o.status == -1 || ts_.AttributeClass(map, true) == -1) {
      reason = res::kFormatUnknown;
    }
    if (reason != 0) {
      ShowCannotEdit(d, reason);
      exchange_.Finish();
      return;
    }
  }
  RunStandardPages();
}

void CCmdEditing::RunStandardPages() {
  CCmdEditSession session = Session(true);
  const std::wstring title = sis::LoadString(res::kStandardTitle) + L" " + instance_.MachineName();
  CSisCalAuxDialog sheet(session, title, instance_.MachineName());
  int result = sis::kIdCancel;
  {
    sis::ModalRegistration registration(instance_, sheet);
    result = sheet.DoModal();
  }
  if (result != sis::kIdOk) {
    exchange_.Finish();
    return;
  }
  // Every output's table is written, and the reset is decided from all changed outputs. The mask
  // is built like AllOutputs in the dialogs.
  const uint32_t mask = session.Count() >= 32 ? 0xFFFFFFFFu : (1u << session.Count()) - 1u;
  if (!Write(session.Tables(), mask, session.NeedsReset(session.ChangedMask()))) return;
  // Sending follows only a successful write, and only while the exchange still runs.
  if (exchange_.Running()) exchange_.SendStep();
}

// --- Normalisation ------------------------------------------------------------------

void CCmdEditing::BeginNormalise(const char* action) {
  if (!exchange_.Open(action)) return;
  const auto table = ts_.ReadActionTable(action);
  // An action without a table, or one whose table is no output's pilot map, just finishes.
  if (!table) {
    exchange_.Finish();
    return;
  }
  auto& outputs = config_.outputs;
  int32_t h = -1;
  for (size_t i = 0; i < outputs.size(); ++i) {
    // The last matching output wins, unlike OwnsTable's first match.
    if (outputs[i].HasMaps() && outputs[i].pilotMap == *table) h = static_cast<int32_t>(i);
  }
  if (h < 0) {
    exchange_.Finish();
    return;
  }
  const auto hu = static_cast<size_t>(h);
  int32_t reason = 0;
  if (outputs[hu].status == -2) {
    reason = res::kNotReceived;
  } else {
    // CheckOutput runs before the status is read, so an output found in error (0) refuses
    // normalising too, with kCorrectFirst.
    publisher_.CheckOutput(hu);
    if (outputs[hu].status == -1) reason = res::kFormatUnknown;
    if (outputs[hu].status == 0) reason = res::kCorrectFirst;
  }
  if (reason != 0) {
    ShowCannotEdit(hu, reason);
    exchange_.Finish();
    return;
  }
  const Output& o = outputs[hu];
  const char* map = o.pilotMap.c_str();
  if (ts_.AttributeClass(map, true) != -1) {
    auto words = ts_.ReadWordTable(map);
    if (words && words->size() >= sis::kMapHeaderWords) {
      const uint16_t code = o.table[word::kCode];
      // The ceiling follows the output's code. Below 0x1000 it is 0, which skips normalising. From
      // 0x1000 to 0x1FFF values are capped at 1, and from 0x2000 up at 0x8000. Example: under code
      // 0x1234 a value of 3 becomes 1.
      const uint16_t ceiling = code < 0x1000 ? 0 : (code < 0x2000 ? 1 : 0x8000);
      const size_t x = (*words)[1], y = (*words)[2];
      // Words 1 and 2 hold the counts x and y. The x + y axis words follow the header, then the
      // x*y values. Example: with x 4 and y 3, the values start at kMapHeaderWords + 7 and run for
      // 12 words.
      const size_t first = sis::kMapHeaderWords + x + y;
      // Only a map whose size holds all its values is touched.
      bool changed = false;
      if (ceiling != 0 && first + x * y <= words->size()) {
        for (size_t k = first; k < first + x * y; ++k) {
          if ((*words)[k] > ceiling) {
            (*words)[k] = ceiling;
            changed = true;
          }
        }
      }
      // Nothing is written unless a value was capped, and a failed write skips the transmit. The
      // action finishes either way.
      if (changed && ts_.WriteWordTable(*words, map)) ts_.Transmit(map);
    }
  }
  exchange_.Finish();
}

// --- Shared steps -------------------------------------------------------------------

// A changed code or mode only takes effect once the machine restarts: the
// send step then offers to reset it.
bool CCmdEditing::Write(const std::vector<sis::WordTable>& tables, uint32_t mask, bool resetWanted) {
  // A stopped exchange or a failed WriteStep leaves the configuration as it was and skips the
  // publish.
  if (!exchange_.Running()) return false;
  if (!exchange_.WriteStep(tables, mask)) return false;
  if (resetWanted) instance_.Set(sis::flag::kResetWanted);
  auto& outputs = config_.outputs;
  // Only outputs in the mask take the written table. The copy is bounded by the mask's 32 bits and
  // by the shorter of the two lists, so the publish below sees the new tables.
  for (size_t i = 0; i < outputs.size() && i < tables.size() && i < 32; ++i) {
    if (mask & (1u << i)) outputs[i].table = tables[i];
  }
  publisher_.Publish();
  return true;
}

void CCmdEditing::ShowCannotEdit(size_t i, int32_t reason) const {
  ts_.ShowTableError(config_.outputs[i].part.c_str(), reason);
}

CCmdEditSession CCmdEditing::Session(bool standard) const {
  std::vector<AxisVariable> axes = PickerVariables();
  std::vector<EditedOutput> edited;
  for (const Output& o : config_.outputs) {
    EditedOutput e;
    const auto label = ts_.ReadLabel(o.part.c_str());
    // The Trimset's label is used, or the part name itself when no label can be read.
    e.label = sis::AnsiToWide(label ? *label : o.part);
    e.record = o.record;
    e.hasMaps = o.HasMaps();
    e.original = o.table;
    // original keeps the received table as is, because ChangedMask and NeedsReset compare against
    // it. An ill-shaped table is edited from DefaultOutputTable, and NeedsReset then asks for a
    // reset whenever that output is in the mask it is given.
    e.table = TableShapeValid(o.table) ? o.table : DefaultOutputTable();
    edited.push_back(std::move(e));
  }
  // The id test is a lambda that captures this, so the session must not outlive this object.
  return CCmdEditSession(std::move(edited), config_.limits, std::move(axes), standard,
                         [this](int32_t id) { return publisher_.IdKnown(id); });
}

// Variables of kind 0 that both picker properties allow, whose category
// shares a bit with VALUSER_LSTSEL; standard when it also shares one with
// VALUSER_LSTUTI (or that constant is 0).
std::vector<AxisVariable> CCmdEditing::PickerVariables() const {
  std::vector<AxisVariable> out;
  const auto names = ts_.ListVariables();
  if (!names) return out;
  constexpr auto kSilent = sis::OnFail::Silent;
  const Limits& l = config_.limits;
  for (const std::string& name : *names) {
    const char* n = name.c_str();
    // A read that fails gives no value, which counts as not matching and skips the variable;
    // pickable and listable default to 0.
    if (ts_.ReadProperty(sis::code::kKind, n, kSilent) != sis::code::kKindValue) continue;
    if (ts_.ReadProperty(sis::code::kPickable, n, kSilent).value_or(0) == 0) continue;
    if (ts_.ReadProperty(sis::code::kListable, n, kSilent).value_or(0) == 0) continue;
    const auto category = ts_.ReadProperty(sis::code::kCategory, n, kSilent);
    if (!category || (*category & l.lstSel) == 0) continue;
    const auto id = ts_.ReadVariableId(n, kSilent);
    if (!id) continue;
    // Example: with lstSel 0x3 and lstUti 0x4, category 0x5 is offered as standard, while 0x1 is
    // offered only among the advanced axes.
    out.push_back({name, *id, l.lstUti == 0 || (*category & l.lstUti) != 0});
  }
  return out;
}

}  // namespace vt6cmd
