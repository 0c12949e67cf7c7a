/*
 * One RPM limiter instance. ReadConfiguration reads a three-entry configuration (a size of 12 to
 * 15, a variable number and the supported word), then the limiter table that variable names.
 * Opened builds the report and runs Check. Check upgrades an older-form table of a file instance,
 * records the status and sets the error mark. OnChange reloads the table on the host's change
 * notice, ignoring the notice of the upgrade's own write and leaving the check to the exchange
 * when the exchange defers it. The exchange shares state_ and is given Check as its deferred
 * check.
 */
#include "Vt7LimInstance.h"

#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace {

constexpr size_t kConfigWords = 3;
constexpr int32_t kConfigMinBytes = 12;
constexpr int32_t kConfigMaxBytes = 15;

}  // namespace

CVt7LimInstance::CVt7LimInstance(const sis::InstanceContext& context)
    : Instance(context), editing_(*this, state_, [this] { Check(); }) {}

bool CVt7LimInstance::ReadConfiguration() {
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  const auto config = ts.ReadLongTable(tableName.c_str());
  if (!config || config->size() != kConfigWords) return false;
  const int32_t bytes = (*config)[0];
  if (bytes < kConfigMinBytes || bytes > kConfigMaxBytes) return false;
  // Only the low 16 bits of the third entry are the supported word.
  const auto supported = static_cast<uint16_t>(static_cast<uint32_t>((*config)[2]) & 0xFFFF);
  if (!lim::SupportedTargetsValid(supported)) return false;
  const auto name = ts.ReadVariableName((*config)[1]);
  if (!name) return false;
  auto table = ts.ReadWordTable(name->c_str());
  if (!table) return false;
  // state_ is filled only once every read and check above has passed.
  state_.supported = supported;
  state_.tableName = *name;
  state_.table = std::move(*table);
  state_.status = lim::kStatusNotChecked;
  return true;
}

void CVt7LimInstance::Opened() {
  BuildReport(sis::ReportLines{}, 0);
  Check();
}

bool CVt7LimInstance::FinalCheck() {
  // An unchecked table still passes; only errors and an unknown form fail.
  return state_.status != lim::kStatusErrors && state_.status != lim::kStatusUnknown;
}

void CVt7LimInstance::Check() {
  const sis::TrimsetAccess& ts = Trimset();
  const char* name = state_.tableName.c_str();
  sis::CSisReport* report = Report(0);
  const int32_t cls = ts.AttributeClass(name, false);
  // With class 0, only the report line is emptied; the status and the error mark stay as they
  // were.
  if (cls == 0) {
    if (report) report->SetLine(-1, L"");
    return;
  }
  // A file keeps the older form only until its first check: the rise times
  // are added at 0. The change notice of this write is ours and ignored.
  if (Number() <= sis::kLastFileInstance && lim::IsOldForm(state_.table)) {
    const sis::WordTable upgraded = lim::Upgraded(state_.table);
    // The flag is set before the write so that the write's change notice is skipped in OnChange;
    // it is cleared again if the write fails.
    Set(lim::kUpgradedFlag);
    if (ts.WriteWordTable(upgraded, name)) {
      state_.table = upgraded;
    } else {
      Clear(lim::kUpgradedFlag);
    }
  }
  const lim::CheckResult result = lim::CheckTable(state_.table, state_.supported);
  state_.status = result.status;
  if (result.status == lim::kStatusUsable) {
    // A usable table clears the error mark, while a failing one sets it only for attribute class
    // 1.
    ts.WriteProperty(sis::code::kErrorMark, name, 0);
  } else if (cls == 1) {
    ts.WriteProperty(sis::code::kErrorMark, name, 1);
  }
  if (report) report->SetLine(-1, result.message != 0 ? sis::LoadString(result.message) : std::wstring());
}

void CVt7LimInstance::OnChange(const char* name) {
  if (!Has(sis::flag::kOpen) || state_.tableName != name) return;
  // Consumes the single notice caused by the upgrade's write.
  if (Has(lim::kUpgradedFlag)) {
    Clear(lim::kUpgradedFlag);
    return;
  }
  const sis::TrimsetAccess& ts = Trimset();
  // A change notice for a variable with no value present leaves the table as it was.
  if (ts.ValuePresent(name).value_or(0) == 0) return;
  auto table = ts.ReadWordTable(name);
  if (!table) return;
  state_.table = std::move(*table);
  // While the exchange defers the check, it runs later through DeferredCheck.
  if (editing_.Exchange().DeferCheck()) return;
  Check();
}
