// The RPM limiter dialog's decisions, without a host or a window: the target
// choices the ECU supports, the gradual rise option, the edits' words (the
// launch limit and rise time by launch limiter tab) and the typed values,
// which must be unsigned 16-bit numbers.
#ifndef VT7LIM_EDIT_SESSION_H
#define VT7LIM_EDIT_SESSION_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LimConfig.h"
#include "sis/framework/tables.h"

namespace lim {

// The dialog's number edits.
enum Edit : size_t { kRaceEdit, kLaunchEdit, kRiseEdit, kMinimumTimeEdit, kLaunchLossEdit, kReinitSpeedEdit,
                     kReinitWaitEdit, kRaceLossEdit, kCutOffEdit, kEditCount };

// The target choices, in combo order when supported.
enum Target : int32_t { kTargetInjection, kTargetIgnition, kTargetBoth };

// The vertical layout of a dialog `fullHeight` pixels tall on a desktop
// `desktopHeight` pixels tall: beyond three quarters of the desktop it is
// cut to that height and scrolls.
struct ScrollLayout {
  bool scrolls = false;
  int32_t height = 0;     // the window's height
  int32_t page = 0;       // a page step: the client height
  int32_t line = 10;      // a line step
  int32_t maximum = 0;    // the last scroll position
};
ScrollLayout FitToDesktop(int32_t fullHeight, int32_t desktopHeight);

class LimEditSession {
 public:
  // What the user typed, one text per edit, and the combo and check box.
  struct Entry {
    std::array<std::wstring, kEditCount> texts;
    int32_t targetRow = 0;
    bool gradualRise = false;
  };
  // A typed value refused: not an unsigned number, or above 65535.
  struct Refusal {
    Edit edit;
    bool outOfRange;
  };

  // `table`: the limiter table (15 words); `supported`: the supported targets word.
  LimEditSession(sis::WordTable table, uint16_t supported);

  const sis::WordTable& Table() const { return table_; }
  size_t Tab() const { return tab_; }
  // The combo's rows (Target values) and the row of the current target.
  const std::vector<Target>& TargetRows() const { return rows_; }
  int32_t TargetRow() const;
  bool GradualRiseAllowed() const { return (supported_ & kGradualRise) != 0; }
  bool GradualRise() const { return GradualRiseAllowed() && (table_[kTarget] & kGradualRise) != 0; }
  // The word an edit shows (by the shown tab for the launch limit and rise time).
  size_t WordOf(Edit edit) const;
  std::wstring Text(Edit edit) const { return std::to_wstring(table_[WordOf(edit)]); }

  // Stores what the user typed into the table (the shown tab's launch words
  // included); the first refused edit stops it, nothing being stored.
  std::optional<Refusal> Store(const Entry& entry);
  // Shows launch limiter `tab` (0 to 2).
  void ShowTab(size_t tab) { tab_ = tab < kLaunchLimiters ? tab : 0; }

 private:
  sis::WordTable table_;
  uint16_t supported_;
  size_t tab_ = 0;
  std::vector<Target> rows_;
};

}  // namespace lim

#endif
