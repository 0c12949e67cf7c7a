/*
 * Keeps one machine instance: its Trimset access, access level, report windows and a fixed set of
 * modal dialog slots. RunModal registers each dialog while it runs, so CancelModals can close
 * every registered one. BuildReport replaces every report with one built from a general line,
 * per-part lines and part labels read from the Trimset.
 */
#include "sis/framework/instance.h"

#include "sis/framework/messages.h"
#include "sis/platform/dialog.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace sis {

Instance::Instance(const InstanceContext& context)
    : trimset_(context.host, context.number), texts_(context.texts) {}

Instance::~Instance() { DestroyReports(); }

bool Instance::Initialise() {
  const auto levelRead = trimset_.ReadLevel();
  if (levelRead) level = *levelRead;
  const bool nameRead = trimset_.ReadMachineName();
  // Both reads run even when the first fails, and a level below 3, e.g. 2, also fails.
  return levelRead && nameRead && level >= 3;
}

bool Instance::InitialiseMachineOnly() { return trimset_.ReadMachineName(); }

void Instance::Opened() {
  BuildReport(checkLines, static_cast<int32_t>(partNames.size()));
  RefreshDisplays();
}

void Instance::ShowMajorErrorReport() {
  // Without reports, a report holding only the major error line is built; otherwise the existing
  // reports are refreshed.
  if (reports_.empty()) {
    ReportLines lines;
    lines.general = LoadString(texts_.majorError);
    BuildReport(lines, 0);
  } else {
    RefreshReports();
  }
}

// By default no change is watched, and TakeChange ignores any change.
bool Instance::Watches(const char*, ChangeKind) const { return false; }

void Instance::TakeChange(const char*, ChangeKind) {}

bool Instance::PushModal(Dialog* dialog) {
  for (Dialog*& slot : modalDialogs_) {
    // The first free slot takes the dialog; the call returns false when every slot is taken.
    if (!slot) {
      slot = dialog;
      return true;
    }
  }
  return false;
}

void Instance::PopModal(Dialog* dialog) {
  for (Dialog*& slot : modalDialogs_) {
    // Every slot holding the dialog is cleared.
    if (slot == dialog) slot = nullptr;
  }
}

void Instance::CancelModals() {
  for (Dialog* dialog : modalDialogs_) {
    if (dialog && dialog->IsCreated()) dialog->EndDialog(kIdCancel);
  }
}

int Instance::RunModal(Dialog& dialog) {
  ModalRegistration registration(*this, dialog);
  return dialog.DoModal();
}

std::wstring Instance::ReportTitle(int32_t titleId) const { return LoadString(titleId) + kTitleJoiner + MachineName(); }

CSisReport& Instance::AddReport(ReportLayout layout, std::wstring title, const std::vector<std::wstring>& labels) {
  // Repainting at the end of a scroll is kept only for instances of level 3 or below.
  layout.repaintAtEndScroll = layout.repaintAtEndScroll && level <= 3;
  reports_.push_back(std::make_unique<CSisReport>(layout, std::move(title), labels));
  return *reports_.back();
}

void Instance::BuildReport(const ReportLines& lines, int32_t parts) {
  DestroyReports();
  std::wstring title = ReportTitle(texts_.reportTitle);
  // A negative part count gives no parts; parts beyond partNames, or with unreadable labels, keep
  // an empty label.
  const auto n = static_cast<size_t>(parts < 0 ? 0 : parts);
  std::vector<std::wstring> labels(n);
  for (size_t i = 0; i < n && i < partNames.size(); ++i) {
    if (const auto label = trimset_.ReadLabel(partNames[i].c_str())) labels[i] = AnsiToWide(*label);
  }
  ReportLayout layout;
  layout.templateId = texts_.reportTemplate;
  layout.listId = texts_.reportList;
  layout.repaintAtEndScroll = true;
  CSisReport& report = AddReport(layout, std::move(title), labels);
  // Index -1 addresses the general line; part lines beyond the part count are dropped.
  report.SetLine(-1, lines.general);
  for (size_t i = 0; i < n && i < lines.parts.size(); ++i) report.SetLine(static_cast<int32_t>(i), lines.parts[i]);
  report.CreateWhenShown();
}

void Instance::DestroyReports() {
  for (auto& report : reports_) report->DestroyWindow();
  reports_.clear();
}

void Instance::RefreshReports() {
  for (auto& report : reports_) report->Refresh();
}

}  // namespace sis
