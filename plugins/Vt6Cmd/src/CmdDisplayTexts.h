// The texts the host shows for the auxiliary outputs' display variables: a
// pilot map's values, the variables that lead to a second map, and the
// electric motor's regulation and PID values.
#ifndef VT6CMD_CMD_DISPLAY_TEXTS_H
#define VT6CMD_CMD_DISPLAY_TEXTS_H

#include <cstdint>
#include <string>

#include "CmdConfiguration.h"
#include "sis/framework/trimset_access.h"

namespace vt6cmd {

class CCmdDisplayTexts {
 public:
  // Reads `config` as it is at each call; both outlive this object.
  CCmdDisplayTexts(const sis::TrimsetAccess& trimset, const Configuration& config) : ts_(trimset), config_(config) {}

  // (pilot map identifier, value, signed)
  std::string AuxValue(int32_t identifier, int32_t value, int32_t isSigned) const;
  // (second map or display variable identifier, value, signed)
  std::string AuxVariable(int32_t identifier, int32_t value, int32_t isSigned) const;
  // (unused, value, signed)
  std::string MotorRegulation(int32_t value, int32_t isSigned) const;
  // (unused, value, unused)
  std::string MotorPid(int32_t value) const;

 private:
  // The output whose pilot (or second) map has this identifier, or -1.
  int32_t FindOutputByMap(int32_t id, bool second) const;
  int32_t SecondMapOfVariable(int32_t id) const;

  const sis::TrimsetAccess& ts_;
  const Configuration& config_;
};

}  // namespace vt6cmd

#endif
