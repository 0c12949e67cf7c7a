// The headless backend's log and answers, and the user actions it delivers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sis/platform/dialog.h"
#include "sis/platform/headless_backend.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"
#include "sis/platform/user_action.h"

// The resource data every probe dialog and string comes from; the fixture wraps it in a module and
// makes that module current.
const SisResourceData* ProbeResources();

namespace sis {
namespace {

namespace fs = std::filesystem;

// A dialog whose logic records the notifications it gets; OK is refused while
// the edit holds "bad".
class ProbeDialog : public Dialog {
 public:
  // Template 100 is the one logged as "DIALOG 100 Probe dialog", so it is the template the
  // headless backend draws the controls from.
  ProbeDialog() : Dialog(100) {}
  // What is set here is what the first snapshot in the modal test records: two combo items, the
  // slider range 0 to 50, two tabs, one list row and a disabled Apply button.
  bool OnInitDialog() override {
    Item(1004)->AddItem(L"Relay");
    Item(1004)->AddItem(L"PWM");
    Item(1004)->SetSelection(0);
    Item(1006)->SetRange(0, 50);
    Item(1007)->SetRange(0, 3);
    Item(1008)->AddItem(L"Main");
    Item(1008)->AddItem(L"More");
    Item(1008)->SetSelection(0);
    Item(1009)->AddItem(L"A");
    // Column 1 of row 0; the snapshot shows the columns joined by a tab, logged escaped as "A\t1".
    Item(1009)->SetItemText(0, 1, L"1");
    Item(1010)->Enable(false);
    return true;
  }
  void OnCommand(int32_t id, Notify code) override {
    // Each note is "id:code" with the notification as its integer, e.g. a click on 1001 gives
    // "1001:0".
    notes.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(code)));
    // Forwarding keeps the base dialog's own handling of the notification.
    Dialog::OnCommand(id, code);
  }
  // Returning without calling the base keeps the dialog open, and the warning box takes the next
  // answer in the file.
  void OnOK() override {
    if (Item(300)->Text() == L"bad") {
      MessageBox(BoxKind::Warning, L"Machine\nThe value is wrong");
      return;
    }
    Dialog::OnOK();
  }
  std::vector<std::string> notes;
};

class ReportProbe : public Dialog {
 public:
  ReportProbe() : Dialog(101) {}
  // Rows added to list 1001 are written as ROW lines when the window is shown.
  int32_t ReportListId() const override { return 1001; }
};

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep each test's log and answers in a directory of their own.
    dir_ = fs::temp_directory_path() / ("sis-headless-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    log_ = (dir_ / "ui.log").string();
    answers_ = (dir_ / "answers.txt").string();
    // The headless backend reads these variables to find where to write its log and where to take
    // its answers.
    setenv("SIS_UI_LOG", log_.c_str(), 1);
    setenv("SIS_UI_ANSWERS", answers_.c_str(), 1);
    // Reset before each test, together with the default headless backend's answers, so answers
    // left by an earlier test do not carry over.
    SetBackend(nullptr);
    DefaultHeadlessBackend().ResetAnswers();
  }
  void TearDown() override {
    unsetenv("SIS_UI_LOG");
    unsetenv("SIS_UI_ANSWERS");
    DefaultHeadlessBackend().ResetAnswers();
    fs::remove_all(dir_);
  }
  // Overwrites the whole answers file with the given lines.
  void Answers(const std::string& lines) { std::ofstream(answers_) << lines; }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The log without the control snapshots, for tests about the event lines.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& l : Log()) {
      // rfind(prefix, 0) is 0 only when the line starts with the prefix, so a line is kept only
      // when none of the four snapshot prefixes match.
      if (l.rfind("CTRL ", 0) && l.rfind("ITEM ", 0) && l.rfind("RANGE ", 0) && l.rfind("END ", 0)) out.push_back(l);
    }
    return out;
  }

  // Members are built in declaration order, so the module exists before the guard makes it
  // current, and the guard goes first on teardown.
  ResourceModule module_{ProbeResources(), nullptr};
  ModuleStateGuard guard_{module_};
  fs::path dir_;
  std::string log_;
  std::string answers_;
};

TEST_F(Headless, BoxesTakeTheirAnswersInOrderAndDefaultsAfter) {
  // The "file" answer cannot answer a box: it is logged as REFUSED and skipped. Once the answers
  // run out, a question gets No and an information box gets OK.
  Answers("yes\nno\nok\nfile /tmp/x\n");
  EXPECT_EQ(MessageBox(BoxKind::Question, L"Bench\nReset now?"), kIdYes);
  EXPECT_EQ(MessageBox(BoxKind::Question, L"Bench\nReset now?"), kIdNo);
  EXPECT_EQ(MessageBox(BoxKind::Error, L"Bench\nC:\\path"), kIdOk);
  EXPECT_EQ(MessageBox(BoxKind::Question, L"Q"), kIdNo);  // "file" does not answer a box
  EXPECT_EQ(MessageBox(BoxKind::Question, L"Q"), kIdNo);  // none left: No
  EXPECT_EQ(MessageBox(BoxKind::Information, L"I"), kIdOk);
  const std::vector<std::string> expected = {
      "MSGBOX question Bench\\nReset now?", "MSGBOX question Bench\\nReset now?", "MSGBOX error Bench\\nC:\\\\path",
      "MSGBOX question Q",                  "REFUSED file /tmp/x",                 "MSGBOX question Q",
      "MSGBOX information I"};
  EXPECT_EQ(Log(), expected);
}

TEST_F(Headless, ModalDialogWritesItsStateAndFollowsTheAnswers) {
  Answers(
      "click 1001\n"     // check box
      "select 1004 1\n"  // combo
      "type 300 bad\n"
      "ok\n"             // refused by the dialog: a warning box follows
      "ok\n"             // answers the warning
      "slide 1006 70\n"  // clamped to the range
      "spin 1007 -1\n"   // already at the bottom
      "tab 1008 1\n"
      "click 1003\n"     // radio
      "click 1010\n"     // disabled: refused
      "click 4242\n"     // unknown: refused
      "help 300\n"
      "type 300 good\n"
      "ok\n");
  ProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  const std::vector<std::string> events = {
      "DIALOG 100 Probe dialog", "MSGBOX warning Machine\\nThe value is wrong", "REFUSED click 1010",
      "REFUSED click 4242",      "HELP Help for the edit box"};
  EXPECT_EQ(Events(), events);
  // Only actions that were carried out leave a note. The refused clicks and the help request leave
  // none, but the clamped slide and the spin already at its bottom still notify.
  const std::vector<std::string> notes = {"1010:7", "1001:0", "1004:1", "300:2", "1006:3", "1007:4",
                                          "1008:5", "1003:0", "300:2"};
  EXPECT_EQ(dialog.notes, notes);

  // The first snapshot, whole.
  const std::vector<std::string> log = Log();
  const std::vector<std::string> first(log.begin() + 1, log.begin() + 1 + 20);
  // In each CTRL line the first number follows enabled (the disabled Apply shows 0), and the
  // slider's position appears as the fourth number.
  const std::vector<std::string> snapshot = {
      "CTRL 100 1 button 1 1 0 0 0 OK",
      "CTRL 100 2 button 1 1 0 0 0 Cancel",
      "CTRL 100 300 edit 1 1 0 0 0 abc",
      "CTRL 100 1000 static 1 1 0 0 0 Label",
      "CTRL 100 1001 check 1 1 0 0 0 Option",
      "CTRL 100 1002 radio 1 1 0 0 0 First",
      "CTRL 100 1003 radio 1 1 0 0 0 Second",
      "CTRL 100 1004 combo 1 1 0 0 0 Relay",
      "ITEM 100 1004 0 Relay",
      "ITEM 100 1004 1 PWM",
      "CTRL 100 1006 slider 1 1 0 0 0 ",
      "RANGE 100 1006 0 50",
      "CTRL 100 1007 spin 1 1 0 0 0 ",
      "CTRL 100 1008 tab 1 1 0 0 0 ",
      "ITEM 100 1008 0 Main",
      "ITEM 100 1008 1 More",
      "CTRL 100 1009 list 1 1 0 0 -1 ",
      "ITEM 100 1009 0 A\\t1",
      "CTRL 100 1010 button 0 1 0 0 0 Apply",
      "END 100",
  };
  EXPECT_EQ(first, snapshot);
  // After the slide, the slider stands at its top.
  bool sawSlid = false;
  // "slide 1006 70" is clamped to the range top, so the slider is logged at 50.
  for (const auto& l : log) sawSlid = sawSlid || l == "CTRL 100 1006 slider 1 1 0 50 0 ";
  EXPECT_TRUE(sawSlid);
  // Once DoModal returns the window is gone, and Item finds no control.
  EXPECT_TRUE(dialog.Item(1003) == nullptr);  // controls go with the window
}

TEST_F(Headless, ModalDialogWithoutAnswerIsCancelled) {
  ProbeDialog dialog;
  // With no answers the dialog is cancelled, and only its opening line is logged.
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_EQ(Events(), std::vector<std::string>{"DIALOG 100 Probe dialog"});
}

TEST_F(Headless, ReportWindowShowsItsRowsAndHides) {
  ReportProbe report;
  // Create makes a modeless window. Its rows are logged only when it is shown.
  ASSERT_TRUE(report.Create());
  report.SetTitle(L"Errors Bench");
  report.Item(1001)->AddItem(L"OUTPUT 1");
  report.Item(1001)->AddItem(L"Bad\\code");
  report.ShowWindow(true);
  report.ShowWindow(false);
  // A hide while already hidden writes nothing, so REPORT-HIDDEN appears once.
  report.ShowWindow(false);  // already hidden: nothing more
  const std::vector<std::string> expected = {"REPORT Errors Bench", "ROW OUTPUT 1", "ROW Bad\\\\code",
                                             "REPORT-HIDDEN Errors Bench"};
  EXPECT_EQ(Events(), expected);
}

TEST_F(Headless, FileDialogTakesAPathOrIsCancelled) {
  // The path after "file" is taken whole, space included. The second call takes "cancel" and the
  // third finds no answer; both return false.
  Answers("file /data/map one.ess\ncancel\n");
  std::string path;
  EXPECT_TRUE(FileOpenDialog(L"Importing Injection map", L"Quorex map (*.ess)|*.ess||", path));
  EXPECT_EQ(path, "/data/map one.ess");
  EXPECT_FALSE(FileOpenDialog(L"Importing Injection map", L"", path));
  EXPECT_FALSE(FileOpenDialog(L"Importing Injection map", L"", path));
  Beep();
  const std::vector<std::string> expected = {"FILEOPEN Importing Injection map", "FILEOPEN Importing Injection map",
                                             "FILEOPEN Importing Injection map", "BEEP"};
  EXPECT_EQ(Log(), expected);
}

// A window 300 pixels tall shown 100 pixels tall: positions 0 to 200.
TEST(DialogScroll, RequestsMoveWithinTheHiddenHeight) {
  using R = Dialog::ScrollRequest;
  struct Case {
    R request;
    int32_t from, track, moved, at;
  } cases[] = {
      {R::LineDown, 0, 0, 10, 10},     {R::LineUp, 5, 0, -5, 0},      {R::PageDown, 150, 0, 50, 200},
      {R::PageUp, 150, 0, -100, 50},   {R::Top, 120, 0, -120, 0},     {R::Bottom, 120, 0, 80, 200},
      {R::Track, 0, 250, 200, 200},    {R::Track, 50, -3, -50, 0},    {R::LineDown, 200, 0, 0, 200},
  };
  for (const Case& c : cases) {
    Dialog dialog(100);
    dialog.SetVerticalScroll(100, 300, 10);
    // Tracking to the start position first places the view before the request under test.
    dialog.Scroll(R::Track, c.from);
    EXPECT_EQ(dialog.Scroll(c.request, c.track), c.moved) << static_cast<int>(c.request) << " from " << c.from;
    EXPECT_EQ(dialog.ScrollPosition(), c.at) << static_cast<int>(c.request) << " from " << c.from;
  }
}

TEST_F(Headless, AFittingHeightOrANewOpeningRemovesTheScrollBar) {
  Dialog dialog(100);
  dialog.SetVerticalScroll(100, 300, 10);
  dialog.Scroll(Dialog::ScrollRequest::Bottom);
  // Once the view height equals the content height the scroll bar goes, the position drops to 0
  // and further requests move nothing.
  dialog.SetVerticalScroll(300, 300, 10);
  EXPECT_FALSE(dialog.Scrolls());
  EXPECT_EQ(dialog.ScrollPosition(), 0);
  EXPECT_EQ(dialog.Scroll(Dialog::ScrollRequest::LineDown), 0);

  dialog.SetVerticalScroll(100, 300, 10);
  dialog.Scroll(Dialog::ScrollRequest::Bottom);
  // Opening the dialog again also clears the scroll state left from before.
  dialog.DoModal();  // no answer: cancelled
  EXPECT_FALSE(dialog.Scrolls());
  EXPECT_EQ(dialog.ScrollPosition(), 0);
}

TEST(UserAction, ParsesTheAnswerWords) {
  struct Case {
    const char* line;
    bool ok;
    UserAction::Kind kind;
    int32_t control;
    int32_t value;
    std::wstring text;
  };
  // The cases show that hex control ids parse ("0x10" becomes 16), "+1" gives 1, "\n" in typed
  // text becomes a newline and inner spaces are kept. A tab without a value, a non-number, an
  // unknown word and a click with an extra value are all refused.
  const Case cases[] = {
      {"click 5", true, UserAction::Kind::Click, 5, 0, L""},
      {"check 1001 1", true, UserAction::Kind::Check, 1001, 1, L""},
      {"select 1004 -1", true, UserAction::Kind::Select, 1004, -1, L""},
      {"type 300 two  words\\nline", true, UserAction::Kind::Type, 300, 0, L"two  words\nline"},
      {"type 300 ", true, UserAction::Kind::Type, 300, 0, L""},
      {"spin 7 +1", true, UserAction::Kind::Spin, 7, 1, L""},
      {"slide 0x10 5", true, UserAction::Kind::Slide, 16, 5, L""},
      {"tab 8", false, UserAction::Kind::Tab, 8, 0, L""},
      {"click x", false, UserAction::Kind::Click, 0, 0, L""},
      {"press 5", false, UserAction::Kind::Click, 0, 0, L""},
      {"click 5 6", false, UserAction::Kind::Click, 5, 0, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    UserAction a;
    // ASSERT stops a case whose parse result is wrong. Refused lines are not checked field by
    // field.
    ASSERT_EQ(ParseUserAction(c.line, a), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.control, c.control);
    EXPECT_EQ(a.value, c.value);
    EXPECT_EQ(a.text, c.text);
  }
}

TEST_F(Headless, PropertySheetShowsItsActivePage) {
  class Page : public PropertyPage {
   public:
    Page() : PropertyPage(100) {}
    // Returning false keeps the page active. The first tab switch is refused while the edit holds
    // "bad", and the second switch, after "fine" is typed, goes through.
    bool OnKillActive() override { return Item(300)->Text() != L"bad"; }
    void OnOK() override { applied = true; }
    bool applied = false;
  };
  Page first, second;
  PropertySheet sheet(L"Outputs Bench");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  // Both pages share template 100, so the answers address the same edit 300 on whichever page is
  // active.
  Answers("type 300 bad\ntab 12320 1\ntype 300 fine\ntab 12320 1\nok\n");
  EXPECT_EQ(sheet.DoModal(), kIdOk);
  EXPECT_TRUE(first.applied);
  EXPECT_TRUE(second.applied);
  // The sheet is logged once, under the page template and the sheet's title.
  EXPECT_EQ(Events(), std::vector<std::string>{"DIALOG 100 Outputs Bench"});
}

}  // namespace
}  // namespace sis
