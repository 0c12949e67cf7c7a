/*
 * One open gearbox variable. It reads the configuration, keeps a report, and checks the table
 * whenever the table or its inputs change. Check decides the status, sets the trimset's error
 * mark, copies the linked words out of a valid table, applies the rules and shows the result
 * lines. The change handlers react only while the instance is open and only to their own variable.
 * The echo flags let the plug-in skip the single notification that follows each of its own writes.
 */
#include "Vt6GeaInstance.h"

#include "GeaReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/framework/transmission.h"
#include "sis/platform/module.h"

namespace res = vt6gea::res;

namespace {

// The gearbox report uses its own window and list, with no blank line after the general part.
sis::ReportLayout GearboxReportLayout() {
  sis::ReportLayout layout;
  layout.templateId = res::kGeaReportWindow;
  layout.listId = res::kGeaReportList;
  layout.blankAfterGeneral = false;
  return layout;
}

}  // namespace

// The edit session gets a callback to Check, so edits run the same check as trimset changes.
CVt6GeaInstance::CVt6GeaInstance(const sis::InstanceContext& context)
    : sis::Instance(context), editing_(*this, config_, [this] { Check(); }) {}

// --- Opening, closing, saving ------------------------------------------------------

bool CVt6GeaInstance::ReadConfiguration() {
  // Clears the previous configuration first so that no earlier value survives a failed read.
  ClearConfiguration();
  return ReadGearbox(Trimset(), tableName, config_);
}

// The report must exist before Check, since ShowLines writes to report 0. Classes are evaluated
// first because Check depends on them.
void CVt6GeaInstance::Opened() {
  AddReport(GearboxReportLayout(), ReportTitle(res::kReportTitle), {}).Create();
  config_.classes = gea::EvaluateClasses(config_.compiled, config_.positionKey, config_.switchKey);
  Check();
}

// Every status passes except errors and an unknown format.
bool CVt6GeaInstance::FinalCheck() {
  return config_.status != gea::kStatusErrors && config_.status != gea::kStatusUnknown;
}

// Creates report 0 if it is missing, then shows the major-error text in it.
void CVt6GeaInstance::ShowMajorErrorReport() {
  if (!Report(0)) AddReport(GearboxReportLayout(), ReportTitle(res::kReportTitle), {}).Create();
  Report(0)->SetLine(-1, sis::LoadString(Texts().majorError));
  Report(0)->Rebuild();
}

// --- The check ---------------------------------------------------------------------------

bool CVt6GeaInstance::TableClassAccepted(bool readOnlyToo) const {
  // Unreadable attributes mean the table is refused. Tunable and tunable-marked classes are
  // accepted, and read-only only when asked for.
  const auto bits = Trimset().ReadAttributes(config_.gearboxName.c_str());
  if (!bits) return false;
  const uint32_t cls = static_cast<uint32_t>(*bits) & sis::code::kAttributeClassMask;
  return cls == sis::code::kClassTunable || cls == sis::code::kClassTunableMarked ||
         (readOnlyToo && cls == sis::code::kClassReadOnly);
}

void CVt6GeaInstance::SetErrorMark(int32_t mark) const {
  Trimset().WriteProperty(sis::code::kErrorMark, config_.gearboxName.c_str(), mark);
}

// The echo flag is set before the write because the write causes a table change notification. It
// is cleared on failure so that a later outside change is not swallowed.
bool CVt6GeaInstance::WriteOwnTable() {
  Set(gea::flag::kIgnoreTableEcho);
  if (Trimset().WriteWordTable(config_.gearbox, config_.gearboxName.c_str())) return true;
  Clear(gea::flag::kIgnoreTableEcho);
  return false;
}

// The table is written in every case; it is transmitted only when the write succeeded and a
// machine is connected.
void CVt6GeaInstance::RewriteTable() {
  // A file keeps the rewrite; a connected machine also receives it.
  if (WriteOwnTable() && sis::MachineConnected(*this)) Trimset().Transmit(config_.gearboxName.c_str());
}

// The current format passes. Formats A and B are migrated and written back on file instances only.
// Any other case adds the unknown-format line, unless the table's class is tunable, the inputs are
// not configured and this is a file instance; the default table then replaces it, the mark is
// cleared and the status becomes not checked. The result is true only when the table can be
// checked now.
bool CVt6GeaInstance::CheckFormat(std::vector<int32_t>& lines) {
  GeaConfiguration& c = config_;
  const gea::Format format = gea::FormatOf(c.gearbox);
  if (format == gea::Format::Current) return true;
  if ((format == gea::Format::A || format == gea::Format::B) && Number() <= sis::kLastFileInstance) {
    c.gearbox = gea::Migrate(c.gearbox, format);
    WriteOwnTable();
    return true;
  }
  lines.push_back(res::kFormatUnknown);
  c.status = gea::kStatusUnknown;
  if (TableClassAccepted(false) && !c.classes.Configured() && Number() <= sis::kLastFileInstance) {
    // An unknown table on a file without switch inputs: the default table
    // replaces it, to be configured once the inputs are.
    c.gearbox = gea::DefaultTable();
    WriteOwnTable();
    lines.clear();
    SetErrorMark(0);
    c.status = gea::kStatusNotChecked;
  }
  return false;
}

// Every path ends in finish, so the rules and the report always follow the newest status.
void CVt6GeaInstance::Check() {
  GeaConfiguration& c = config_;
  std::vector<int32_t> lines;
  auto finish = [&] {
    ApplyRules();
    ShowLines(lines);
  };
  if (!Trimset().VariableExists(c.gearboxName.c_str()) || !TableClassAccepted(false)) {
    c.status = gea::kStatusNotChecked;
    finish();
    return;
  }
  // Only the unknown status sets the mark here; a replaced default table has already cleared it.
  if (!CheckFormat(lines)) {
    if (c.status == gea::kStatusUnknown) SetErrorMark(1);
    finish();
    return;
  }
  if (!c.classes.Configured()) {
    SetErrorMark(0);
    c.status = gea::kStatusNotChecked;
    finish();
    return;
  }
  const gea::CheckResult result = gea::CheckTable(c.gearbox, c.descriptor, c.classes.switchClass);
  lines = result.lines;
  c.status = result.status;
  // Only a valid table copies its linked words out, one per name starting at gea::kLinkedA.
  if (c.status == gea::kStatusValid) {
    for (size_t i = 0; i < c.linkedNames.size(); ++i) {
      Trimset().WriteValue(c.linkedNames[i].c_str(), c.gearbox[gea::kLinkedA + i]);
    }
    SetErrorMark(0);
  } else {
    SetErrorMark(1);
  }
  finish();
}

// For each rule, its functions receive 1 when the inputs are configured and the table is valid.
// Its actions and variables receive 1 only when, in addition, the switch word has the analog bit.
void CVt6GeaInstance::ApplyRules() const {
  const GeaConfiguration& c = config_;
  const bool usable = c.classes.Configured() && c.status == gea::kStatusValid;
  const bool analog = usable && c.gearbox.size() > gea::kSwitchWord &&
                      (c.gearbox[gea::kSwitchWord] & gea::kAnalogSwitch) != 0;
  for (const sis::Rule& rule : c.rules) {
    sis::Rule functions;
    functions.functions = rule.functions;
    sis::ApplyRule(Trimset(), functions, usable ? 1 : 0);
    sis::Rule others;
    others.actions = rule.actions;
    others.variables = rule.variables;
    sis::ApplyRule(Trimset(), others, analog ? 1 : 0);
  }
}

// Line -1 takes the whole text built from the line ids.
void CVt6GeaInstance::ShowLines(const std::vector<int32_t>& lines) {
  if (sis::CSisReport* report = Report(0)) {
    report->SetLine(-1, sis::TextLines(lines));
    report->Rebuild();
  }
}

// --- Change verbs --------------------------------------------------------------------------

void CVt6GeaInstance::OnTableChanged(const char* name) {
  // A notification that follows the plug-in's own write only clears the flag. A table with no
  // value present is ignored. During a dialog the check waits, and a refresh is marked as pending
  // instead.
  if (!Has(sis::flag::kOpen) || config_.gearboxName != name) return;
  if (Has(gea::flag::kIgnoreTableEcho)) {
    Clear(gea::flag::kIgnoreTableEcho);
    return;
  }
  if (Trimset().ValuePresent(name).value_or(0) == 0) return;
  auto table = Trimset().ReadWordTable(name);
  if (!table) return;
  config_.gearbox = std::move(*table);
  if (Has(gea::flag::kDialogActive)) {
    Set(sis::flag::kRefreshPending);
  } else {
    Check();
  }
}

// Reloads the inputs and evaluates the classes again; during a dialog the check is left for later.
void CVt6GeaInstance::OnInputsChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.compiledName != name) return;
  if (Trimset().ValuePresent(name).value_or(0) == 0) return;
  config_.compiled = ReadCompiledInputs(Trimset(), config_.compiledName);
  config_.classes = gea::EvaluateClasses(config_.compiled, config_.positionKey, config_.switchKey);
  if (!Has(gea::flag::kDialogActive)) Check();
}

// Copies the table's state flag to every linked variable.
void CVt6GeaInstance::OnStateChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.gearboxName != name) return;
  const auto state = Trimset().ReadProperty(sis::code::kReadStateFlag, name);
  if (!state) return;
  for (const std::string& linked : config_.linkedNames) {
    Trimset().WriteProperty(sis::code::kSetStateFlag, linked.c_str(), *state);
  }
}

// Linked A has no echo flag, so every change of A is processed.
void CVt6GeaInstance::OnLinkedChanged(const char* name, Linked which) {
  GeaConfiguration& c = config_;
  const auto index = static_cast<size_t>(which);
  if (!Has(sis::flag::kOpen) || c.linkedNames[index] != name) return;
  const uint32_t echo = which == Linked::B ? gea::flag::kIgnoreBEcho
                        : which == Linked::C ? gea::flag::kIgnoreCEcho
                                             : 0;
  if (echo != 0 && Has(echo)) {
    Clear(echo);
    return;
  }
  if (Trimset().ValuePresent(name).value_or(0) == 0) return;
  const auto read = Trimset().ReadValue(name);
  if (!read) return;
  int64_t value = *read;
  // B has an upper bound and C a lower one: a value beyond is replaced and
  // written back, its echo ignored once.
  int64_t bounded = value;
  // With a boundB of 100, a written 120 becomes 100 and is written back; the flag then skips the
  // echo of that write.
  if (which == Linked::B && value > static_cast<int64_t>(c.descriptor.boundB)) bounded = c.descriptor.boundB;
  if (which == Linked::C && value < gea::kLowestC) bounded = gea::kLowestC;
  if (bounded != value) {
    value = bounded;
    Set(echo);
    if (!Trimset().WriteValue(name, static_cast<int32_t>(value))) Clear(echo);
  }
  // Only a valid table takes the value. The table is rewritten only when the word actually
  // changes.
  if (c.status != gea::kStatusValid) return;
  uint16_t& word = c.gearbox[gea::kLinkedA + index];
  if (word == static_cast<uint16_t>(value)) return;
  word = static_cast<uint16_t>(value);
  RewriteTable();
}

// Potentiometer changes are kept only while the exchange is running.
void CVt6GeaInstance::OnPotentiometerChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.potentiometerName != name || !editing_.Exchange().Running()) return;
  if (const auto value = Trimset().ReadValue(name)) config_.potentiometer = static_cast<uint32_t>(*value);
}
