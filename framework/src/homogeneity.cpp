/*
 * Decides which homogeneity rules are active and applies each rule with 1 or 0. Sensor and command
 * identifier maps come from compiled tables; they are empty when the named variable is not of the
 * tunable class or the table has the wrong shape. A rule's first kSensorSlots conditions are
 * tested against the sensors, and the rest, up to the keyword count, against the commands. A group
 * holds when no slot in it is set or a set slot is in its map, and the rule is active when both
 * groups hold.
 */
#include "sis/framework/homogeneity.h"

#include <algorithm>

#include "sis/abi/host_codes.h"
#include "sis/framework/compiled_inputs.h"

namespace sis::homogeneity {
namespace {

bool Contains(const std::vector<int32_t>& map, int32_t value) {
  return std::find(map.begin(), map.end(), value) != map.end();
}

// A condition over slots [first, last): holds when no slot is set or a set
// one is in the map.
bool Holds(const Rule& rule, size_t first, size_t last, const std::vector<int32_t>& map) {
  bool anySet = false;
  for (size_t k = first; k < last && k < rule.conditions.size(); ++k) {
    const int32_t reference = rule.conditions[k];
    // 0 marks an unused slot; slots past the end of the rule's conditions count as unused too.
    if (reference == 0) continue;
    anySet = true;
    if (Contains(map, reference)) return true;
  }
  return !anySet;
}

bool TunableClass(const TrimsetAccess& trimset, const char* name) {
  const auto bits = trimset.ReadAttributes(name);
  return bits && (static_cast<uint32_t>(*bits) & code::kAttributeClassMask) == code::kClassTunable;
}

}  // namespace

const std::vector<std::string>& Keywords() {
  static const std::vector<std::string> keywords = {"CN0", "CN1", "CN2", "CN3", "CN4", "CN5", "CN6", "CN7"};
  return keywords;
}

std::vector<int32_t> SensorMap(const WordTable& table) {
  std::vector<int32_t> map;
  if (!inputs::CompiledShapeOk(table)) return map;
  for (size_t r = 1; r + inputs::kRecordWords <= table.size(); r += inputs::kRecordWords) {
    // Only records whose channel class shares a bit with kMeasuringClasses are kept; an unknown
    // class 0 never is.
    if ((inputs::ChannelClass(table[r + inputs::kChannelWord]) & kMeasuringClasses) == 0) continue;
    map.push_back(static_cast<int32_t>(table[r] | (static_cast<uint32_t>(table[r + 1]) << 16)));
  }
  return map;
}

std::vector<int32_t> CommandMap(const WordTable& table) {
  std::vector<int32_t> map;
  if (table.size() < 1 + kCommandRecordWords || (table.size() - 1) % kCommandRecordWords != 0) return map;
  for (size_t r = 1; r + kCommandRecordWords <= table.size(); r += kCommandRecordWords) {
    // A command record holds its identifier in one word; failed commands are left out.
    if (table[r] != kFailedCommand) map.push_back(table[r]);
  }
  return map;
}

std::vector<int32_t> ReadSensorMap(const TrimsetAccess& trimset, const char* name, const WordTable& table) {
  return TunableClass(trimset, name) ? SensorMap(table) : std::vector<int32_t>{};
}

std::vector<int32_t> ReadCommandMap(const TrimsetAccess& trimset, const char* name, const WordTable& table) {
  return TunableClass(trimset, name) ? CommandMap(table) : std::vector<int32_t>{};
}

bool RuleActive(const Rule& rule, const Maps& maps) {
  // E.g. a rule whose only set slot is a command 7 is active exactly when 7 is among the commands.
  return Holds(rule, 0, kSensorSlots, maps.sensors) &&
         Holds(rule, kSensorSlots, Keywords().size(), maps.commands);
}

void Apply(const TrimsetAccess& trimset, const std::vector<Rule>& rules, const Maps& maps) {
  for (const Rule& rule : rules) ApplyRule(trimset, rule, RuleActive(rule, maps) ? 1 : 0);
}

}  // namespace sis::homogeneity
