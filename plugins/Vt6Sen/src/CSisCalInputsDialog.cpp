/*
 * Edits the calibration inputs of several measurement records in a tabbed dialog, one tab per
 * record. Word reaches the selected record's block of words in the session, and every read and
 * write goes through it. BuildPage works out the activation, the replacement type and the three
 * limit ranges from that block, and writes clamped or reset values back to it. ShowValueTexts
 * formats the results, and slider or spin moves reach the block through Moved. ready_ stays false
 * while BuildPage sets positions, so notifications raised then are dropped. OnInitDialog saves
 * each key variable's switched state, which RestoreSwitchedOn writes back.
 */
#include "CSisCalInputsDialog.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/compiled_inputs.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"
#include "sis/platform/text.h"

namespace res = vt6sen::res;

namespace {

constexpr uint32_t kValueTextColor = 0x800000;  // dark blue on the field's background
// These are the upper ends of the ranges: 1000 for the lambda black-out, 5000 for the other
// limits, 0xFFFF for a whole word.
constexpr int32_t kLambdaBlackOutHigh = 1000;
constexpr int32_t kLimitHigh = 5000;
constexpr int32_t kWordHigh = 0xFFFF;

// Unsigned decimal; 16 chars hold any 32-bit value, which has at most 10 digits.
std::wstring Number(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return sis::AnsiToWide(text);
}

}  // namespace

CSisCalInputsDialog::CSisCalInputsDialog(const sis::TrimsetAccess& trimset, SenInputsSession session,
                                         std::wstring title)
    : Dialog(res::kInputsDialog), trimset_(trimset), session_(std::move(session)), title_(std::move(title)) {}

// Returns a reference into the session's words, at offset b within the selected record's block,
// whose start BlockStart takes from the record count and index. Callers write through it in place.
uint16_t& CSisCalInputsDialog::Word(int32_t b) {
  return session_.words[sen::BlockStart(session_.records.size(), static_cast<size_t>(selected_)) +
                        static_cast<size_t>(b)];
}

bool CSisCalInputsDialog::OnInitDialog() {
  SetTitle(title_);
  valueText_.Attach(Item(res::kValueText));
  blackOutText_.Attach(Item(res::kBlackOutText));
  shortText_.Attach(Item(res::kShortText));
  // All three value texts share one color, set once before any page is built.
  for (sis::CColorStatic* text : {&valueText_, &blackOutText_, &shortText_}) text->SetTextColor(kValueTextColor);
  const auto& records = session_.records;
  switchedOn_.assign(records.size(), 0);
  sis::Control* tabs = Item(res::kTabs);
  for (size_t i = 0; i < records.size(); ++i) {
    // A record whose switched state cannot be read keeps 0 in switchedOn_, and that 0 is later
    // written back by RestoreSwitchedOn.
    if (const auto on = trimset_.ReadSwitchedOn(records[i].name[sen::kKey].c_str())) switchedOn_[i] = *on ? 1 : 0;
    if (tabs) tabs->AddItem(session_.labels[i]);
  }
  // Without records or a tab control, no page is built; the dialog stays empty.
  if (records.empty() || !tabs) return true;
  tabs->SetSelection(0);
  BuildPage();
  return true;
}

// A negative lower bound means the word is read as signed: 0xFFFF gives -1 then, and 65535
// otherwise.
int32_t CSisCalInputsDialog::Value(const Limit& limit) {
  const uint16_t word = Word(limit.word);
  return limit.low < 0 ? static_cast<int16_t>(word) : word;
}

// Stores the range, then clamps the current word into it and writes it back, so a narrower range
// rewrites the block. For example, 6000 under 0..5000 becomes 5000.
void CSisCalInputsDialog::SetLimit(Limit& limit, bool enabled, int32_t low, int32_t high) {
  limit.low = low;
  limit.high = high;
  const int32_t value = std::clamp(Value(limit), low, high);
  Word(limit.word) = static_cast<uint16_t>(value);
  for (int32_t id : {limit.slider, limit.spin}) {
    if (sis::Control* c = Item(id)) {
      c->SetRange(low, high);
      c->SetPos(value);
      c->Enable(enabled);
    }
  }
  if (sis::Control* text = Item(limit.text)) text->Enable(enabled);
}

void CSisCalInputsDialog::BuildPage() {
  ready_ = false;
  const sen::Measurement& m = session_.records[static_cast<size_t>(selected_)];
  const auto& channels = session_.channels;
  const char* key = m.name[sen::kKey].c_str();
  Item(res::kActivationGroup)->SetText(sis::LoadString(res::kMeasurement) + L"  " +
                                  session_.labels[static_cast<size_t>(selected_)]);

  // Activation: b2 follows the box, the own channel or none.
  auto classOf = [&](uint32_t number) {
    const int32_t c = sen::FindChannel(channels, number);
    return c < 0 ? sis::inputs::kNoChannelClass : channels[static_cast<size_t>(c)].cls;
  };
  uint32_t cls = classOf(Word(2));
  sis::Control* box = Item(res::kActivated);
  const bool mayDeactivate = (m.classes & sis::inputs::kNoChannelClass) != 0;
  // A record whose classes lack the no-channel class is always active and its box is disabled.
  // Otherwise it is active only if word 2's channel class is one of its classes. Word 2 is then
  // reset to the own channel or none, and the class is worked out again.
  const bool active = mayDeactivate ? (cls & m.classes) != 0 && cls != sis::inputs::kNoChannelClass : true;
  box->Enable(mayDeactivate);
  box->SetCheck(active);
  Word(2) = static_cast<uint16_t>(active ? m.ownChannel : sis::inputs::kNoChannel);
  cls = classOf(Word(2));

  // The key variable is switched off without a channel; an unknown channel counts as a real one.
  const int32_t found = sen::FindChannel(channels, Word(2));
  // Only a found channel of the no-channel class switches the key variable off (0). A number
  // missing from the table leaves it on (1).
  const bool switchedOff = found >= 0 && channels[static_cast<size_t>(found)].cls == sis::inputs::kNoChannelClass;
  trimset_.WriteProperty(sis::code::kSwitch, key, switchedOff ? 0 : 1);

  // Replacement needs a real channel and one of the low two bits of errorKind. Without these, bit
  // 0 of word 3 is cleared, which forces the standard type.
  const bool replaceable = cls != sis::inputs::kNoChannelClass && (m.errorKind & 3) != 0;
  if (!replaceable) Word(3) = static_cast<uint16_t>(Word(3) & ~1u);
  const bool specific = (Word(3) & 1) != 0;
  for (int32_t id : {res::kStandard, res::kSpecific}) Item(id)->Enable(replaceable);
  Item(res::kStandard)->SetCheck(!specific);
  Item(res::kSpecific)->SetCheck(specific);

  if (specific) {
    // The specific range comes from the key variable's value range, or 0..0xFFFF when none is
    // read. In standard mode, word 4 is zeroed and the controls are disabled.
    const sis::ValueRange range = trimset_.ReadValueRange(key).value_or(sis::ValueRange{0, kWordHigh});
    SetLimit(value_, true, range.low, range.high);
  } else {
    Word(4) = 0;
    SetLimit(value_, false, 0, kWordHigh);
  }

  const bool lambda = m.IsLambda();
  if (specific) {
    SetLimit(blackOut_, true, 0, lambda ? kLambdaBlackOutHigh : kLimitHigh);
    SetLimit(shortCircuit_, true, 0, lambda ? kWordHigh : kLimitHigh);
  } else {
    // The standard defaults are written before SetLimit, and its clamps keep them: 0 and 0xFFFF
    // lie within 0..5000 and 0..0xFFFF.
    Word(5) = 0;
    Word(6) = 0xFFFF;
    SetLimit(blackOut_, false, 0, kLimitHigh);
    SetLimit(shortCircuit_, false, 0, kWordHigh);
  }
  const int32_t captions[3][4] = {
      {res::kLambdaError, res::kLambdaMovement, res::kLambdaError2, res::kLambdaGap},
      {res::kBlackOut, res::kBlackOutLimit, res::kShortCircuit, res::kShortCircuitLimit},
      {res::kBlackOut, res::kBlackOutCustom, res::kShortCircuit, res::kShortCircuitCustom},
  };
  // Row 2 applies to the standard type, row 0 to a specific lambda and row 1 to the other specific
  // cases.
  const int32_t* caption = captions[!specific ? 2 : lambda ? 0 : 1];
  const int32_t targets[4] = {res::kBlackOutTitle, res::kBlackOutCaption, res::kShortTitle, res::kShortCaption};
  for (int i = 0; i < 4; ++i) Item(targets[i])->SetText(sis::LoadString(caption[i]));
  ShowValueTexts();
  ready_ = true;
}

void CSisCalInputsDialog::ShowValueTexts() {
  const sen::Measurement& m = session_.records[static_cast<size_t>(selected_)];
  const char* key = m.name[sen::kKey].c_str();
  sis::Control* value = Item(res::kValueText);
  std::optional<std::string> valueText;
  // Disabled fields show an empty text; if FormatValue returns nothing, the text is empty too.
  if (value->IsEnabled()) valueText = trimset_.FormatValue(key, Value(value_));
  value->SetText(valueText ? sis::AnsiToWide(*valueText) : L"");

  sis::Control* blackOut = Item(res::kBlackOutText);
  std::wstring shown;
  if (blackOut->IsEnabled()) {
    if (m.IsLambda()) {
      // The host's text of the richness movement, without its leading blanks and first character.
      if (const auto formatted = trimset_.FormatValue(key, Word(5) + 0x8000)) {
        const size_t first = formatted->find_first_not_of(' ');
        const std::string text = first == std::string::npos ? std::string() : formatted->substr(first);
        shown = text.empty() ? L"" : sis::AnsiToWide(text.substr(1));
      }
    } else {
      shown = Number(Word(5));
    }
  }
  blackOut->SetText(shown);
  sis::Control* shortText = Item(res::kShortText);
  shortText->SetText(shortText->IsEnabled() ? Number(Word(6)) : L"");
}

void CSisCalInputsDialog::Moved(Limit& limit, int32_t pos) {
  // Moves that arrive while BuildPage runs are dropped, so the block keeps the values BuildPage
  // wrote.
  if (!ready_) return;
  pos = std::clamp(pos, limit.low, limit.high);
  Word(limit.word) = static_cast<uint16_t>(pos);
  // The slider and spin are both set to the clamped position, keeping the two controls in step.
  Item(limit.slider)->SetPos(pos);
  Item(limit.spin)->SetPos(pos);
  ShowValueTexts();
}

void CSisCalInputsDialog::OnCommand(int32_t id, sis::Notify code) {
  // The colored statics get first refusal on every command.
  if (valueText_.OnCommand(id, code) || blackOutText_.OnCommand(id, code) || shortText_.OnCommand(id, code)) return;
  if (session_.records.empty()) return Dialog::OnCommand(id, code);
  switch (id) {
    case res::kTabs:
      if (code == sis::Notify::TabChange) {
        // The tab index is clamped to the record range before it selects a block.
        selected_ =
            std::clamp<int32_t>(Item(res::kTabs)->Selection(), 0, static_cast<int32_t>(session_.records.size()) - 1);
        BuildPage();
      }
      return;
    case res::kActivated:
      if (code == sis::Notify::Clicked) {
        const auto& m = session_.records[static_cast<size_t>(selected_)];
        // The box sets word 2 to the own channel or none; BuildPage then works out everything that
        // depends on it.
        Word(2) = static_cast<uint16_t>(Item(res::kActivated)->IsChecked() ? m.ownChannel : sis::inputs::kNoChannel);
        BuildPage();
      }
      return;
    case res::kStandard:
    case res::kSpecific:
      if (code == sis::Notify::Clicked) {
        // Only bit 0 of word 3 changes; its other bits are kept.
        Word(3) = static_cast<uint16_t>(Item(res::kSpecific)->IsChecked() ? (Word(3) | 1u) : (Word(3) & ~1u));
        BuildPage();
      }
      return;
    default: break;
  }
  for (Limit* limit : {&value_, &blackOut_, &shortCircuit_}) {
    // Only a scroll from a limit's slider or a delta from its spin changes that limit; other
    // notifications go to the base class.
    if (id == limit->slider && code == sis::Notify::Scroll) return Moved(*limit, Item(id)->Pos());
    if (id == limit->spin && code == sis::Notify::DeltaPos) return Moved(*limit, Item(id)->Pos());
  }
  Dialog::OnCommand(id, code);
}

void CSisCalInputsDialog::OnHelp(int32_t id) {
  int32_t text = 0;
  // Each control group maps to one help text; any other control shows no popup.
  switch (id) {
    case res::kBlackOutSlider: case res::kBlackOutSpin: case res::kBlackOutText: case res::kBlackOutCaption:
    case res::kShortSlider: case res::kShortSpin: case res::kShortText: case res::kShortCaption:
    case res::kBlackOutTitle: case res::kShortTitle:
      text = res::kHelpTrigger;
      break;
    case res::kValueGroup: case res::kValueSlider: case res::kValueSpin: case res::kValueText:
    case res::kValueCaption: case res::kTypeGroup: case res::kStandard: case res::kSpecific:
      text = res::kHelpReplacement;
      break;
    case res::kActivated: case res::kActivationGroup: case res::kActivationText:
      text = res::kHelpActivation;
      break;
    default: return;
  }
  sis::ShowHelpPopup(sis::LoadString(text));
}

void CSisCalInputsDialog::OnOK() { EndDialog(sis::kIdOk); }

void CSisCalInputsDialog::OnCancel() { EndDialog(sis::kIdCancel); }

void CSisCalInputsDialog::RestoreSwitchedOn() {
  const auto& records = session_.records;
  // The loop stops at the shorter of the two lists, so it works even if OnInitDialog never filled
  // switchedOn_.
  for (size_t i = 0; i < records.size() && i < switchedOn_.size(); ++i) {
    trimset_.WriteProperty(sis::code::kSwitch, records[i].name[sen::kKey].c_str(), switchedOn_[i]);
  }
}
