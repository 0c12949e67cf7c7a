/*
 * Keeps the activation table and each measurement's activation variable in step, and sends the
 * table at a disconnection. Synchronise takes the table read into the configuration. A well-formed
 * table pushes each changed word to its activation variable. Any other table is overwritten from
 * activationCopy, and ownWrite_ marks the resulting change notice so that TakeOwnEcho reports it
 * once.
 */
#include "SenActivation.h"

#include <utility>

#include "sis/abi/host_codes.h"
#include "sis/framework/instance.h"

namespace {

// The transmit mode of a table sent with the disconnection.
constexpr int32_t kTransmitDisconnection = 1;

}  // namespace

bool SenActivation::TakeOwnEcho() {
  if (!ownWrite_) return false;
  ownWrite_ = false;
  return true;
}

void SenActivation::Synchronise() {
  SenConfiguration& c = config_;
  // The table as read is needed here only.
  const sis::WordTable activation = std::exchange(c.activation, sis::WordTable{});
  const char* table = c.activationName.c_str();
  if (trimset_.AttributeClass(table, false) == 0) return;
  // Well-formed means the same length as the copy, non-empty, and the first word equals the size
  // in bytes: a 5-word table starts with 10. Word i+1 belongs to record i.
  if (activation.size() == c.activationCopy.size() && !activation.empty() && activation[0] == activation.size() * 2) {
    for (size_t i = 0; i + 1 < activation.size() && i < c.records.size(); ++i) {
      if (activation[i + 1] == c.activationCopy[i + 1]) continue;
      if (trimset_.WriteValue(c.records[i].name[sen::kActivation].c_str(), activation[i + 1])) {
        // The copy advances only on a successful write, so a failed word differs again and is
        // retried with the next table.
        c.activationCopy[i + 1] = activation[i + 1];
      }
    }
    return;
  }
  // Set before the write so its change notice finds it, and cleared on failure so a later genuine
  // change is not swallowed.
  ownWrite_ = true;
  if (!trimset_.WriteWordTable(c.activationCopy, table)) {
    ownWrite_ = false;
    return;
  }
  if (trimset_.Number() <= sis::kLastFileInstance) {
    if (trimset_.AttributeClass(table, false) == 1) trimset_.WriteProperty(sis::code::kErrorMark, table, 1);
  } else {
    trimset_.Transmit(table);
  }
}

void SenActivation::CopyState(const char* key) const {
  for (const sen::Measurement& m : config_.records) {
    if (m.name[sen::kKey] != key) continue;
    const auto state = trimset_.ReadProperty(sis::code::kReadStateFlag, key);
    if (!state) return;
    trimset_.WriteProperty(sis::code::kSetStateFlag, m.name[sen::kActivation].c_str(), *state != 0 ? 1 : 0);
    return;
  }
}

void SenActivation::Disconnected() const {
  const char* table = config_.activationName.c_str();
  const auto state1 = trimset_.ReadProperty(sis::code::kState1, table);
  if (!state1) return;
  const auto state2 = trimset_.ReadProperty(sis::code::kState2, table);
  if (!state2) return;
  // The table is sent only when both states read as non-zero.
  if (*state1 != 0 && *state2 != 0) trimset_.WriteProperty(sis::code::kTransmit, table, kTransmitDisconnection);
}
