/*
 * Holds the tables an action read and the opening times, which the constructor derives once from
 * them. Judge and Compute are static and use only the typed values: OnOK calls Judge first and
 * Compute after any question is answered.
 */
#include "MisCoilSession.h"

#include <utility>

namespace mis {

CoilSession::CoilSession(CoilTables initial)
    : initial_(std::move(initial)),
      openingTimes_(InitialTimes(initial_.map, initial_.times, initial_.cnfeng, initial_.cnfvlm)) {}

CoilSession::Verdict CoilSession::Judge(const CoilTimes& times, std::optional<Ignition> ignition, int32_t cylinders) {
  if (ignition == Ignition::Distributed && cylinders == 0) return Verdict::NoCylinders;
  for (size_t k = 1; k < times.size(); ++k) {
    // Any pair that does not strictly decrease asks first, as in {5, 4, 4, 2, 1}.
    if (times[k - 1] <= times[k]) return Verdict::AskNotDecreasing;
  }
  return Verdict::Compute;
}

std::optional<CoilSession::Result> CoilSession::Compute(const CoilTimes& times, std::optional<Ignition> ignition,
                                                        int32_t cylinders) {
  // With no ignition checked, the map is computed as full static.
  const auto period = SparkPeriod(ignition.value_or(Ignition::FullStatic), cylinders);
  if (!period) return std::nullopt;
  return Result{ComputeCoilMap(times, *period), CoilTimesTable(times)};
}

}  // namespace mis
