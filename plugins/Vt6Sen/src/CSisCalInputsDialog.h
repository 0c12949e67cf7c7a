// The Inputs configuration dialog (kInputsDialog): one tab per measurement
// with its activation, error replacement type, replacement value and error
// triggering limits, edited on a copy of the channel assignment table. It
// works on the data it is given and reaches the host only for the key
// variables' switch states, value ranges and value texts.
#ifndef VT6SEN_INPUTS_DIALOG_H
#define VT6SEN_INPUTS_DIALOG_H

#include <cstdint>
#include <string>
#include <vector>

#include "SenModel.h"
#include "resource_ids.h"
#include "sis/framework/controls/color_static.h"
#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"
#include "sis/platform/dialog.h"

// What the dialog shows and edits, copied at its opening.
struct SenInputsSession {
  std::vector<sen::Measurement> records;
  std::vector<sen::Channel> channels;
  std::vector<std::wstring> labels;  // one per record
  sis::WordTable words;              // the channel assignment table
};

class CSisCalInputsDialog : public sis::Dialog {
 public:
  CSisCalInputsDialog(const sis::TrimsetAccess& trimset, SenInputsSession session, std::wstring title);

  const sis::WordTable& Words() const { return session_.words; }
  int32_t Selected() const { return selected_; }
  // Each page switched its key variable on or off; after a cancel (by the
  // user or by a transmission reset) the states read at opening come back.
  void RestoreSwitchedOn();

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 private:
  // One slider with its spin and value text, on one block word.
  struct Limit {
    int32_t slider, spin, text, word;
    int32_t low = 0, high = 0xFFFF;
  };
  uint16_t& Word(int32_t b);
  // The limit's word as a value of its range: signed when the range goes below 0.
  int32_t Value(const Limit& limit);
  void BuildPage();
  void SetLimit(Limit& limit, bool enabled, int32_t low, int32_t high);
  void ShowValueTexts();
  void Moved(Limit& limit, int32_t pos);

  const sis::TrimsetAccess& trimset_;
  SenInputsSession session_;
  std::wstring title_;
  std::vector<int32_t> switchedOn_;  // key variables' states at opening
  int32_t selected_ = 0;
  bool ready_ = false;  // slider notifications write only once the page is built
  Limit value_{vt6sen::res::kValueSlider, vt6sen::res::kValueSpin, vt6sen::res::kValueText, 4};
  Limit blackOut_{vt6sen::res::kBlackOutSlider, vt6sen::res::kBlackOutSpin, vt6sen::res::kBlackOutText, 5};
  Limit shortCircuit_{vt6sen::res::kShortSlider, vt6sen::res::kShortSpin, vt6sen::res::kShortText, 6};
  sis::CColorStatic valueText_, blackOutText_, shortText_;
};

#endif
