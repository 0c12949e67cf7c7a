// Reading the load display table and the three tables it names into the
// configuration, with every check; the displays' title and help lines are
// copied from their bases on the way.
#ifndef VT6LOAD_LOADREADING_H
#define VT6LOAD_LOADREADING_H

#include "LoadConfig.h"
#include "sis/framework/trimset_access.h"

namespace load {

// False at the first failure (the caller empties the configuration).
bool ReadLoadConfig(const sis::TrimsetAccess& trimset, const std::string& table, LoadConfig& config);

// Title and help lines of `from` copied to `to`; false when a read or write failed.
bool CopyLines(const sis::TrimsetAccess& trimset, const std::string& from, const std::string& to);

// A variable's name by its identifier; none for an identifier without a name.
std::optional<std::string> NameOf(const sis::TrimsetAccess& trimset, int32_t id);

}  // namespace load

#endif
