// The overshoot recording dialog (kDepDialog): one tab per channel, its data
// to watch over and second condition (the piloting map's scale variables),
// the map edited through the host, the alarm light settings and the
// recording results. It repairs inconsistent channels when built, keeps the
// maps it rebuilds in step with the chosen variables, and restores every map
// it changed when cancelled.
#ifndef VT6DEP_DEP_DIALOG_H
#define VT6DEP_DEP_DIALOG_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sis/framework/report.h"
#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"
#include "sis/framework/variable_picker.h"
#include "sis/platform/dialog.h"
#include "sis/platform/message_box.h"

// One channel as the dialog receives it.
struct DepDialogChannel {
  std::string configName;
  std::string mapName;
  sis::WordTable table;  // the instance's configuration table
};

class CSisCalDepDialog : public sis::Dialog {
 public:
  // `repaired(i)` is told of each channel repaired at building when the
  // dialog may modify. `report`, the configuration report window (or null):
  // when it holds lines the dialog opens just below it and leaves it the focus.
  CSisCalDepDialog(const sis::TrimsetAccess& trimset, std::vector<DepDialogChannel> channels, uint32_t categories,
                   bool mayModify, std::wstring title, std::function<void(size_t)> repaired,
                   sis::CSisReport* report = nullptr);

  // After OK: the working tables, the mask of changed tables and of unchanged maps.
  const sis::WordTable& Table(size_t i) const { return edits_[i].table; }
  uint32_t ChangedTables() const { return changedTables_; }
  uint32_t UnchangedMaps() const { return unchangedMaps_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 private:
  enum Change : uint32_t { kDataChanged = 0x1, kSecondChanged = 0x2, kRebuiltData = 0x4, kRebuiltSecond = 0x8 };
  struct Edit {
    sis::WordTable table;
    sis::WordTable original;
    int32_t data = -1, second = -1;
    int32_t initData = -1, initSecond = -1;
    uint32_t changes = 0;
    sis::WordTable initialMap;
  };

  void Repair(size_t i);
  // Below a report window that has lines, which keeps the focus: false then.
  bool PlaceUnderReport();
  int32_t Resolve(uint16_t low, int32_t id) const;
  std::string NameOf(int32_t id) const;
  std::optional<int32_t> ReadMapClass(size_t i) const;
  void ShowTab();
  void FillCombo(int32_t combo, int32_t statik, int32_t id);
  void ShowResults();
  // Validation of the shown tab; false keeps it.
  bool Validate();
  // The map step: the map class (1 or 2), or -1.
  int32_t MapStep();
  void Rebuild();
  void ResetRecording();
  bool Box(int32_t text, sis::BoxKind kind = sis::BoxKind::Error) const;
  std::optional<uint32_t> ReadEdit(int32_t id) const;
  void EnableEditing();

  const sis::TrimsetAccess& trimset_;
  std::vector<DepDialogChannel> channels_;
  std::vector<Edit> edits_;
  uint32_t categories_;
  bool mayModify_;
  std::wstring title_;
  std::function<void(size_t)> repaired_;
  sis::CSisReport* report_;
  sis::VariablePicker picker_;
  size_t tab_ = 0;
  bool mapEditing_ = false;
  uint32_t changedTables_ = 0;
  uint32_t unchangedMaps_ = 0;
};

#endif
