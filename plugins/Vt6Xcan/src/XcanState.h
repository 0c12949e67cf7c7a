// What one Vt6Xcan instance holds of its function: read at opening, kept in
// step by the checks, emptied by assigning a fresh one.
#ifndef VT6XCAN_STATE_H
#define VT6XCAN_STATE_H

#include <cstdint>
#include <string>

#include "XcanConfig.h"
#include "sis/framework/instance.h"
#include "sis/framework/tables.h"

namespace xcan {
// Instance flags of this plug-in.
inline constexpr uint32_t kWrittenFlag = 0x40;    // the table was written by the exchange
inline constexpr uint32_t kRewrittenFlag = 0x80;  // the check rewrote the table: its change notice is ignored
}  // namespace xcan

struct XcanState {
  bool fullRights = false;  // the frame editor; otherwise the bus type selector
  uint32_t listSelect = 0;  // VALUSER_LSTSEL
  uint32_t listInfo = 0;    // VALUSER_LSTINF
  std::string tableName;    // the auxiliary CAN configuration table
  xcan::Limits limits;
  sis::WordTable table;      // its current words
  sis::WordTable reference;  // the last words that passed the structure check; empty after opening
  int32_t status = xcan::kStatusNotReceived;

  uint32_t EmittableCategories() const { return listSelect | listInfo; }
};

#endif
