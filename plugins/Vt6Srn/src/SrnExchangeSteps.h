// What the sensor type exchange and the reference angle exchange share: their
// running flags (one per kind and sensor, so that a begin of the same kind and
// sensor starts again while any other running exchange refuses it), the
// opening steps that find the sensor's record, and the flags of the instance.
#ifndef VT6SRN_SRN_EXCHANGE_STEPS_H
#define VT6SRN_SRN_EXCHANGE_STEPS_H

#include <cstdint>
#include <optional>
#include <string>

#include "SrnModel.h"
#include "sis/framework/instance.h"

namespace srn::flag {
inline constexpr uint32_t kTypeRpm = sis::flag::kFirstPluginFlag;
inline constexpr uint32_t kTypeCam = sis::flag::kFirstPluginFlag << 1;
inline constexpr uint32_t kAngleRpm = sis::flag::kFirstPluginFlag << 2;
inline constexpr uint32_t kAngleCam = sis::flag::kFirstPluginFlag << 3;
inline constexpr uint32_t kAngleShown = sis::flag::kFirstPluginFlag << 4;
inline constexpr uint32_t kTypeChanged = sis::flag::kFirstPluginFlag << 5;
inline constexpr uint32_t kRecheck = sis::flag::kFirstPluginFlag << 6;
inline constexpr uint32_t kTypeRunning = kTypeRpm | kTypeCam;
inline constexpr uint32_t kAngleRunning = kAngleRpm | kAngleCam;
inline constexpr uint32_t kAnyExchange = kTypeRunning | kAngleRunning;
}  // namespace srn::flag

namespace srn {

// The opening steps of a begin verb for `sensor` with the running flag
// `running`: the opening check, the action kept in `kept`, the sensor's first
// record and whether it can be tuned. The record's index, or none when the
// action was finished.
std::optional<size_t> BeginOnRecord(sis::Instance& instance, const Configuration& config, const char* action,
                                    uint32_t running, uint16_t sensor, std::string& kept);

}  // namespace srn

#endif
