// The learning exchange in the trial host, driven through its modeless
// dialog: refusals, a learning run from the begin verb to the reset, the
// state reports, own echoes, Stop, and a reset arriving while the reset
// question is shown.
#include <string>
#include <vector>

#include "apr_fixture.h"
#include "sis/abi/host_codes.h"

namespace aprtest {
namespace {

namespace res = vt6apr::res;
namespace code = sis::code;

// Each case names itself, spoils one part of the built trimset before opening, and gives the text
// that the expected message box must contain.
struct RefusalCase {
  std::string what;
  void (*spoil)(TrimsetBuilder&);
  std::string box;
};

class AprRefusal : public AprTestWith<RefusalCase> {};

// The box is queued before Begin. The action must end at once, with no dialog and the command left
// at 0.
TEST_P(AprRefusal, FinishesTheActionWithoutADialog) {
  const RefusalCase& c = GetParam();
  c.spoil(Build());
  Open();
  Box(c.box);
  ASSERT_TRUE(Begin(kAction));
  EXPECT_TRUE(Finished(kAction));
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
}

// The fixture builds a seven-word data table, so the third case's eight-word table is refused as
// an unknown format. The second case sets the table's attributes to 0.
const RefusalCase kRefusals[] = {
    {"machine switched off", [](TrimsetBuilder& t) { t.Facts().state = -1; }, "Machine connection switch off"},
    {"data not received", [](TrimsetBuilder& t) { t.Var("TAB_DATAPR").Attributes(0); }, "have not been received"},
    {"data table malformed",
     [](TrimsetBuilder& t) { t.Var("TAB_DATAPR")->words = sis::host::WordTable({0, 0, 0, 0, 0, 0, 0x8000, 0}); },
     "Command format unknown"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AprRefusal, ::testing::ValuesIn(kRefusals), CaseName());

// A configuration one word short fails the opening with this box. Begin then shows the same box
// again and finishes the action without a dialog.
TEST_F(AprTest, ABeginOnAFailedOpeningShowsTheMajorError) {
  Build().Var("TAB_CNFAPR")->longs.pop_back();
  Box("Homogeneity control");
  Open();
  Box("Homogeneity control");
  ASSERT_TRUE(Begin(kAction));
  EXPECT_TRUE(Finished(kAction));
}

TEST_F(AprTest, ALearningRunFromBeginToReset) {
  Build();
  Open();
  ASSERT_TRUE(Begin(kAction));
  ASSERT_TRUE(DialogShown());
  Window("1021", [](DialogDriver& d) {
    EXPECT_NE(d.Title().find("Injection time self learning calculation - "), std::string::npos);
    EXPECT_NE(d.Text(res::kHelp).find("Start Learning"), std::string::npos);
    EXPECT_TRUE(d.Item(res::kContinue)->IsEnabled());
  });
  const size_t sent = Sent().size();

  // The quality map is empty: no question. The command goes out and comes
  // back transmitted: the learning starts on emptied qualities.
  Click(res::kStart);
  ASSERT_EQ(Sent().size(), sent + 1);
  EXPECT_EQ(Sent().back(), "APR_CMD_0:-1");
  // Outside the exchange a change to 1 is put back to 0, as the end of this test shows. This line
  // checks that the echo of the plugin's own write is let through.
  EXPECT_EQ(Var("APR_CMD_0").value, 1) << "its own write's echo is not reset to 0";
  Window("1021", [](DialogDriver& d) {
    EXPECT_FALSE(d.Item(res::kStart)->IsEnabled());
    EXPECT_FALSE(d.Item(res::kContinue)->IsEnabled());
  });

  // A sample on cell (1, 1): both maps written and sent, their echoes ignored.
  const size_t reads = Count(code::kValue, "MAP_INJ_0");
  ASSERT_TRUE(SetWords("TAB_DATAPR", Sample(4000, 200, 0x8000 + 10)));
  EXPECT_EQ(Words("MAP_INJ_0")[9 + 3 + 3 + 4], 996);
  EXPECT_EQ(Words("MAP_QUALAPP_0")[9 + 3 + 3 + 4], 4999);
  EXPECT_EQ(Count(code::kValue, "MAP_INJ_0"), reads) << "the injection map's echo is not read again";
  const std::vector<std::string> all = Sent();
  ASSERT_GE(all.size(), 2u);
  // The quality map is sent before the injection map.
  EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
            (std::vector<std::string>{"MAP_QUALAPP_0:-1", "MAP_INJ_0:-1"}));

  // RECORD asks the data table once until the state changes; the state's text is shown.
  ASSERT_TRUE(Set("APR_STATE_0", Datum::Int(3)));
  // The second identical state must not ask again, so there is one TAB_DATAPR transmit in all.
  ASSERT_TRUE(Set("APR_STATE_0", Datum::Int(3)));
  EXPECT_EQ(Sent().back(), "TAB_DATAPR:1");
  EXPECT_EQ(Count(code::kTransmit, "TAB_DATAPR"), 1u);
  Window("1021", [](DialogDriver& d) { EXPECT_EQ(d.Text(res::kState), "  RECORD"); });

  // OFF after a state was shown: the ECU stopped sending.
  Box("Data not received from the ECU");
  // With a state already shown, OFF ends the action with the box above, and the reset writes and
  // sends command 0.
  ASSERT_TRUE(Set("APR_STATE_0", Datum::Int(0)));
  EXPECT_TRUE(Finished(kAction));
  EXPECT_FALSE(DialogShown()) << "the reset destroyed the dialog";
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
  EXPECT_EQ(Sent().back(), "APR_CMD_0:-1");
  ASSERT_TRUE(Set("APR_CMD_0", Datum::Int(1)));
  EXPECT_EQ(Var("APR_CMD_0").value, 0) << "outside the exchange the command is kept at 0 again";
}

TEST_F(AprTest, ContinueKeepsTheQualitiesAndIsOnlyOfferedForCompatibleMaps) {
  Build().Var("MAP_QUALAPP_0")->words = sis::host::BuildMap(Map3({{0, 0, 0}, {0, 4000, 0}, {0, 0, 0}}));
  Open();
  ASSERT_TRUE(Begin(kAction));
  Click(res::kContinue);
  // Continue keeps the learned 4000 on cell (1, 1) instead of emptying it. The same sample still
  // raises it to 4999.
  EXPECT_EQ(Words("MAP_QUALAPP_0")[9 + 3 + 3 + 4], 4000);
  ASSERT_TRUE(SetWords("TAB_DATAPR", Sample(4000, 200, 0x8000 + 10)));
  EXPECT_EQ(Words("MAP_QUALAPP_0")[9 + 3 + 3 + 4], 4999);
  Click(res::kStop);
  EXPECT_TRUE(Finished(kAction));
  EXPECT_FALSE(DialogShown());

  // Four columns against the injection map's three make the quality map incompatible, which greys
  // out Continue on the next Begin.
  MapParts wide = Map3({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  wide.y = {100, 200, 300, 400};
  ASSERT_TRUE(Set("MAP_QUALAPP_0", Datum::Words(sis::host::BuildMap(wide))));
  ASSERT_TRUE(Begin(kAction));
  Window("1021", [](DialogDriver& d) { EXPECT_FALSE(d.Item(res::kContinue)->IsEnabled()); });
}

TEST_F(AprTest, StartAsksBeforeForgettingLearnedQualities) {
  Build().Var("MAP_QUALAPP_0")->words = sis::host::BuildMap(Map3({{0, 0, 0}, {0, 4000, 0}, {0, 0, 0}}));
  Open();
  ASSERT_TRUE(Begin(kAction));
  const size_t sent = Sent().size();
  Box("This will reset all the previous learning.");  // No, the default
  Click(res::kStart);
  // The unanswered box takes No, so nothing is sent. Answering yes makes the restart empty cell
  // (1, 1)'s 4000.
  EXPECT_EQ(Sent().size(), sent);
  Box("This will reset all the previous learning.", "yes");
  Click(res::kStart);
  EXPECT_EQ(Words("MAP_QUALAPP_0")[9 + 3 + 3 + 4], 0) << "restart empties the quality map";
}

TEST_F(AprTest, AResetWhileTheQuestionIsShownSendsNothing) {
  Build().Var("MAP_QUALAPP_0")->words = sis::host::BuildMap(Map3({{0, 0, 0}, {0, 4000, 0}, {0, 0, 0}}));
  Open();
  ASSERT_TRUE(Begin(kAction));
  const size_t sent = Sent().size();
  // The host resets the action while the question waits for its answer.
  ui.SetStepRunner([this](const std::string& step, std::string&) {
    return step == "reset" && host.DeliverReset(instance, "Vt6Apr");
  });
  Window("1021", [this](DialogDriver& d) {
    sis::host::UiAnswer answer;
    answer.kind = sis::host::UiAnswer::Kind::Box;
    answer.expect = "reset all the previous learning";
    answer.button = "yes";
    answer.actions = {"reset"};
    ui.Push(answer);
    d.Click(res::kStart);
  });
  // After the box returns, the Yes does not act on the destroyed exchange: only one command 0 is
  // sent, and cell (1, 1) keeps 4000.
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Var("APR_CMD_0").value, 0);
  ASSERT_EQ(Sent().size(), sent + 1);
  EXPECT_EQ(Sent().back(), "APR_CMD_0:-1") << "only the reset's command 0";
  EXPECT_EQ(Words("MAP_QUALAPP_0")[9 + 3 + 3 + 4], 4000);
}

TEST_F(AprTest, ABeginDuringTheExchangeStartsItAgain) {
  Build();
  Open();
  ASSERT_TRUE(Begin(kAction));
  // A second Begin shows this box and restarts the exchange rather than finishing the action.
  Box("An other action is running");
  ASSERT_TRUE(Begin(kAction));
  EXPECT_TRUE(DialogShown());
  EXPECT_FALSE(Finished(kAction));
}

TEST_F(AprTest, AMapChangedByTheUserDuringLearningWinsOverTheNextSample) {
  Build();
  Open();
  ASSERT_TRUE(Begin(kAction));
  Click(res::kStart);
  ASSERT_TRUE(Set("MAP_INJ_0", Datum::Words(sis::host::BuildMap(Map3({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})))));
  ASSERT_TRUE(SetWords("TAB_DATAPR", Sample(4000, 200, 0x8000 + 10)));
  // Cell (1, 1) would read 5 either way, since 10 · 5 / 2048 truncates to 0. The quality of 0 is
  // what shows that the sample was not learned onto the user's map.
  EXPECT_EQ(Words("MAP_INJ_0")[9 + 3 + 3 + 4], 5);
  EXPECT_EQ(Words("MAP_QUALAPP_0")[9 + 3 + 3 + 4], 0);
  // An incompatible quality map stops the learning.
  MapParts wide = Map3({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  wide.y = {100, 200, 300, 400};
  ASSERT_TRUE(Set("MAP_QUALAPP_0", Datum::Words(sis::host::BuildMap(wide))));
  EXPECT_TRUE(Finished(kAction));
}

TEST_F(AprTest, ConnectionAndTransmissionErrors) {
  Build();
  Open();
  ASSERT_TRUE(Begin(kAction));
  Connect();
  // With TAB_COMPSEN's lambda on a channel, a connection does not end the exchange.
  EXPECT_FALSE(Finished(kAction)) << "the lambda is wired";
  Var("MAP_INJ_0").errorState = 1;
  Var("MAP_INJ_0").errorText = "no answer";
  Box("Final transmission error\nno answer\nAction aborted");
  // ERTSETAPR on MAP_INJ_0 in error state 1 shows the final transmission box with the variable's
  // error text, and ends the action.
  ASSERT_TRUE(Call("ERTSETAPR", "MAP_INJ_0"));
  EXPECT_TRUE(Finished(kAction));

  // Compiled(0xFFFF) takes the lambda off its channel, so the same connection now ends the new
  // exchange.
  ASSERT_TRUE(SetWords("TAB_COMPSEN", Compiled(0xFFFF)));
  ASSERT_TRUE(Begin(kAction));
  Connect();
  EXPECT_FALSE(DialogShown()) << "without the lambda the exchange ends at a connection";
}

TEST_F(AprTest, ClosingTheFunctionTakesTheDialogAway) {
  Build();
  Open();
  ASSERT_TRUE(Begin(kAction));
  Click(res::kStart);
  // Closing the instance removes the dialog. DATSETAPR still accepts a sample delivered
  // afterwards.
  host.Close(instance);
  EXPECT_FALSE(DialogShown());
  EXPECT_TRUE(Call("DATSETAPR", "TAB_DATAPR")) << "a late sample finds no exchange";
}

TEST(AprHeadless, TheDialogWorksWithoutAUserInterface) {
  // The second option is false here. As the test's name says, the session has no user interface,
  // yet Begin leaves the action running and the reset verb succeeds.
  sis::testkit::Session headless(sis::testkit::SessionOptions{1033, false});
  headless.Open(AprTrimset());
  EXPECT_TRUE(headless.Begin(kAction));
  EXPECT_FALSE(headless.Finished(kAction));
  EXPECT_TRUE(headless.Call("RSTSETAPR", kAction));
}

}  // namespace
}  // namespace aprtest
