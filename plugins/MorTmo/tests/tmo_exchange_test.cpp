// MorTmo's test dialog in the trial host, driven as a tuner would, with the
// machine's answers (transmission done, rewrite, timer, disconnection, reset)
// arriving while it is shown.
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "tmo_fixture.h"

namespace tmotest {
namespace {

namespace res = mortmo::res;

// The machine name from the fixture ends the title.
constexpr const char* kDialogTitle = "Engine commands tests execution BENCH";
constexpr const char* kWaiting = "WAITING FOR THE RECONFIGURATION OF THE ECU";

class TmoDialogTest : public TmoTest {
 protected:
  // The ECU's confirmation of the last send.
  void Confirm() { Call("FEMSETTMO", "TAB_TMO"); }
  // The run bit alone: the table the dialog sends at its opening and at each stop. The exit's idle
  // table is Command(0, 0, 0).
  std::vector<uint16_t> Stopped() { return Command(0x8000, 0, 0); }
};

TEST_F(TmoDialogTest, OpeningStopsTheTestAndWaitsForTheEcu) {
  Build();
  Open();
  // Dialog only registers this script; it runs when Begin below opens the dialog.
  Dialog(kDialogTitle, [&](DialogDriver& d) {
    EXPECT_EQ(d.TemplateId(), res::kTestDialog);
    EXPECT_EQ(Words("TAB_TMO"), Stopped());
    // The opening sends the stopped table once.
    EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_TMO:-1"});
    EXPECT_EQ(d.Text(res::kWaitLabel), kWaiting);
    EXPECT_FALSE(d.Item(res::kRunButton)->IsEnabled());
    // The warning picture and the safety link.
    EXPECT_EQ(d.Text(res::kSafetyLink), "Running an output test safely");
    Confirm();
    EXPECT_EQ(d.Text(res::kWaitLabel), "");
    // Nothing chosen yet: nothing to run.
    EXPECT_FALSE(d.Item(res::kRunButton)->IsEnabled());
    d.Click(res::kIgnitionA).Help(res::kIgnitionA).Help(res::kRunButton);
    // Nothing is awaited, so the exit asks nothing.
    d.Ok();
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  EXPECT_EQ(Words("TAB_TMO"), Command(0, 0, 0));
  // The exit stores the idle table and sends it a second time.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TAB_TMO:-1", "TAB_TMO:-1"}));
  EXPECT_TRUE(Finished("TMO_RUN"));
  const auto helps = Helps();
  // Help texts are kept in the order the help requests were made.
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_NE(helps[0].find("an ignition channel charges its coil"), std::string::npos);
  EXPECT_NE(helps[1].find("Starts or stops the test"), std::string::npos);
}

TEST_F(TmoFrenchTest, TestDialogSpeaksFrench) {
  Build();
  Open();
  Dialog("Exécution des tests des commandes moteur BENCH", [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kWaitLabel), "ATTENTE DE LA RECONFIGURATION DU CALCULATEUR");
    Call("FEMSETTMO", "TAB_TMO");
    d.Click(res::kIgnitionB);
    EXPECT_EQ(d.Text(res::kRunButton), "Lancer l'allumage B");
    d.Click(res::kRunButton);
    EXPECT_EQ(d.Text(res::kRunButton), "Arrêter l'allumage B");
    // The run command is still unconfirmed, so the exit asks. This registers the answer yes to
    // that question.
    Box("n'a pas encore confirmé sa reconfiguration", "yes");
    d.Ok();
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  EXPECT_TRUE(Finished("TMO_RUN"));
}

TEST_F(TmoDialogTest, RunAndStopEachChannel) {
  struct Case {
    int32_t button;
    uint16_t command;
    uint16_t duration;
    const char* run;
    const char* stop;
  };
  // Each command word is the run bit 0x8000 plus injection 0x2000 or ignition 0x4000 plus the
  // channel index. For example, 0xA003 is 0x8000 + 0x2000 + 3, which is injection D. Injections
  // last 10000; ignitions last the coil time from the begin checks. Each repeats every 1000.
  const Case cases[] = {
      {res::kInjectionA, 0xA000, 10000, "Run injection A", "Stop injection A"},
      {res::kInjectionD, 0xA003, 10000, "Run injection D", "Stop injection D"},
      {res::kIgnitionB, 0xC001, kCoilTime, "Run ignition B", "Stop ignition B"},
      {res::kIgnitionC, 0xC002, kCoilTime, "Run ignition C", "Stop ignition C"},
  };
  Build();
  Open();
  Dialog(kDialogTitle, [&](DialogDriver& d) {
    Confirm();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.run);
      d.Click(c.button);
      EXPECT_EQ(d.Text(res::kRunButton), c.run);
      d.Click(res::kRunButton);
      EXPECT_EQ(Words("TAB_TMO"), Command(c.command, c.duration, 1000));
      EXPECT_EQ(d.Text(res::kRunButton), c.stop);
      // The channel can't change while its test runs.
      EXPECT_FALSE(d.Item(res::kInjectionA)->IsEnabled());
      // A second press before the ECU answered does nothing.
      EXPECT_FALSE(d.Item(res::kRunButton)->IsEnabled());
      Confirm();
      d.Click(res::kRunButton);
      EXPECT_EQ(Words("TAB_TMO"), Stopped());
      EXPECT_EQ(d.Text(res::kRunButton), c.run);
      // Once stopped, every channel can be chosen again.
      EXPECT_TRUE(d.Item(res::kIgnitionD)->IsEnabled());
      // Confirming the stop leaves the next case free to run.
      Confirm();
    }
    d.Ok();
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  // The opening, two per channel, and the exit.
  EXPECT_EQ(Sent().size(), 1 + 2 * std::size(cases) + 1);
  EXPECT_TRUE(Finished("TMO_RUN"));
}

TEST_F(TmoDialogTest, ExitAsksWhileTheEcuHasNotConfirmed) {
  Build();
  Open();
  bool stayed = false;
  Dialog(kDialogTitle, [&](DialogDriver& d) {
    Confirm();
    d.Click(res::kIgnitionA).Click(res::kRunButton);
    // Answers are queued in order. Ok meets no and the dialog stays open; Cancel later meets yes
    // and leaves.
    Box("has not confirmed its reconfiguration", "no");
    Box("has not confirmed its reconfiguration", "yes");
    d.Ok();
    stayed = !d.Ended();
    // After the refusal the running command, ignition A, is still in the table.
    EXPECT_EQ(Words("TAB_TMO"), Command(0xC000, kCoilTime, 1000));
    d.Cancel();
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  EXPECT_TRUE(stayed);
  // Leaving stops the test on the ECU.
  EXPECT_EQ(Words("TAB_TMO"), Command(0, 0, 0));
  EXPECT_EQ(Sent().back(), "TAB_TMO:-1");
  EXPECT_TRUE(Finished("TMO_RUN"));
}

TEST_F(TmoDialogTest, RewriteEqualToTheSentTableConfirmsAndTheTimerOnlyUpdatesTheLabel) {
  Build();
  Open();
  // The ECU writes the table back: the host's change notice, delivered while
  // the transmission's own report is still queued.
  auto rewrite = [&](const std::vector<uint16_t>& words) {
    Var("TAB_TMO").words = words;
    Call("VALSETTMO", "TAB_TMO");
  };
  Dialog(kDialogTitle, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kWaitLabel), kWaiting);
    // 6000 ms is past the 5000 ms lateness limit, so the label reports the silence but the run
    // button stays disabled.
    host.Advance(6000);
    EXPECT_NE(d.Text(res::kWaitLabel).find("NO ANSWER FROM THE ECU YET"), std::string::npos);
    EXPECT_FALSE(d.Item(res::kRunButton)->IsEnabled());
    // Never sent again by itself.
    EXPECT_EQ(CountCalls(sis::code::kTransmit, "TAB_TMO"), 1u);
    // A rewrite that differs from the sent table confirms nothing.
    rewrite(Command(0x8001, 0, 0));
    EXPECT_NE(d.Text(res::kWaitLabel), "");
    rewrite(Stopped());
    EXPECT_EQ(d.Text(res::kWaitLabel), "");
    d.Ok();
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  // The rewrite confirmed the command, so the exit asked nothing.
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_EQ(Words("TAB_TMO"), Command(0, 0, 0));
  EXPECT_TRUE(Finished("TMO_RUN"));
}

TEST_F(TmoDialogTest, DisconnectionStopsTheTestAndTheExitNoLongerAsks) {
  Build();
  Open();
  Dialog(kDialogTitle, [&](DialogDriver& d) {
    Confirm();
    d.Click(res::kInjectionB).Click(res::kRunButton);
    // The disconnection message is expected before the disconnection happens.
    Box("Machine connection switch off");
    host.Disconnect(instance);
    EXPECT_EQ(d.Text(res::kWaitLabel), "");
    EXPECT_FALSE(d.Item(res::kRunButton)->IsEnabled());
    EXPECT_TRUE(d.Item(res::kInjectionA)->IsEnabled());
    d.Ok();
    // Nothing can confirm any more, so Ok ends the dialog at once.
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  EXPECT_EQ(BoxCount(), 1u);
  EXPECT_EQ(Words("TAB_TMO"), Command(0, 0, 0));
  // Only the opening and the run were sent. On the disconnected machine the exit's table is stored
  // but not sent.
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_TRUE(Finished("TMO_RUN"));
}

TEST_F(TmoDialogTest, ResetClosesTheDialogWithoutAsking) {
  Build();
  Open();
  Dialog(kDialogTitle, [&](DialogDriver& d) {
    Confirm();
    d.Click(res::kIgnitionD).Click(res::kRunButton);
    // The reset ends the modal dialog while its command is unconfirmed, and no question is asked.
    Call("RSTSETTMO", "TMO_RUN");
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_EQ(host.Running(instance, "MorTmo"), nullptr);
}

TEST_F(TmoDialogTest, BeginWhileTestingRestartsWithAStoppedTest) {
  Build();
  Open();
  bool firstEnded = false;
  Dialog(kDialogTitle, [&](DialogDriver& first) {
    Confirm();
    first.Click(res::kIgnitionA).Click(res::kRunButton);
    Box("An other calibration is running on this machine");
    Dialog(kDialogTitle, [&](DialogDriver& second) {
      firstEnded = first.Ended();
      // The new dialog starts from a stopped test.
      EXPECT_EQ(Words("TAB_TMO"), Stopped());
      Confirm();
      second.Ok();
    });
    // A second begin while the first dialog is shown shows this message, ends the first dialog and
    // opens the second one.
    ASSERT_TRUE(Begin("TMO_RUN"));
  });
  ASSERT_TRUE(Begin("TMO_RUN"));
  Pump();
  EXPECT_TRUE(firstEnded);
  EXPECT_EQ(Words("TAB_TMO"), Command(0, 0, 0));
  EXPECT_EQ(host.Running(instance, "MorTmo"), nullptr);
}

TEST_F(TmoDialogTest, BeginRefusesWhatCannotBeTested) {
  struct Case {
    const char* what;
    int32_t instance;
    std::function<void(TrimsetBuilder&)> spoil;
    const char* message;
  };
  // Instance 0 is a Trimset file and instance 8 a machine. The 5-word table fails the check as
  // unusable. The spoiled map and the renamed voltage both give a coil time of -1.
  const Case cases[] = {
      {"a Trimset file", 0, [](TrimsetBuilder&) {}, "Machine connection switch off"},
      {"table not received", 8, [](TrimsetBuilder& t) { t.Find("TAB_TMO")->attributes = 0; },
       "has not been received from the machine"},
      {"map not received", 8, [](TrimsetBuilder& t) { t.Find("MAP_COIL")->attributes = 0; },
       "has not been received from the machine"},
      {"a 5-word table", 8, [](TrimsetBuilder& t) { t.Find("TAB_TMO")->words = {10, 0x8000, 0, 0, 0}; },
       "Config table format unknown"},
      {"a map breaking the rules", 8, [](TrimsetBuilder& t) { t.Find("MAP_COIL")->words[9] = 9000; },
       "Config table format unknown"},
      {"no supply voltage", 8, [](TrimsetBuilder& t) { t.Find("ALIM_TENSION_0")->name = "ALIM_TENSION_1"; },
       "Config table format unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmoSession s;
    c.spoil(s.Build(c.instance));
    s.Open();
    s.Box(c.message);
    ASSERT_TRUE(s.Begin("TMO_RUN"));
    s.Pump();
    // Each refusal opens no dialog, sends nothing and still finishes the action.
    EXPECT_TRUE(s.Dialogs().empty());
    EXPECT_TRUE(s.Finished("TMO_RUN"));
    EXPECT_TRUE(s.Sent().empty());
  }
}

}  // namespace
}  // namespace tmotest
