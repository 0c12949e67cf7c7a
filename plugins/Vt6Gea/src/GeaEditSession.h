// The gearbox dialogs' decisions on their working copy of the gearbox table,
// without a host or a window: gear records and their count, names and
// windows, the shift thresholds typed as texts, the switch type entries and
// label, and the ignition bits.
#ifndef VT6GEA_GEA_EDIT_SESSION_H
#define VT6GEA_GEA_EDIT_SESSION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GeaConfig.h"
#include "sis/framework/tables.h"

class GeaEditSession {
 public:
  // `copy`: the table as prepared for the dialog (gea::PrepareForDialog).
  GeaEditSession(sis::WordTable copy, gea::Descriptor descriptor, uint32_t switchClass, std::wstring machine);

  sis::WordTable& Table() { return table_; }
  const sis::WordTable& Table() const { return table_; }
  const gea::Descriptor& Descriptor() const { return descriptor_; }
  uint32_t SwitchClass() const { return switchClass_; }
  const std::wstring& Machine() const { return machine_; }

  // --- Gears -------------------------------------------------------------------------
  size_t Gears() const { return gea::GearCount(table_); }
  uint16_t Low(size_t gear) const { return table_[gea::RecordAt(gear)]; }
  uint16_t High(size_t gear) const { return table_[gea::RecordAt(gear) + 1]; }
  uint16_t Code(size_t gear) const { return table_[gea::RecordAt(gear) + 2]; }
  void SetLow(size_t gear, int32_t millivolts);
  void SetHigh(size_t gear, int32_t millivolts);
  void SetCode(size_t gear, uint16_t code) { table_[gea::RecordAt(gear) + 2] = code; }
  // A gear may be left only while its high limit is not below its low one.
  bool WindowOk(size_t gear) const { return gear >= Gears() || High(gear) >= Low(gear); }
  // Appends gears (0 to 5000, the code after the previous gear's, within the
  // allowed codes) or drops them from the end; word 0 follows.
  void SetGearCount(size_t count);
  // Name codes offered by the name combo: reverse, neutral, forward 1 to n.
  std::vector<uint16_t> NameCodes() const;

  // --- Shift thresholds -------------------------------------------------------------------
  enum ShiftField : size_t { kUpRpmField, kUpThrottleField, kDownRpmField, kGapField, kShiftFields };
  static constexpr std::array<size_t, kShiftFields> kShiftWords = {gea::kUpRpm, gea::kUpThrottle, gea::kDownRpm,
                                                                   gea::kGap};
  struct ShiftFault {
    ShiftField field;
    int32_t message;  // string number of the box
  };
  // The typed texts, checked in the page's order (gap, upshift RPM,
  // downshift RPM, accelerator); an empty or non-numeric text is out of
  // range. When all pass the four words are written.
  std::optional<ShiftFault> ApplyShift(const std::array<std::wstring, kShiftFields>& texts);

  // --- Switch ------------------------------------------------------------------------------
  bool OnOff() const { return (table_[gea::kSwitchWord] & gea::kSwitchTypeBits) == gea::kOnOffSwitch; }
  bool Analog() const { return (table_[gea::kSwitchWord] & gea::kSwitchTypeBits) == gea::kAnalogSwitch; }
  // Switch bits of the type combo's entries, in order.
  std::vector<uint16_t> SwitchEntries() const;
  // The string naming what the switch input allows (its %1), or the label of
  // its own when it allows no switch type.
  int32_t SwitchInputText() const;
  // Replaces the switch type; on-off also drops the downshift cut and fixes the levels.
  void ChooseSwitch(uint16_t bits);
  void SetLevel(size_t word, int32_t millivolts);

  // --- Ignition ----------------------------------------------------------------------------
  bool Allowed(uint16_t bit) const { return (descriptor_.switchBits & bit) != 0; }
  bool CutDownshiftAllowed() const { return Allowed(gea::kCutDownshift) && Analog(); }
  bool Bit(uint16_t bit) const { return (table_[gea::kSwitchWord] & bit) != 0; }
  void SetBit(uint16_t bit, bool on);

 private:
  sis::WordTable table_;
  gea::Descriptor descriptor_;
  uint32_t switchClass_;
  std::wstring machine_;
};

#endif
