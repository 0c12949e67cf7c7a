// The coil loading dialog's decisions, without host or window: the values it
// opens with, the checks of OK and the tables it computes.
#ifndef VT8MIS_MIS_COIL_SESSION_H
#define VT8MIS_MIS_COIL_SESSION_H

#include <cstdint>
#include <optional>

#include "MisCoilMap.h"
#include "sis/framework/tables.h"

namespace mis {

inline constexpr int32_t kMaxTime = 15000;
inline constexpr int32_t kMaxCylinders = 12;

// The working tables as the action read them.
struct CoilTables {
  sis::WordTable map;
  sis::WordTable times;
  sis::WordTable cnfeng;
  sis::WordTable cnfvlm;
};

class CoilSession {
 public:
  explicit CoilSession(CoilTables initial);

  const CoilTables& Initial() const { return initial_; }
  const CoilTimes& OpeningTimes() const { return openingTimes_; }
  int32_t OpeningCylinders() const { return initial_.cnfeng[1]; }
  std::optional<Ignition> OpeningIgnition() const { return IgnitionOf(initial_.cnfeng, initial_.cnfvlm); }

  // What OK does with the values typed.
  enum class Verdict { Compute, AskNotDecreasing, NoCylinders };
  static Verdict Judge(const CoilTimes& times, std::optional<Ignition> ignition, int32_t cylinders);

  struct Result {
    sis::WordTable map;
    sis::WordTable times;
  };
  // The map and times table for the values typed; nullopt when distributed
  // ignition has no cylinders (no spark period).
  static std::optional<Result> Compute(const CoilTimes& times, std::optional<Ignition> ignition, int32_t cylinders);

 private:
  CoilTables initial_;
  CoilTimes openingTimes_;
};

}  // namespace mis

#endif
