// Starting and ending the displays: instance creation, one kind at a time,
// a restart of the shown kind, the reset verbs; every action answered once.
#include <string>
#include <vector>

#include "eta_fixture.h"

namespace etavt6::testing {
namespace {

class EtaActions : public ::testing::Test, public Session {
 protected:
  void SetUp() override { Load(EtaTrimset()); }
  std::vector<std::string> Answered() const { return host.Finished(); }
};

TEST_F(EtaActions, ClosingTheWindowAnswersAndTheResetEndsTheDisplay) {
  Dialog("Machine configuration", [](DialogDriver& d) { d.Cancel(); });
  ASSERT_TRUE(Begin("ETA_SHOW"));
  Pump();
  EXPECT_EQ(Answered(), std::vector<std::string>{"8:ETA_SHOW"});
  // The reset cleared the running display: the list starts without a box.
  Dialog("Tuning configuration", [](DialogDriver& d) { d.Ok(); });
  ASSERT_TRUE(Begin("LST_SHOW"));
  Pump();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Answered(), (std::vector<std::string>{"8:ETA_SHOW", "8:LST_SHOW"}));
  EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(EtaActions, TheOtherKindIsRefusedAndAnsweredAtOnce) {
  bool stillShown = false;
  Dialog("Machine configuration", [&](DialogDriver& d) {
    host.Begin(kInstance, "LST_SHOW");
    stillShown = !d.Ended();
    EXPECT_EQ(Answered(), std::vector<std::string>{"8:LST_SHOW"});
    d.Ok();
  });
  Box("An other action is running on this machine");
  ASSERT_TRUE(Begin("ETA_SHOW"));
  Pump();
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Answered(), (std::vector<std::string>{"8:LST_SHOW", "8:ETA_SHOW"}));
  EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(EtaActions, TheSameKindRestartsInsideTheShownWindow) {
  bool outerEnded = false;
  Dialog("Machine configuration", [&](DialogDriver& d) {
    host.Begin(kInstance, "ETA_AGAIN");
    outerEnded = d.Ended();
  });
  Box("An other action is running on this machine");
  Dialog("Machine configuration", [](DialogDriver& d) { d.Ok(); });
  ASSERT_TRUE(Begin("ETA_SHOW"));
  Pump();
  EXPECT_TRUE(outerEnded);
  EXPECT_EQ(Dialogs().size(), 2u);
  // Each window's close answered the action that opened it, once.
  EXPECT_EQ(Answered(), (std::vector<std::string>{"8:ETA_AGAIN", "8:ETA_SHOW"}));
  EXPECT_TRUE(TakeFaults().empty());
}

TEST_F(EtaActions, OnlyTheStoredActionsResetEndsTheWindow) {
  bool endedByOther = true;
  bool endedByOwn = false;
  Dialog("Machine configuration", [&](DialogDriver& d) {
    Call("RSTSETETA", "LST_SHOW");
    Call("RSTSETLST", "ETA_SHOW");
    endedByOther = d.Ended();
    Call("RSTSETETA", "ETA_SHOW");
    endedByOwn = d.Ended();
  });
  ASSERT_TRUE(Begin("ETA_SHOW"));
  Pump();
  EXPECT_FALSE(endedByOther);
  EXPECT_TRUE(endedByOwn);
  EXPECT_EQ(Answered(), std::vector<std::string>{"8:ETA_SHOW"});
}

class EtaCreation : public ::testing::Test, public Session {};

TEST_F(EtaCreation, AnInstanceThatCannotBeCreatedAnswersAtOnce) {
  TrimsetBuilder low = EtaTrimset();
  low.Facts().level = 2;
  Load(low);
  ASSERT_TRUE(Begin("ETA_SHOW"));
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(host.Finished(), std::vector<std::string>{"8:ETA_SHOW"});
  // Connection, timer and disconnection verbs do nothing, with or without an instance.
  EXPECT_TRUE(Call("CONETAVT6", ""));
  EXPECT_TRUE(Call("TIMETAVT6", ""));
  EXPECT_TRUE(Call("DECETAVT6", ""));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace etavt6::testing
