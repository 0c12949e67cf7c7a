#include "sis/framework/report.h"

#include "sis/platform/control.h"
#include "sis/platform/text.h"

namespace sis {

CSisReport::CSisReport(const ReportLayout& layout, std::wstring title, const std::vector<std::wstring>& labels)
    : Dialog(layout.templateId), layout_(layout), reportTitle_(std::move(title)) {
  SetParts(labels);
}

void CSisReport::SetParts(const std::vector<std::wstring>& labels) {
  lines_.assign(labels.size(), std::wstring());
  labels_.clear();
  labels_.reserve(labels.size());
  for (const auto& label : labels) labels_.push_back(layout_.upperCaseLabels ? UpperWide(label) : label);
}

bool CSisReport::OnInitDialog() {
  SetTitle(reportTitle_);
  if (Control* list = Item(layout_.listId)) {
    list->SetExtendedStyle(layout_.listStyle);
    list->InsertColumn(0, L"", 1000);
  }
  return true;
}

bool CSisReport::HasPartLines() const {
  for (const auto& line : lines_) {
    if (!line.empty()) return true;
  }
  return false;
}

bool CSisReport::HasLines() const { return !general_.empty() || HasPartLines(); }

void CSisReport::SetLine(int32_t index, std::wstring text) {
  if (index == -1) {
    general_ = std::move(text);
    if (layout_.generalClearsParts) {
      for (auto& line : lines_) line.clear();
    }
  } else if (index >= 0 && index < PartCount()) {
    lines_[static_cast<size_t>(index)] = std::move(text);
  } else {
    return;
  }
  if (CreateIfShown()) Rebuild();
}

void CSisReport::CreateWhenShown() {
  createWhenShown_ = true;
  if (CreateIfShown()) Rebuild();
}

bool CSisReport::CreateIfShown() {
  if (!IsCreated() && createWhenShown_ && HasLines()) Create();
  return IsCreated();
}

void AddTextRows(Control& list, const std::wstring& text) {
  size_t start = 0;
  for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', start)) {
    list.AddItem(text.substr(start, at - start));
    start = at + 1;
  }
  list.AddItem(text.substr(start));
}

void CSisReport::Rebuild() {
  CreateIfShown();
  Control* list = Item(layout_.listId);
  if (!list) return;
  list->DeleteAllItems();
  if (!general_.empty()) AddTextRows(*list, layout_.blankAfterGeneral ? general_ + L"\n" : general_);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!lines_[i].empty()) AddTextRows(*list, labels_[i] + L"\n" + lines_[i] + L"\n");
  }
  Refresh();
}

void CSisReport::Refresh() {
  if (!IsCreated()) {
    if (CreateIfShown()) Rebuild();
    return;
  }
  if (HasLines()) {
    EnableWindow(true);
    ShowWindow(true);
  } else {
    ShowWindow(false);
  }
}

void CSisReport::OnCommand(int32_t id, Notify code) {
  // At the end of a scroll, low-level instances repaint the list at once (the
  // backend shows the window again); the rows themselves do not change.
  if (id == layout_.listId && code == Notify::EndScroll) {
    if (layout_.repaintAtEndScroll && IsVisible()) ShowWindow(true);
    return;
  }
  Dialog::OnCommand(id, code);
}

}  // namespace sis
