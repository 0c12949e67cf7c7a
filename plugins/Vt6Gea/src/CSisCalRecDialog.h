// The gears recording (kRecordingDialog), modal above a gearbox dialog: each
// gear in tab order averaged over five seconds of timer ticks, then every
// gear's window written into the gearbox dialog's working copy. Cancel, a
// mean above 5 volts or the end of the gearbox dialog write nothing.
#ifndef VT6GEA_CSISCALRECDIALOG_H
#define VT6GEA_CSISCALRECDIALOG_H

#include <string>

#include "GeaDialogHost.h"
#include "GeaEditSession.h"
#include "GeaRecorder.h"
#include "sis/platform/dialog.h"

class CSisCalRecDialog : public sis::Dialog {
 public:
  CSisCalRecDialog(GeaDialogHost& host, GeaEditSession& session, std::wstring title);

  // A timer tick of the exchange.
  void Tick();

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 private:
  void ShowGear();
  void ShowWaiting();
  void SetState(const std::wstring& text);
  void Finish();

  GeaDialogHost& host_;
  GeaEditSession& session_;
  std::wstring title_;
  GeaRecorder recorder_;
};

// The same recording launched from the restricted gearbox dialog.
class CSisCliRecDialog : public CSisCalRecDialog {
 public:
  using CSisCalRecDialog::CSisCalRecDialog;
};

// The display name of a gear code: "REVERSE", "NEUTRAL" or "Gear n".
std::wstring GearLabel(uint16_t code);

#endif
