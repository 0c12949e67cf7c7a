/*
 * Asks the machine to send connection values. Each named variable of the value kind gets the
 * connection transmit code when its identifier is below the limit and both state properties are 0;
 * any other variable is skipped.
 */
#include "sis/framework/connection_update.h"

#include "sis/abi/host_codes.h"

namespace sis {
namespace {

// Identifiers from here up are not asked of the machine.
constexpr int32_t kIdentifierLimit = 0x40000;

}  // namespace

void SendConnectionValues(const TrimsetAccess& trimset, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const char* n = name.c_str();
    if (trimset.ReadProperty(code::kKind, n) != code::kKindValue) continue;
    const auto id = trimset.ReadVariableId(n);
    if (!id || *id >= kIdentifierLimit) continue;
    // A state that cannot be read counts as 1, which skips the variable.
    const int32_t state1 = trimset.ReadProperty(code::kState1, n).value_or(1);
    const int32_t state2 = trimset.ReadProperty(code::kState2, n).value_or(1);
    if (state1 == 0 && state2 == 0) trimset.WriteProperty(code::kTransmit, n, code::kTransmitConnection);
  }
}

}  // namespace sis
