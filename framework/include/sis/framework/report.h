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
#include <string>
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

class CSisReport : public Dialog {
 public:
  // `labels`: one per part, upper-cased here.
  CSisReport(const ReportLayout& layout, std::wstring title, const std::vector<std::wstring>& labels);

  // Index -1: the general line; 0..n-1: a part's line; anything else is
  // ignored. Rebuilds the rows when the window exists.
  void SetLine(int32_t index, std::wstring text);
  // Replaces the parts by one empty line per label, for reports whose parts
  // change at every check (one per frame of a list). Rows unchanged until the
  // next SetLine or Rebuild.
  void SetParts(const std::vector<std::wstring>& labels);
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
  const std::wstring& PartLine(int32_t index) const { return lines_.at(static_cast<size_t>(index)); }
  const std::wstring& PartLabel(int32_t index) const { return labels_.at(static_cast<size_t>(index)); }
  int32_t PartCount() const { return static_cast<int32_t>(lines_.size()); }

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
  std::wstring reportTitle_;
  std::wstring general_;
  std::vector<std::wstring> lines_;
  std::vector<std::wstring> labels_;
};

}  // namespace sis

#endif
