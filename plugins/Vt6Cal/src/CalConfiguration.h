// Everything Vt6Cal reads at its opening: the sensor and command tables
// (for the homogeneity control), the dependency rules, and the potentiometer
// calibration tables with their inputs and calibration statuses. Reset by
// assignment.
#ifndef VT6CAL_CAL_CONFIGURATION_H
#define VT6CAL_CAL_CONFIGURATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/framework/homogeneity.h"
#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

struct CalConfiguration {
  std::string sensorName, commandName;
  sis::WordTable sensor, command;
  sis::homogeneity::Maps maps;
  std::vector<sis::Rule> rules;
  std::vector<std::string> tableNames;  // one per potentiometer
  std::vector<std::string> inputNames;  // the input each one is wired to
  std::vector<sis::WordTable> tables;
  std::vector<int32_t> status;

  // Index of a calibration table, -1 when it is none.
  int32_t Index(const std::string& name) const {
    for (size_t i = 0; i < tableNames.size(); ++i) {
      if (tableNames[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
  }
};

// Instance flag bits of Vt6Cal (beside the framework's open, busy and error).
namespace calflag {
inline constexpr uint32_t kRecheckPending = 0x8;  // a table changed during a potentiometer exchange
inline constexpr uint32_t kRac = 0x10;
inline constexpr uint32_t kRap = 0x20;
inline constexpr uint32_t kBaseSent = 0x40;
inline constexpr uint32_t kOffsetSent = 0x80;
inline constexpr uint32_t kAngleSent = 0x100;
inline constexpr uint32_t kPap = 0x200;
inline constexpr uint32_t kPed = 0x400;
inline constexpr uint32_t kPdb = 0x800;
inline constexpr uint32_t kPedalSent = 0x1000;
inline constexpr uint32_t kThrottleSent = 0x2000;
inline constexpr uint32_t kAnyCalibration = kRac | kRap | kPap | kPed | kPdb;  // 0xE30
inline constexpr uint32_t kTickOverSent = kBaseSent | kOffsetSent | kAngleSent;
}  // namespace calflag

#endif
