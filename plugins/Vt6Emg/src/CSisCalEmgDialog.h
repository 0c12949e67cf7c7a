// The engine configuration dialog: four pages (engine, phases, ignition,
// injection) over the placement frame, switched by the tab control, each
// editing the CEmgEditSession. OK validates the shown page and closes only
// when the session's checks find nothing; their lines go to the report
// window through `report`.
#ifndef VT6EMG_CSISCALEMGDIALOG_H
#define VT6EMG_CSISCALEMGDIALOG_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "EmgEditSession.h"
#include "sis/platform/dialog.h"

// A page of the dialog: shown from the session, validated into it.
class CSisCalEmgPage : public sis::Dialog {
 public:
  CSisCalEmgPage(int32_t templateId, emg::CEmgEditSession& session, const std::wstring& machine)
      : sis::Dialog(templateId), session_(session), machine_(machine) {}
  // Shows the session's values.
  virtual void Refresh() = 0;
  // Writes the page into the session; false (after the box) keeps the page.
  virtual bool Validate() = 0;
  // Context help by control group.
  void OnHelp(int32_t id) override;

 protected:
  // The box refusing a page's values.
  void Refuse(int32_t text) const;
  emg::CEmgEditSession& session_;
  const std::wstring& machine_;
};

class CSisCalMot : public CSisCalEmgPage {
 public:
  CSisCalMot(emg::CEmgEditSession& session, const std::wstring& machine);
  void Refresh() override;
  bool Validate() override;
};

class CSisCalPha : public CSisCalEmgPage {
 public:
  CSisCalPha(emg::CEmgEditSession& session, const std::wstring& machine);
  void Refresh() override;
  bool Validate() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  // Marks and start tooth entries for the selected type.
  void FillForType(int32_t type, int32_t marks, int32_t start);
  int32_t SelectedType() const;
};

class CSisCalAll : public CSisCalEmgPage {
 public:
  CSisCalAll(emg::CEmgEditSession& session, const std::wstring& machine);
  void Refresh() override;
  bool Validate() override;
};

class CSisCalEss : public CSisCalEmgPage {
 public:
  CSisCalEss(emg::CEmgEditSession& session, const std::wstring& machine);
  void Refresh() override;
  bool Validate() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  void EnableRails();
  int32_t SelectedType() const;
};

class CSisCalEmgDialog : public sis::Dialog {
 public:
  CSisCalEmgDialog(emg::CEmgEditSession& session, std::wstring machine,
                   std::function<void(const std::wstring&)> report);
  ~CSisCalEmgDialog() override;

  int32_t ShownPage() const { return shown_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  sis::Dialog* ActivePane() override;

 private:
  void ShowPage(int32_t index);

  emg::CEmgEditSession& session_;
  std::wstring machine_;
  std::function<void(const std::wstring&)> report_;
  std::array<std::unique_ptr<CSisCalEmgPage>, 4> pages_;
  int32_t shown_ = -1;
};

#endif
