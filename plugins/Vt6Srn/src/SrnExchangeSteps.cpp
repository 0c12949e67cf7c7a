/*
 * Runs the shared opening of a begin verb. It passes the begin gate with the given running flag,
 * records the action, finds the sensor's first record, and refuses records that cannot be tuned.
 * Whenever it returns none after the gate opened, it has already finished the action, so callers
 * only return.
 */
#include "SrnExchangeSteps.h"

#include "resource_ids.h"
#include "sis/framework/begin_gate.h"

namespace srn {

std::optional<size_t> BeginOnRecord(sis::Instance& in, const Configuration& config, const char* action,
                                    uint32_t running, uint16_t sensor, std::string& kept) {
  sis::BeginRules rules;
  rules.running = running;
  // Every exchange flag except this one refuses the begin, so only a begin of the same kind and
  // sensor can start again.
  rules.refusing = flag::kAnyExchange & ~running;
  if (!sis::OpenBegin(in, action, rules)) return std::nullopt;
  // The action is kept before any later failure, so callers can still finish the right action.
  kept = action;
  const auto index = FirstRecordOf(config.records, sensor);
  if (!index) {
    in.Trimset().ActionFinished(action);
    return std::nullopt;
  }
  const Record& r = config.records[*index];
  int32_t reason = 0;
  // An attribute class of 0 is reported as not received. It is checked before the record's status.
  if (in.Trimset().AttributeClass(r.typeName.c_str(), false) == 0) {
    reason = vt6srn::res::kNotReceived;
  } else if (r.status == kStatusUnknown) {
    reason = vt6srn::res::kFormatUnknown;
  }
  if (reason != 0) {
    in.Trimset().ShowTableError(r.typeName.c_str(), reason);
    in.Trimset().ActionFinished(action);
    return std::nullopt;
  }
  return index;
}

}  // namespace srn
