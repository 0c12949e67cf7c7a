// The homogeneity control: host functions, actions and variables made
// available or not by a dependency rules text (rules.h) from which sensors
// are wired and which auxiliary outputs are configured.
//
// Two maps are taken from the Trimset:
//   sensor map   the key identifier of every record of the compiled inputs
//                table (compiled_inputs.h) whose channel is of a measuring
//                class (a class bit in 0x3C);
//   command map  the configuration code of every output of the compiled
//                commands table (3 words per output: code, then the output's
//                identifier low and high) other than 1, the code of a failed
//                output.
// A table feeds its map only when its attribute class is 0x80000000 and it
// holds whole records; otherwise its map is empty.
//
// Rules use the condition keywords CN0 to CN3 (sensor identifiers) and CN4
// to CN7 (command codes). The sensor condition holds when one of the set
// sensor slots is in the sensor map, or when none is set; the command
// condition likewise. A rule is active when both hold: its names get 1,
// otherwise 0 (ApplyRule). docs/homogeneity-rules.md has an example text.
#ifndef SIS_FRAMEWORK_HOMOGENEITY_H
#define SIS_FRAMEWORK_HOMOGENEITY_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/framework/rules.h"
#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"

namespace sis::homogeneity {

inline constexpr uint32_t kMeasuringClasses = 0x3C;
inline constexpr size_t kCommandRecordWords = 3;
inline constexpr uint16_t kFailedCommand = 1;
inline constexpr size_t kSensorSlots = 4;  // CN0..CN3; CN4..CN7 follow

struct Maps {
  std::vector<int32_t> sensors;
  std::vector<int32_t> commands;
};

// CN0 to CN7, for ReadRules.
const std::vector<std::string>& Keywords();

// The maps from the tables as read (no attribute test).
std::vector<int32_t> SensorMap(const WordTable& compiledInputs);
std::vector<int32_t> CommandMap(const WordTable& compiledCommands);
// The same, empty unless the table `name`'s attribute class is 0x80000000.
std::vector<int32_t> ReadSensorMap(const TrimsetAccess& trimset, const char* name, const WordTable& table);
std::vector<int32_t> ReadCommandMap(const TrimsetAccess& trimset, const char* name, const WordTable& table);

// Whether `rule` (read with Keywords()) is active over `maps`.
bool RuleActive(const Rule& rule, const Maps& maps);
// Applies every rule: 1 to the names of an active rule, 0 otherwise.
void Apply(const TrimsetAccess& trimset, const std::vector<Rule>& rules, const Maps& maps);

}  // namespace sis::homogeneity

#endif
