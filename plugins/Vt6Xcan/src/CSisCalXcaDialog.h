// The frame editor (kFrameDialog), for users with full rights: the bus type,
// one tab per emission frame (identifier in hexadecimal, 29-bit check box,
// period) and the frame's values, each a variable from the picker or a
// constant, with its byte positions (placed automatically on 11-bit frames).
// The decisions are the session's; the dialog shows them and reads the host
// only for the variables' names and labels.
#ifndef VT6XCAN_CAL_DIALOG_H
#define VT6XCAN_CAL_DIALOG_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "XcanEditSession.h"
#include "sis/framework/trimset_access.h"
#include "sis/framework/variable_picker.h"
#include "sis/platform/dialog.h"

class CSisCalXcaDialog : public sis::Dialog {
 public:
  // `categories`: the variables that may be emitted.
  CSisCalXcaDialog(const sis::TrimsetAccess& trimset, xcan::XcanEditSession session, uint32_t categories,
                   std::wstring title, std::wstring machine);

  // The rebuilt table (after OK).
  const sis::WordTable& Table() const { return table_; }
  const xcan::XcanEditSession& Session() const { return session_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  xcan::EditFrame* CurrentFrame();
  xcan::EditValue* CurrentValue();
  // Shows the tabs, then the current frame, then its current value.
  void ShowTabs();
  void ShowFrame();
  void ShowValue();
  void ShowRow(int32_t row);
  std::wstring ValueText(const xcan::EditValue& value);
  std::wstring BytesText(const xcan::EditValue& value) const;
  // The name of a variable by its identifier, asked once.
  const std::string& VariableName(uint32_t reference);
  void Enable(int32_t id, bool enable);

  const sis::TrimsetAccess& trimset_;
  xcan::XcanEditSession session_;
  uint32_t categories_;
  std::wstring title_;
  std::wstring machine_;
  std::vector<uint16_t> buses_;
  sis::VariablePicker picker_;
  std::map<uint32_t, std::string> names_;
  size_t frame_ = 0;    // the frame shown
  int32_t value_ = -1;  // its value selected, -1 for none
  sis::WordTable table_;
};

#endif
