// The run's reading: the named constants, the command configuration table,
// every output's record, configuration table, description text and maps, the
// compiled inputs table and the two dependency rules texts.
#ifndef VT6CMD_CMD_READING_H
#define VT6CMD_CMD_READING_H

#include <optional>
#include <string>

#include "CmdConfiguration.h"
#include "sis/framework/trimset_access.h"

namespace vt6cmd {

// The configuration named by the run's table, every output still unchecked
// (status -2); nullopt when anything is missing or malformed (a major error).
std::optional<Configuration> ReadConfiguration(const sis::TrimsetAccess& trimset, const std::string& tableName);

}  // namespace vt6cmd

#endif
