// The tick-over tuning dialogs with pedal (CSisCalRacDialog) and with
// throttle (CSisCalRapDialog), on one template: the tick-over RPM target, the
// cut-off offset, the position threshold, the actual position and its
// recording over five seconds. They differ only in their texts.
#ifndef VT6CAL_TICK_OVER_DIALOGS_H
#define VT6CAL_TICK_OVER_DIALOGS_H

#include <cstdint>
#include <optional>
#include <string>

#include "CalSessions.h"
#include "sis/framework/controls/color_static.h"
#include "sis/framework/trimset_access.h"
#include "sis/platform/dialog.h"

struct CalTickOverTexts {
  int32_t base, offset, angle, actual, help;
};

class CSisCalTickOverDialog : public sis::Dialog {
 public:
  // `position`: the actual position read when the dialog is built, if any.
  CSisCalTickOverDialog(const sis::TrimsetAccess& trimset, cal::TickOverSession::Values values,
                        std::optional<int32_t> position, const CalTickOverTexts& texts, std::wstring title);

  cal::TickOverSession& Session() { return session_; }
  // A new actual position and the host's display text of it.
  void SetPosition(int32_t position, const std::wstring& text);
  // One timer tick: the recording's step.
  void RecordTick();

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  // The edit's value within [low, high]; the range box and nullopt otherwise.
  std::optional<int32_t> Field(int32_t id, int32_t low, int32_t high);

  const sis::TrimsetAccess& trimset_;
  cal::TickOverSession session_;
  std::optional<int32_t> initialPosition_;
  CalTickOverTexts texts_;
  std::wstring title_;
  sis::CColorStatic position_;
};

class CSisCalRacDialog : public CSisCalTickOverDialog {
 public:
  CSisCalRacDialog(const sis::TrimsetAccess& trimset, cal::TickOverSession::Values values,
                   std::optional<int32_t> position, std::wstring title);
};

class CSisCalRapDialog : public CSisCalTickOverDialog {
 public:
  CSisCalRapDialog(const sis::TrimsetAccess& trimset, cal::TickOverSession::Values values,
                   std::optional<int32_t> position, std::wstring title);
};

#endif
