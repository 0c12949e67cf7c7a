// The engine commands test dialog: one output at a time, injection or
// ignition channel A to D, started and stopped by the run button.
//
// How the dialog follows the ECU: every command sent leaves it waiting for
// the ECU's confirmation ("WAITING FOR THE RECONFIGURATION OF THE ECU"), with
// the run button disabled so that no second command overtakes the first. The
// instance confirms when the host reports the table's transmission done, or
// when the ECU writes back the table as it was sent. The timer only updates
// the label when the answer is late; nothing is ever re-sent by itself. After
// a disconnection nothing can confirm: the test is stopped and the exit no
// longer asks. A command that was not sent (a Trimset file) is not awaited.
#ifndef MORTMO_CAL_TMO_DIALOG_H
#define MORTMO_CAL_TMO_DIALOG_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sis/framework/controls/picture_ctrl.h"
#include "sis/framework/controls/static_link.h"
#include "sis/framework/tables.h"
#include "sis/platform/dialog.h"

class CSisCalTmoDialog : public sis::Dialog {
 public:
  struct Hooks {
    // Writes and sends a table; true when it was sent to the machine.
    std::function<bool(const sis::WordTable&)> apply;
    // The host clock in milliseconds, when readable.
    std::function<std::optional<uint32_t>()> clock;
    std::wstring machine;
  };
  // Milliseconds without confirmation after which the label says the answer is late.
  static constexpr uint32_t kLateAfter = 5000;

  CSisCalTmoDialog(std::wstring title, uint16_t coilTime, Hooks hooks);

  bool OnInitDialog() override;
  void OnOK() override { Exit(); }
  void OnCancel() override { Exit(); }
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

  // The machine's answers.
  void Confirmed();
  // The table as the machine wrote it back: equal to the last sent, it confirms.
  void TableRewritten(const sis::WordTable& table);
  void Tick();
  void Disconnected();

  bool Awaiting() const { return awaiting_; }
  bool TestRunning() const { return running_; }

 private:
  void Send(const sis::WordTable& table);
  void Exit();
  void Refresh();

  std::wstring title_;
  uint16_t coilTime_;
  Hooks hooks_;
  uint16_t pending_ = 0;  // the chosen channel's command, 0 before a choice
  bool running_ = false;
  bool awaiting_ = false;
  bool late_ = false;
  bool disconnected_ = false;
  std::optional<uint32_t> sentAt_;
  sis::WordTable sent_;
  sis::CPictureCtrl picture_;
  sis::CStaticLink link_;
};

#endif
