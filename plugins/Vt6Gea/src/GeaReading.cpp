/*
 * Fills a GeaConfiguration from the trimset through a descriptor long table: the access level, the
 * list constant and three descriptor words; the variable names at words 1 to 11; and the gearbox
 * table, the compiled inputs table and an optional rules text. It stops at the first failed read.
 */
#include "GeaReading.h"

#include "sis/abi/host_codes.h"

namespace {

// This query id also gives the fallback: an unanswered query yields 6, which clears both level
// flags.
constexpr int32_t kLevelQuery = 5;
constexpr size_t kDescriptorWords = 15;

// The keyword list passed to sis::ReadRules.
const std::vector<std::string>& RuleKeywords() {
  static const std::vector<std::string> keywords = {"CN0"};
  return keywords;
}

}  // namespace

// Returns nothing when the attributes cannot be read or their class is not tunable.
std::optional<sis::WordTable> ReadCompiledInputs(const sis::TrimsetAccess& trimset, const std::string& name) {
  const auto attributes = trimset.ReadAttributes(name.c_str());
  if (!attributes || (static_cast<uint32_t>(*attributes) & sis::code::kAttributeClassMask) != sis::code::kClassTunable) {
    return std::nullopt;
  }
  return trimset.ReadWordTable(name.c_str());
}

bool ReadGearbox(const sis::TrimsetAccess& trimset, const std::string& descriptor, GeaConfiguration& config) {
  const int32_t level = trimset.QueryNumber(kLevelQuery).value_or(kLevelQuery + 1);
  config.levelAtMost4 = level <= 4;
  config.levelAtMost5 = level <= 5;
  config.listSelect = trimset.ReadConstant("VALUSER_LSTSEL").value_or(0);
  if (config.listSelect == 0) return false;

  const auto words = trimset.ReadLongTable(descriptor.c_str());
  // The table must hold 15 longs and its word 0, divided by 4, must be 15; with integer division,
  // 60 to 63 all pass.
  if (!words || words->size() != kDescriptorWords || static_cast<uint32_t>((*words)[0]) / 4 != kDescriptorWords) {
    return false;
  }
  const sis::LongTable& w = *words;
  config.descriptor = {static_cast<uint32_t>(w[12]), static_cast<uint32_t>(w[13]), static_cast<uint32_t>(w[14])};
  if (!gea::DescriptorOk(config.descriptor)) return false;

  // Looks up the name stored under descriptor word `word`; a failed lookup fails the whole read.
  auto resolve = [&](size_t word, std::string& name) {
    auto found = trimset.ReadVariableName(w[word]);
    if (!found) return false;
    name = std::move(*found);
    return true;
  };
  if (!resolve(2, config.gearboxName) || !resolve(3, config.compiledName) || !resolve(4, config.positionName) ||
      !resolve(5, config.switchName) || !resolve(6, config.potentiometerName) ||
      !resolve(7, config.furtherNames[0]) || !resolve(8, config.furtherNames[1])) {
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (!resolve(9 + i, config.linkedNames[i])) return false;
  }
  // The raw descriptor words are kept too, as keys for EvaluateClasses.
  config.positionKey = w[4];
  config.switchKey = w[5];

  auto gearbox = trimset.ReadWordTable(config.gearboxName.c_str());
  if (!gearbox) return false;
  config.gearbox = std::move(*gearbox);
  // The compiled table must exist, but config.compiled stays empty unless its class is also
  // tunable.
  if (!trimset.ReadWordTable(config.compiledName.c_str())) return false;
  config.compiled = ReadCompiledInputs(trimset, config.compiledName);

  // A rules text is optional; one that is named must be accepted.
  if (const auto rulesName = trimset.ReadVariableName(w[1])) {
    auto rules = sis::ReadRules(trimset, rulesName->c_str(), RuleKeywords());
    if (!rules) return false;
    config.rules = std::move(*rules);
  }
  return true;
}
