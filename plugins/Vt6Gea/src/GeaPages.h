// The pages of the gearbox dialogs. Each works on the dialog's edit session
// and asks its sheet owner whether the dialog is set up (validations wait
// for that) and to launch the gears recording.
#ifndef VT6GEA_GEA_PAGES_H
#define VT6GEA_GEA_PAGES_H

#include <cstdint>
#include <vector>

#include "GeaEditSession.h"
#include "sis/platform/dialog.h"

class GeaSheetOwner {
 public:
  virtual ~GeaSheetOwner() = default;
  virtual bool Initialised() const = 0;
  // The gears recording; true when it ended with OK (the copy has new windows).
  virtual bool RecordGears() = 0;
};

// Controls of a gear page (full or restricted).
struct GearPageControls {
  int32_t tabs, lowSlider, lowSpin, lowValue, highSlider, highSpin, highValue, record, help, helpText;
};

// The gear pages' common part: a tab per gear, the low and high limits of the
// current gear, the window rule on leaving a gear, and the recording.
class GeaGearPage : public sis::PropertyPage {
 public:
  GeaGearPage(int32_t templateId, GearPageControls ids, GeaEditSession& session, GeaSheetOwner& owner);

  bool OnInitDialog() override;
  bool OnKillActive() override { return LeaveGear(); }
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 protected:
  // Refused, with its box, while the current gear's high limit is below its low one.
  bool LeaveGear();
  void FillTabs();
  virtual void ShowGear();

  GearPageControls ids_;
  GeaEditSession& session_;
  GeaSheetOwner& owner_;
  size_t current_ = 0;
};

// Gears management of the full dialog: gear count and names besides the windows.
class CSisCalGeaPGear : public GeaGearPage {
 public:
  CSisCalGeaPGear(GeaEditSession& session, GeaSheetOwner& owner);
  bool OnInitDialog() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  void ShowGear() override;
  std::vector<uint16_t> codes_;   // the name combo's entries
  std::vector<size_t> counts_;    // the count combo's entries
};

// Gear positions of the restricted dialog: the records and codes stay as they are.
class CSisCliGeaPGear : public GeaGearPage {
 public:
  CSisCliGeaPGear(GeaEditSession& session, GeaSheetOwner& owner);
};

// Shift thresholds: four number edits checked on leaving the page.
class CSisCalGeaPShift : public sis::PropertyPage {
 public:
  CSisCalGeaPShift(GeaEditSession& session, GeaSheetOwner& owner);
  bool OnInitDialog() override;
  bool OnKillActive() override;
  void OnHelp(int32_t id) override;

 private:
  GeaEditSession& session_;
  GeaSheetOwner& owner_;
};

struct LevelControls {
  int32_t upSlider, upSpin, upValue, downSlider, downSpin, downValue, help, helpText;
};

// The switch levels (both dialogs); the full page also chooses the switch type.
class GeaLevelsPage : public sis::PropertyPage {
 public:
  GeaLevelsPage(int32_t templateId, LevelControls ids, GeaEditSession& session);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 protected:
  void ShowLevels();
  LevelControls ids_;
  GeaEditSession& session_;
};

class CSisCalGeaPSwitch : public GeaLevelsPage {
 public:
  explicit CSisCalGeaPSwitch(GeaEditSession& session);
  bool OnInitDialog() override;
  void OnCommand(int32_t id, sis::Notify code) override;

 private:
  std::vector<uint16_t> entries_;  // switch bits of the type combo's entries
  int32_t selected_ = -1;
};

class CSisCliGeaPSwitch : public GeaLevelsPage {
 public:
  explicit CSisCliGeaPSwitch(GeaEditSession& session);
};

// Ignition interventions: three switch word bits, refreshed each time shown.
class CSisCalGeaPAll : public sis::PropertyPage {
 public:
  explicit CSisCalGeaPAll(GeaEditSession& session);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void OnCommand(int32_t id, sis::Notify code) override;
  void OnHelp(int32_t id) override;

 private:
  GeaEditSession& session_;
};

#endif
