/*
 * Republishes the whole configuration to the host. Every output is checked, the compiled commands
 * table is written, and the uniqueness of the registered codes sets the global status. Each
 * output's description and maps are then written, followed by the advanced flags, the rules and
 * the motor variables. The steps share the Configuration: the statuses and registered codes set by
 * CheckOutput feed the uniqueness check, the descriptions, the motor flag and the rules, and the
 * motor flag must be set before the maps and motor variables read it. Report lines go to the sink,
 * with -1 for the general line.
 */
#include "CmdPublishing.h"

#include <algorithm>

#include "CmdEditor.h"
#include "CmdTexts.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace vt6cmd {
namespace {

// Each of these names is touched only if the host reports that the variable exists.
constexpr const char* kMotorValues[] = {"RCO_ELMOT_0", "PROP_ELMOT_0", "INTG_ELMOT_0", "DERI_ELMOT_0"};
constexpr const char* kMotorMaps[] = {"MAP_ELMOT_RCO_0", "MAP_ELMOT_DERI_0", "MAP_ELMOT_INTC_0"};

// The compiled commands table: per output its code (code 1 when not valid)
// and its table's identifier, low word first.
sis::WordTable CompiledCommands(const std::vector<Output>& outputs) {
  // Word 0 is not written here; output i takes words 1+3i to 3+3i, so three outputs give a table
  // of 10 words.
  sis::WordTable compiled = sis::MakeWordTable(1 + 3 * outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    const auto id = static_cast<uint32_t>(outputs[i].partId);
    // An output without a registered code is written with the not-used code.
    compiled[1 + 3 * i] = outputs[i].registered.value_or(kNotUsedCode);
    // The 32-bit part identifier is split low word first: 0x00012345 becomes 0x2345, then 0x0001.
    compiled[2 + 3 * i] = static_cast<uint16_t>(id & 0xFFFF);
    compiled[3 + 3 * i] = static_cast<uint16_t>(id >> 16);
  }
  return compiled;
}

// The description of output i.
std::wstring DescriptionText(const std::vector<Output>& outputs, size_t i) {
  const Output& o = outputs[i];
  const uint32_t j = o.record.twin;
  // kNoTwin means no partner; any other value indexes outputs.
  const Output* partner = j != kNoTwin ? &outputs[j] : nullptr;
  // The positive throttle output is named after its partner's chosen code,
  // whether or not that partner passed its own check.
  const bool pairedAsync =
      partner && TableShapeValid(partner->table) && partner->table[word::kCode] == kThrottleNegative;
  // Any status other than 1, including an unchecked output, gets the error description.
  if (o.status != 1) return sis::LoadString(res::kErrorDescription) + sis::kLineBreak;
  if (o.table[word::kCode] != kNotUsedCode) {
    return CodeLine(o.table, pairedAsync) + sis::kLineBreak + ModeLine(o.table[word::kMode]);
  }
  // A not-used output whose partner is valid and has a code that IsTwinPositive accepts is
  // described by the partner's negative text and mode line.
  if (partner && partner->status == 1 && IsTwinPositive(partner->table[word::kCode])) {
    const uint16_t jc = partner->table[word::kCode];
    const CodeInfo* info = FindCode(jc);
    return sis::LoadString(jc == kThrottleNegative ? res::kThrottleAsynchronous : info->negativeText) +
           sis::kLineBreak + ModeLine(partner->table[word::kMode]);
  }
  return sis::LoadString(res::kNotUsed) + sis::kLineBreak;
}

}  // namespace

bool CCmdPublisher::Publish() {
  auto& outputs = config_.outputs;
  // Every output is checked before anything else reads statuses or registered codes.
  for (size_t i = 0; i < outputs.size(); ++i) CheckOutput(i);
  const bool allValid =
      std::all_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.registered.has_value(); });
  // The compiled table is written before the uniqueness check, so it holds each registered code
  // even when the check then refuses the set.
  ts_.WriteWordTable(CompiledCommands(outputs), config_.compiledName.c_str());
  const bool unique = UniquenessCheck();
  // Set before PublishMaps and MotorVariables, which both read it.
  config_.motorFlag = std::any_of(outputs.begin(), outputs.end(), [](const Output& o) {
    return o.status == 1 && o.table[word::kCode] == kThrottleNegative;
  });
  for (size_t i = 0; i < outputs.size(); ++i) {
    WriteDescription(i);
    PublishMaps(i);
  }
  // The advanced flags are computed before the rules are applied, because each output rule reads
  // them.
  ComputeAdvanced();
  rules_.Apply();
  MotorVariables();
  // A connection update left pending by an earlier publish is retried here.
  if (config_.connectionPending) rules_.ConnectionUpdate();
  return allValid && unique;
}

void CCmdPublisher::CheckOutput(size_t i) {
  auto& outputs = config_.outputs;
  Output& o = outputs[i];
  const char* part = o.part.c_str();
  std::wstring line;
  // An attribute class of 0 leaves the status as it was and clears the registered code; the report
  // line stays empty.
  if (ts_.AttributeClass(part, true) == 0) {
    o.registered.reset();
  } else {
    const TwinView* twin = nullptr;
    TwinView view{};
    const uint32_t j = o.record.twin;
    // Outputs are checked in index order, so a twin with a lower index carries this publish's
    // status and one with a higher index carries its status from the previous publish. The twin is
    // passed only when it is valid and its table has a valid shape.
    if (j != kNoTwin && outputs[j].status == 1 && TableShapeValid(outputs[j].table)) {
      view = {outputs[j].table[word::kCode], outputs[j].table[word::kParameter]};
      twin = &view;
    }
    const CheckResult r = CheckOutputTable(o.record, o.table, config_.limits, o.HasMaps(),
                                           [this](int32_t id) { return IdKnown(id); }, twin);
    o.status = r.status;
    if (r.status == 1) {
      o.registered = o.table[word::kCode];
      // A passing output has its error mark cleared.
      ts_.WriteProperty(sis::code::kErrorMark, part, 0);
    } else {
      o.registered.reset();
    }
    line = sis::TextLines(r.messages);
  }
  // Statuses 0 and -1 set the error mark, but only on parts whose second attribute-class query
  // returns 1.
  if ((o.status == 0 || o.status == -1) && ts_.AttributeClass(part, false) == 1) {
    ts_.WriteProperty(sis::code::kErrorMark, part, 1);
  }
  // Every output sends a line, which is empty when the output was not checked.
  lines_(static_cast<int32_t>(i), line);
}

bool CCmdPublisher::UniquenessCheck() {
  const auto& outputs = config_.outputs;
  // While any status is negative, uniqueness is not judged: the general line is cleared, the
  // global status becomes -2, and publishing is not refused for this reason.
  if (std::any_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.status < 0; })) {
    lines_(-1, L"");
    config_.globalStatus = -2;
    return true;
  }
  for (const Output& o : outputs) {
    // Outputs without a registered code are exempt, as are codes that MayRepeat accepts.
    if (!o.registered || MayRepeat(*o.registered)) continue;
    const auto same =
        std::count_if(outputs.begin(), outputs.end(), [&o](const Output& e) { return e.registered == o.registered; });
    // For example, two outputs registered with the same non-repeatable code give a count of 2, so
    // the set is refused with global status -1.
    if (same > 1) {
      lines_(-1, sis::LoadString(res::kUniqueTwice));
      config_.globalStatus = -1;
      return false;
    }
  }
  lines_(-1, L"");
  config_.globalStatus = 1;
  return true;
}

void CCmdPublisher::WriteDescription(size_t i) {
  const std::wstring text = DescriptionText(config_.outputs, i);
  ts_.WriteText(sis::WideToAnsi(text), config_.outputs[i].description.c_str());
}

void CCmdPublisher::PublishMaps(size_t i) {
  if (!config_.mapsFlag) return;
  const Output& o = config_.outputs[i];
  // A table too short to hold a code is looked up as code 0.
  const CodeInfo* info = FindCode(o.table.size() > word::kCode ? o.table[word::kCode] : 0);
  // The throttle's regulation maps take the throttle position as column axis
  // when the negative output regulates the motor, else the position error.
  if (o.status == 1 && info && info->code == kThrottlePositive) {
    // The chosen variable's identifier becomes the column axis; nothing is written when that
    // variable, its identifier or a map is missing.
    const char* source = config_.motorFlag ? "POS_THROTTLE_0" : "DIF_THROTTLE_0";
    if (ts_.VariableExists(source)) {
      if (const auto axis = ts_.ReadVariableId(source)) {
        for (const char* map : {"MAP_ELMOT_DERI_0", "MAP_ELMOT_INTC_0"}) {
          if (ts_.VariableExists(map)) ts_.WriteProperty(sis::code::kWriteColumnScale, map, *axis);
        }
      }
    }
  }
  if (!o.HasMaps()) return;
  const char* pilot = o.pilotMap.c_str();
  const char* second = o.secondMap.c_str();
  if (o.status == 1 && info && info->pilotMap) {
    // A pilot map that is already switched on gets the first motor operation on both maps; one
    // that is off, or whose state cannot be read, is switched on instead.
    if (ts_.ReadSwitchedOn(pilot).value_or(false)) {
      ts_.Operate(sis::code::kMotorOp1, pilot);
      ts_.Operate(sis::code::kMotorOp1, second);
    } else {
      ts_.WriteProperty(sis::code::kSwitch, pilot, 1);
      ts_.WriteProperty(sis::code::kSwitch, second, 1);
    }
    ts_.WriteProperty(sis::code::kWriteLineScale, pilot, LineAxis(o.table));
    ts_.WriteProperty(sis::code::kWriteColumnScale, pilot, ColumnAxis(o.table));
    ts_.Operate(sis::code::kMotorOp2, second);
  } else {
    ts_.WriteProperty(sis::code::kSwitch, pilot, 0);
    ts_.WriteProperty(sis::code::kSwitch, second, 0);
    // -1 is the same value the axis pickers use for "none".
    ts_.WriteProperty(sis::code::kWriteLineScale, pilot, -1);
    ts_.WriteProperty(sis::code::kWriteColumnScale, pilot, -1);
    // The second map gets the second motor operation whenever the output is valid, whether or not
    // its code uses a pilot map.
    if (o.status == 1) ts_.Operate(sis::code::kMotorOp2, second);
  }
}

// Without a valid negative throttle output, the motor regulation values and
// maps take the motor operations.
void CCmdPublisher::MotorVariables() {
  if (config_.motorFlag) return;
  for (const char* name : kMotorValues) {
    // Missing names are skipped; each existing value gets both motor operations, each existing map
    // only the first.
    if (!ts_.VariableExists(name)) continue;
    ts_.Operate(sis::code::kMotorOp1, name);
    ts_.Operate(sis::code::kMotorOp2, name);
  }
  for (const char* name : kMotorMaps) {
    if (ts_.VariableExists(name)) ts_.Operate(sis::code::kMotorOp1, name);
  }
}

bool CCmdPublisher::CategoryStandard(int32_t id) const {
  const int32_t standardMask = config_.limits.lstUti;
  if (standardMask == 0) return true;  // no second mask: nothing is narrowed
  const auto name = ts_.ReadVariableName(id);
  // An identifier with no variable name is not standard.
  if (!name) return false;
  const auto category = ts_.ReadProperty(sis::code::kCategory, name->c_str(), sis::OnFail::Silent);
  // The category is read without a failure message, and a failed read counts as not standard;
  // otherwise any bit shared with the mask makes the identifier standard.
  return category && (*category & standardMask) != 0;
}

void CCmdPublisher::ComputeAdvanced() {
  for (Output& o : config_.outputs) {
    // Outputs that are not valid are never advanced; BeyondStandard judges identifiers through
    // CategoryStandard.
    o.advanced = o.status == 1 && BeyondStandard(o.table, config_.limits, o.HasMaps(),
                                                 [this](int32_t id) { return CategoryStandard(id); });
  }
}

bool CCmdPublisher::IdKnown(int32_t id) const { return ts_.ReadVariableName(id).has_value(); }

}  // namespace vt6cmd
