// What one Vt7Lim instance holds of its function: read at opening, kept in
// step by the checks, emptied by assigning a fresh one.
#ifndef VT7LIM_STATE_H
#define VT7LIM_STATE_H

#include <cstdint>
#include <string>

#include "LimConfig.h"
#include "sis/framework/tables.h"

namespace lim {
// Instance flags of this plug-in.
inline constexpr uint32_t kWrittenFlag = 0x40;   // the table was written by the exchange
inline constexpr uint32_t kUpgradedFlag = 0x80;  // the check rewrote the table: its change notice is ignored
}  // namespace lim

struct LimState {
  uint16_t supported = 0;  // targets the ECU supports (and the gradual rise option)
  std::string tableName;
  sis::WordTable table;
  int32_t status = lim::kStatusNotChecked;
};

#endif
