// The configuration error report window: template, labels, rows, showing and
// hiding.
#include <memory>
#include <stdexcept>

#include "fixture.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/instance.h"
#include "sis/framework/report.h"
#include "sis/platform/user_action.h"

namespace sis::testing {
namespace {

// Level 3 and the parts P0 and P1, whose labels the instance reads when it builds its report.
class Report : public FrameworkTest {
 protected:
  Report() {
    // Level 3 is the level whose report repaints at the end of a scroll; the end-scroll test sets
    // 4 to see no repaint.
    inst.level = 3;
    inst.partNames = {"P0", "P1"};
    host.Answer(code::kLabel, "P0", Reply::Text("Output one"));
    // P1's label read fails, so the instance shows a data error box and uses an empty heading.
    host.Answer(code::kLabel, "P1", Reply::Fail(code::kDataError));
  }
  // A created report with both part lines, the events of its making cleared.
  std::unique_ptr<CSisReport> Created(const ReportLayout& layout = ReportLayout{}) {
    auto report = std::make_unique<CSisReport>(layout, L"Errors Bench", kLabels);
    EXPECT_TRUE(report->Create());
    ui.events.clear();
    return report;
  }
  // The row texts of the report's list, or none when the list control is missing.
  static std::vector<std::string> Rows(const CSisReport& report) {
    std::vector<std::string> rows;
    const Control* list = report.Item(report.ReportListId());
    for (int32_t i = 0; list && i < list->ItemCount(); ++i) rows.push_back(Utf8(list->ItemText(i)));
    return rows;
  }

  // The second label is empty, as after an unreadable label.
  const std::vector<std::wstring> kLabels{L"Output one", L""};
  Instance inst{InstanceContext{link, 9, FrameTexts{res::kMajorError, res::kReportTitle}}};
};

TEST_F(Report, IsBuiltOnTemplate1010CreatedHiddenWithUpperCaseLabels) {
  CSisReport report(ReportLayout{}, L"Errors Bench", kLabels);
  // Labels are upper-cased when the report is constructed, before Create.
  EXPECT_EQ(Utf8(report.PartLabel(0)), "OUTPUT ONE");
  EXPECT_EQ(report.PartLabel(1), L"");

  ASSERT_TRUE(report.Create());
  // The window is created hidden and disabled; it appears only once it has a row.
  EXPECT_FALSE(report.IsVisible());
  EXPECT_FALSE(report.IsEnabled());
  EXPECT_EQ(report.Title(), L"Errors Bench");
  EXPECT_EQ(report.Width(), 355);
  EXPECT_EQ(report.Height(), 106);
  // Item 1 is the Close button, 1000 the group box with the fixed notice and 1001 the list.
  const Control* close = report.Item(1);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Text(), L"Close");
  const Control* group = report.Item(1000);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Utf8(group->Text()),
            "Incompatible configurations have been found, please, tune again to cancel these errors");
  const Control* list = report.Item(1001);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Kind(), ControlKind::List);
  for (const char* style : {"report", "single", "showselalways", "nocolumnheader", "nosortheader", "border"}) {
    EXPECT_TRUE(list->HasStyle(style)) << style;
  }
  EXPECT_EQ(list->ExtendedStyle(), kListGridLines | kListFullRowSelect | kListOneClickActivate);
  ASSERT_EQ(list->ColumnCount(), 1);
  // A single column, so each line takes one row.
  EXPECT_EQ(list->ColumnWidth(0), 1000);
}

TEST_F(Report, RowsAreRebuiltFromTheGeneralLineAndThePartLines) {
  struct Case {
    const char* what;
    const wchar_t* general;
    const wchar_t* part0;
    const wchar_t* part1;
    std::vector<std::string> rows;
  };
  // Rows come from the general line first, then each non-empty part line under its label, each
  // block ending in a blank row and split at "\n". An empty label still gives an empty heading
  // row.
  const Case cases[] = {
      {"nothing to say", L"", L"", L"", {}},
      {"general line", L"Unique configurations selected more than once", L"", L"",
       {"Unique configurations selected more than once", ""}},
      {"two lines under a label", L"", L"Twin\nParametric value", L"", {"OUTPUT ONE", "Twin", "Parametric value", ""}},
      {"unreadable label", L"", L"", L"Bad", {"", "Bad", ""}},
      {"all in order", L"G1\nG2", L"A", L"B", {"G1", "G2", "", "OUTPUT ONE", "A", "", "", "B", ""}},
  };
  // In "all in order": G1, G2, blank; OUTPUT ONE, A, blank; empty heading, B, blank, which is 9
  // rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = Created();
    // Index 0 up to the part count minus 1 is a part, -1 is the general line, and each call
    // rebuilds the rows.
    report->SetLine(0, c.part0);
    report->SetLine(1, c.part1);
    report->SetLine(-1, c.general);
    EXPECT_EQ(Rows(*report), c.rows);
    // Visible and enabled exactly when there is at least one row.
    EXPECT_EQ(report->IsVisible(), !c.rows.empty());
    EXPECT_EQ(report->IsEnabled(), !c.rows.empty());
  }
}

TEST_F(Report, EmptyingTheLastLineHidesAndAnIndexOutOfRangeChangesNothing) {
  auto report = Created();
  report->SetLine(-1, L"G");
  ASSERT_TRUE(report->IsVisible());
  ui.events.clear();

  // 2 and -2 are outside the range, so they are ignored without any rebuild.
  report->SetLine(2, L"ignored");
  report->SetLine(-2, L"ignored");
  EXPECT_TRUE(ui.events.empty());  // no rebuild
  EXPECT_EQ(Rows(*report), (std::vector<std::string>{"G", ""}));

  // Emptying the only line clears the rows and hides the window, with a single hidden event.
  report->SetLine(-1, L"");
  EXPECT_FALSE(report->IsVisible());
  EXPECT_TRUE(Rows(*report).empty());
  EXPECT_EQ(ui.events, std::vector<std::string>{"REPORT-HIDDEN Errors Bench"});
}

TEST_F(Report, LinesSetBeforeCreationAreKeptForTheFirstRebuild) {
  CSisReport report(ReportLayout{}, L"Errors Bench", kLabels);
  // Lines set before the window exists are stored and wait for the first rebuild.
  report.SetLine(0, L"A");
  EXPECT_FALSE(report.IsCreated());
  ASSERT_TRUE(report.Create());
  report.Rebuild();
  EXPECT_EQ(Rows(report), (std::vector<std::string>{"OUTPUT ONE", "A", ""}));
  EXPECT_TRUE(report.IsVisible());
}

// Refresh only shows or hides from the stored lines; it never repopulates the list.
TEST_F(Report, RefreshShowsOrHidesByContentWithoutRebuildingRows) {
  auto report = Created();
  report->SetLine(1, L"B");
  report->ShowWindow(false);
  // The list is emptied by hand to prove Refresh leaves the rows alone.
  report->Item(report->ReportListId())->DeleteAllItems();
  report->Refresh();
  EXPECT_TRUE(report->IsVisible());
  EXPECT_TRUE(Rows(*report).empty());  // rows as they were

  report->SetLine(1, L"");
  report->ShowWindow(true);
  report->Refresh();
  EXPECT_FALSE(report->IsVisible());
}

TEST_F(Report, CloseEnterAndEscapeOnlyHide) {
  const struct {
    const char* what;
    void (*act)(CSisReport&);
  } cases[] = {
      {"Close button", [](CSisReport& r) { EXPECT_TRUE(DeliverUserAction(r, {UserAction::Kind::Click, 1, 0, {}})); }},
      {"Enter", [](CSisReport& r) { r.OnOK(); }},
      {"Escape", [](CSisReport& r) { r.OnCancel(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = Created();
    report->SetLine(-1, L"G");
    c.act(*report);
    // Each of the three only hides: the window stays created and keeps its two rows.
    EXPECT_FALSE(report->IsVisible());
    EXPECT_TRUE(report->IsCreated());
    EXPECT_EQ(Rows(*report).size(), 2u);
  }
}

TEST_F(Report, EndOfScrollRepaintsOnlyForLowLevelInstances) {
  // Level 3 repaints and level 4 does not, under the same layout.
  for (const auto& [level, repainted] : {std::pair{3, true}, std::pair{4, false}}) {
    inst.level = level;
    ReportLayout layout;
    layout.repaintAtEndScroll = true;  // as the instance's standard report asks
    // The report is owned by the instance, and the pointer stays valid while the instance holds
    // it.
    CSisReport* report = &inst.AddReport(layout, L"Errors Bench", kLabels);
    ASSERT_TRUE(report->Create());
    report->SetLine(-1, L"G");
    ui.events.clear();
    report->OnCommand(report->ReportListId(), Notify::EndScroll);
    // A repaint shows as one report event; the rows stay the same two.
    EXPECT_EQ(ui.With("REPORT Errors Bench").size(), repainted ? 1u : 0u) << level;
    EXPECT_EQ(Rows(*report).size(), 2u);
  }
}

TEST_F(Report, InstanceBuildsItWithTheTitleAndMachineAndReplacesTheOldOne) {
  // An empty general line and a line only for part 1 make one window; P1's failed label read shows
  // first.
  inst.BuildReport(ReportLines{L"", {L"", L"B"}}, 2);
  ASSERT_TRUE(inst.Report(0));
  EXPECT_FALSE(inst.Report(1));
  // Part labels are read with the integer 0, upper-cased; an unreadable one
  // is an empty heading, after the host error box.
  ASSERT_EQ(host.CallsWith(code::kLabel).size(), 2u);
  EXPECT_EQ(host.CallsWith(code::kLabel)[0]->sentCount, -1);
  // P1's failed label read shows this box and leaves the heading empty.
  EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox("Action canceled\nDll data error")});
  EXPECT_EQ(Utf8(inst.Report(0)->PartLabel(0)), "OUTPUT ONE");
  // The title is the report title text followed by "Bench".
  EXPECT_EQ(inst.Report(0)->Title(), L"Probe configuration errors Bench");
  EXPECT_TRUE(inst.Report(0)->IsVisible());
  EXPECT_EQ(Rows(*inst.Report(0)), (std::vector<std::string>{"", "B", ""}));

  // Nothing to say: no window until a line comes, then it is built and shown.
  inst.BuildReport(ReportLines{}, 2);
  ASSERT_TRUE(inst.Report(0));
  EXPECT_FALSE(inst.Report(1));
  EXPECT_FALSE(inst.Report(0)->IsCreated());
  EXPECT_FALSE(inst.Report(0)->IsVisible());
  // Refreshing a report with no line does not create its window.
  inst.RefreshReports();
  EXPECT_FALSE(inst.Report(0)->IsCreated());
  ui.events.clear();
  // The first line with content creates the window, builds it and shows it in one step.
  inst.Report(0)->SetLine(1, L"C");
  EXPECT_TRUE(inst.Report(0)->IsCreated());
  EXPECT_TRUE(inst.Report(0)->IsVisible());
  EXPECT_EQ(inst.Report(0)->Title(), L"Probe configuration errors Bench");
  EXPECT_EQ(Rows(*inst.Report(0)), (std::vector<std::string>{"", "C", ""}));
  // The report event comes first, then one event per row.
  EXPECT_EQ(ui.events, (std::vector<std::string>{"REPORT Probe configuration errors Bench", "ROW ", "ROW C", "ROW "}));
  inst.Report(0)->SetLine(1, L"");  // emptied again: hidden, kept
  EXPECT_TRUE(inst.Report(0)->IsCreated());
  EXPECT_FALSE(inst.Report(0)->IsVisible());
  // Destroying removes every report the instance holds.
  inst.DestroyReports();
  EXPECT_FALSE(inst.Report(0));
}

TEST_F(Report, ALayoutWithoutBlankAfterTheGeneralLineWhoseGeneralLineEmptiesTheParts) {
  // Without a blank after the general line, and with a general line that empties every part line.
  ReportLayout layout;
  layout.blankAfterGeneral = false;
  layout.generalClearsParts = true;
  auto report = Created(layout);
  report->SetLine(0, L"A");
  EXPECT_EQ(Rows(*report), (std::vector<std::string>{"OUTPUT ONE", "A", ""}));
  // The general line wiped part 0, so only its two rows remain, with no blank row after them.
  report->SetLine(-1, L"G1\nG2");
  EXPECT_EQ(Rows(*report), (std::vector<std::string>{"G1", "G2"}));
  EXPECT_EQ(report->PartLine(0), L"");
  // With every line now empty the window hides.
  report->SetLine(-1, L"");
  EXPECT_FALSE(report->IsVisible());
}

TEST_F(Report, PartsReplacedAtEachCheckKeepTheirLabelsAsWritten) {
  ReportLayout layout;
  // Labels are shown as written, not upper-cased.
  layout.upperCaseLabels = false;
  auto report = Created(layout);
  report->SetLine(1, L"old");
  // Three parts now: the old line is gone, the index that was out of range is in.
  report->SetParts({L"Frame 1, identifier 0x123", L"Frame 2", L"Frame 3"});
  EXPECT_EQ(report->PartCount(), 3);
  EXPECT_EQ(report->PartLine(1), L"");
  report->SetLine(2, L"E1\nE2");
  EXPECT_EQ(Rows(*report), (std::vector<std::string>{"Frame 3", "E1", "E2", ""}));
  // No part at all: a part line is ignored, the general line still shows.
  report->SetParts({});
  report->SetLine(0, L"lost");
  EXPECT_FALSE(report->HasPartLines());
  report->SetLine(-1, L"G");
  EXPECT_EQ(Rows(*report), (std::vector<std::string>{"G", ""}));
}

TEST_F(Report, SharedLabelsKeepTheirAccentsAndFollowEachReportsLayout) {
  // One label list shared by both reports; each applies its own layout's case.
  const SharedLabels labels = ShareLabels({L"Température d'eau", L"", L"Oil"});
  EXPECT_EQ(labels->All(), (std::vector<std::wstring>{L"Température d'eau", L"", L"Oil"}));
  ReportLayout asWritten;
  asWritten.upperCaseLabels = false;
  auto upper = Created();
  auto plain = Created(asWritten);
  upper->ShareParts(labels);
  plain->ShareParts(labels);
  ASSERT_EQ(upper->PartCount(), 3);
  // Upper-casing covers accented letters: é becomes É.
  EXPECT_EQ(upper->PartLabel(0), L"TEMPÉRATURE D'EAU");
  EXPECT_EQ(plain->PartLabel(0), L"Température d'eau");
  EXPECT_EQ(plain->PartLabel(1), L"");
  // PartLabel throws out of range, whereas SetLine ignores a bad index.
  EXPECT_THROW(plain->PartLabel(3), std::out_of_range);
  // Each report keeps its own lines; rows follow the parts' order, whatever
  // the order the lines came in.
  upper->SetLine(2, L"B");
  upper->SetLine(0, L"A");
  // Lines are kept per report, so setting them on upper leaves plain empty.
  EXPECT_EQ(plain->PartLine(2), L"");
  EXPECT_EQ(Rows(*upper), (std::vector<std::string>{"TEMPÉRATURE D'EAU", "A", "", "OIL", "B", ""}));
  upper->SetLine(0, L"");
  // Emptying part 0 removes its heading and its blank row with it.
  EXPECT_EQ(Rows(*upper), (std::vector<std::string>{"OIL", "B", ""}));
}

}  // namespace
}  // namespace sis::testing
