// What one Vt5Mrg instance holds of its function: read at opening, kept in
// step by the checks, emptied by assigning a fresh one.
#ifndef VT5MRG_STATE_H
#define VT5MRG_STATE_H

#include <cstdint>
#include <string>

#include "MrgConfig.h"
#include "sis/framework/tables.h"

namespace mrg {
// The structure was written by the exchange.
inline constexpr uint32_t kWrittenFlag = 0x40;
}  // namespace mrg

struct MrgState {
  bool advanced = false;     // the level query answered 4 or less: advanced data shown
  uint32_t listSelect = 0;   // VALUSER_LSTSEL: categories that may be picked
  uint32_t listUsual = 0;    // VALUSER_LSTUTI: categories listed without "advanced"
  std::string structureName;  // empty when the host does not offer the structure
  std::string pilotMap;
  sis::WordTable structure;
  int32_t status = mrg::kStatusNotChecked;
};

#endif
