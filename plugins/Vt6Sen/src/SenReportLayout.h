// The three report windows of the measurement inputs (kSenReportWindow): a
// general line and one line per measurement under the measurement's label.
// The instance owns them; the checks reach them by index, so a window
// destroyed meanwhile is simply absent.
#ifndef VT6SEN_REPORT_LAYOUT_H
#define VT6SEN_REPORT_LAYOUT_H

#include <cstddef>
#include <functional>
#include <string>

#include "resource_ids.h"
#include "sis/framework/report.h"

namespace sen {

inline constexpr size_t kInputsReport = 0;
inline constexpr size_t kMapsReport = 1;
inline constexpr size_t kAverageReport = 2;

inline sis::ReportLayout ReportWindowLayout() {
  sis::ReportLayout layout;
  layout.templateId = vt6sen::res::kSenReportWindow;
  layout.listId = vt6sen::res::kSenReportList;
  layout.listStyle = sis::kListGridLines | sis::kListFullRowSelect;
  layout.blankAfterGeneral = false;
  layout.generalClearsParts = true;  // the general line replaces every measurement's line
  layout.repaintAtEndScroll = false;
  return layout;
}

// The report window at an index, or null when it does not exist.
using ReportFinder = std::function<sis::CSisReport*(size_t)>;

// Sets a line of a report window when it exists.
inline void SetReportLine(const ReportFinder& reports, size_t report, int32_t index, std::wstring text) {
  if (sis::CSisReport* window = reports(report)) window->SetLine(index, std::move(text));
}

}  // namespace sen

#endif
