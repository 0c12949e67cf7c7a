#include "Vt6AprInstance.h"

#include <utility>

#include "AprChecks.h"
#include "AprReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/framework/report.h"

namespace res = vt6apr::res;

CVt6AprInstance::CVt6AprInstance(const sis::InstanceContext& context)
    : sis::Instance(context),
      exchange_(*this, config_, [this] { Check(); }, [this](int32_t value) { return WriteCommand(value); }) {}

// --- Opening, closing, saving ----------------------------------------------------

bool CVt6AprInstance::ReadConfiguration() {
  // Clearing abandons the exchange first, so no dialog outlives the configuration it was using.
  ClearConfiguration();
  MachineName();
  if (!apr::ReadConfiguration(Trimset(), tableName, config_)) return false;
  // The command is set to 0 as part of opening; a failed write fails the read.
  return WriteCommand(0);
}

void CVt6AprInstance::ClearConfiguration() {
  exchange_.Abandon();
  config_ = apr::Configuration{};
  checkLines = sis::ReportLines{};
}

void CVt6AprInstance::Opened() {
  BuildReport(sis::ReportLines{}, 0);
  Check();
}

bool CVt6AprInstance::FinalCheck() {
  // A status of kNotChecked or kUsable passes; only a faulty map or malformed data fails.
  return config_.status != apr::kFaulty && config_.status != apr::kDataMalformed;
}

bool CVt6AprInstance::WriteCommand(int32_t value) {
  // The flag is set before the write, so OnCommandChanged skips the echo. It is cleared again when
  // the write fails, because no echo will then come.
  config_.ownCommandWrite = true;
  if (!Trimset().WriteProperty(sis::code::kWriteValue, config_.commandName.c_str(), value)) {
    config_.ownCommandWrite = false;
    return false;
  }
  config_.command = value;
  // Instances numbered below sis::kFirstMachineInstance do not transmit. For them a successful
  // write is enough.
  return Number() < sis::kFirstMachineInstance || Trimset().Transmit(config_.commandName.c_str());
}

// --- Check and rules ----------------------------------------------------------------

void CVt6AprInstance::SetReportLine(const std::wstring& text) {
  checkLines.general = text;
  // The text is kept in checkLines even when report 0 is not open.
  if (sis::CSisReport* report = Report(0)) {
    report->SetLine(-1, text);
    report->Refresh();
  }
}

void CVt6AprInstance::Check() {
  if (!exchange_.Running()) {
    CheckIdle();
    return;
  }
  // During the exchange only the maps are checked. Any line finishes the action being served.
  const auto lines = apr::CheckLearning(exchange_.Learning(), config_.injection, config_.quality);
  if (!lines.empty()) exchange_.Finish();
  SetReportLine(sis::TextLines(lines));
}

void CVt6AprInstance::CheckIdle() {
  const sis::TrimsetAccess& ts = Trimset();
  // A table counts as absent when its attribute class reads 0. CheckIdle then reports that nothing
  // was checked.
  const bool absent = ts.AttributeClass(config_.injectionName.c_str(), false) == 0 ||
                      ts.AttributeClass(config_.qualityName.c_str(), false) == 0 ||
                      ts.AttributeClass(config_.dataName.c_str(), false) == 0;
  const apr::CheckOutcome outcome = apr::CheckIdle(absent, config_.status, config_.data, config_.injection,
                                                   config_.quality);
  if (outcome.checked) {
    config_.status = outcome.status;
    // The mark goes on a data table the host lets the plug-in mark.
    if (outcome.dataMark && (*outcome.dataMark == 0 || ts.AttributeClass(config_.dataName.c_str(), false) > 0)) {
      ts.WriteProperty(sis::code::kErrorMark, config_.dataName.c_str(), *outcome.dataMark);
    }
  }
  // Rules are applied even when nothing was checked, using the status kept from before.
  ApplyRules();
  SetReportLine(sis::TextLines(outcome.lines));
}

void CVt6AprInstance::ApplyRules() const {
  const auto values = apr::RuleValues(config_.rules, config_.status, config_.wired);
  // RuleValues gives one value per rule, in the same order as config_.rules.
  for (size_t i = 0; i < config_.rules.size(); ++i) sis::ApplyRule(Trimset(), config_.rules[i], values[i]);
}

// --- Change verbs -------------------------------------------------------------------

void CVt6AprInstance::MapChanged(const char* name, const std::string& mapName, bool& ownWrite, sis::WordTable& map) {
  // The verb arrives for any changed name. Only the configured map, and only on an open instance,
  // is handled.
  if (!Has(sis::flag::kOpen) || mapName != name) return;
  if (ownWrite) {
    ownWrite = false;
    return;
  }
  // A name with no value present leaves the held map as it is.
  if (Trimset().ValuePresent(name).value_or(0) == 0) return;
  auto read = Trimset().ReadWordTable(name);
  if (!read) return;
  map = std::move(*read);
  // During the exchange, the Trimset's new map takes precedence over the result of the next
  // learning step.
  if (exchange_.Running()) exchange_.ReloadPending();
  Check();
}

void CVt6AprInstance::OnInjectionChanged(const char* name) {
  MapChanged(name, config_.injectionName, config_.ownInjectionWrite, config_.injection);
}

void CVt6AprInstance::OnQualityChanged(const char* name) {
  MapChanged(name, config_.qualityName, config_.ownQualityWrite, config_.quality);
}

void CVt6AprInstance::OnInputsChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.compiledName != name) return;
  if (Trimset().ValuePresent(name).value_or(0) == 0) return;
  // If the read fails, the old compiled table stays. The wired set is rebuilt anyway, because the
  // attributes are read afresh.
  if (auto table = Trimset().ReadWordTable(name)) config_.compiled = std::move(*table);
  apr::RebuildWired(Trimset(), config_);
  Check();
}

void CVt6AprInstance::OnCommandChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.commandName != name) return;
  if (config_.ownCommandWrite) {
    config_.ownCommandWrite = false;
    return;
  }
  const auto value = Trimset().ReadValue(name);
  if (!value) return;
  config_.command = *value;
  // Any outside write of a non-zero command is put back to 0, whether or not the exchange runs.
  if (*value != 0) WriteCommand(0);
}

void CVt6AprInstance::OnStateChanged(const char* name) {
  if (!Has(sis::flag::kOpen) || config_.stateName != name) return;
  const auto value = Trimset().ReadValue(name);
  if (!value) return;
  config_.state = *value;
  if (exchange_.Running()) {
    exchange_.StateChanged();
  } else if (*value != 0) {
    WriteCommand(0);
  }
}

void CVt6AprInstance::OnSample(const char* name) {
  if (Has(sis::flag::kOpen)) exchange_.Sample(name);
}

// The end of a map's transmission asks nothing more of the exchange.
void CVt6AprInstance::OnQualitySent(const char* name) {
  [[maybe_unused]] const bool ours = exchange_.Running() && config_.qualityName == name;
}

void CVt6AprInstance::OnInjectionSent(const char* name) {
  [[maybe_unused]] const bool ours = exchange_.Running() && config_.injectionName == name;
}

void CVt6AprInstance::OnConnect(const char*) {
  // Connection is forwarded only to an open instance.
  if (Has(sis::flag::kOpen)) exchange_.Connected();
}

// Disconnection and timer ticks mean nothing to the self-learning.
void CVt6AprInstance::OnNothing(const char*) {}
