// The connection update: when a machine connects, the plain values that a
// dependency rule in force names are transmitted with the connection code
// when both their states read 0.
#ifndef SIS_FRAMEWORK_CONNECTION_UPDATE_H
#define SIS_FRAMEWORK_CONNECTION_UPDATE_H

#include <string>
#include <vector>

#include "sis/framework/trimset_access.h"

namespace sis {

// For each name in turn: a value of kind 0 (0x40001) whose identifier
// (0x40000) is below 0x40000 and whose states 0x40023 and 0x40024 both read 0
// (a failed state read counts as 1) gets 0x40050 with 3. A failed kind or
// identifier read skips the name, after the host's message.
void SendConnectionValues(const TrimsetAccess& trimset, const std::vector<std::string>& names);

}  // namespace sis

#endif
