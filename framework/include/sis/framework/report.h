// CSisReport: a modeless configuration error report window. It lists a
// general line and one line per part under the part's label; it is hidden
// when it has nothing to say. Close, Enter and Escape hide it; it is destroyed
// only by its instance (close verb, start of a run, library end).
//
// A plug-in may keep any number of them; each takes its template, list and
// row layout from a ReportLayout and its title and labels from the plug-in.
#ifndef SIS_FRAMEWORK_REPORT_H
#define SIS_FRAMEWORK_REPORT_H

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sis/framework/framework_ids.h"
#include "sis/platform/dialog.h"

namespace sis {

// Cuts `text` at every "\n" and adds each piece as a row of `list`, in order
// (a text ending with "\n" gives a last, empty row).
void AddTextRows(Control& list, const std::wstring& text);

struct ReportLayout {
  int32_t templateId = res::kReportWindow;  // the framework's own window
  int32_t listId = res::kReportList;
  uint32_t listStyle = kListGridLines | kListFullRowSelect | kListOneClickActivate;
  bool blankAfterGeneral = true;    // an empty row follows the general line
  bool generalClearsParts = false;  // setting the general line empties every part line
  bool repaintAtEndScroll = false;  // the list is shown again at the end of a scroll
  bool upperCaseLabels = true;      // part labels shown in upper case
};

// Part labels as written, one per part, kept as one UTF-8 text: an instance
// keeps them as long as its reports, and the reports that list the same parts
// share one copy.
class ReportLabels {
 public:
  explicit ReportLabels(const std::vector<std::wstring>& labels);
  size_t Count() const { return ends_.size(); }
  std::wstring Label(size_t index) const;
  std::vector<std::wstring> All() const;

 private:
  std::string text_;
  std::vector<uint32_t> ends_;  // where each label ends in text_
};
using SharedLabels = std::shared_ptr<const ReportLabels>;
SharedLabels ShareLabels(const std::vector<std::wstring>& labels);

class CSisReport : public Dialog {
 public:
  // `labels`: one per part, shown upper-cased when the layout says so.
  CSisReport(const ReportLayout& layout, const std::wstring& title, const std::vector<std::wstring>& labels);

  // Index -1: the general line; 0..n-1: a part's line; anything else is
  // ignored. Rebuilds the rows when the window exists.
  void SetLine(int32_t index, std::wstring text);
  // Replaces the parts by one empty line per label, for reports whose parts
  // change at every check (one per frame of a list). Rows unchanged until the
  // next SetLine or Rebuild.
  void SetParts(const std::vector<std::wstring>& labels);
  // The same with labels shared with other reports (null: no part).
  void ShareParts(SharedLabels labels);
  // Creates the window when it first has a line to show instead of now: an
  // instance whose checks find nothing keeps no window. Until then the
  // report holds its lines only (IsCreated() is false).
  void CreateWhenShown();
  // Shows the window when any line is set, hides it otherwise; rows unchanged.
  void Refresh();
  // Rebuilds the rows from the lines and shows or hides the window.
  void Rebuild();
  bool HasLines() const;
  bool HasPartLines() const;

  const std::wstring& GeneralLine() const { return general_; }
  // A part's line and its label as shown; std::out_of_range past the parts.
  const std::wstring& PartLine(int32_t index) const;
  std::wstring PartLabel(int32_t index) const;
  int32_t PartCount() const { return labels_ ? static_cast<int32_t>(labels_->Count()) : 0; }

  bool OnInitDialog() override;
  void OnOK() override { ShowWindow(false); }
  void OnCancel() override { ShowWindow(false); }
  void OnCommand(int32_t id, Notify code) override;
  int32_t ReportListId() const override { return layout_.listId; }

 private:
  // The window of a CreateWhenShown report once it has a line; true when it exists.
  bool CreateIfShown();

  ReportLayout layout_;
  bool createWhenShown_ = false;
  std::string reportTitle_;  // UTF-8 until the window is built
  std::wstring general_;
  // The part lines that are not empty, by ascending part index: most parts
  // of most checks have nothing to say.
  std::vector<std::pair<int32_t, std::wstring>> lines_;
  SharedLabels labels_;
};

}  // namespace sis

#endif
