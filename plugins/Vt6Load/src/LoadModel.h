// The engine load display's model and its decisions, without host: the
// channel maps' shapes, the display values and their suppression, the display
// states behind the texts, and the choice of a switch entry's source.
#ifndef VT6LOAD_LOADMODEL_H
#define VT6LOAD_LOADMODEL_H

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sis/framework/tables.h"

namespace load {

// Mode word of a channel: the low byte governs display L, the high byte
// display H, with the same bits.
namespace mode {
inline constexpr uint32_t kBang = 0x01;        // bang applies
inline constexpr uint32_t kTickAndCut = 0x02;  // tick-over and cut-off both apply
inline constexpr uint32_t kCutOff = 0x04;      // cut-off applies
inline constexpr uint32_t kTickOver = 0x08;    // tick-over applies
inline constexpr uint32_t kIdleLimit = 0x10;   // idle limit applies
inline constexpr uint32_t kAll = 0x1F1F;
}  // namespace mode

// Which states a mode word needs, and whether they are there.
struct StatesPresent {
  bool sta = false, bng = false, tmb = false, ral = false;
};
// True when the mode word is not 0, has only known bits and every state it
// needs is present.
bool ModeAccepted(uint32_t modeWord, const StatesPresent& present);

// Map layout: word 0 byte length, 1 n line points, 2 m column points, 3 flags,
// 4..8 header, then n line values, m column values, n x m cells.
struct MapShape {
  bool valid = false;
  bool lineZero = false;    // valid, n >= 2, first line value 0
  bool columnZero = false;  // valid, m >= 2, first column value 0
  int32_t secondLine = 0;
  int32_t secondColumn = 0;
};
MapShape ShapeOf(const sis::WordTable& map);

enum class Side { L = 0, H = 1 };

struct Display {
  int32_t id = -1;
  std::string name;  // empty when absent
  std::string base;  // the name after its first "_"
  int32_t baseValue = 0;
  bool Present() const { return !name.empty(); }
};

struct Channel {
  std::string map;
  uint32_t mode = 0;
  MapShape shape;
  std::array<Display, 2> displays;  // by Side
  Display& Of(Side side) { return displays[static_cast<size_t>(side)]; }
  const Display& Of(Side side) const { return displays[static_cast<size_t>(side)]; }
};

// The live states: STA, BNG and RAL as read (-1 when absent); TMB as two
// bits: 0x01 the TMB variable is not 0, 0x02 code 0x2007 or 0x2008 is in use.
struct States {
  int32_t sta = -1;
  int32_t bng = -1;
  int32_t ral = -1;
  uint32_t tmb = 0;
  bool TmbBoth() const { return tmb == 3; }
};
inline constexpr uint32_t kTmbVariable = 0x01;
inline constexpr uint32_t kTmbCodes = 0x02;

// The mode bits of a side (the low byte for L, the high byte for H).
uint32_t SideMode(uint32_t modeWord, Side side);
// The display value, or that it is suppressed (written 0 and marked); none
// when the side has no display.
struct DisplayUpdate {
  bool suppressed = false;
  int32_t value = 0;
};
std::optional<DisplayUpdate> UpdateOf(const Channel& channel, Side side, const States& states);

// The state a display's text shows.
enum class DisplayState { Normal, Bang, TickOver, CutOff };
DisplayState StateOf(const Channel& channel, Side side, const States& states);

// The text of a map asked by its identifier when the state texts apply.
enum class MapText { Value, Bang, TickOverBang, TickOverCut };
MapText MapTextOf(uint32_t sideMode, const States& states);

// Source switching.
struct SwitchEntry {
  std::array<std::string, 2> sources;  // A, B
  std::string target;
  int32_t codeX = 0;
  int32_t codeY = 0;
  int current = -1;  // 0 A, 1 B, -1 none yet
  std::string CurrentName() const { return current < 0 ? std::string() : sources[static_cast<size_t>(current)]; }
};
// 1 (source B) when X is in use, or when X is 0 and Y is given but not in use; else 0 (A).
int ChoiceOf(const SwitchEntry& entry, const std::set<int32_t>& codesInUse);

// The compiled commands table: 1 + 3k words, k >= 1; its codes are words 1, 4, 7 ...
bool CompiledShapeOk(const sis::WordTable& compiled);
std::set<int32_t> CodesInUse(const sis::WordTable& compiled);
inline constexpr int32_t kCodeTmbA = 0x2007;
inline constexpr int32_t kCodeTmbB = 0x2008;

// The base variable of a display: its name after the first "_"; empty when it has none.
std::string BaseName(const std::string& displayName);

}  // namespace load

#endif
