// The framework part of a plug-in instance: one per host instance number that
// the plug-in serves. Each plug-in derives its instance class from it, keeps
// its configuration in members of its own, and overrides the hooks its life
// needs; the frames of PluginApp call them (see plugin_app.h). Every hook is
// virtual and plug-ins mark theirs `override`, so a misspelt hook does not
// compile.
#ifndef SIS_FRAMEWORK_INSTANCE_H
#define SIS_FRAMEWORK_INSTANCE_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sis/framework/report.h"
#include "sis/framework/trimset_access.h"

namespace sis {

class Dialog;

// Host instance numbers: 1024 slots; 0 to 7 are Trimset files, 8 and up machines.
inline constexpr int32_t kInstanceSlots = 1024;
inline constexpr int32_t kFirstMachineInstance = 8;
inline constexpr int32_t kLastFileInstance = kFirstMachineInstance - 1;

// Instance flag bits shared by the plug-ins; plug-ins with more editing
// actions add their own bits from kFirstPluginFlag up.
namespace flag {
inline constexpr uint32_t kConfigError = 0x01;     // the Trimset cannot be used or saved
inline constexpr uint32_t kOpen = 0x02;            // configuration read and accepted
inline constexpr uint32_t kBusy = 0x04;            // run or close in progress
inline constexpr uint32_t kRefreshPending = 0x08;  // a watched value changed during a transfer
inline constexpr uint32_t kTransmission = 0x10;    // transmission exchange running
inline constexpr uint32_t kResetWanted = 0x20;     // machine reset wanted at the end of the transmission
inline constexpr uint32_t kFirstPluginFlag = 0x100;
}  // namespace flag

// The bits the run, close, save and change frames and the begin checks use
// for open, busy and configuration error: the shared numbering unless a
// plug-in's own differs (0 for a state it does not keep).
struct FrameFlags {
  uint32_t open = flag::kOpen;
  uint32_t busy = flag::kBusy;
  uint32_t configError = flag::kConfigError;
};

enum class ChangeKind { Value, Map, Table };

// Texts of the plug-in's own string table that the frames show; the
// framework never assumes what a plug-in's string number means.
struct FrameTexts {
  int32_t majorError = 0;   // run failed, begin on an instance that is not open, save of a failed instance
  int32_t reportTitle = 0;  // the configuration error report window, before the machine name
  // The standard report window's template and list: the framework's own
  // unless the plug-in's numbering needs that template number for another.
  int32_t reportTemplate = res::kReportWindow;
  int32_t reportList = res::kReportList;
  // Where the framework's own texts start in the plug-in's string table
  // (see SetFrameworkTextBase).
  int32_t frameworkBase = 17000;
};

// What the application object hands each instance it creates.
struct InstanceContext {
  const HostLink& host;
  int32_t number;
  FrameTexts texts;
};

// Lines a check leaves for the report window: a general line and one per part.
struct ReportLines {
  std::wstring general;
  std::vector<std::wstring> parts;
};

class Instance {
 public:
  static constexpr size_t kMaxModalDialogs = 3;

  explicit Instance(const InstanceContext& context);
  virtual ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  TrimsetAccess& Trimset() { return trimset_; }
  const TrimsetAccess& Trimset() const { return trimset_; }
  int32_t Number() const { return trimset_.Number(); }
  std::wstring MachineName() const { return trimset_.MachineName(); }
  const FrameTexts& Texts() const { return texts_; }

  // --- Hooks ------------------------------------------------------------------
  // Creation, at the run verb or a plug-in's first request: true when the
  // instance may live. Default: the level was read and is 3 or more, and the
  // machine name was read.
  virtual bool Initialise();
  // The creation rule of plug-ins that do not use the level: the machine name
  // was read. Their Initialise returns it.
  bool InitialiseMachineOnly();
  // Run: reads the configuration and everything it names; false is a major
  // error (the frame then empties the configuration, marks the instance in
  // error and finishes the action).
  virtual bool ReadConfiguration() { return false; }
  // Run succeeded (the instance is open): shows the report windows. Default:
  // one report window with the lines of `checkLines`, then RefreshDisplays.
  virtual void Opened();
  // Close and save: true when the configuration can still be used and saved.
  virtual bool FinalCheck() { return true; }
  // Close and failed run: every configuration datum emptied (plug-ins keep
  // their configuration in one struct and assign a fresh one).
  virtual void ClearConfiguration() {}
  // After a refused run's message and finish (flags 0x1): plug-ins that keep
  // no error state clear them.
  virtual void RunRefused() {}
  // Save of an instance in error: the major error shown in the report window.
  virtual void ShowMajorErrorReport();
  // After a run, after a taken change, and at a transmission reset when a
  // change waited for it.
  virtual void RefreshDisplays() {}
  // Change verbs: whether the instance follows this variable, and taking it.
  virtual bool Watches(const char* name, ChangeKind kind) const;
  virtual void TakeChange(const char* name, ChangeKind kind);

  // --- State ------------------------------------------------------------------
  const FrameFlags& Frame() const { return frame_; }
  bool IsOpen() const { return Has(frame_.open); }
  bool Has(uint32_t bits) const { return (flags & bits) != 0; }
  void Set(uint32_t bits) { flags |= bits; }
  void Clear(uint32_t bits) { flags &= ~bits; }

  // Remembers a modal dialog while it is shown, so that a transmission reset
  // can end it; false when three are shown already.
  bool PushModal(Dialog* dialog);
  void PopModal(Dialog* dialog);
  // Ends every registered modal dialog as cancelled.
  void CancelModals();
  const std::array<Dialog*, kMaxModalDialogs>& ModalDialogs() const { return modalDialogs_; }
  // Runs `dialog` modally while registered; its DoModal result.
  int RunModal(Dialog& dialog);

  // Report windows, owned here: created by Opened, destroyed at close, at the
  // start of a run and at library end.
  CSisReport& AddReport(ReportLayout layout, std::wstring title, const std::vector<std::wstring>& labels);
  // A report title: the text `titleId`, a blank, the machine name.
  std::wstring ReportTitle(int32_t titleId) const;
  void DestroyReports();
  // Shows each window that has something to say, hides the others.
  void RefreshReports();
  CSisReport* Report(size_t index) const { return index < reports_.size() ? reports_[index].get() : nullptr; }
  // The standard report window (the default ReportLayout) for `parts` part
  // lines, their labels read now from `partNames`, built with `lines`,
  // replacing any other.
  void BuildReport(const ReportLines& lines, int32_t parts);

  int32_t level = -1;
  uint32_t flags = 0;
  std::string tableName;               // ANSI, given to the run verb
  std::vector<std::string> partNames;  // the tables the standard report labels
  ReportLines checkLines;              // lines of the last check, for Opened

 protected:
  // A plug-in that numbers its frame flags its own way says so when constructed.
  void NumberFrameFlags(FrameFlags frame) { frame_ = frame; }

 private:
  FrameFlags frame_;
  TrimsetAccess trimset_;
  FrameTexts texts_;
  std::array<Dialog*, kMaxModalDialogs> modalDialogs_{};  // not owned
  std::vector<std::unique_ptr<CSisReport>> reports_;
};

// Keeps a modal dialog registered with its instance while it runs.
class ModalRegistration {
 public:
  ModalRegistration(Instance& instance, Dialog& dialog) : instance_(instance), dialog_(&dialog) {
    instance_.PushModal(dialog_);
  }
  ~ModalRegistration() { instance_.PopModal(dialog_); }
  ModalRegistration(const ModalRegistration&) = delete;
  ModalRegistration& operator=(const ModalRegistration&) = delete;

 private:
  Instance& instance_;
  Dialog* dialog_;
};

}  // namespace sis

#endif
