// The decisions of the two auxiliary CAN dialogs, without the host: the bus
// types offered, the frames and values as the user edits them (numbers kept
// as typed until the validation), the validation and the table rebuilt from
// them.
#ifndef VT6XCAN_EDIT_SESSION_H
#define VT6XCAN_EDIT_SESSION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "XcanConfig.h"
#include "sis/framework/tables.h"

namespace xcan {

struct EditValue {
  bool constant = true;
  uint32_t reference = 0;      // the variable's identifier, 0 when none is chosen
  std::wstring number = L"0";  // the constant as typed
  uint8_t low = kNoByte;
  uint8_t high = kNoByte;
};

struct EditFrame {
  std::wstring identifier;  // hexadecimal as typed
  std::wstring period;      // milliseconds as typed
  bool extended = false;
  std::vector<EditValue> values;
};

inline constexpr uint32_t kMaxPeriod = 60000;
inline constexpr uint32_t kMaxConstant = 65535;

// Whole numbers as typed: hexadecimal with or without "0x", decimal; blanks
// around them allowed.
std::optional<uint32_t> ParseHex(const std::wstring& text);
std::optional<uint32_t> ParseDecimal(const std::wstring& text);

class XcanEditSession {
 public:
  struct Verdict {
    int32_t message = 0;  // 0: validated
    size_t frame = 0;     // the frame concerned
  };

  // `table`: a copy of the configuration; `variableOk` is the check's test.
  XcanEditSession(const sis::WordTable& table, const Limits& limits, VariableTest variableOk);

  // --- Bus type ---------------------------------------------------------------------
  // The frame editor's list: not activated, then the allowed types in table order.
  std::vector<uint16_t> EditorBuses() const;
  // The selector's list: not activated and the allowed protocol types; when the
  // bus runs at a plain speed, only that speed (shown empty, not to be changed).
  std::vector<uint16_t> SelectorBuses() const;
  bool SelectorLocked() const;
  uint16_t Bus() const { return bus_; }
  void SetBus(uint16_t bus) { bus_ = bus; }

  // --- Frames -----------------------------------------------------------------------
  const Limits& Bounds() const { return limits_; }
  std::vector<EditFrame>& Frames() { return frames_; }
  const std::vector<EditFrame>& Frames() const { return frames_; }
  // A new standard frame after `after` (or first when there is none); its index.
  size_t InsertFrame(size_t after);
  void DeleteFrame(size_t index);
  // Switches between 11-bit and 29-bit; a standard frame's bytes are placed again.
  void SetExtended(size_t frame, bool extended);

  // --- Values -----------------------------------------------------------------------
  // Up to 8 values, 4 on a standard frame.
  size_t ValueLimit(size_t frame) const;
  bool CanInsertValue(size_t frame) const;
  // A constant 0 after `after` (or first); its index. On a 29-bit frame it takes the first free bytes.
  size_t InsertValue(size_t frame, size_t after);
  void DeleteValue(size_t frame, size_t index);

  // --- Validation -------------------------------------------------------------------
  // The frame editor: every frame, then the frame count, the reserved
  // identifiers and the full check of the rebuilt table.
  Verdict Validate() const;
  // The selector: the reserved identifiers of the chosen type.
  Verdict ValidateBus() const;
  // The table rebuilt from the frames as edited (after Validate).
  sis::WordTable Table() const;
  // The table of the copy with only the bus type changed (the selector).
  sis::WordTable BusTable() const;

 private:
  std::optional<Configuration> Edited(Verdict& verdict) const;
  Verdict Reserved(const Configuration& config) const;
  void PlaceStandard(EditFrame& frame) const;

  Limits limits_;
  VariableTest variableOk_;
  Configuration original_;
  uint16_t bus_ = 0;
  std::vector<EditFrame> frames_;
};

}  // namespace xcan

#endif
