/*
 * Reads the rev averaging configuration at the opening and keeps the structure's check in step
 * with the Trimset. ReadConfiguration fills the state from the host. Opened starts an empty report
 * and runs the first check. OnChange rereads the structure and checks it, unless the exchange
 * holds the check for its reset. FinalCheck allows the save unless the last check found errors or
 * an unknown format.
 */
#include "Vt5MrgInstance.h"

#include <climits>

#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"

namespace {

// An answer of 4 or less to query 5 shows advanced data. No answer counts as INT_MAX, so advanced
// data is not shown.
constexpr int32_t kLevelQuery = 5;
constexpr int32_t kAdvancedLevel = 4;
// The configuration table holds three longs: the byte size, the structure's identifier and the
// pilot map's identifier.
constexpr size_t kConfigWords = 3;

}  // namespace

CVt5MrgInstance::CVt5MrgInstance(const sis::InstanceContext& context)
    : Instance(context), editing_(*this, state_, [this] { Check(); }) {}

bool CVt5MrgInstance::ReadConfiguration() {
  // The state starts empty, so a read failing partway keeps nothing from an earlier opening.
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  state_.advanced = ts.QueryNumber(kLevelQuery).value_or(INT_MAX) <= kAdvancedLevel;
  state_.listSelect = static_cast<uint32_t>(ts.ReadConstant("VALUSER_LSTSEL").value_or(0));
  state_.listUsual = static_cast<uint32_t>(ts.ReadConstant("VALUSER_LSTUTI").value_or(0));
  // With no selectable category the configuration is refused.
  if (state_.listSelect == 0) return false;

  const auto config = ts.ReadLongTable(tableName.c_str());
  // Word 0 divided by 4 must give 3, so byte sizes 12 to 15 pass, while 16 and 11 do not.
  if (!config || config->size() != kConfigWords || static_cast<size_t>((*config)[0] / 4) != config->size()) {
    return false;
  }
  const auto structure = ts.ReadVariableName((*config)[1]);
  if (!structure) return false;
  // A structure the host does not offer is left alone.
  if (ts.ReadProperty(sis::code::kListable, structure->c_str(), sis::OnFail::Silent).value_or(0) != 0) {
    auto words = ts.ReadWordTable(structure->c_str());
    if (!words) return false;
    state_.structureName = *structure;
    state_.structure = std::move(*words);
  }
  const auto pilot = ts.ReadVariableName((*config)[2]);
  if (!pilot) return false;
  state_.pilotMap = *pilot;
  state_.status = mrg::kStatusNotChecked;
  return true;
}

void CVt5MrgInstance::Opened() {
  BuildReport(sis::ReportLines{}, 0);
  Check();
}

bool CVt5MrgInstance::FinalCheck() {
  return state_.status != mrg::kStatusErrors && state_.status != mrg::kStatusUnknown;
}

void CVt5MrgInstance::Check() {
  if (state_.structureName.empty()) return;
  const sis::TrimsetAccess& ts = Trimset();
  const char* name = state_.structureName.c_str();
  const char* pilot = state_.pilotMap.c_str();
  // With class 0 the structure is not checked and the previous status stands. Only class 1 gets
  // error mark 1, while a usable result clears the mark for any class.
  const int32_t cls = ts.AttributeClass(name, false);
  std::vector<int32_t> messages;
  if (cls != 0) {
    const mrg::CheckResult result = mrg::CheckStructure(
        state_.structure, [&ts](int32_t id) { return ts.ReadVariableName(id).has_value(); });
    state_.status = result.status;
    messages = result.messages;
    if (result.status == mrg::kStatusUsable) ts.WriteProperty(sis::code::kErrorMark, name, 0);
  }
  if ((state_.status == mrg::kStatusErrors || state_.status == mrg::kStatusUnknown) && cls == 1) {
    ts.WriteProperty(sis::code::kErrorMark, name, 1);
  }
  // Both errors and usable count as checked here.
  if (state_.status >= 0) ts.Operate(sis::code::kMotorOp1, pilot);
  // The scale is written after every check, as none while the status is negative or when word 3 is
  // 0.
  ts.WriteProperty(sis::code::kWriteLineScale, pilot, mrg::PilotScale(state_.structure, state_.status));
  // With no check run the messages are empty, which clears the report line.
  if (sis::CSisReport* report = Report(0)) report->SetLine(-1, sis::TextLines(messages));
}

void CVt5MrgInstance::OnChange(const char* name) {
  // Only the structure this instance watches, and only once it is open.
  if (!Has(sis::flag::kOpen) || state_.structureName.empty() || state_.structureName != name) return;
  const sis::TrimsetAccess& ts = Trimset();
  // When the host reports no value, the last read structure is kept.
  if (ts.ValuePresent(name).value_or(0) == 0) return;
  auto words = ts.ReadWordTable(name);
  if (!words) return;
  state_.structure = std::move(*words);
  // While an exchange runs, the new words are kept but the check waits for the reset, where
  // DeferredCheck runs it.
  if (editing_.Exchange().DeferCheck()) return;
  Check();
}
