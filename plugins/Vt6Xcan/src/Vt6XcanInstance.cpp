/*
 * Reads the opening table and the configuration table from the Trimset into state_, checks the
 * configuration, reports each frame's messages and sets the table's error mark. ReadConfiguration
 * must succeed before Opened creates the report and runs the first Check. OnChange re-reads the
 * table and checks it again, unless the exchange defers the check. state_.reference holds the last
 * table found usable, and an empty reference forces a full check.
 */
#include "Vt6XcanInstance.h"

#include <climits>

#include "XcanTexts.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"

namespace {

// The level is asked as query number 5; levels up to 4 get full rights.
constexpr int32_t kLevelQuery = 5;
constexpr int32_t kFullRightsLevel = 4;
constexpr size_t kOpeningWords = 4;

}  // namespace

CVt6XcanInstance::CVt6XcanInstance(const sis::InstanceContext& context)
    : Instance(context), editing_(*this, state_, [this] { Check(); }) {}

bool CVt6XcanInstance::ReadConfiguration() {
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  // A missing answer counts as INT_MAX, so it never grants full rights.
  state_.fullRights = ts.QueryNumber(kLevelQuery).value_or(INT_MAX) <= kFullRightsLevel;
  state_.listSelect = static_cast<uint32_t>(ts.ReadConstant("VALUSER_LSTSEL").value_or(0));
  state_.listInfo = static_cast<uint32_t>(ts.ReadConstant("VALUSER_LSTINF").value_or(0));
  if (state_.listSelect == 0 || state_.listInfo == 0) return false;

  const auto opening = ts.ReadLongTable(tableName.c_str());
  // The opening table must be exactly 4 words: word 1 names the configuration variable, word 2 is
  // the frame limit, word 3 the allowed bus bits.
  if (!opening || opening->size() != kOpeningWords) return false;
  const auto maxFrames = static_cast<uint32_t>((*opening)[2]);
  const auto buses = static_cast<uint32_t>((*opening)[3]);
  // Bus bits must be nonzero and lie within 0xFF00. For example, 0x0300 passes, while 0x0001 fails
  // the configuration.
  if (buses == 0 || (buses & ~static_cast<uint32_t>(xcan::kBusBits)) != 0 || maxFrames == 0) return false;
  const auto name = ts.ReadVariableName((*opening)[1]);
  if (!name) return false;
  auto table = ts.ReadWordTable(name->c_str());
  if (!table) return false;
  state_.tableName = *name;
  state_.table = std::move(*table);
  state_.limits = xcan::Limits{6, maxFrames, static_cast<uint16_t>(buses)};
  return true;
}

// Resets every field of state_, including status and reference.
void CVt6XcanInstance::ClearConfiguration() { state_ = XcanState{}; }

void CVt6XcanInstance::Opened() {
  // Frame headings are shown as written; the frames change at every check.
  sis::ReportLayout layout;
  layout.upperCaseLabels = false;
  layout.repaintAtEndScroll = true;
  AddReport(layout, ReportTitle(vt6xcan::res::kReportTitle), {}).Create();
  Check();
}

bool CVt6XcanInstance::FinalCheck() {
  // Only an unusable table or one with errors fails the final check; every other status passes.
  return state_.status != xcan::kStatusUnusable && state_.status != xcan::kStatusErrors;
}

void CVt6XcanInstance::Check() {
  sis::CSisReport* report = Report(0);
  const sis::TrimsetAccess& ts = Trimset();
  const char* name = state_.tableName.c_str();
  // Received: the table exists with an accepted attribute class.
  const int32_t cls = ts.AttributeClass(name, false);
  // Class 0 means the table has not been received: the general line is cleared, and the status and
  // error mark are left as they were.
  if (cls == 0) {
    if (report) report->SetLine(-1, L"");
    return;
  }
  const uint32_t categories = state_.EmittableCategories();
  const xcan::CheckResult result = xcan::Check(
      state_.table, state_.limits, [&](uint32_t reference) { return EmittableVariable(ts, categories, reference); });

  // The full check runs when there is no reference yet, on a machine instance, or while an
  // exchange runs. Otherwise it is silent and only keeps or repairs the table.
  const bool full = state_.reference.empty() || Number() >= sis::kFirstMachineInstance || editing_.Exchange().Running();
  int32_t status = result.Status();
  std::wstring general;
  std::vector<std::wstring> labels;
  std::vector<std::wstring> lines;
  if (full) {
    // Only a usable table becomes the new reference.
    if (result.usable) state_.reference = state_.table;
    if (result.general != 0) general = sis::LoadString(result.general);
    for (size_t f = 0; f < result.frames.size(); ++f) {
      labels.push_back(xcan::FrameHeading(f, result.frames[f]));
      lines.push_back(sis::TextLines(result.frames[f].messages));
    }
  } else if (result.usable) {
    state_.reference = state_.table;
    // The silent check shows one general text instead of per-frame lines when the changed table
    // still has errors.
    if (result.HasErrors()) general = sis::LoadString(vt6xcan::res::kModified);
  } else {
    // A change made the structure unusable: the bus is switched off and the
    // frames removed, so that the ECU gets nothing it cannot read. The write's
    // change notice is ours and ignored.
    state_.table = xcan::EmptyConfiguration();
    state_.reference = state_.table;
    // The flag is cleared again if the write fails, since no change notice will come to consume
    // it, and it would otherwise swallow the next real change.
    Set(xcan::kRewrittenFlag);
    if (!ts.WriteWordTable(state_.table, name)) Clear(xcan::kRewrittenFlag);
    general = sis::LoadString(vt6xcan::res::kCanceled);
    // The rewritten empty configuration counts as valid.
    status = xcan::kStatusValid;
  }
  if (report) {
    report->SetParts(labels);
    for (size_t f = 0; f < lines.size(); ++f) report->SetLine(static_cast<int32_t>(f), lines[f]);
    report->SetLine(-1, general);
  }

  state_.status = status;
  // A valid table clears the error mark. An invalid one sets it only when the attribute class is
  // 1, and other classes keep their mark.
  if (status == xcan::kStatusValid) {
    ts.WriteProperty(sis::code::kErrorMark, name, 0);
  } else if (cls == 1) {
    ts.WriteProperty(sis::code::kErrorMark, name, 1);
  }
}

void CVt6XcanInstance::OnChange(const char* name) {
  // Notices for other tables, or while the instance is not open, are ignored.
  if (!Has(sis::flag::kOpen) || state_.tableName != name) return;
  // This is the notice of Check's own repair write, consumed once.
  if (Has(xcan::kRewrittenFlag)) {
    Clear(xcan::kRewrittenFlag);
    return;
  }
  const sis::TrimsetAccess& ts = Trimset();
  // An absent value is ignored while the current table is valid.
  if (ts.ValuePresent(name).value_or(0) == 0 && state_.status == xcan::kStatusValid) return;
  auto table = ts.ReadWordTable(name);
  if (!table) return;
  state_.table = std::move(*table);
  // While the exchange defers checks, the table is stored but not checked.
  if (editing_.Exchange().DeferCheck()) return;
  Check();
}
