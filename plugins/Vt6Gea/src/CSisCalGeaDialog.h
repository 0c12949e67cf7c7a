// The gearbox dialogs (kGearboxDialog): a property sheet placed over the
// frame control, its pages on one edit session, OK validating every page,
// and the gears recording shown above while it runs. CSisCalGeaDialog is the
// full dialog (gears, shift, switch, ignition), CSisCliGeaDialog the
// restricted one (gear positions, switch levels).
#ifndef VT6GEA_CSISCALGEADIALOG_H
#define VT6GEA_CSISCALGEADIALOG_H

#include <memory>
#include <string>
#include <vector>

#include "CSisCalRecDialog.h"
#include "GeaDialogHost.h"
#include "GeaEditSession.h"
#include "GeaPages.h"
#include "sis/platform/dialog.h"

class CSisCalGeaPSheet : public sis::PropertySheet {
 public:
  explicit CSisCalGeaPSheet(std::wstring caption) : PropertySheet(std::move(caption)) {}
};

class CSisCliGeaPSheet : public sis::PropertySheet {
 public:
  explicit CSisCliGeaPSheet(std::wstring caption) : PropertySheet(std::move(caption)) {}
};

class GeaGearboxDialog : public sis::Dialog, public GeaSheetOwner {
 public:
  GeaGearboxDialog(GeaDialogHost& host, GeaEditSession& session, std::wstring title, std::wstring recordingTitle,
                   bool full);
  ~GeaGearboxDialog() override;

  // A timer tick for the recording shown above, if any.
  void Tick();
  // Ends the recording shown above as cancelled (the machine went).
  bool CancelRecording();
  bool RecordingShown() const { return recording_ != nullptr; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;
  sis::Dialog* ActivePane() override;

  bool Initialised() const override { return initialised_; }
  bool RecordGears() override;

 protected:
  sis::PropertySheet& Sheet() { return *sheet_; }
  void AddPage(std::unique_ptr<sis::PropertyPage> page);
  // The sheet, then its pages in order.
  virtual std::unique_ptr<sis::PropertySheet> MakeSheet() = 0;
  virtual void AddPages() = 0;

  GeaDialogHost& host_;
  GeaEditSession& session_;

 private:
  void SyncTab();

  std::wstring title_;
  std::wstring recordingTitle_;
  bool full_;
  bool initialised_ = false;
  std::vector<std::unique_ptr<sis::PropertyPage>> pages_;  // outlive the sheet
  std::unique_ptr<sis::PropertySheet> sheet_;
  CSisCalRecDialog* recording_ = nullptr;  // while shown
};

class CSisCalGeaDialog : public GeaGearboxDialog {
 public:
  CSisCalGeaDialog(GeaDialogHost& host, GeaEditSession& session, std::wstring title, std::wstring recordingTitle)
      : GeaGearboxDialog(host, session, std::move(title), std::move(recordingTitle), true) {}

 protected:
  std::unique_ptr<sis::PropertySheet> MakeSheet() override;
  void AddPages() override;
};

class CSisCliGeaDialog : public GeaGearboxDialog {
 public:
  CSisCliGeaDialog(GeaDialogHost& host, GeaEditSession& session, std::wstring title, std::wstring recordingTitle)
      : GeaGearboxDialog(host, session, std::move(title), std::move(recordingTitle), false) {}

 protected:
  std::unique_ptr<sis::PropertySheet> MakeSheet() override;
  void AddPages() override;
};

#endif
