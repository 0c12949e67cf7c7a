/*
 * Decides everything about the load display without calling the host. It checks a channel's mode
 * word against the states that exist and reads a map's axes into a MapShape. From shape, mode and
 * the live States it then derives each display's value, its suppression and its text state.
 * UpdateOf and StateOf branch the same way, so a display that UpdateOf suppresses gets a
 * non-Normal state from StateOf. It also picks the switch source and lists the compiled table's
 * codes.
 */
#include "LoadModel.h"

#include <algorithm>

namespace load {

// 0x1E1E covers tick-over, cut-off and idle limit on either side, which need STA; 0x1111 covers
// bang or idle limit, which need both BNG and TMB; 0x1010 covers idle limit alone, which needs
// RAL. For example, 0x0010 needs all four states.
bool ModeAccepted(uint32_t t, const StatesPresent& p) {
  if (t == 0 || (t & ~mode::kAll) != 0) return false;
  if ((t & 0x1E1E) && !p.sta) return false;
  if ((t & 0x1111) && !(p.bng && p.tmb)) return false;
  if ((t & 0x1010) && !p.ral) return false;
  return true;
}

namespace {

bool StrictlyIncreasing(const sis::WordTable& w, size_t from, size_t count) {
  for (size_t i = from + 1; i < from + count; ++i)
    if (w[i] <= w[i - 1]) return false;
  return true;
}

}  // namespace

MapShape ShapeOf(const sis::WordTable& w) {
  MapShape s;
  if (w.size() < sis::kMapHeaderWords) return s;
  const size_t n = w[1], m = w[2], flags = w[3];
  // The size must match exactly: for n = 2 and m = 3 that is the header plus 2 + 3 + 6 words,
  // because m * (n + 1) counts the column values and the cells together.
  if (n == 0 || m == 0 || w.size() != sis::kMapHeaderWords + n + m * (n + 1)) return s;
  const size_t lines = sis::kMapHeaderWords, columns = lines + n;
  // Flags 0x05 waive the increasing check on the line values, and 0x0A waive it on the column
  // values.
  if (!(flags & 0x05) && !StrictlyIncreasing(w, lines, n)) return s;
  if (!(flags & 0x0A) && !StrictlyIncreasing(w, columns, m)) return s;
  s.valid = true;
  s.lineZero = n >= 2 && w[lines] == 0;
  s.columnZero = m >= 2 && w[columns] == 0;
  if (n >= 2) s.secondLine = w[lines + 1];
  if (m >= 2) s.secondColumn = w[columns + 1];
  return s;
}

uint32_t SideMode(uint32_t t, Side side) { return side == Side::L ? t & 0xFF : (t >> 8) & 0xFF; }

namespace {

// The side's own axis starts at 0; the other side's axis starts at 0.
bool OwnZero(const MapShape& s, Side side) { return side == Side::L ? s.lineZero : s.columnZero; }
bool OtherZero(const MapShape& s, Side side) { return side == Side::L ? s.columnZero : s.lineZero; }
int32_t SecondValue(const MapShape& s, Side side) { return side == Side::L ? s.secondLine : s.secondColumn; }

// Tick-over needs STA 0 and cut-off needs STA 1, so for a given STA at most one of them holds.
bool TickOver(uint32_t t, const States& st) { return (t & (mode::kTickAndCut | mode::kTickOver)) && st.sta == 0; }
bool CutOff(uint32_t t, const States& st) { return (t & (mode::kTickAndCut | mode::kCutOff)) && st.sta == 1; }

}  // namespace

// Example without TMB both: own axis starting at 0 with second value 500, base value 0, mode
// kCutOff and STA 0. Neither tick-over nor cut-off holds, so the value is raised to 500; with STA
// 1 the display is suppressed.
std::optional<DisplayUpdate> UpdateOf(const Channel& c, Side side, const States& st) {
  const Display& d = c.Of(side);
  if (!d.Present()) return std::nullopt;
  const uint32_t t = SideMode(c.mode, side);
  int32_t a = d.baseValue;
  if (!c.shape.valid) return DisplayUpdate{false, a};
  if (!OwnZero(c.shape, side)) {
    // Without a zero on its own axis, only the idle limit acts: it caps the value at RAL when TMB
    // is both, BNG is 1, STA is 0 and the other axis starts at 0.
    if ((t & mode::kIdleLimit) && st.TmbBoth() && st.bng == 1 && st.sta == 0 && OtherZero(c.shape, side))
      a = std::min(a, st.ral);
    return DisplayUpdate{false, a};
  }
  const int32_t b = SecondValue(c.shape, side);
  if (st.TmbBoth() && (t & mode::kBang)) {
    if (st.bng == 2 || TickOver(t, st)) return DisplayUpdate{true, 0};
    return DisplayUpdate{false, std::max(a, b)};
  }
  if (TickOver(t, st) || CutOff(t, st)) return DisplayUpdate{true, 0};
  const bool raised = t & (mode::kTickAndCut | mode::kCutOff | mode::kTickOver);
  return DisplayUpdate{false, raised ? std::max(a, b) : a};
}

DisplayState StateOf(const Channel& c, Side side, const States& st) {
  if (!OwnZero(c.shape, side)) return DisplayState::Normal;
  const uint32_t t = SideMode(c.mode, side);
  if (st.TmbBoth() && (t & mode::kBang)) {
    if (st.bng == 2) return DisplayState::Bang;
    return TickOver(t, st) ? DisplayState::TickOver : DisplayState::Normal;
  }
  if (TickOver(t, st)) return DisplayState::TickOver;
  if (CutOff(t, st)) return DisplayState::CutOff;
  return DisplayState::Normal;
}

MapText MapTextOf(uint32_t t, const States& st) {
  if (st.TmbBoth() && (t & mode::kBang)) return (t & mode::kTickAndCut) ? MapText::TickOverBang : MapText::Bang;
  if (t & mode::kTickAndCut) return MapText::TickOverCut;
  return MapText::Value;
}

int ChoiceOf(const SwitchEntry& e, const std::set<int32_t>& codes) {
  const bool x = e.codeX != 0 && codes.count(e.codeX) != 0;
  // Y counts only when X is 0: an X of 5 that is not in use gives 0 whatever Y is.
  const bool y = e.codeX == 0 && e.codeY != 0 && codes.count(e.codeY) == 0;
  return (x || y) ? 1 : 0;
}

bool CompiledShapeOk(const sis::WordTable& w) { return w.size() >= 4 && (w.size() - 1) % 3 == 0; }

std::set<int32_t> CodesInUse(const sis::WordTable& w) {
  std::set<int32_t> codes;
  for (size_t i = 1; i < w.size(); i += 3) codes.insert(w[i]);
  return codes;
}

// "A_B_C" gives "B_C"; a name without '_', or one ending in it, gives an empty base.
std::string BaseName(const std::string& name) {
  const size_t at = name.find('_');
  return at == std::string::npos ? std::string() : name.substr(at + 1);
}

}  // namespace load
