// The decisions of the engine configuration dialog, on working copies of
// the six tables and the four capability images: what each page offers,
// what it selects at first, and what its validation writes. The dialog
// classes only show these choices and forward the user's.
#ifndef VT6EMG_EMG_EDIT_SESSION_H
#define VT6EMG_EMG_EDIT_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "EmgChecks.h"
#include "EmgConfig.h"

namespace emg {

// Flywheel radio choices: teeth minus positions.
inline constexpr std::array<int32_t, 4> kWheelDifferences = {0, -1, -2, 1};
inline constexpr int32_t kFirstTeeth = 8;
inline constexpr int32_t kLastTeeth = 58;

// Injection types (bit 0, 1, 2) and rails (shift by 0, 3, 6).
enum InjectionType : int32_t { kSemiSequential = 0, kSequential = 1, kDirect = 2 };
enum Rails : int32_t { kOneRail = 0, kRailOneToTwo = 1, kRailOneToBoth = 2 };

class CEmgEditSession {
 public:
  CEmgEditSession(TableSet tables, Capabilities caps);

  const TableSet& Tables() const { return tables_; }
  const Capabilities& Caps() const { return caps_; }

  // --- Engine page -----------------------------------------------------------
  struct EngineChoice {
    int32_t cylinders = 0;
    int32_t difference = 0;  // teeth minus positions, one of kWheelDifferences
    int32_t teeth = kFirstTeeth;
    std::wstring syncRpm;
  };
  // The cylinder counts the ECU accepts.
  std::vector<int32_t> CylinderChoices() const;
  // What the page shows at first.
  EngineChoice InitialEngine() const;
  // The regular flywheel cannot go with a phase on marks state or regular teeth.
  bool RegularWheelAllowed() const;
  // 0, or the text refusing the choice (the page stays).
  int32_t ApplyEngine(const EngineChoice& choice);

  // --- Phase page ---------------------------------------------------------------
  struct PhaseChoice {
    int32_t type = 0;
    int32_t marks = 0;
    int32_t start = 0;
  };
  // 0 (no phase) and the types the ECU accepts.
  std::vector<int32_t> PhaseTypes() const;
  PhaseChoice InitialPhase() const;
  MarkRange MarksFor(int32_t type) const;
  // Last start tooth offered for a type.
  int32_t LastStartTooth(int32_t type) const;
  // Writes the phase words; also run after every engine validation.
  void ApplyPhase(const PhaseChoice& choice);
  const PhaseChoice& Phase() const { return phase_; }

  // --- Ignition page ------------------------------------------------------------
  uint16_t AllowedIgnition() const;
  uint16_t InitialIgnition() const;
  int32_t HighestDelay() const { return At(caps_.ignition, 4); }
  std::wstring InitialDelay() const;
  int32_t ApplyIgnition(uint16_t mode, const std::wstring& delay);

  // --- Injection page -----------------------------------------------------------
  uint16_t AllowedInjection() const;
  bool RailsAllowed(int32_t type, int32_t rails) const;
  struct InjectionChoice {
    int32_t type = kSemiSequential;
    int32_t rails = kOneRail;
  };
  InjectionChoice InitialInjection() const;
  void ApplyInjection(const InjectionChoice& choice);

  // --- OK -----------------------------------------------------------------------
  // The checks on the working copies; OK closes only when there is no line.
  CheckLines Check() const { return CheckEdited(tables_, caps_); }

 private:
  int32_t Cylinders() const { return At(tables_[kEngineTable], engine::kCylinders); }
  uint16_t WheelWord() const { return At(tables_[kWheelTable], wheel::kWheel); }
  int32_t PhaseType() const { return At(tables_[kWheelTable], wheel::kPhaseType) & 0xFF; }

  TableSet tables_;
  Capabilities caps_;
  PhaseChoice phase_;
};

// An edit's text as an integer from `low` to `high`, or -1.
int64_t ParseBounded(const std::wstring& text, int64_t low, int64_t high);

}  // namespace emg

#endif
