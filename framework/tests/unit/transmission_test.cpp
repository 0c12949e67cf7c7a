// Transmission exchanges: begin, write and send steps, part finished,
// transmission error and reset, with the host re-entering during modal waits.
#include <deque>
#include <functional>
#include <memory>

#include "fixture.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"
#include "sis/platform/dialog.h"
#include "sis/platform/user_action.h"

namespace sis::testing {
namespace {

// Action name used with Begin and Reset; kActionFinished reports are expected to carry it.
const char* const kAction = "ACT";
// The first field is the flag the exchange sets while running; the tests expect it set from the
// begin until the reset of the same action.
const BeginRules kRules{flag::kTransmission, 0, true, true, false};
// Shown when the dialog asked for a machine reset and the engine speed reads 0 or cannot be read;
// Yes keeps kResetWanted, No clears it.
const std::string kQuestion =
    "MSGBOX question Bench\nThe machine must be reset to activate this configuration\nDo you want that Dravix do it now ?";
// Shown instead of the question when the engine speed is not 0, as with 1200; the reset stays
// wanted.
const std::string kSwitchOff =
    "MSGBOX information Bench\nThe machine must be switched off and engine stopped to activate this configuration";

// A plug-in's side of the exchange: three parts, a dialog on its template
// whose OK hands the edited tables to the write step.
class Probe : public ExchangeDelegate {
 public:
  explicit Probe(Instance& inst) : inst_(inst) {}

  // Prefix test: rfind from position 0 can only match at the start, so "T0" belongs to this
  // plug-in and "OTHER" does not.
  bool OwnsTable(const std::string& table) override { return table.rfind("T", 0) == 0; }
  // A non-zero reason for the part at that index refuses the begin; the reason's text is shown
  // under the part's label when one can be read.
  int32_t CannotEdit(int32_t index) override { return index == blockedPart ? blockReason : 0; }
  // Returns true on OK even when no write step runs, which the "OK without a write step" case
  // expects to finish with nothing written.
  bool RunDialog(TransmissionExchange& exchange, const std::wstring& title) override {
    titles.push_back(Utf8(title));
    Dialog dialog(res::kProbeDialog);
    if (inst_.RunModal(dialog) != kIdOk) return false;
    // Set before the write step so the send step that follows asks about the machine reset.
    if (wantsReset) inst_.Set(flag::kResetWanted);
    if (writes) exchange.WriteStep(edited, selected);
    return true;
  }
  void RefreshDisplays() override { ++refreshes; }

  int32_t blockedPart = -1;
  int32_t blockReason = 0;
  bool wantsReset = false;
  bool writes = true;
  // Compared with the fixture's values for T0, T1 and T2; only the second word at index 1 differs
  // (9 against 2), so by default only T1 is written and sent. Cases below change index 2 to add
  // T2.
  std::vector<WordTable> edited{{4, 1}, {4, 9}, {4, 3}};  // part 1 changed
  // One bit per part in SetParts order: 0x7 selects all three, while 0x5 leaves out bit 1, so the
  // changed T1 is skipped.
  uint32_t selected = 0x7;
  std::vector<std::string> titles;
  int refreshes = 0;

 private:
  Instance& inst_;
};

class Exchange : public FrameworkTest {
 public:
  // Defaults: the action names T0, each part has a value, engine speed 0, writes and sends
  // succeed, machine state 1; T0 has a label while T1's label read fails, for the title and
  // refusal tests.
  Exchange() {
    host.Answer(code::kActionTable, Reply::Text("T0"));
    host.Answer(code::kValue, "T0", Reply::Words({0, 1}));
    host.Answer(code::kValue, "T1", Reply::Words({0, 2}));
    host.Answer(code::kValue, "T2", Reply::Words({0, 3}));
    host.Answer(code::kValue, "ENGINE_RPMMES_0", Reply::Int(0));
    host.Answer(code::kWriteValue, Reply::Ok());
    host.Answer(code::kTransmit, Reply::Ok());
    host.Answer(code::kMachineState, Reply::Int(1));
    host.Answer(code::kLabel, "T0", Reply::Text("Table zero"));
    host.Answer(code::kLabel, "T1", Reply::Fail(code::kDataError));
    Make(9);
  }
  // Drops the exchange and the probe before the instance is replaced, since the probe keeps a
  // reference to its Instance.
  void Make(int32_t number) {
    exchange.reset();
    probe.reset();
    inst = std::make_unique<Instance>(InstanceContext{link, number, FrameTexts{res::kMajorError, res::kReportTitle}});
    inst->flags = flag::kOpen;
    probe = std::make_unique<Probe>(*inst);
    exchange = std::make_unique<TransmissionExchange>(*inst, *probe, kRules, res::kDefaultTitle);
    // This order gives the part indexes used by CannotEdit and by the selection bits.
    exchange->SetParts({"T0", "T1", "T2"});
    // The user answers the dialog with OK unless a test says otherwise.
    ui.onModal = [this](Dialog& d) {
      // The hook runs first to mimic the host re-entering during the modal wait; a dialog it
      // already ended gets no click.
      if (duringDialog) duringDialog();
      if (!d.IsEnded()) DeliverUserAction(d, {UserAction::Kind::Click, dialogAnswer, 0, {}});
    };
  }
  // Begins and clears what the begin step recorded.
  void Begun() {
    exchange->Begin(kAction);
    host.ClearCalls();
    ui.events.clear();
  }
  std::vector<std::string> Finished() const { return NamesOf(code::kActionFinished); }
  std::vector<std::string> Transmitted() const { return NamesOf(code::kTransmit); }
  std::vector<std::string> Written() const { return NamesOf(code::kWriteValue); }

  std::unique_ptr<Instance> inst;
  std::unique_ptr<Probe> probe;
  std::unique_ptr<TransmissionExchange> exchange;
  int32_t dialogAnswer = kIdOk;
  std::function<void()> duringDialog;
};

using Names = std::vector<std::string>;

TEST_F(Exchange, BeginWritesChangedPartsAndSendsThemOnlyToAReadableMachine) {
  struct Case {
    const char* what;
    std::function<void(Exchange&)> setup;
    Names written;
    Names transmitted;
    Names finished;
    Names boxes;
  };
  // In "failed write" index 2 becomes {4, 7}, so T1 and T2 are changed; the write of T1 fails, T2
  // is never written, nothing is sent and the transfer error ends the action. In "failed transmit"
  // both are written, the send of T1 fails and T2 is not sent.
  const Case cases[] = {
      {"one part changed", [](Exchange&) {}, {"T1"}, {"T1"}, {}, {}},
      {"nothing changed", [](Exchange& t) { t.probe->edited = {{4, 1}, {4, 2}, {4, 3}}; }, {}, {}, {kAction}, {}},
      {"changed part not selected", [](Exchange& t) { t.probe->selected = 0x5; }, {}, {}, {kAction}, {}},
      {"same length, other word", [](Exchange& t) { t.probe->edited[2] = {4, 3, 0}; }, {"T1", "T2"}, {"T1", "T2"}, {},
       {}},
      {"instance below 8", [](Exchange& t) { t.Make(7); }, {"T1"}, {}, {kAction}, {}},
      {"machine state -1", [](Exchange& t) { t.host.Answer(code::kMachineState, Reply::Int(-1)); }, {"T1"}, {},
       {kAction}, {}},
      {"machine state unreadable",
       [](Exchange& t) { t.host.Answer(code::kMachineState, Reply::Fail(code::kActionError)); }, {"T1"}, {}, {kAction},
       {ErrorBox("Action canceled\nDll action error")}},
      {"failed write",
       [](Exchange& t) {
         t.probe->edited[2] = {4, 7};
         t.host.Answer(code::kWriteValue, Reply::Fail(code::kTransferError));
       },
       {"T1"}, {}, {kAction}, {ErrorBox(kTransferText)}},
      {"failed transmit",
       [](Exchange& t) {
         t.probe->edited[2] = {4, 7};
         t.host.Answer(code::kTransmit, Reply::Fail(code::kTransferError));
       },
       {"T1", "T2"}, {"T1"}, {kAction}, {ErrorBox(kTransferText)}},
      {"dialog cancelled", [](Exchange& t) { t.dialogAnswer = kIdCancel; }, {}, {}, {kAction}, {}},
      {"OK without a write step", [](Exchange& t) { t.probe->writes = false; }, {}, {}, {kAction}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(9);
    dialogAnswer = kIdOk;
    host.Answer(code::kMachineState, Reply::Int(1));
    host.Answer(code::kWriteValue, Reply::Ok());
    host.Answer(code::kTransmit, Reply::Ok());
    c.setup(*this);
    // Make and the setups record calls of their own; cleared so only the begin's calls are
    // compared.
    host.ClearCalls();
    ui.events.clear();
    exchange->Begin(kAction);
    EXPECT_EQ(Written(), c.written);
    EXPECT_EQ(Transmitted(), c.transmitted);
    EXPECT_EQ(Finished(), c.finished);
    EXPECT_EQ(Boxes(), c.boxes);
    // Set even in the cases that finished at once.
    EXPECT_TRUE(inst->Has(flag::kTransmission));  // until the reset verb
    EXPECT_EQ(exchange->ActionName(), kAction);
  }
}

TEST_F(Exchange, BeginRefusesWhatCannotBeEdited) {
  struct Case {
    const char* what;
    std::function<void(Exchange&)> setup;
    Names boxes;
    int32_t transferRunning;
  };
  // When T1's label cannot be read the data error box comes first and the reason is then shown
  // alone; with T0 the label heads the reason.
  const Case cases[] = {
      {"instance not open", [](Exchange& t) { t.inst->flags = 0; },
       {ErrorBox("TRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\nProbe aborted")}, 0},
      {"action table unreadable", [](Exchange& t) { t.host.Answer(code::kActionTable, Reply::Fail(2)); },
       {ErrorBox(kTargetText)}, 0},
      {"table of another plug-in", [](Exchange& t) { t.host.Answer(code::kActionTable, Reply::Text("OTHER")); }, {},
       0},
      {"part with a label cannot be edited",
       [](Exchange& t) {
         t.probe->blockedPart = 0;
         t.probe->blockReason = res::kFormatUnknown;
       },
       {ErrorBox("Table zero\nFormat unknown")}, 1},
      {"part without a label cannot be edited",
       [](Exchange& t) {
         t.probe->blockedPart = 1;
         t.probe->blockReason = res::kNotReceived;
       },
       {ErrorBox("Action canceled\nDll data error"), ErrorBox("Not received")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(9);
    // Restored each case since two setups replace the action-table reply.
    host.Answer(code::kActionTable, Reply::Text("T0"));
    c.setup(*this);
    host.ClearCalls();
    ui.events.clear();
    exchange->Begin(kAction);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Finished(), Names{kAction});
    EXPECT_TRUE(ui.With("DIALOG").empty());
    EXPECT_TRUE(Written().empty());
    // Only the cases that found the table and then met a blocked part leave a transfer running;
    // the earlier refusals leave it 0.
    EXPECT_EQ(exchange->TransferRunning(), c.transferRunning);
    // The running flag, once set, stays until the reset verb.
    EXPECT_EQ(inst->Has(flag::kTransmission), inst->Has(flag::kOpen));
  }
}

TEST_F(Exchange, DialogIsTitledWithTheTableLabelOrTheDefaultTitle) {
  exchange->Begin(kAction);
  // The next begin finds T1, whose label read fails, so its dialog gets the default title.
  host.Answer(code::kActionTable, Reply::Text("T1"));  // no label
  exchange->Reset(kAction);
  exchange->Begin(kAction);
  EXPECT_EQ(probe->titles, (Names{"Table zero Bench", "Probe configuration Bench"}));
  // The transfer table is the number the default lookup found for T1.
  EXPECT_EQ(exchange->TransferTable(), 1);
}

TEST_F(Exchange, PartsFinishedCompleteTheActionOnce) {
  // With index 2 changed, T1 and T2 are both sent, and the action ends only when each sent part
  // has reported.
  probe->edited[2] = {4, 7};  // T1 and T2 sent
  Begun();
  exchange->PartFinished("T2");
  // A name outside the parts is ignored.
  exchange->PartFinished("NOT_A_PART");
  EXPECT_TRUE(Finished().empty());
  exchange->PartFinished("T1");
  EXPECT_EQ(Finished(), Names{kAction});
  exchange->PartFinished("T1");  // a late repeat changes nothing
  EXPECT_EQ(Finished(), Names{kAction});
  // No reset item is sent after the last part because kResetWanted was never set.
  EXPECT_TRUE(Transmitted().empty());  // no machine reset wanted

  exchange->Reset(kAction);
  host.ClearCalls();
  // Once reset, a part report makes no host call at all.
  exchange->PartFinished("T1");  // not running
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Exchange, MachineResetIsAskedBeforeSendingAndDoneAfterTheLastPart) {
  struct Case {
    const char* what;
    Reply rpm;
    std::deque<int> answers;
    Reply reset;
    Names boxesBeforeSending;
    bool resetSent;
    Names boxesAtEnd;
  };
  const std::string resetFailed =
      ErrorBox("Machine reset failed\nSorry, you have to switch off machine by hand");
  // "engine speed unreadable" shows the data error, answered OK, and then asks as with speed 0;
  // "reset refused" still finishes the action but adds the transfer error and the reset-failed
  // box.
  const Case cases[] = {
      {"engine stopped, yes", Reply::Int(0), {kIdYes}, Reply::Ok(), {kQuestion}, true, {}},
      {"engine stopped, no", Reply::Int(0), {kIdNo}, Reply::Ok(), {kQuestion}, false, {}},
      {"engine speed unreadable counts as stopped", Reply::Fail(1), {kIdOk, kIdYes}, Reply::Ok(),
       {ErrorBox("Action canceled\nDll data error"), kQuestion}, true, {}},
      {"engine running", Reply::Int(1200), {kIdOk}, Reply::Ok(), {kSwitchOff}, true, {}},
      {"reset refused", Reply::Int(0), {kIdYes}, Reply::Fail(code::kTransferError), {kQuestion}, true,
       {ErrorBox(kTransferText), resetFailed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(9);
    probe->wantsReset = true;
    host.Answer(code::kValue, "ENGINE_RPMMES_0", c.rpm);
    // Only the send of the reset item takes this reply; part sends keep the default success.
    host.Answer(code::kTransmit, "VSYS_RSTMAC", c.reset);
    // Each box takes the next answer in order.
    ui.boxAnswers = c.answers;
    host.ClearCalls();
    ui.events.clear();
    exchange->Begin(kAction);
    EXPECT_EQ(Boxes(), c.boxesBeforeSending);
    // T1 is sent whatever the answer was; only the reset waits for the last part.
    EXPECT_EQ(Transmitted(), Names{"T1"});
    // kResetWanted survives the boxes for Yes, or for the information box when the engine runs.
    EXPECT_EQ(inst->Has(flag::kResetWanted), c.resetSent);

    host.ClearCalls();
    ui.events.clear();
    exchange->PartFinished("T1");
    // The reset item is sent after the last part, and only while still wanted.
    EXPECT_EQ(Transmitted(), c.resetSent ? Names{"VSYS_RSTMAC"} : Names{});
    EXPECT_EQ(Boxes(), c.boxesAtEnd);
    EXPECT_EQ(Finished(), Names{kAction});
  }
}

TEST_F(Exchange, ResetDuringTheSendStepsQuestionSendsNothing) {
  probe->wantsReset = true;
  // The host resets the exchange while the question box is shown.
  ui.onBox = [this](BoxKind, const std::wstring&) { exchange->Reset(kAction); };
  ui.boxAnswers = {kIdYes};
  exchange->Begin(kAction);
  EXPECT_EQ(Boxes(), Names{kQuestion});
  // Nothing is sent, not even the changed T1, yet the action is still reported finished.
  EXPECT_TRUE(Transmitted().empty());
  EXPECT_EQ(Finished(), Names{kAction});
}

TEST_F(Exchange, TransmissionErrorIsReportedOnlyWhenThePartFailed) {
  struct Case {
    const char* what;
    const char* part;
    Reply failed;
    Reply text;
    Names boxes;
    bool finished;
  };
  // Error state 0 reports nothing; state 1 shows the text, or a data error and then a box without
  // text when the text cannot be read; an unreadable state shows the target error and ends the
  // action as well.
  const Case cases[] = {
      {"error state 0", "T1", Reply::Int(0), Reply::Text("CAN timeout"), {}, false},
      {"failed, with its text", "T1", Reply::Int(1), Reply::Text("CAN timeout"),
       {ErrorBox("Final transmission error\nCAN timeout\nAction aborted")}, true},
      {"failed, text unreadable", "T1", Reply::Int(1), Reply::Fail(code::kDataError),
       {ErrorBox("Action canceled\nDll data error"), ErrorBox("Final transmission error\nAction aborted")}, true},
      {"error state unreadable", "T1", Reply::Fail(code::kTargetError), Reply::Text("x"), {ErrorBox(kTargetText)},
       true},
      {"not a part", "OTHER", Reply::Int(1), Reply::Text("x"), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(9);
    Begun();
    host.Answer(code::kErrorState, c.failed);
    host.Answer(code::kErrorText, c.text);
    exchange->TransmissionError(c.part);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Finished(), c.finished ? Names{kAction} : Names{});
    // The running flag stays after an error report; only Reset clears it.
    EXPECT_TRUE(inst->Has(flag::kTransmission));
    // The exchange goes on: the last part still completes it.
    host.ClearCalls();
    // T1 is the only sent part, so its report finishes the action again after the error.
    exchange->PartFinished("T1");
    EXPECT_EQ(Finished(), Names{kAction});
  }
  exchange->Reset(kAction);
  host.ClearCalls();
  // After the reset an error report makes no host call.
  exchange->TransmissionError("T1");  // not running
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Exchange, ResetEndsTheExchangeOnlyForItsOwnAction) {
  Begun();
  // Set so the own-action reset can be seen clearing them.
  inst->Set(flag::kRefreshPending | flag::kResetWanted);
  // Another action's reset leaves the flag and does not refresh.
  exchange->Reset("OTHER_ACTION");
  EXPECT_TRUE(inst->Has(flag::kTransmission));
  EXPECT_EQ(probe->refreshes, 0);

  exchange->Reset(kAction);
  // The reset clears these three flags but leaves kOpen.
  EXPECT_FALSE(inst->Has(flag::kTransmission | flag::kResetWanted | flag::kRefreshPending));
  EXPECT_EQ(exchange->TransferRunning(), 0);
  EXPECT_EQ(probe->refreshes, 1);
  EXPECT_TRUE(inst->Has(flag::kOpen));

  // The exchange is no longer running, so the refresh does not repeat.
  exchange->Reset(kAction);  // not running any more: no second refresh
  EXPECT_EQ(probe->refreshes, 1);
}

TEST_F(Exchange, ResetWhileTheDialogIsShownCancelsIt) {
  // The dialog is reset from inside its own modal wait.
  duringDialog = [this] { exchange->Reset(kAction); };
  exchange->Begin(kAction);
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(Finished(), Names{kAction});
  EXPECT_FALSE(inst->Has(flag::kTransmission));
  // Every modal dialog slot is empty again, so the cancelled dialog is no longer registered with
  // the instance.
  EXPECT_EQ(inst->ModalDialogs(), (std::array<Dialog*, Instance::kMaxModalDialogs>{}));
}

TEST_F(Exchange, BeginWhileRunningTakesOverUnlessTheHostResetsDuringTheBox) {
  const std::string busy =
      ErrorBox("This function can not be executed\nAn other action is running on this machine");
  // The host leaves the running action alone: the new one takes its place.
  exchange->Begin("OLD");
  host.ClearCalls();
  ui.events.clear();
  // OLD is still running when kAction begins: the busy box shows, then the new action replaces it,
  // runs its own dialog and sends T1.
  exchange->Begin(kAction);
  EXPECT_EQ(Boxes(), Names{busy});
  EXPECT_EQ(exchange->ActionName(), kAction);
  EXPECT_EQ(ui.With("DIALOG").size(), 1u);
  EXPECT_EQ(Transmitted(), Names{"T1"});

  // The host resets the running action while the box is shown: finished at once.
  Make(9);
  exchange->Begin("OLD");
  // The hook only affects boxes shown after OLD has begun.
  ui.onBox = [this](BoxKind, const std::wstring&) { exchange->Reset("OLD"); };
  host.ClearCalls();
  ui.events.clear();
  // With OLD reset during the busy box, the new action is finished at once, without a dialog, and
  // the running flag is left cleared.
  exchange->Begin(kAction);
  EXPECT_EQ(Boxes(), Names{busy});
  EXPECT_EQ(Finished(), Names{kAction});
  EXPECT_TRUE(ui.With("DIALOG").empty());
  EXPECT_FALSE(inst->Has(flag::kTransmission));
}

// A plug-in that finds its table its own way and adds a check of its own.
class OwnLookup : public Probe {
 public:
  using Probe::Probe;
  // Takes the text after the first underscore as the table and 42 as the number, so "EDIT_T0"
  // gives T0; without an underscore the lookup fails.
  bool FindTable(TransmissionExchange&, const char* action, std::string& table, int32_t& number) override {
    const std::string name = action;
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) return false;
    table = name.substr(underscore + 1);
    number = 42;
    return true;
  }
  // The warning box is shown on each begin; returning false refuses before the dialog.
  bool BeginChecks(TransmissionExchange&) override {
    MessageBox(BoxKind::Warning, L"own check");
    return passes;
  }
  bool passes = true;
};

TEST_F(Exchange, PluginsMaySupplyTheirTableLookupAndChecks) {
  OwnLookup own(*inst);
  // A second exchange on the same instance, using the overriding delegate.
  TransmissionExchange custom(*inst, own, kRules, res::kDefaultTitle);
  custom.SetParts({"T0", "T1", "T2"});
  for (const bool passes : {false, true}) {
    own.passes = passes;
    host.ClearCalls();
    ui.events.clear();
    custom.Begin("EDIT_T0");
    // The host's action-table query is never made when the delegate finds the table.
    EXPECT_TRUE(host.CallsWith(code::kActionTable).empty());
    EXPECT_EQ(custom.ActionTable(), "T0");
    EXPECT_EQ(custom.TransferTable(), 42);
    EXPECT_EQ(Boxes(), Names{"MSGBOX warning own check"});
    EXPECT_EQ(own.titles.size(), passes ? 1u : 0u);
    // Reset after each round so the next begin does not meet a running action.
    custom.Reset("EDIT_T0");
  }
  host.ClearCalls();
  // No underscore: the lookup fails and the action is reported finished.
  custom.Begin("NOUNDERSCORE");
  EXPECT_EQ(Finished(), Names{"NOUNDERSCORE"});
}

}  // namespace
}  // namespace sis::testing
