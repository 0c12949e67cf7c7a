// The tables of other plug-ins that the configuration display reads, as those
// plug-ins write them: names, word counts (word 0, the byte length, included)
// and the words used. The compiled inputs table's layout is the framework's
// (sis/framework/compiled_inputs.h).
#ifndef ETAVT6_ETA_TABLES_H
#define ETAVT6_ETA_TABLES_H

#include <cstddef>
#include <cstdint>

namespace eta {

// Engine: word 1 cylinders, 2 injection bits, 3 ignition bits.
inline constexpr const char* kEngineTable = "TAB_CNFENG";
inline constexpr size_t kEngineWords = 5;
// Flywheel: word 1 positions (high byte) and teeth (low byte), 3 the
// synchronisation RPM, 11 the phase type (low byte), 13 the camshaft teeth
// (low byte).
inline constexpr const char* kFlywheelTable = "TAB_CNFVLM";
inline constexpr size_t kFlywheelWords = 17;
inline constexpr size_t kFlywheelWord = 1;
inline constexpr size_t kSyncRpmWord = 3;
inline constexpr size_t kPhaseTypeWord = 11;
inline constexpr size_t kPhaseMarksWord = 13;
inline constexpr const char* kAdvanceVariable = "AVANCE_RPMH_0";

// Sensor types: word 1 bit 0 set for an inductive sensor.
inline constexpr const char* kCrankSensorTable = "TAB_CNFSRNREG";
inline constexpr const char* kCamSensorTable = "TAB_CNFSRNPHA";
inline constexpr size_t kSensorWords = 2;

// Load.
inline constexpr const char* kAirflowVariable = "AFL_INTAKE_0";
inline constexpr const char* kIntakePressureVariable = "PRS_INTAKE_0";
inline constexpr const char* kBangVariable = "TIMMAX_BANG";

// Deceleration cut-off and RPM limiter: limiter word 1 bits 0-1 the type,
// words 2 to 5 the race and three launch limits.
inline constexpr const char* kCutoffVariable = "PERM_COUDECEL_0";
inline constexpr const char* kLimiterTable = "TAB_CNFLIMREG";
inline constexpr size_t kLimiterWords = 15;

// Gearbox, read in its 9 + 3k layout: word 1 gap time (0: robotised),
// word 4 switch word (0x2 analog switch, 0x800 ignition cut at shifting).
inline constexpr const char* kGearboxTable = "TAB_CNFGEASEQ";
inline constexpr size_t kGearboxHeadWords = 9;
inline constexpr size_t kGearRecordWords = 3;
inline constexpr const char* kGearInput = "GEAR_POS_0";

// Compiled commands table: word 0 byte length, then per output its
// configuration code and its configuration table's identifier (low, high).
inline constexpr size_t kCommandEntryWords = 3;
// An output configuration table: 12 words, word 4 its configuration code.
inline constexpr size_t kOutputWords = 12;
inline constexpr size_t kOutputCodeWord = 4;

namespace cmd {
inline constexpr uint16_t kCamshaftPwm = 0x2002;
inline constexpr uint16_t kTurboPwm = 0x2007;
inline constexpr uint16_t kIntakeValve = 0x2807;
inline constexpr uint16_t kFlyByWire = 0x2808;
inline constexpr uint16_t kFlyByWireAsync = 0x280C;
inline constexpr uint16_t kCamshaftTwin = 0x2803;
}  // namespace cmd

}  // namespace eta

#endif
