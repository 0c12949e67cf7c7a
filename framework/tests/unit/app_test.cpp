// The run, close, save and change frames of the application object, with an
// instance class whose checks the test scripts.
#include <functional>
#include <memory>
#include <string>

#include "fixture.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/begin_gate.h"
#include "sis/framework/plugin_app.h"

namespace sis::testing {
namespace {

// What the scripted instance's hooks answer and count.
struct Script {
  // Value ReadConfiguration returns. False makes the run fail: the instance is left with only
  // kConfigError, the major error box is shown and the action is finished.
  bool readOk = true;
  // Value FinalCheck returns at close. False leaves kConfigError on the closed instance, and a
  // later save is vetoed.
  bool finalOk = true;
  // Copied into checkLines on every read; after a successful run the report window is built from
  // these lines.
  ReportLines lines;
  // Copied into partNames on every read; the fixture answers a label for each of these two names.
  std::vector<std::string> parts{"P0", "P1"};
  // These counters, with the ones below, are raised by the matching hooks, so a test can check how
  // often the app called each one.
  int finalChecks = 0;
  int cleared = 0;
  int refreshes = 0;
  int changes = 0;
  int reads = 0;
  int begins = 0;
  // Runs inside ReadConfiguration after the read is counted and before the results are copied. A
  // test that only wants one nested call clears it first.
  std::function<void()> duringRead;  // the host calling in from a modal loop
};
// Global because the app creates the instances and the hooks have no handle to the test. The Frame
// constructor resets it, so counts and hooks never carry from one test to the next.
Script gScript;

// An instance whose hooks answer from gScript and count each call, so the frames can be checked
// from outside.
class ScriptedInstance : public Instance {
 public:
  using Instance::Instance;
  // The count is raised before duringRead runs, so a nested Run that also read would show as a
  // second read. partNames and checkLines are set only after the hook returns.
  bool ReadConfiguration() override {
    ++gScript.reads;
    if (gScript.duringRead) gScript.duringRead();
    partNames = gScript.parts;
    checkLines = gScript.lines;
    return gScript.readOk;
  }
  bool FinalCheck() override {
    ++gScript.finalChecks;
    return gScript.finalOk;
  }
  // Empties partNames, so a test can see that close cleared the configuration.
  void ClearConfiguration() override {
    ++gScript.cleared;
    partNames.clear();
  }
  void RefreshDisplays() override { ++gScript.refreshes; }
  // Only the exact name "WATCHED" is watched; the change kind plays no part.
  bool Watches(const char* name, ChangeKind) const override { return std::string(name) == "WATCHED"; }
  void TakeChange(const char*, ChangeKind) override { ++gScript.changes; }
  // Not an override: the tests pass it by member pointer to Begin as the verb to deliver.
  void OnBegin(const char*) { ++gScript.begins; }
};

// An app over ScriptedInstance with the unit resources; FrameTexts supplies the ids of the major
// error text and of the report title.
class ScriptedApp : public PluginApp<ScriptedInstance> {
 public:
  ScriptedApp()
      : PluginApp("FWTEST", SisUnitResources(), reinterpret_cast<const void*>(&SisUnitResources),
                  FrameTexts{res::kMajorError, res::kReportTitle}) {}
};

// A plug-in numbering open 0x1 and busy 0x2 and keeping no error state: the
// frames and the begin check use its bits, and no shared bit leaks in.
class OwnNumberingInstance : public ScriptedInstance {
 public:
  // The numbering is set in the constructor, so it is in place before the app runs any frame on
  // this instance.
  explicit OwnNumberingInstance(const InstanceContext& context) : ScriptedInstance(context) {
    // With configError 0 a failed read or final check leaves the flags at 0 instead of setting an
    // error bit.
    NumberFrameFlags(FrameFlags{.open = 0x1, .busy = 0x2, .configError = 0});
  }
  // A begin verb through the shared opening check.
  void Edit(const char* action) {
    // OpenBegin decides whether the instance is open by this plug-in's own bit. After a failed
    // close, the test below shows the major error box and the verb does not count.
    if (!OpenBegin(*this, action, BeginRules{.running = flag::kTransmission})) return;
    ++gScript.begins;
    // Edit clears the running flag named in BeginRules itself once its work is done.
    Clear(flag::kTransmission);
  }
};

// Same constructor arguments as ScriptedApp, over the own-numbering instance.
class OwnNumberingApp : public PluginApp<OwnNumberingInstance> {
 public:
  OwnNumberingApp()
      : PluginApp("FWTEST", SisUnitResources(), reinterpret_cast<const void*>(&SisUnitResources),
                  FrameTexts{res::kMajorError, res::kReportTitle}) {}
};

// The table the frames are run for; Close and Save given any other name do nothing.
const char* const kTable = "TAB_CNF";
// Box text after a failed run. The same three lines come back as report rows when saving after a
// failed run.
const std::string kMajor =
    ErrorBox("TRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\nProbe aborted");

class Frame : public FrameworkTest {
 public:
  Frame() {
    // Fresh script per test, so no hook or count from an earlier test remains.
    gScript = Script{};
    // These labels become report headings, upper-cased: "Part one" appears as the row "PART ONE".
    host.Answer(code::kLabel, "P0", Reply::Text("Part zero"));
    host.Answer(code::kLabel, "P1", Reply::Text("Part one"));
    // By default every value is present, so changes are taken unless a test answers otherwise.
    host.Answer(code::kValuePresent, Reply::Int(1));
  }
  // Drops the recorded host calls and UI events, so the checks after it only see what follows.
  void Clear() {
    host.ClearCalls();
    ui.events.clear();
  }
  // Held by pointer so a test can replace it with a fresh app or reset it.
  std::unique_ptr<ScriptedApp> app = std::make_unique<ScriptedApp>();
};

TEST_F(Frame, SuccessfulRunOpensTheInstanceAndShowsTheReportOfItsCheck) {
  // Empty general line, empty line for P0, one line for P1: the rows are P1's heading, its line
  // and a closing blank row.
  gScript.lines = ReportLines{L"", {L"", L"Bad code"}};
  app->Run(9, kTable);
  ScriptedInstance* inst = app->Find(9);
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->flags, flag::kOpen);
  EXPECT_EQ(inst->tableName, kTable);
  // A successful run leaves the host action open; only failures finish it.
  EXPECT_TRUE(Finished().empty());
  EXPECT_EQ(gScript.refreshes, 1);
  EXPECT_EQ(ui.events, (std::vector<std::string>{"REPORT Probe configuration errors Bench", "ROW PART ONE",
                                                 "ROW Bad code", "ROW "}));

  Clear();
  // A second run on an open instance is a no-op: it makes no host call and no UI event.
  app->Run(9, kTable);  // already open
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(Frame, RunWhileBusyDoesNothing) {
  // The nested call clears the hook first so it happens once, while the outer run is still
  // reading.
  gScript.duringRead = [this] {
    gScript.duringRead = nullptr;
    app->Run(9, kTable);  // re-entered while the first run reads
  };
  app->Run(9, kTable);
  // One read: the nested run found the instance busy and returned at once.
  EXPECT_EQ(gScript.reads, 1);
  // The busy bit is gone once the outer run completes, leaving only kOpen.
  EXPECT_EQ(app->Find(9)->flags, flag::kOpen);
}

TEST_F(Frame, FailedRunMarksTheErrorShowsTheMajorErrorAndFinishes) {
  gScript.readOk = false;
  app->Run(9, kTable);
  ScriptedInstance* inst = app->Find(9);
  ASSERT_NE(inst, nullptr);
  // Only kConfigError is set, with no open bit, so later frames treat the instance as not open.
  EXPECT_EQ(inst->flags, flag::kConfigError);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kMajor});
  EXPECT_EQ(Finished(), std::vector<std::string>{kTable});
  // A failed run builds no report window.
  EXPECT_FALSE(inst->Report(0));
}

TEST_F(Frame, CloseRunsTheFinalCheckAndEmptiesTheInstance) {
  // Both outcomes of the final check on the same app: after the first round the instance is
  // closed, so the second Run opens it again.
  for (const bool finalOk : {true, false}) {
    SCOPED_TRACE(finalOk);
    gScript.finalOk = finalOk;
    app->Run(9, kTable);
    Clear();
    // Another table name is ignored, and the instance stays open.
    app->Close(9, "OTHER");
    EXPECT_EQ(app->Find(9)->flags, flag::kOpen);
    app->Close(9, kTable);
    ScriptedInstance* inst = app->Find(9);
    ASSERT_NE(inst, nullptr);  // the slot stays occupied
    // A passing check leaves no flag; a failing one leaves only kConfigError.
    EXPECT_EQ(inst->flags, finalOk ? 0u : flag::kConfigError);
    EXPECT_FALSE(inst->Report(0));
    EXPECT_TRUE(inst->partNames.empty());
    // A third close on a closed instance does nothing; the totals after the loop prove it.
    app->Close(9, kTable);  // no longer open: nothing
  }
  // One final check and one clear per round, none from the ignored or repeated closes.
  EXPECT_EQ(gScript.finalChecks, 2);
  EXPECT_EQ(gScript.cleared, 2);
}

TEST_F(Frame, SaveIsVetoedByAFailedCheckOrAnInstanceInError) {
  struct Case {
    const char* what;
    bool readOk;
    bool closeFirst;
    bool finalOk;
    ReportLines lines;
    bool vetoed;
    bool reportShown;
  };
  // A save is vetoed when the final check fails or the instance is already in error; a vetoed save
  // leaves the report window visible.
  const Case cases[] = {
      {"open, check passes, nothing to say", true, false, true, {}, false, false},
      {"open, check fails", true, false, false, {L"Twice", {}}, true, true},
      {"closed without error", true, true, true, {}, false, false},
      {"closed after a failed final check", true, true, false, {}, true, true},
      {"run failed", false, false, true, {}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh app per case, so no instance state carries over from the previous case.
    app = std::make_unique<ScriptedApp>();
    gScript.readOk = c.readOk;
    gScript.finalOk = c.finalOk;
    gScript.lines = c.lines;
    app->Run(9, kTable);
    if (c.closeFirst) app->Close(9, kTable);
    for (int round = 0; round < 2; ++round) {  // a second save finds the window made by the first
      Clear();
      // A save for another table neither asks the host nor vetoes.
      app->Save(9, "OTHER");
      EXPECT_TRUE(host.calls.empty());
      app->Save(9, kTable);
      const auto veto = host.CallsWith(code::kVetoSave);
      EXPECT_EQ(veto.size(), c.vetoed ? 1u : 0u);
      if (!veto.empty()) {
        EXPECT_EQ(veto[0]->SentInt(), -3);
      }
      ScriptedInstance* inst = app->Find(9);
      // A missing window counts as not shown; the && keeps IsVisible from being called on null.
      EXPECT_EQ(inst->Report(0) && inst->Report(0)->IsVisible(), c.reportShown);
    }
  }
}

// The report built by this save holds the major error, one row per text line, then a blank row.
TEST_F(Frame, SaveAfterAFailedRunReportsTheMajorError) {
  gScript.readOk = false;
  app->Run(9, kTable);
  Clear();
  app->Save(9, kTable);
  // With filters the events starting with "R", which keeps only the report window events.
  EXPECT_EQ(ui.With("R"), (std::vector<std::string>{"REPORT Probe configuration errors Bench",
                                                    "ROW TRIMSET MAJOR ERROR",
                                                    "ROW This Trimset cannot be used and cannot be saved:",
                                                    "ROW Probe aborted", "ROW "}));
}

TEST_F(Frame, ChangesAreTakenOnlyWhenWatchedAndPresentAndWaitForATransfer) {
  app->Run(9, kTable);
  ScriptedInstance* inst = app->Find(9);
  const int refreshesAfterRun = gScript.refreshes;

  // Not watched, so it is dropped whatever the host would answer.
  app->Change(9, "NOT_WATCHED", ChangeKind::Value);
  host.Answer(code::kValuePresent, Reply::Int(0));
  // Watched but answered as not present: not taken.
  app->Change(9, "WATCHED", ChangeKind::Value);
  host.Answer(code::kValuePresent, Reply::Fail(code::kTargetError));
  // The presence query fails: the host error box is shown, and the change is not taken.
  app->Change(9, "WATCHED", ChangeKind::Map);
  EXPECT_EQ(gScript.changes, 0);
  // Three rejected changes and one box, which comes from the failed presence query.
  EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox(kTargetText)});

  host.Answer(code::kValuePresent, Reply::Int(1));
  // Watched and present: taken, with one refresh of the displays.
  app->Change(9, "WATCHED", ChangeKind::Value);
  EXPECT_EQ(gScript.changes, 1);
  EXPECT_EQ(gScript.refreshes, refreshesAfterRun + 1);

  // While the transmission flag is set the change is still taken, but the refresh waits and
  // kRefreshPending records it.
  inst->Set(flag::kTransmission);
  app->Change(9, "WATCHED", ChangeKind::Table);
  EXPECT_EQ(gScript.changes, 2);
  EXPECT_EQ(gScript.refreshes, refreshesAfterRun + 1);
  EXPECT_TRUE(inst->Has(flag::kRefreshPending));
}

// The host waits for every action it begins: with no instance to take it
// (the run could not create one, or the number is out of range) it is
// finished at once; an existing instance gets the verb.
TEST_F(Frame, BeginWithoutAnInstanceFinishesTheAction) {
  // With this level answer the run creates no instance, as the assert shows; the level 5 answer
  // below does create one.
  host.Answer(code::kInstanceLevel, Reply::Int(2));
  app->Run(9, kTable);
  ASSERT_EQ(app->Find(9), nullptr);
  Clear();
  // 9 has no instance, while 1024 and -1 are out of range. Each is finished at once under the
  // action name, and the verb never runs.
  for (int32_t number : {9, 1024, -1}) app->Begin(number, "EDIT", &ScriptedInstance::OnBegin);
  EXPECT_EQ(Finished(), (std::vector<std::string>{"EDIT", "EDIT", "EDIT"}));
  EXPECT_EQ(gScript.begins, 0);

  host.Answer(code::kInstanceLevel, Reply::Int(5));
  app->Run(9, kTable);
  Clear();
  // With an instance present the verb runs and the action is left for it to finish.
  app->Begin(9, "EDIT", &ScriptedInstance::OnBegin);
  EXPECT_EQ(gScript.begins, 1);
  EXPECT_TRUE(Finished().empty());
}

TEST_F(Frame, APluginsOwnFlagNumberingIsUsedByEveryFrame) {
  app.reset();
  OwnNumberingApp own;
  // While reading, the flags hold only this plug-in's busy bit 0x2, with no shared bit.
  gScript.duringRead = [&own] { EXPECT_EQ(own.Find(9)->flags, 0x2u); };
  own.Run(9, kTable);
  OwnNumberingInstance* inst = own.Find(9);
  ASSERT_NE(inst, nullptr);
  // After the run only the open bit 0x1 remains.
  EXPECT_EQ(inst->flags, 0x1u);
  EXPECT_TRUE(inst->IsOpen());
  own.Run(9, kTable);  // open: nothing
  EXPECT_EQ(gScript.reads, 1);
  own.Begin(9, "EDIT", &OwnNumberingInstance::Edit);
  // The begin check found the instance open by 0x1.
  EXPECT_EQ(gScript.begins, 1);  // open by its own bit

  gScript.duringRead = nullptr;
  gScript.finalOk = false;
  own.Close(9, kTable);
  // A failed final check leaves 0, since this numbering has no error bit.
  EXPECT_EQ(inst->flags, 0u);  // no error state to keep
  Clear();
  own.Begin(9, "EDIT", &OwnNumberingInstance::Edit);
  // Begin on the closed instance shows the major error box, and the verb does not count.
  EXPECT_EQ(Boxes(), std::vector<std::string>{kMajor});

  gScript.readOk = false;
  own.Run(9, kTable);
  // A failed run also leaves 0, with no error bit to set.
  EXPECT_EQ(inst->flags, 0u);
  Clear();
  own.Save(9, kTable);
  // Without an error bit there is nothing to veto, so the save makes no host call.
  EXPECT_TRUE(host.calls.empty());  // nothing to veto
}

}  // namespace
}  // namespace sis::testing
