// The compiled inputs table and the channel classes: written by the
// measurement inputs plug-in, read by the plug-ins whose rules or pickers
// depend on which input channel a measurement uses.
//
// Layout (16-bit words): word 0 the byte length, then one record of 7 words
// per measurement: key variable identifier (low, high), further item
// identifier (low, high), conversion map identifier (low, high; 0x0000 0xFFFF
// for none), channel number (0xFFFF when the measurement has no channel).
#ifndef SIS_FRAMEWORK_COMPILED_INPUTS_H
#define SIS_FRAMEWORK_COMPILED_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sis/framework/tables.h"

namespace sis::inputs {

inline constexpr uint32_t kNoChannel = 0xFFFF;       // channel number of "not active"
inline constexpr uint32_t kNoChannelClass = 0x8000;  // class of the no-channel entry
inline constexpr size_t kRecordWords = 7;
inline constexpr size_t kChannelWord = 6;  // within a record

// The class of a channel number by its range; 0 when the number is in no range.
uint32_t ChannelClass(uint32_t number);

// Appends an identifier as two words, low first; -1 (none) as 0x0000 0xFFFF.
void PushId(WordTable& table, int32_t id);

// Word count 1 + 7n with n at least 1.
bool CompiledShapeOk(const WordTable& table);
// The channel number of the measurement whose key identifier is `key`;
// nullopt when the table has no such record (or no valid shape).
std::optional<uint16_t> ChannelOf(const WordTable& table, int32_t key);

}  // namespace sis::inputs

#endif
