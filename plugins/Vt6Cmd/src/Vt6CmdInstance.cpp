/*
 * Holds the configuration read at run time and routes the framework's hooks and the exported verbs
 * to the rules, publisher, display texts and editing pieces, all built on the same Trimset and
 * configuration. Changes are handled in two steps: TakeChange stores new data and records a
 * Pending value, and RefreshDisplays later acts on that value and resets it. Part names collected
 * while reading are handed to the editing exchange once Opened has built the report. Editing verbs
 * forward to the editing piece or to its exchange, and the four text exports forward to the
 * display texts.
 */
#include "Vt6CmdInstance.h"

#include <algorithm>
#include <utility>

#include "CmdReading.h"
#include "sis/framework/report.h"

using vt6cmd::Output;
using vt6cmd::Pending;

// Members are built in declaration order, so config_ exists before rules_ and the other pieces
// receive it; the publisher's lambda captures this so that checks can write report lines.
CVt6CmdInstance::CVt6CmdInstance(const sis::InstanceContext& context)
    : sis::Instance(context),
      rules_(Trimset(), config_),
      publisher_(Trimset(), config_, rules_,
                 [this](int32_t index, const std::wstring& text) { SetReportLine(index, text); }),
      displayTexts_(Trimset(), config_),
      editing_(*this, config_, publisher_) {}

CVt6CmdInstance::~CVt6CmdInstance() = default;

// --- Run, close and save -------------------------------------------------------------

bool CVt6CmdInstance::ReadConfiguration() {
  // Clearing first means a failed read leaves an empty configuration, no part names and no
  // exchange parts.
  ClearConfiguration();
  auto read = vt6cmd::ReadConfiguration(Trimset(), tableName);
  if (!read) return false;
  config_ = std::move(*read);
  // There is one name per output, in output order, and duplicates are kept.
  partNames.reserve(config_.outputs.size());
  for (const Output& o : config_.outputs) partNames.push_back(o.part);
  return true;
}

// The report reads its labels from the part names; the exchange then keeps
// them (no begin verb comes before the run's end).
void CVt6CmdInstance::Opened() {
  sis::Instance::Opened();
  // std::exchange hands the names to the exchange and leaves partNames empty.
  editing_.Exchange().SetParts(std::exchange(partNames, {}));
}

void CVt6CmdInstance::ClearConfiguration() {
  config_ = vt6cmd::Configuration{};
  partNames.clear();
  editing_.Exchange().SetParts({});
}

bool CVt6CmdInstance::FinalCheck() {
  for (const Output& o : config_.outputs) {
    // Any output with status 0 or -1 fails the check; with no outputs, only the global status
    // decides.
    if (o.status == 0 || o.status == -1) return false;
  }
  return config_.globalStatus != 0 && config_.globalStatus != -1;
}

// The run's first check comes after Opened has built the report: no line
// needs keeping for it.
void CVt6CmdInstance::SetReportLine(int32_t index, const std::wstring& text) {
  // When report 0 is absent, the line is dropped.
  if (sis::CSisReport* report = Report(0)) report->SetLine(index, text);
}

// --- Changes -----------------------------------------------------------------------

bool CVt6CmdInstance::Watches(const char* name, sis::ChangeKind kind) const {
  const auto& outputs = config_.outputs;
  switch (kind) {
    case sis::ChangeKind::Value:
      return std::any_of(outputs.begin(), outputs.end(), [name](const Output& o) { return o.part == name; });
    case sis::ChangeKind::Map:
      // Only outputs that have maps can match a pilot map name.
      return std::any_of(outputs.begin(), outputs.end(),
                         [name](const Output& o) { return o.HasMaps() && o.pilotMap == name; });
    case sis::ChangeKind::Table:
      // An empty inputsName never matches, even when the name passed in is empty.
      return !config_.inputsName.empty() && config_.inputsName == name;
  }
  return false;
}

void CVt6CmdInstance::TakeChange(const char* name, sis::ChangeKind kind) {
  switch (kind) {
    case sis::ChangeKind::Value:
      for (Output& o : config_.outputs) {
        if (o.part != name) continue;
        // Every output with this part name is updated; if the read fails, that output keeps its
        // old table, but a publish is still requested.
        if (auto table = Trimset().ReadWordTable(name)) o.table = std::move(*table);
      }
      config_.pending = Pending::Publish;
      break;
    case sis::ChangeKind::Map:
      // No data is read for a map change; the refresh recomputes the advanced values from the
      // Trimset.
      config_.pending = Pending::Advanced;
      break;
    case sis::ChangeKind::Table: {
      // A changed inputs table only moves the rules; during a transfer the
      // reset's publish applies them. A failed read changes nothing.
      auto inputs = Trimset().ReadWordTable(name);
      if (inputs) config_.inputs = std::move(*inputs);
      config_.pending = inputs ? Pending::Inputs : Pending::Nothing;
      break;
    }
  }
}

void CVt6CmdInstance::RefreshDisplays() {
  const Pending what = config_.pending;
  // The pending value is reset before acting, so the next refresh without a new change publishes
  // in full; for example, a refresh after Inputs is followed by a Publish.
  config_.pending = Pending::Publish;
  switch (what) {
    case Pending::Publish:
      publisher_.Publish();
      break;
    case Pending::Advanced:
      // Advanced values are computed before the rules are applied, so the rules see them.
      publisher_.ComputeAdvanced();
      rules_.Apply();
      break;
    case Pending::Inputs:
      rules_.Apply();
      // The connection update runs only when the configuration marks one as pending.
      if (config_.connectionPending) rules_.ConnectionUpdate();
      break;
    case Pending::Nothing:
      break;
  }
}

void CVt6CmdInstance::OnConnect(const char*) {
  // Only an open instance whose number is at least kFirstMachineInstance runs the connection
  // update.
  if (Has(sis::flag::kOpen) && Number() >= sis::kFirstMachineInstance) rules_.ConnectionUpdate();
}

// Disconnection and timer ticks mean nothing to the auxiliary outputs.
void CVt6CmdInstance::OnNothing(const char*) {}

// --- Editing exchanges -----------------------------------------------------------------

void CVt6CmdInstance::OnBegin(const char* action) { editing_.Exchange().Begin(action); }
// Standard and normalise begins go through the editing piece itself, not straight to the exchange
// like the other editing verbs.
void CVt6CmdInstance::OnStandardBegin(const char* action) { editing_.BeginStandard(action); }
void CVt6CmdInstance::OnNormaliseBegin(const char* action) { editing_.BeginNormalise(action); }
void CVt6CmdInstance::OnPartFinished(const char* part) { editing_.Exchange().PartFinished(part); }
void CVt6CmdInstance::OnTransmissionError(const char* part) { editing_.Exchange().TransmissionError(part); }
void CVt6CmdInstance::OnReset(const char* action) { editing_.Exchange().Reset(action); }

// --- Display texts ---------------------------------------------------------------------

std::string CVt6CmdInstance::AuxValueText(int32_t identifier, int32_t value, int32_t isSigned) {
  return displayTexts_.AuxValue(identifier, value, isSigned);
}

std::string CVt6CmdInstance::AuxVariableText(int32_t identifier, int32_t value, int32_t isSigned) {
  return displayTexts_.AuxVariable(identifier, value, isSigned);
}

std::string CVt6CmdInstance::MotorRegulationText(int32_t, int32_t value, int32_t isSigned) {
  return displayTexts_.MotorRegulation(value, isSigned);
}

// The identifier and the signed flag are both ignored.
std::string CVt6CmdInstance::MotorPidText(int32_t, int32_t value, int32_t) { return displayTexts_.MotorPid(value); }
