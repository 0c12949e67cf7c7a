/*
 * Report window listing a general text and per-part lines under part labels. Labels are packed
 * once as UTF-8 with end offsets and may be shared. Part lines are kept sorted by index, so
 * lookups use a binary search. Setting a line or asking to show creates the window once it has
 * lines and showing was asked for, then rebuilds the list; Refresh hides the window when nothing
 * is left.
 */
#include "sis/framework/report.h"

#include <algorithm>
#include <stdexcept>

#include "sis/platform/control.h"
#include "sis/platform/text.h"

namespace sis {
namespace {

// The first held line of part `index` or of a later part.
template <typename Lines>
auto LineAt(Lines& lines, int32_t index) {
  // Lines are sorted by part index, so lower_bound finds the first line at or after that index.
  return std::lower_bound(lines.begin(), lines.end(), index,
                          [](const auto& line, int32_t i) { return line.first < i; });
}

}  // namespace

ReportLabels::ReportLabels(const std::vector<std::wstring>& labels) {
  ends_.reserve(labels.size());
  for (const auto& label : labels) {
    text_ += WideToUtf8(label);
    // E.g. labels "ab" and "c" give text "abc" and ends 2, 3.
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
  text_.shrink_to_fit();
}

std::wstring ReportLabels::Label(size_t index) const {
  const uint32_t start = index == 0 ? 0 : ends_.at(index - 1);
  // Label 1 then starts at 2 with length 1; at() throws for an index out of range.
  return Utf8ToWide(std::string_view(text_).substr(start, ends_.at(index) - start));
}

std::vector<std::wstring> ReportLabels::All() const {
  std::vector<std::wstring> labels;
  labels.reserve(Count());
  for (size_t i = 0; i < Count(); ++i) labels.push_back(Label(i));
  return labels;
}

SharedLabels ShareLabels(const std::vector<std::wstring>& labels) {
  return std::make_shared<const ReportLabels>(labels);
}

CSisReport::CSisReport(const ReportLayout& layout, const std::wstring& title, const std::vector<std::wstring>& labels)
    : Dialog(layout.templateId), layout_(layout), reportTitle_(WideToUtf8(title)) {
  SetParts(labels);
}

void CSisReport::SetParts(const std::vector<std::wstring>& labels) {
  ShareParts(labels.empty() ? nullptr : ShareLabels(labels));
}

void CSisReport::ShareParts(SharedLabels labels) {
  // An empty label set is held as null, and every line is dropped because the indices referred to
  // the old parts.
  labels_ = labels && labels->Count() != 0 ? std::move(labels) : nullptr;
  lines_.clear();
}

const std::wstring& CSisReport::PartLine(int32_t index) const {
  static const std::wstring kEmpty;
  if (index < 0 || index >= PartCount()) throw std::out_of_range("report part");
  const auto at = LineAt(lines_, index);
  // A part with no held line reads as empty.
  return at != lines_.end() && at->first == index ? at->second : kEmpty;
}

std::wstring CSisReport::PartLabel(int32_t index) const {
  if (index < 0 || index >= PartCount()) throw std::out_of_range("report part");
  std::wstring label = labels_->Label(static_cast<size_t>(index));
  return layout_.upperCaseLabels ? UpperWide(label) : label;
}

bool CSisReport::OnInitDialog() {
  SetTitle(Utf8ToWide(reportTitle_));
  if (Control* list = Item(layout_.listId)) {
    list->SetExtendedStyle(layout_.listStyle);
    list->InsertColumn(0, L"", 1000);
  }
  return true;
}

bool CSisReport::HasPartLines() const { return !lines_.empty(); }

bool CSisReport::HasLines() const { return !general_.empty() || HasPartLines(); }

void CSisReport::SetLine(int32_t index, std::wstring text) {
  if (index == -1) {
    general_ = std::move(text);
    // With generalClearsParts, a new general line drops every part line.
    if (layout_.generalClearsParts) lines_.clear();
  } else if (index >= 0 && index < PartCount()) {
    const auto at = LineAt(lines_, index);
    const bool held = at != lines_.end() && at->first == index;
    // An empty text removes the part's line; inserting at the lower bound keeps the order.
    if (text.empty()) {
      if (held) lines_.erase(at);
    } else if (held) {
      at->second = std::move(text);
    } else {
      lines_.emplace(at, index, std::move(text));
    }
  } else {
    // Other indices change nothing and cause no rebuild.
    return;
  }
  if (CreateIfShown()) Rebuild();
}

void CSisReport::CreateWhenShown() {
  createWhenShown_ = true;
  if (CreateIfShown()) Rebuild();
}

bool CSisReport::CreateIfShown() {
  // The window is created only after CreateWhenShown and once some line is held.
  if (!IsCreated() && createWhenShown_ && HasLines()) Create();
  return IsCreated();
}

void AddTextRows(Control& list, const std::wstring& text) {
  size_t start = 0;
  // Each line break starts a new row and the rest becomes the last row, so "a\nb\n" gives "a", "b"
  // and an empty row.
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
  // Each part gives a label row, its line and an empty row.
  for (const auto& [index, line] : lines_) AddTextRows(*list, PartLabel(index) + L"\n" + line + L"\n");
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
    // A window with no lines is hidden, not destroyed.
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
