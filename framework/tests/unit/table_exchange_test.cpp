// The one-table editing exchange: begin, store, send, part finished, error and
// reset, with a restart while the dialog is shown.
#include <functional>
#include <memory>

#include "fixture.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/instance.h"
#include "sis/framework/table_exchange.h"
#include "sis/platform/dialog.h"
#include "sis/platform/user_action.h"

namespace sis::testing {
namespace {

// Action name handed to Begin and Reset; every kActionFinished report the tests expect carries it.
const char* const kAction = "ACT";
// Bit given to the rules as the written mark; tests read it back with inst->Has and expect the
// own-action reset to clear it.
constexpr uint32_t kWritten = 0x40;
using Names = std::vector<std::string>;

// A plug-in's side: its item "T0", a check before the dialog, a dialog on the
// probe template, a store whose outcome the test chooses.
class Probe : public TableDelegate {
 public:
  explicit Probe(Instance& inst) : inst_(inst) {}
  std::string ItemName() override { return "T0"; }
  bool BeginChecks() override { return checksPass; }
  // Records the title as UTF-8 and runs the probe template through the instance, so the fixture's
  // ui.onModal decides the answer; only kIdOk counts as accepted.
  bool RunDialog(const std::wstring& title) override {
    titles.push_back(Utf8(title));
    Dialog dialog(res::kProbeDialog);
    return inst_.RunModal(dialog) == kIdOk;
  }
  // Counts each store and returns the outcome the case chose, so a written item can be told from
  // an unchanged or failed one.
  Stored Store() override {
    ++stores;
    return stored;
  }
  void DeferredCheck() override { ++checks; }

  bool checksPass = true;
  Stored stored = Stored::Written;
  Names titles;
  int stores = 0;
  int checks = 0;

 private:
  Instance& inst_;
};

class TableExchangeTest : public FrameworkTest {
 public:
  // Default replies under which a written item is sent: the transmit succeeds and the machine
  // state reads 1.
  TableExchangeTest() {
    host.Answer(code::kTransmit, Reply::Ok());
    host.Answer(code::kMachineState, Reply::Int(1));
    Make(9);
  }
  // Drops the exchange and the probe before the instance is replaced, since the probe keeps a
  // reference to the Instance it was built on.
  void Make(int32_t number) {
    exchange.reset();
    probe.reset();
    inst = std::make_unique<Instance>(InstanceContext{link, number, FrameTexts{res::kMajorError, res::kReportTitle}});
    inst->flags = flag::kOpen;
    probe = std::make_unique<Probe>(*inst);
    exchange = std::make_unique<TableExchange>(*inst, *probe,
                                               TableExchangeRules{flag::kTransmission, kWritten, res::kDefaultTitle});
    // The hook runs first to mimic the host re-entering during the modal wait; the click with
    // dialogAnswer is only delivered if the hook did not already end the dialog.
    ui.onModal = [this](Dialog& d) {
      if (duringDialog) duringDialog();
      if (!d.IsEnded()) DeliverUserAction(d, {UserAction::Kind::Click, dialogAnswer, 0, {}});
    };
    // Forgets what construction recorded, so each expectation sees only the calls of the step
    // under test.
    host.ClearCalls();
    ui.events.clear();
  }
  Names Finished() const { return NamesOf(code::kActionFinished); }
  Names Transmitted() const { return NamesOf(code::kTransmit); }

  std::unique_ptr<Instance> inst;
  std::unique_ptr<Probe> probe;
  std::unique_ptr<TableExchange> exchange;
  int32_t dialogAnswer = kIdOk;
  std::function<void()> duringDialog;
};

TEST_F(TableExchangeTest, BeginStoresThenSendsOnlyAWrittenItemToAConnectedMachine) {
  struct Case {
    const char* what;
    std::function<void(TableExchangeTest&)> setup;
    int stores;
    bool written;
    Names transmitted;
    Names finished;
  };
  // For example "unchanged" stores once but sends nothing, so the action is reported finished at
  // once, while "written on a machine" sends T0 and leaves the finish to PartFinished.
  const Case cases[] = {
      {"written on a machine", [](TableExchangeTest&) {}, 1, true, {"T0"}, {}},
      {"unchanged", [](TableExchangeTest& t) { t.probe->stored = TableDelegate::Stored::Unchanged; }, 1, false, {},
       {kAction}},
      {"write failed", [](TableExchangeTest& t) { t.probe->stored = TableDelegate::Stored::Failed; }, 1, false, {},
       {kAction}},
      {"written on a file", [](TableExchangeTest& t) { t.Make(7); }, 1, true, {}, {kAction}},
      {"machine state -1", [](TableExchangeTest& t) { t.host.Answer(code::kMachineState, Reply::Int(-1)); }, 1, true,
       {}, {kAction}},
      {"send refused", [](TableExchangeTest& t) { t.host.Answer(code::kTransmit, Reply::Fail(code::kTransferError)); },
       1, true, {"T0"}, {kAction}},
      {"checks refuse", [](TableExchangeTest& t) { t.probe->checksPass = false; }, 0, false, {}, {kAction}},
      {"cancelled", [](TableExchangeTest& t) { t.dialogAnswer = kIdCancel; }, 0, false, {}, {kAction}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt and restored per case because the setups change host answers, the dialog answer or
    // the instance number.
    Make(9);
    dialogAnswer = kIdOk;
    host.Answer(code::kMachineState, Reply::Int(1));
    host.Answer(code::kTransmit, Reply::Ok());
    c.setup(*this);
    exchange->Begin(kAction);
    EXPECT_EQ(probe->stores, c.stores);
    EXPECT_EQ(inst->Has(kWritten), c.written);
    EXPECT_EQ(Transmitted(), c.transmitted);
    EXPECT_EQ(Finished(), c.finished);
    // Running stays true even after a refusal or a cancel; only Reset clears it.
    EXPECT_TRUE(exchange->Running());  // until the reset
    // The mark lasts from the begin to the store.
    EXPECT_EQ(exchange->InProgress(), c.stores == 0);
  }
  // The probe is rebuilt in every Make, so only the dialog title of the last case ("cancelled")
  // remains.
  EXPECT_EQ(probe->titles, Names{"Probe configuration Bench"});
}

TEST_F(TableExchangeTest, BeginOnAnInstanceNotOpenShowsTheMajorError) {
  inst->flags = 0;
  exchange->Begin(kAction);
  EXPECT_EQ(Boxes(), Names{ErrorBox("TRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\nProbe aborted")});
  EXPECT_EQ(Finished(), Names{kAction});
  // Unlike a refusal by the checks, the not-open case never starts running.
  EXPECT_FALSE(exchange->Running());
  EXPECT_TRUE(probe->titles.empty());
}

TEST_F(TableExchangeTest, ReportsOfTheItemEndTheAction) {
  exchange->Begin(kAction);
  host.ClearCalls();
  // A report for another item is ignored; both the error report and the part-finished report of T0
  // end the action, hence two finishes.
  exchange->PartFinished("OTHER");
  EXPECT_TRUE(Finished().empty());
  host.Answer(code::kErrorState, Reply::Int(1));
  host.Answer(code::kErrorText, Reply::Text("CAN timeout"));
  exchange->TransmissionError("OTHER");
  EXPECT_TRUE(Boxes().empty());
  exchange->TransmissionError("T0");
  EXPECT_EQ(Boxes(), Names{ErrorBox("Final transmission error\nCAN timeout\nAction aborted")});
  exchange->PartFinished("T0");
  EXPECT_EQ(Finished(), (Names{kAction, kAction}));
  // After the reset nothing is answered any more.
  exchange->Reset(kAction);
  host.ClearCalls();
  exchange->PartFinished("T0");
  EXPECT_TRUE(Finished().empty());
}

TEST_F(TableExchangeTest, ChangesDuringTheEditAreCheckedAtTheReset) {
  EXPECT_FALSE(exchange->DeferCheck());  // no exchange: checked at once
  // Both calls made while the dialog is shown defer, yet the own-action reset runs the deferred
  // check only once.
  duringDialog = [this] {
    EXPECT_TRUE(exchange->DeferCheck());
    EXPECT_TRUE(exchange->DeferCheck());
  };
  dialogAnswer = kIdCancel;
  exchange->Begin(kAction);
  EXPECT_TRUE(inst->Has(flag::kRefreshPending));
  // A reset naming another action neither checks nor clears anything.
  exchange->Reset("OTHER");
  EXPECT_EQ(probe->checks, 0);
  exchange->Reset(kAction);
  EXPECT_EQ(probe->checks, 1);
  EXPECT_FALSE(inst->Has(flag::kRefreshPending | flag::kTransmission | kWritten));
  EXPECT_FALSE(exchange->InProgress());
}

TEST_F(TableExchangeTest, ARestartWhileTheDialogIsShownEndsItAndLeavesTheNewExchangeAlone) {
  int dialogs = 0;
  // The nested begin finds FIRST running, shows the busy box and ends its dialog; returning
  // without a click leaves FIRST unaccepted, and SECOND's dialog arrives here as the second call.
  ui.onModal = [&](Dialog& d) {
    if (++dialogs == 1) {
      exchange->Begin("SECOND");  // its own dialog is answered OK below
      EXPECT_TRUE(d.IsEnded());
      return;
    }
    DeliverUserAction(d, {UserAction::Kind::Click, kIdOk, 0, {}});
  };
  exchange->Begin("FIRST");
  EXPECT_EQ(Boxes(),
            Names{ErrorBox("This function can not be executed\nAn other action is running on this machine")});
  // Only SECOND stored and sent T0; no finish is reported for FIRST because the new exchange took
  // its place.
  EXPECT_EQ(probe->stores, 1);
  EXPECT_EQ(Transmitted(), Names{"T0"});
  EXPECT_TRUE(Finished().empty());  // the first begin answers nothing for the second
  EXPECT_EQ(exchange->ActionName(), "SECOND");
  // The part report of T0 now completes SECOND.
  exchange->PartFinished("T0");
  EXPECT_EQ(Finished(), Names{"SECOND"});
}

}  // namespace
}  // namespace sis::testing
