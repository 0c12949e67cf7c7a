#ifndef VT6GEA_GEA_FLAGS_H
#define VT6GEA_GEA_FLAGS_H

#include <cstdint>

#include "sis/framework/instance.h"

// Flags of this plug-in beside the framework's (the exchange runs under
// sis::flag::kTransmission).
namespace gea::flag {
inline constexpr uint32_t kIgnoreTableEcho = sis::flag::kFirstPluginFlag;  // our own write of the table
inline constexpr uint32_t kIgnoreBEcho = kIgnoreTableEcho << 1;            // our own write of B
inline constexpr uint32_t kIgnoreCEcho = kIgnoreTableEcho << 2;            // our own write of C
inline constexpr uint32_t kDialogActive = kIgnoreTableEcho << 3;           // from begin to OK or reset
inline constexpr uint32_t kDialogShown = kIgnoreTableEcho << 4;            // the gearbox dialog is on screen
inline constexpr uint32_t kDialogWrote = kIgnoreTableEcho << 5;            // the dialog wrote the table
}  // namespace gea::flag

#endif
