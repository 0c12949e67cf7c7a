// A plug-in test session over the trial host library: a host with the
// scripted user interface, a Trimset built with TrimsetBuilder, its plug-ins
// loaded and opened, and what the session observed (boxes, dialogs, report
// windows, Trimset values, transmissions, the trace).
//
// Dialogs are driven by control ids, the names the plug-in's resource script
// gives them (namespace <plugin>::res of "resource_ids.h"):
//
//   session.Dialog("Output 1", [&](DialogDriver& d) {
//     d.Select(vt6cmd::res::kCode, 5).Type(vt6cmd::res::kParameter, "150");
//     EXPECT_TRUE(d.Item(vt6cmd::res::kParameter)->IsEnabled());
//     d.Ok();
//   });
//   session.Box("must be reset", "yes");
//   ASSERT_TRUE(session.Begin("CMDSET_0"));
//
// Boxes and dialogs without an answer queued are answered as a user who
// never chose would (boxes OK, questions No, dialogs cancelled).
#ifndef SIS_TESTKIT_SESSION_H
#define SIS_TESTKIT_SESSION_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sis/host/host.h"
#include "sis/host/scripted_ui.h"
#include "sis/platform/control.h"
#include "sis/platform/dialog.h"
#include "sis/testkit/trimset_builder.h"

namespace sis::testkit {

struct SessionOptions {
  int32_t language = 1033;  // 1036: the French satellite
  // False: no user interface of the host; the platform's default (headless)
  // backend answers, as in a batch host.
  bool scriptedUi = true;
};

// A modal dialog as the test drives it. Each action fails the test when the
// dialog refuses it.
class DialogDriver {
 public:
  explicit DialogDriver(sis::Dialog& dialog) : dialog_(dialog) {}
  sis::Dialog& Raw() { return dialog_; }
  std::string Title() const;
  int32_t TemplateId() const;
  // The control, or null (and a failure) when the active pane has none.
  sis::Control* Item(int32_t id);
  std::string Text(int32_t id);  // UTF-8
  bool Ended() const { return dialog_.IsEnded(); }

  DialogDriver& Click(int32_t id);
  DialogDriver& Check(int32_t id, bool on);
  DialogDriver& Select(int32_t id, int32_t index);
  DialogDriver& Type(int32_t id, const std::string& text);
  DialogDriver& Slide(int32_t id, int32_t position);
  DialogDriver& Spin(int32_t id, int32_t delta);
  DialogDriver& Tab(int32_t id, int32_t page);
  DialogDriver& Help(int32_t id);
  void Ok() { dialog_.OnOK(); }
  void Cancel() { dialog_.OnCancel(); }

 private:
  DialogDriver& Act(const std::string& word);
  sis::Dialog& dialog_;
};

// Letters and digits kept, anything else '_'.
std::string CaseNameOf(const std::string& what);
// Names the cases of a parameterised test after their `what` text:
// INSTANTIATE_TEST_SUITE_P(Cases, Fixture, ::testing::ValuesIn(kCases), CaseName());
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseNameOf(info.param.what);
  }
};
class Session {
 public:
  explicit Session(SessionOptions options = {});
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- Life ---------------------------------------------------------------------
  // Attaches the built Trimset and loads its plug-ins (a failure fails the test).
  void Load(const TrimsetBuilder& builder);
  // Load, then the run verbs.
  void Open(const TrimsetBuilder& builder);
  bool Begin(const std::string& action) { return host.Begin(instance, action); }
  void Pump() { host.Pump(); }
  bool Save() { return host.Save(instance); }
  void Connect() { host.Connect(instance); }
  // A change made by the user: stored, then the watching plug-ins' change verbs.
  bool Set(const std::string& name, const Datum& value) { return host.SetValue(instance, name, value); }
  // A word table from its fields (word 1 on).
  bool SetWords(const std::string& name, const std::vector<uint16_t>& fields);
  // A verb export of the (first) plug-in.
  bool Call(const std::string& verb, const std::string& name);
  // A text export of the (first) plug-in.
  std::string Display(const std::string& exportName, int32_t a, int32_t b, int32_t c);
  // A value text export (value, flag; no instance) of the (first) plug-in.
  std::string Format(const std::string& exportName, int32_t value, int32_t flag);

  // --- User interface -----------------------------------------------------------
  // The next box: contains `expect`, answered with `button` ("ok", "yes", "no"; "": the default).
  void Box(const std::string& expect, const std::string& button = "");
  // The next dialog: `expect` is a part of its title or its template number.
  void Dialog(const std::string& expect, std::function<void(DialogDriver&)> drive);
  // The next file dialog: `path` chosen ("" cancels).
  void File(const std::string& expect, const std::string& path);
  // A modeless window shown now (`expect`: a part of its title or its template
  // number), driven at once as the user would; false (and a failure) when none
  // is shown. The host's events follow each drive.
  bool Window(const std::string& expect, std::function<void(DialogDriver&)> drive);
  // Whether such a window is shown now.
  bool WindowShown(const std::string& expect) const { return ui.ShownWindow(expect) != nullptr; }
  // Boxes shown, "kind: text" (kind: error, warning, question, information).
  std::vector<std::string> Boxes() const;
  std::string LastBox() const;  // its text, "" when none was shown
  size_t BoxCount() const { return ui.Messages().size(); }
  // Titles of the modal dialogs shown, in order.
  std::vector<std::string> Dialogs() const;
  // Help popups' texts (line breaks as "\n" escapes).
  std::vector<std::string> Helps() const;
  // Rows of the last report window shown (empty when none).
  std::vector<std::string> ReportRows() const;
  // Rows of the visible report window whose title starts with `title` (empty when none).
  std::vector<std::string> ReportRows(const std::string& title) const;
  std::vector<std::string> TakeFaults() { return ui.TakeFaults(); }

  // --- Trimset and machine ------------------------------------------------------
  sis::host::Variable& Var(const std::string& name);
  std::vector<uint16_t> Words(const std::string& name) { return Var(name).words; }
  std::string Text(const std::string& name) { return Var(name).text; }
  // What the plug-in last wrote with a store code, or null.
  const Datum* Stored(int32_t code, const std::string& name) const;
  std::string StoredText(int32_t code, const std::string& name) const;
  // Transmissions, "VARIABLE:value".
  std::vector<std::string> Sent() const;
  // Whether `action` of this instance was answered finished.
  bool Finished(const std::string& action) const;
  // ACTIONDLL calls with this code and name since call `from`.
  size_t CountCalls(int32_t code, const std::string& name, size_t from = 0) const;

  sis::host::Host host;
  sis::host::ScriptedUi ui;
  sis::host::Trimset* ts = nullptr;  // set by Load
  int32_t instance = 1;
};

}  // namespace sis::testkit

#endif
