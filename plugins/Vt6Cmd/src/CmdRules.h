// The dependency rules of the auxiliary outputs: the general rules follow the
// codes in use and the channel classes of measurements, each output's rule
// follows whether the output is tuned beyond the standard pages; and the
// connection update of the values the general rules in force name.
#ifndef VT6CMD_CMD_RULES_H
#define VT6CMD_CMD_RULES_H

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "CmdConfiguration.h"
#include "sis/framework/rules.h"
#include "sis/framework/trimset_access.h"

namespace vt6cmd {

// The codes of every output table long enough to hold one.
std::set<uint16_t> CodesInUse(const std::vector<Output>& outputs);

// A general rule's value (0 or 1). Conditions CN0..CN3 are codes, one of
// which must be in use; CN6 a code that must not be; CN4/CN5 and CN7/CN8 a
// measurement and the channel classes it must share a bit with (`classOf`
// is asked for each measurement set, in that order).
int32_t GeneralRuleValue(const sis::Rule& rule, const std::set<uint16_t>& codes,
                         const std::function<uint32_t(int32_t)>& classOf);

class CCmdRules {
 public:
  // Reads `config` as it is at each call; both outlive this object.
  CCmdRules(const sis::TrimsetAccess& trimset, Configuration& config) : ts_(trimset), config_(config) {}

  // Sends every rule's value; nothing while an output's status is negative.
  void Apply() const;
  // CONSETCMD and the publish after it: the connection values of the general
  // rules in force, or kept pending while an output is not valid.
  void ConnectionUpdate();

 private:
  // The channel class of a measurement; all bits when the inputs table is
  // not usable or does not hold the measurement.
  uint32_t ClassOf(int32_t measurement) const;

  const sis::TrimsetAccess& ts_;
  Configuration& config_;
};

}  // namespace vt6cmd

#endif
