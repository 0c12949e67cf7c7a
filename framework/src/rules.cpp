/*
 * Parses a rules text of NAME = VALUE triples into Rule records and later applies them through the
 * host. RulesTokenizer splits the text into quoted strings, single punctuation marks and word
 * runs, and hands tokens out by index. ParseRules reads those tokens three at a time: a caller
 * keyword sets a condition slot of the current rule, and FNC, SUP or DAT adds a host-checked name
 * to one of its lists. Values are numbers, host constants or variable identifiers, ORed across
 * '|'. ReadRules fetches the text from a host value, and ApplyRule writes one state to every name
 * a rule lists.
 */
#include "sis/framework/rules.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "sis/abi/host_codes.h"

namespace sis {
namespace {

// '|' and '&' count as word characters, so a value such as A|0x4 reaches EvaluateValue as a single
// token.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&' || c == '_' ||
         c == '|';
}

// std::strchr also matches the terminating NUL of its set, so without the c != '\0' test a NUL
// byte would become a one-character token.
bool IsSingle(char c) { return std::strchr("(),=[]{}", c) != nullptr && c != '\0'; }

// A whole number: optional sign, decimal or 0x hexadecimal.
bool ParseNumber(const std::string& term, int32_t& value) {
  if (term.empty()) return false;
  size_t at = (term[0] == '+' || term[0] == '-') ? 1 : 0;
  // Hex needs at least one digit after the prefix; for "0x" this test fails, digits stays 0, and
  // the 'x' is then rejected as a decimal digit.
  const bool hex = term.size() > at + 2 && term[at] == '0' && (term[at + 1] == 'x' || term[at + 1] == 'X');
  const size_t digits = hex ? at + 2 : at;
  if (digits >= term.size()) return false;
  for (size_t i = digits; i < term.size(); ++i) {
    const char c = term[i];
    const bool ok = hex ? std::strchr("0123456789abcdefABCDEF", c) != nullptr : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  errno = 0;
  // Only the magnitude is converted, and the sign is applied afterwards on the unsigned value, so
  // anything up to 0xFFFFFFFF is accepted and wraps: "-1" gives 0xFFFFFFFF, that is -1, and
  // "0xFFFFFFFF" also gives -1.
  unsigned long long magnitude = std::strtoull(term.c_str() + digits, nullptr, hex ? 16 : 10);
  if (errno == ERANGE || magnitude > 0xFFFFFFFFull) return false;
  auto v = static_cast<uint32_t>(magnitude);
  if (term[0] == '-') v = 0u - v;
  value = static_cast<int32_t>(v);
  return true;
}

enum class ListKind { None, Function, Action, Variable };

// ParseRules checks the caller's condition keywords first, so a condition keyword spelled FNC, SUP
// or DAT hides the list meaning.
ListKind ListKeyword(const std::string& token) {
  if (token == "FNC") return ListKind::Function;
  if (token == "SUP") return ListKind::Action;
  if (token == "DAT") return ListKind::Variable;
  return ListKind::None;
}

// Host failures are silent here and count as refusal, so an unknown name is dropped without an
// error box.
bool Accepted(const TrimsetAccess& host, ListKind kind, const std::string& name) {
  switch (kind) {
    case ListKind::Function: return host.FunctionKnown(name.c_str());
    case ListKind::Action: return host.ActionKnown(name.c_str());
    case ListKind::Variable: {
      if (!host.VariableExists(name.c_str())) return false;
      // A refused name is dropped without a message.
      return host.ReadProperty(code::kListable, name.c_str(), OnFail::Silent).value_or(0) != 0;
    }
    case ListKind::None: break;
  }
  return false;
}

}  // namespace

// An unclosed quote yields the rest of the text. Any character that is neither a quote, a single
// mark nor a word character is skipped, so false comes only at the end of the text.
bool RulesTokenizer::ReadOne(std::string& token) {
  const size_t n = text_.size();
  while (position_ < n) {
    const char c = text_[position_];
    if (c == '"') {
      const size_t start = ++position_;
      while (position_ < n && text_[position_] != '"') ++position_;
      token.assign(text_.substr(start, position_ - start));
      if (position_ < n) ++position_;  // past the closing quote
      return true;
    }
    if (IsSingle(c)) {
      token.assign(1, c);
      ++position_;
      return true;
    }
    if (IsWordChar(c)) {
      const size_t start = position_;
      while (position_ < n && IsWordChar(text_[position_])) ++position_;
      token.assign(text_.substr(start, position_ - start));
      return true;
    }
    ++position_;  // separator
  }
  return false;
}

// Counts tokens from 0 and reads forward from the last one handed out; asking for the same or an
// earlier index rescans from the start. ParseRules asks for rising indexes, which keeps the whole
// parse linear.
bool RulesTokenizer::NextToken(int32_t number, std::string& token) {
  if (number < 0) return false;
  if (number <= lastNumber_) {  // an earlier token: start again
    position_ = 0;
    lastNumber_ = -1;
  }
  while (lastNumber_ < number) {
    if (!ReadOne(token)) return false;
    ++lastNumber_;
  }
  return true;
}

// Example: "0x10|3" gives 0x13. A term that is neither a number, a constant nor an existing
// variable makes the whole value nullopt.
std::optional<int32_t> EvaluateValue(const TrimsetAccess& host, const std::string& token) {
  int32_t result = 0;
  size_t start = 0;
  while (true) {
    const size_t bar = token.find('|', start);
    const std::string term = token.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    int32_t v = 0;
    if (term.empty()) return std::nullopt;  // "|" at an end or doubled: nothing to ask the host
    if (!ParseNumber(term, v)) {
      auto named = host.ReadConstant(term.c_str());
      if (!named && host.VariableExists(term.c_str())) named = host.ReadVariableId(term.c_str());
      if (!named) return std::nullopt;
      v = *named;
    }
    result |= v;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return result;
}

// With keywords A and B, "A=1 B=2 FNC=f A=3 SUP=s" gives two rules: {1,2} with function f, and
// {3,0} with action s. Conditions that come first or follow a list entry open a new rule with
// every slot at 0. A list entry before any rule, a missing '=', a bad value, or text ending right
// after a condition clears rules and returns false.
bool ParseRules(const TrimsetAccess& host, std::string_view text, const std::vector<std::string>& keywords,
                std::vector<Rule>& rules, RulesSyntax syntax) {
  rules.clear();
  RulesTokenizer tokens(text);
  std::string token;
  std::string equals;
  std::string value;
  bool newRuleAtCondition = true;  // at the start and after a list entry
  int32_t n = 0;
  if (!tokens.NextToken(0, token)) return true;  // an empty text has no rules
  while (true) {
    size_t slot = keywords.size();
    // There is no break, so if a keyword appears twice in keywords the last slot wins.
    for (size_t k = 0; k < keywords.size(); ++k) {
      if (keywords[k] == token) slot = k;
    }
    const ListKind list = ListKeyword(token);
    const bool ok = (slot < keywords.size() || (list != ListKind::None && !rules.empty())) &&
                    tokens.NextToken(n + 1, equals) && equals == "=" && tokens.NextToken(n + 2, value);
    if (!ok) break;
    if (slot < keywords.size()) {
      if (newRuleAtCondition) {
        rules.push_back(Rule{std::vector<int32_t>(keywords.size(), 0), {}, {}, {}, {}, {}});
        newRuleAtCondition = false;
      }
      const auto v = EvaluateValue(host, value);
      if (!v) break;
      rules.back().conditions[slot] = *v;
      if (!tokens.NextToken(n + 3, token)) break;  // a condition must be followed by more
    } else {
      // A refused name still closes the run of conditions, so the conditions that follow start a
      // new rule even though nothing was added.
      const bool accepted = Accepted(host, list, value);
      if (accepted) {
        Rule& rule = rules.back();
        auto& names = list == ListKind::Function ? rule.functions
                      : list == ListKind::Action ? rule.actions
                                                 : rule.variables;
        names.push_back(value);
        // items and states are filled only for accepted names, so a refused name's bracketed state
        // is still parsed and checked but then dropped.
        if (syntax.stateWords) rule.items.push_back(value);
      }
      newRuleAtCondition = true;
      if (!tokens.NextToken(n + 3, token)) return true;  // the text ends after a list entry
      // An item's state word: "[" VALUE "]" right after its name.
      if (syntax.stateWords && token == "[") {
        std::string word;
        std::string close;
        if (!tokens.NextToken(n + 4, word) || !tokens.NextToken(n + 5, close) || close != "]") break;
        const auto state = EvaluateValue(host, word);
        if (!state) break;
        if (accepted) rules.back().states.push_back(*state);
        // The bracket form takes three more tokens: "[" at n+3, the word at n+4 and "]" at n+5. n
        // therefore moves by 3 here and by 3 again below, which puts the next name at n+6.
        n += 3;
        if (!tokens.NextToken(n + 3, token)) return true;
      }
    }
    n += 3;
  }
  rules.clear();
  return false;
}

std::optional<std::vector<Rule>> ReadRules(const TrimsetAccess& host, const char* textName,
                                           const std::vector<std::string>& keywords, RulesSyntax syntax) {
  const auto raw = host.ReadRawValue(textName);
  if (!raw) return std::nullopt;
  // The text must end with a NUL inside the reply's count, so strlen below cannot run past it; an
  // earlier NUL just shortens the text.
  if (raw->count() < 1 || static_cast<const char*>(raw->data())[raw->count() - 1] != '\0') return std::nullopt;
  const char* text = static_cast<const char*>(raw->data());
  std::vector<Rule> rules;
  if (!ParseRules(host, std::string_view(text, std::strlen(text)), keywords, rules, syntax)) return std::nullopt;
  rules.shrink_to_fit();  // kept for the instance's life
  return rules;
}

// Return values are ignored, so one failing name does not stop the writes to the rest.
void ApplyRule(const TrimsetAccess& host, const Rule& rule, int32_t value) {
  for (const auto& name : rule.functions) host.SetFunctionState(name.c_str(), value);
  for (const auto& name : rule.actions) host.SetActionState(name.c_str(), value);
  for (const auto& name : rule.variables) host.WriteProperty(code::kSwitch, name.c_str(), value);
}

}  // namespace sis
