// The engine display's computations, without host: the coil charging time,
// the engine and regulation state texts, and the eight-character texts of
// the formatting exports. Texts are built from string numbers through a
// loader, so that the plug-in's current language is used.
#ifndef VT6DISP_DISPTEXTS_H
#define VT6DISP_DISPTEXTS_H

#include <cstdint>
#include <functional>
#include <string>

namespace disp {

// A text of the string table, ANSI.
using TextLoader = std::function<std::string(int32_t id)>;

// Charging time from the engine speed n and the dwell angle a:
// ((120000000 / n) x a) >> 16 as a 64-bit product; 0 for n = 0; 0xFFFF above
// 0xFFFF or for a negative product.
int32_t ChargingTime(int32_t speed, int32_t angle);

// Engine flag word bits that change text A (engine, synchronization, phase)
// and text B (phasing).
inline constexpr uint32_t kEngineTextMask = 0xFFFFFF02u;
inline constexpr uint32_t kPhasingTextMask = 0xFFFF001Au;

// Text A: "Engine\t<state>\n<synchronization or flywheel line>", then, when
// the phase is used (0x02), "\n<phase line>\n".
std::string EngineText(uint32_t flags, const TextLoader& text);
// Text B: "Engine\t<not ready | phased | not phased>".
std::string PhasingText(uint32_t flags, const TextLoader& text);

// The five regulation state texts, in the order the display updates them.
enum class Regulation { Regulation, StopProtection, TorqueProtection, StopMemory, TorqueMemory };
inline constexpr int kRegulationTexts = 5;
// The title line, then "\n" and one line per item the flag word shows.
std::string RegulationText(Regulation which, uint32_t flags, const TextLoader& text);

// The formatting exports.
enum class Format {
  GearPosition,
  GearPush,
  SensorType,
  TargetLimit,
  LoadState,
  EngineState,
  LimiterState,
  LimiterActive,
  LambdaState,
  BangState,
  ErrorState,
  ResetState,
  DifferenceReset
};
// The text of value v with difference flag d.
std::string FormatText(Format format, int32_t value, int32_t difference, const TextLoader& text);

}  // namespace disp

#endif
