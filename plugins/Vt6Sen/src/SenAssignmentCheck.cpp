/*
 * Runs the channel assignment check against the host and writes its results back. CheckAssignment
 * validates the table, or on a file instance with a saved table merges a pasted table into it and
 * writes it back, with ownWrite_ so TakeOwnEcho skips that change notice. It then lets
 * JudgeAssignment decide and writes, in order, the report lines and channel texts, the compiled
 * table, the conversion map checks, the error mark with the state texts, and the rules. Connection
 * rules run only while the status is usable and a connection left them pending.
 */
#include "SenAssignmentCheck.h"

#include "SenAssignmentModel.h"
#include "SenReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/framework/instance.h"
#include "sis/framework/rules.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace {

// Identifiers from here on are the host's own variables, never sent with a connection.
constexpr int32_t kFirstOwnVariableId = 0x40000;
// Channel classes whose measurements have error state texts.
constexpr uint32_t kStateTextClasses = 0x3C;

}  // namespace

SenAssignmentCheck::SenAssignmentCheck(const sis::TrimsetAccess& trimset, SenConfiguration& config,
                                       SenMapChecks& maps, sen::ReportFinder reports)
    : trimset_(trimset), config_(config), maps_(maps), reports_(std::move(reports)) {}

bool SenAssignmentCheck::TakeOwnEcho() {
  if (!ownWrite_) return false;
  ownWrite_ = false;
  return true;
}

void SenAssignmentCheck::SetMark(bool mark) const {
  trimset_.WriteProperty(sis::code::kErrorMark, config_.assignmentName.c_str(), mark ? 1 : 0);
}

void SenAssignmentCheck::WriteChannelTexts(const sen::Measurement& m, const std::wstring& channelName,
                                           const std::string& use) const {
  const char* target = m.name[sen::kChannelText].c_str();
  const std::string ansi = sis::WideToAnsi(channelName);
  // The size counts the terminating NUL.
  trimset_.SendBytes(sis::code::kChannelText, target, ansi.c_str(), static_cast<int32_t>(ansi.size() + 1));
  trimset_.WriteText(use, target);
}

bool SenAssignmentCheck::CheckAssignment() {
  SenConfiguration& c = config_;
  const char* table = c.assignmentName.c_str();
  // Without an attribute class only the table-wide report line is cleared, and nothing else is
  // written.
  if (trimset_.AttributeClass(table, false) == 0) {
    sen::SetReportLine(reports_, sen::kInputsReport, -1, L"");
    return false;
  }
  const bool file = trimset_.Number() <= sis::kLastFileInstance;
  // Machines, and a file's first check, validate the format; a file keeps the accepted table as
  // its reference for later merges.
  if (c.savedAssignment.empty() || !file) {
    if (!sen::AssignmentFormatOk(c.assignment, c.records)) {
      sen::SetReportLine(reports_, sen::kInputsReport, -1, sis::LoadString(vt6sen::res::kUnknownConfiguration));
      c.status = sen::kStatusUnknown;
      if (trimset_.AttributeClass(table, false) == 1) SetMark(true);
      return false;
    }
    if (file) c.savedAssignment = c.assignment;
  } else {
    // A file instance keeps its own blocks and takes only the values of a pasted table.
    sis::WordTable merged = c.savedAssignment;
    // The saved copy takes the merge either way; only a true result writes it back to the host.
    const bool rewrite = sen::MergeAssignment(c.assignment, c.records, merged);
    c.savedAssignment = merged;
    if (rewrite) {
      c.assignment = merged;
      ownWrite_ = true;
      // Cleared on failure so the next genuine change of the table is not taken as the echo.
      if (!trimset_.WriteWordTable(c.assignment, table)) ownWrite_ = false;
    }
  }

  // The table-wide line is cleared before the per-measurement lines are set.
  sen::SetReportLine(reports_, sen::kInputsReport, -1, L"");
  const sen::AssignmentVerdict verdict = sen::JudgeAssignment(c.records, c.channels, c.assignment);
  c.status = verdict.status;
  for (size_t l = 0; l < c.records.size(); ++l) {
    const sen::Measurement& m = c.records[l];
    const sen::MeasurementVerdict& v = verdict.measurements[l];
    switch (v.texts) {
      case sen::ChannelTexts::ConfigurationError:
        WriteChannelTexts(m, sis::LoadString(vt6sen::res::kConfigurationError), std::string());
        break;
      case sen::ChannelTexts::ChannelLabel: {
        // v.channel is a valid index here: JudgeMeasurement gives an unknown channel the
        // configuration error texts.
        const sen::Channel& ch = c.channels[static_cast<size_t>(v.channel)];
        WriteChannelTexts(m, SenLabel(trimset_, ch.name.c_str()).value_or(L""), std::string());
        break;
      }
      case sen::ChannelTexts::ChannelLabelAndUse: {
        const sen::Channel& ch = c.channels[static_cast<size_t>(v.channel)];
        const std::wstring label = SenLabel(trimset_, ch.name.c_str()).value_or(L"");
        const std::string use =
            trimset_.QueryText(sis::code::kChannelUse, ch.name.c_str(), 0, sis::OnFail::Silent).value_or("");
        WriteChannelTexts(m, label, use);
        break;
      }
    }
    sen::SetReportLine(reports_, sen::kInputsReport, static_cast<int32_t>(l), sis::TextLines(v.faults));
  }
  // The compiled table is written whatever the status.
  trimset_.WriteWordTable(verdict.compiled, c.compiledName.c_str());

  // Run after c.status and the assignment are final, since the map checks follow this check.
  for (size_t i = 0; i < c.records.size(); ++i) maps_.CheckConversionMap(i);
  if (c.status == sen::kStatusUsable) {
    SetMark(false);
    UpdateStateTexts();
  } else if (trimset_.AttributeClass(table, false) == 1) {
    SetMark(true);
  }
  // An unusable status leaves the rules pending, so a later usable check still applies them.
  if (c.status == sen::kStatusUsable && c.connectionRulesPending) ApplyConnectionRules();
  ApplyRules();
  return true;
}

void SenAssignmentCheck::UpdateStateTexts() const {
  const SenConfiguration& c = config_;
  const size_t n = c.records.size();
  std::string texts;  // NUL-separated, loaded here: few checks send them
  // Every resource text in the range is sent, each followed by a NUL.
  for (int32_t id = vt6sen::res::kFirstStateText; id <= vt6sen::res::kStateText15; ++id) {
    texts += sis::WideToAnsi(sis::LoadString(id));
    texts.push_back('\0');
  }
  for (size_t i = 0; i < n; ++i) {
    const sen::Measurement& m = c.records[i];
    // Only measurements with bit value 2 set in errorKind have state texts.
    if ((m.errorKind & 2) == 0) continue;
    // Word 2 of the block holds the channel number; an unknown channel counts as class 0 and gets
    // its texts removed.
    const int32_t found = sen::FindChannel(c.channels, c.assignment[sen::BlockStart(n, i) + 2]);
    const uint32_t cls = found < 0 ? 0 : c.channels[static_cast<size_t>(found)].cls;
    const char* key = m.name[sen::kKey].c_str();
    if ((cls & kStateTextClasses) != 0) {
      trimset_.SendBytes(sis::code::kAttachStateTexts, key, texts.data(), static_cast<int32_t>(texts.size()));
    } else {
      trimset_.WriteProperty(sis::code::kRemoveStateTexts, key, -1);
    }
  }
}

void SenAssignmentCheck::ApplyRules() const {
  const SenConfiguration& c = config_;
  // Below kStatusErrors no rule is applied; each rule gets the value RuleValue computes from the
  // current records, assignment and channels.
  if (c.status < sen::kStatusErrors) return;
  for (const sis::Rule& rule : c.rules) {
    sis::ApplyRule(trimset_, rule, sen::RuleValue(rule, c.records, c.assignment, c.channels));
  }
}

void SenAssignmentCheck::ApplyConnectionRules() {
  SenConfiguration& c = config_;
  for (const sis::Rule& rule : c.rules) {
    // Only rules whose value is 1 hold.
    if (sen::RuleValue(rule, c.records, c.assignment, c.channels) != 1) continue;
    for (const std::string& variable : rule.variables) {
      const char* name = variable.c_str();
      const auto kind = trimset_.ReadProperty(sis::code::kKind, name);
      // A variable is sent only if it is a single value, has an id below kFirstOwnVariableId and
      // reads both states as 0; any failed read skips it.
      if (!kind || *kind != sis::code::kKindValue) continue;
      const auto id = trimset_.ReadVariableId(name);
      if (!id || *id >= kFirstOwnVariableId) continue;
      const auto state1 = trimset_.ReadProperty(sis::code::kState1, name);
      if (!state1) continue;
      const auto state2 = trimset_.ReadProperty(sis::code::kState2, name);
      if (!state2) continue;
      if (*state1 == 0 && *state2 == 0) {
        trimset_.WriteProperty(sis::code::kTransmit, name, sis::code::kTransmitConnection);
      }
    }
  }
  // Cleared even if nothing was sent, so the connection rules run once per pending connection.
  c.connectionRulesPending = false;
}
