// libFuzzer target: a dependency rules text, read by the tokenizer and the
// entry grammar, its values evaluated against a small host that knows a few
// constants, variables, functions and actions, and its rules applied.
//   byte 0: bit 0 state words allowed after list entries; bit 1 the text
//           comes as the Trimset's raw value (with or without its NUL);
//           bit 2 the value the rules are applied with
//   rest:   the text
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework_bench.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/rules.h"

namespace {

using sis::testing::Reply;

sis::fuzz::FrameworkBench& Bench() {
  static auto* bench = [] {
    auto* b = new sis::fuzz::FrameworkBench();
    auto& host = b->host;
    host.Answer(sis::code::kConstant, Reply::Fail(sis::code::kDataError));
    host.Answer(sis::code::kConstant, "MIN_CMDPREL", Reply::Int(0x40));
    host.Answer(sis::code::kConstant, "MAX_X", Reply::Int(-1));
    host.Answer(sis::code::kVariableId, Reply::Fail(sis::code::kDataError));
    host.Answer(sis::code::kVariableId, "VAR_A", Reply::Int(0x1234));
    host.Answer(sis::code::kVariableId, "VAR_B", Reply::Int(5));
    host.Answer(sis::code::kVariableId, "ODD_VAR", Reply::RawBytes(4, {1, 0, 0, 0}));
    host.Answer(sis::code::kFunctionKnown, Reply::Int(0));
    host.Answer(sis::code::kFunctionKnown, "F_OK", Reply::Int(1));
    host.Answer(sis::code::kActionKnown, Reply::Int(0));
    host.Answer(sis::code::kActionKnown, "A_OK", Reply::Int(2));
    host.Answer(sis::code::kListable, "VAR_A", Reply::Int(1));
    host.Answer(sis::code::kListable, "VAR_B", Reply::Int(0));
    host.Answer(sis::code::kFunctionState, Reply::Ok());
    host.Answer(sis::code::kActionState, Reply::Fail(sis::code::kTargetError));
    host.Answer(sis::code::kSwitch, Reply::Ok());
    return b;
  }();
  return *bench;
}

const std::vector<std::string> kKeywords = {"CN0", "CN1", "CN2", "CN3", "CN4", "CN5", "CN6", "CN7", "CN8"};

// Tokens read forward, then one asked again: the same token.
void CheckTokens(std::string_view text) {
  sis::RulesTokenizer tokens(text);
  std::vector<std::string> seen;
  std::string token;
  while (seen.size() < 64 && tokens.NextToken(static_cast<int32_t>(seen.size()), token)) seen.push_back(token);
  if (seen.empty()) return;
  const size_t again = seen.size() / 2;
  if (!tokens.NextToken(static_cast<int32_t>(again), token) || token != seen[again]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto& bench = Bench();
  bench.host.ClearCalls();
  const uint8_t flags = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckTokens(text);

  const sis::RulesSyntax syntax{(flags & 1) != 0};
  const sis::TrimsetAccess access(bench.link, 3);
  std::vector<sis::Rule> rules;
  bool read = false;
  if (flags & 2) {
    bench.host.Answer(sis::code::kValue, "RULES_TEXT",
                      Reply::RawBytes(static_cast<int32_t>(text.size()), std::vector<uint8_t>(data + 1, data + size)));
    auto got = sis::ReadRules(access, "RULES_TEXT", kKeywords, syntax);
    read = got.has_value();
    if (got) rules = std::move(*got);
  } else {
    read = sis::ParseRules(access, text, kKeywords, rules, syntax);
  }
  if (!read && !rules.empty()) std::abort();  // a rejected text leaves no rules
  for (const sis::Rule& rule : rules) {
    if (rule.conditions.size() != kKeywords.size()) std::abort();
    // The names in text order are kept only with state words.
    const size_t names = rule.functions.size() + rule.actions.size() + rule.variables.size();
    if (rule.items.size() != (syntax.stateWords ? names : 0)) std::abort();
    if (!syntax.stateWords && !rule.states.empty()) std::abort();
    if (rule.states.size() > rule.items.size()) std::abort();
    sis::ApplyRule(access, rule, (flags >> 2) & 1);
  }
  return 0;
}
