/*
 * Implements the limiter dialog's session. The constructor brings the table to 15 words with a
 * supported target and builds the combo rows from the supported word. WordOf maps each edit to its
 * table word, with the launch limit and rise time offset by the shown tab. Store parses every text
 * before writing any, so a refusal leaves the table as it was.
 */
#include "LimEditSession.h"

#include <climits>

#include "sis/framework/integer_entry.h"

namespace lim {

ScrollLayout FitToDesktop(int32_t fullHeight, int32_t desktopHeight) {
  // On a 1000-pixel desktop the limit is 750, so a 900-pixel dialog scrolls with a maximum
  // position of 150.
  const int32_t limit = desktopHeight * 3 / 4;
  if (fullHeight <= limit) return {false, fullHeight, fullHeight, 10, 0};
  return {true, limit, limit, 10, fullHeight - limit};
}

LimEditSession::LimEditSession(sis::WordTable table, uint16_t supported)
    : table_(std::move(table)), supported_(supported) {
  // A shorter table is padded with zeros and a longer one cut, so every later word index up to 14
  // is in range.
  table_.resize(kTableWords, 0);
  // A target the ECU does not support is dropped; with none left, injection.
  table_[kTarget] &= supported_;
  if ((table_[kTarget] & kTargets) == 0) table_[kTarget] = kInjection;
  if (supported_ & kInjection) rows_.push_back(kTargetInjection);
  if (supported_ & kIgnition) rows_.push_back(kTargetIgnition);
  // The Both row exists only when both targets are supported; supported 0x0003 gives the rows
  // injection, ignition, both.
  if ((supported_ & kTargets) == kTargets) rows_.push_back(kTargetBoth);
}

int32_t LimEditSession::TargetRow() const {
  // Both target bits give Both; a target missing from the rows falls back to row 0.
  Target current = kTargetBoth;
  if ((table_[kTarget] & kTargets) == kInjection) current = kTargetInjection;
  if ((table_[kTarget] & kTargets) == kIgnition) current = kTargetIgnition;
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row] == current) return static_cast<int32_t>(row);
  }
  return 0;
}

size_t LimEditSession::WordOf(Edit edit) const {
  switch (edit) {
    case kRaceEdit: return kRaceLimit;
    // Tab 2 gives word 5 for the launch limit and word 14 for the rise time; ShowTab keeps tab_ at
    // 2 or below.
    case kLaunchEdit: return kLaunchLimit + tab_;
    case kRiseEdit: return kRiseTime + tab_;
    case kMinimumTimeEdit: return kMinimumTime;
    case kLaunchLossEdit: return kLaunchLoss;
    case kReinitSpeedEdit: return kReinitSpeed;
    case kReinitWaitEdit: return kReinitWait;
    case kRaceLossEdit: return kRaceLoss;
    case kCutOffEdit:
    case kEditCount: break;
  }
  // The cut-off edit and anything past the enum give word 11.
  return kCutOffRange;
}

std::optional<LimEditSession::Refusal> LimEditSession::Store(const Entry& entry) {
  std::array<uint16_t, kEditCount> values{};
  for (size_t e = 0; e < kEditCount; ++e) {
    const auto edit = static_cast<Edit>(e);
    const auto value = sis::ParseIntegerInRange(entry.texts[e], 0, 0xFFFF);
    if (!value) {
      // A number above the words' range is refused rather than cut to its low 16 bits.
      const bool number = sis::ParseIntegerInRange(entry.texts[e], 0, INT_MAX).has_value();
      // Text that is no number, or one above INT_MAX, gives outOfRange false and so the plain
      // unsigned prompt.
      return Refusal{edit, number};
    }
    values[e] = static_cast<uint16_t>(*value);
  }
  // Reached only when all nine texts parsed, so a refusal never leaves half-written words.
  for (size_t e = 0; e < kEditCount; ++e) table_[WordOf(static_cast<Edit>(e))] = values[e];
  Target target = kTargetBoth;
  if (entry.targetRow >= 0 && static_cast<size_t>(entry.targetRow) < rows_.size()) {
    target = rows_[static_cast<size_t>(entry.targetRow)];
  }
  uint16_t word = target == kTargetInjection ? kInjection : target == kTargetIgnition ? kIgnition : kTargets;
  // The target word is rebuilt from scratch: bits of the old word other than the chosen target and
  // gradual rise are dropped.
  if (entry.gradualRise && GradualRiseAllowed()) word |= kGradualRise;
  table_[kTarget] = word;
  return std::nullopt;
}

}  // namespace lim
