// The traction control permission, its command table, the second rules
// text's decision and the signed gain display: pure functions.
#ifndef VT6TRC_MODEL_H
#define VT6TRC_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/framework/tables.h"

namespace trc {

// Permission status.
inline constexpr int32_t kNotReceived = -2;
inline constexpr int32_t kInvalid = 0;
inline constexpr int32_t kValid = 1;

// A permission holds bits 0 to 3 only.
bool PermissionValid(int32_t value);

// A command table: 16 words, word 0 its byte size, word 1 without a bit in
// 0x7FF0, not all of bits 0 to 2, and bit 0 or bit 1.
bool CommandTableValid(const sis::WordTable& table);

// Codes of the second rules text's items.
inline constexpr int32_t kQueryItem = 0x32003;
inline constexpr int32_t kDetachItem = 0x32004;
inline constexpr int32_t kAttachItem = 0x32005;
// The state bits a check clears after an item was processed.
inline constexpr int32_t kProcessedStateBits = 0x7;

// Which of the opening table's reference words an item call carries.
enum class Reference { Word5, Word6 };

struct ItemCall {
  int32_t code;
  Reference reference;
};

// The calls for one item of the second rules text: for each reference its
// state word selects (word 5 by state bit 0x1 or 0x4, word 6 by 0x2 or 0x4),
// a query then an attach when the permission is enabled and the command
// table's word 1 has that reference's bit (0x1 for word 5, 0x2 for word 6),
// a detach otherwise.
std::vector<ItemCall> ItemCalls(int32_t state, uint16_t commandWord1, bool enabled);

// The signed gain (raw - 0x8000) / 16384 with five truncated decimals.
std::string SignedGainText(int32_t raw);

}  // namespace trc

#endif
