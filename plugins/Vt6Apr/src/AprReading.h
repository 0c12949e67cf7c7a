// Reading the self-learning configuration at opening: the configuration
// table, every table and value it names, the rules and the load axis.
#ifndef VT6APR_APR_READING_H
#define VT6APR_APR_READING_H

#include <string>

#include "AprConfiguration.h"
#include "sis/framework/trimset_access.h"

namespace apr {

// False at the first read that fails (a major error).
bool ReadConfiguration(const sis::TrimsetAccess& ts, const std::string& tableName, Configuration& config);
// Rebuilds the wired set from the compiled inputs table as it is.
void RebuildWired(const sis::TrimsetAccess& ts, Configuration& config);

}  // namespace apr

#endif
