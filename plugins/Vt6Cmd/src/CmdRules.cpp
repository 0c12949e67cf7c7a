/*
 * Evaluates the dependency rules against the current configuration and sends their values to the
 * host. CodesInUse and ClassOf supply the inputs that GeneralRuleValue works from. Apply sends a
 * value for every general and output rule. ConnectionUpdate sends the connection values of the
 * general rules that evaluate to 1, and records in the configuration whether the update is still
 * pending.
 */
#include "CmdRules.h"

#include <algorithm>

#include "sis/abi/host_codes.h"
#include "sis/framework/compiled_inputs.h"
#include "sis/framework/connection_update.h"

namespace vt6cmd {

std::set<uint16_t> CodesInUse(const std::vector<Output>& outputs) {
  std::set<uint16_t> codes;
  for (const Output& o : outputs) {
    // Every table long enough to hold a code contributes it, whatever the output's status.
    if (o.table.size() > word::kCode) codes.insert(o.table[word::kCode]);
  }
  return codes;
}

int32_t GeneralRuleValue(const sis::Rule& rule, const std::set<uint16_t>& codes,
                         const std::function<uint32_t(int32_t)>& classOf) {
  const auto& cn = rule.conditions;
  // A condition the rule does not carry counts as 0, i.e. unset.
  auto cond = [&cn](size_t k) { return k < cn.size() ? cn[k] : 0; };
  // Values outside 0..0xFFFF can never be codes in use.
  auto inUse = [&codes](int32_t c) { return c >= 0 && c <= 0xFFFF && codes.count(static_cast<uint16_t>(c)) != 0; };
  bool channels = true;
  if (cond(4) != 0) channels = (classOf(cond(4)) & static_cast<uint32_t>(cond(5))) != 0;
  // When both measurements are set, the CN7/CN8 result replaces the CN4/CN5 one.
  if (cond(7) != 0) channels = (classOf(cond(7)) & static_cast<uint32_t>(cond(8))) != 0;
  bool used = false;
  for (size_t k = 0; k < 4; ++k) {
    if (cond(k) != 0 && inUse(cond(k))) used = true;
  }
  // For example, CN0 in use together with CN6 in use gives 0; an unset CN6 leaves the result
  // unchanged.
  used = used && (cond(6) == 0 || !inUse(cond(6)));
  return channels && used ? 1 : 0;
}

uint32_t CCmdRules::ClassOf(int32_t measurement) const {
  constexpr uint32_t kAllBits = 0xFFFFFFFFu;
  // Each failure returns all bits, which share a bit with any nonzero class mask.
  if (!sis::inputs::CompiledShapeOk(config_.inputs)) return kAllBits;
  const auto bits = ts_.ReadAttributes(config_.inputsName.c_str());
  if (!bits || (static_cast<uint32_t>(*bits) & sis::code::kAttributeClassMask) != sis::code::kClassTunable) {
    return kAllBits;
  }
  const auto channel = sis::inputs::ChannelOf(config_.inputs, measurement);
  return channel ? sis::inputs::ChannelClass(*channel) : kAllBits;
}

void CCmdRules::Apply() const {
  const auto& outputs = config_.outputs;
  if (std::any_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.status < 0; })) return;
  const auto codes = CodesInUse(outputs);
  const auto classOf = [this](int32_t measurement) { return ClassOf(measurement); };
  for (const sis::Rule& rule : config_.generalRules) sis::ApplyRule(ts_, rule, GeneralRuleValue(rule, codes, classOf));
  // Output rule i goes to output i; any extra rules or outputs are skipped.
  for (size_t i = 0; i < config_.outputRules.size() && i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    // The rule is 1 when the user tuned the output as advanced or when ComputeAdvanced found it
    // beyond the standard pages.
    const bool tuned = o.status >= 0 && o.table.size() > word::kAdvanced && o.table[word::kAdvanced] != 0;
    sis::ApplyRule(ts_, config_.outputRules[i], tuned || o.advanced ? 1 : 0);
  }
}

void CCmdRules::ConnectionUpdate() {
  const auto& outputs = config_.outputs;
  // The update stays pending until every output is valid, and Publish retries it each time.
  if (std::any_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.status != 1; })) {
    config_.connectionPending = true;
    return;
  }
  const auto codes = CodesInUse(outputs);
  const auto classOf = [this](int32_t measurement) { return ClassOf(measurement); };
  for (const sis::Rule& rule : config_.generalRules) {
    if (GeneralRuleValue(rule, codes, classOf) == 1) sis::SendConnectionValues(ts_, rule.variables);
  }
  config_.connectionPending = false;
}

}  // namespace vt6cmd
