// Vt6Xcan's editing exchange in the trial host, its two dialogs driven as a
// user would: from the begin verb to the reset.
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/platform/text.h"
#include "xcan_fixture.h"

namespace xcantest {
namespace {

namespace res = vt6xcan::res;

// Check errors are listed under this report title; no rows means the check found nothing.
constexpr const char* kTitle = "Auxiliary CAN configuration errors BENCH";

TEST_F(XcanTest, FrameEditorAddsAFrameWithAVariableWritesAndSendsTheRebuiltTable) {
  // Instance 8 is a machine; the default level 4 opens the frame editor on the clean
  // configuration.
  Build(8);
  Open();
  Dialog("Auxiliary CAN setting BENCH", [&](DialogDriver& d) {
    EXPECT_EQ(d.TemplateId(), res::kFrameDialog);
    EXPECT_EQ(d.Text(res::kFramesLabelText), "Emission frames ( maximum : 3 )");
    // Nine entries: "not activated" plus the eight bus bits that the opening table's 0xFF00
    // allows.
    EXPECT_EQ(d.Item(res::kBusType)->ItemCount(), 9);
    EXPECT_EQ(d.Text(res::kBusType), "500 kbits");
    // One tab for each of CleanFields' two frames.
    EXPECT_EQ(d.Item(res::kFrameTabs)->ItemCount(), 2);
    EXPECT_EQ(d.Text(res::kIdentifier), "100");
    EXPECT_EQ(d.Text(res::kPeriod), "20");
    EXPECT_EQ(sis::WideToUtf8(d.Item(res::kValues)->ItemText(1)), "Water temperature");
    // An 11-bit frame places its values itself.
    EXPECT_FALSE(d.Item(res::kLowByte)->IsEnabled());

    // The new frame goes after the selected first frame, so it becomes tab index 1.
    d.Click(res::kInsertFrame);
    EXPECT_EQ(d.Item(res::kFrameTabs)->ItemCount(), 3);
    EXPECT_EQ(d.Item(res::kFrameTabs)->Selection(), 1);
    EXPECT_EQ(d.Text(res::kIdentifier), "101");
    d.Type(res::kPeriod, "50").Click(res::kInsertValue);
    EXPECT_EQ(sis::WideToUtf8(d.Item(res::kValues)->ItemText(0)), "Constant 0");
    d.Click(res::kVariableKind);
    // The picker: the emittable variables only.
    EXPECT_EQ(d.Item(res::kVariable)->ItemCount(), 4);
    d.Select(res::kVariable, 3);
    EXPECT_EQ(sis::WideToUtf8(d.Item(res::kValues)->ItemText(0)), "Gear");
    // An 11-bit frame places its value k on bytes 2k and 2k + 1, so the first value takes bytes 0
    // and 1.
    EXPECT_EQ(sis::WideToUtf8(d.Item(res::kValues)->ItemText(0, 1)), "bytes 0 and 1");
    d.Ok();
  });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  // The list now has three entries, one per variable value; each is one less than the word where
  // its record starts (9 for word 10, 21 for word 22), so the old 8 and 12 move to 9 and 13. The
  // new record 1, 2 is the halves of 0x20001, and the new frame carries the 0x4000 emission bit.
  EXPECT_EQ(Words("TAB_XCAN"),
            WithSize({3, 9, 13, 21, 0x2000,
                      20, 0x100, 0x4000, 2, 1, 1, 0, 0x0100, 2, 1, 0, 0x0302,
                      50, 0x101, 0x4000, 1, 1, 2, 0, 0x0100,
                      100, 0x0010, 0xD8FF, 1, 0, 0xFFFF, 0x1234, 0x0706}));
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_XCAN:-1"});
  EXPECT_TRUE(Finished("XCAN_SET"));
  EXPECT_EQ(host.Running(instance, "Vt6Xcan"), nullptr);
  // The check after the reset reports nothing and the instance may be saved.
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
}

// Each case must keep the dialog open on OK, show one error box, leave the table as CleanFields
// and send nothing.
TEST_F(XcanTest, FrameEditorRefusesWhatTheEcuCannotTake) {
  Build(8);
  Open();
  struct Case {
    const char* what;
    std::function<void(DialogDriver&)> edit;
    const char* message;
  };
  // Byte lists count "none" as entry 0, so entry 4 is byte 3; the bus type entries follow "not
  // activated" first.
  const Case cases[] = {
      {"identifier 800", [](DialogDriver& d) { d.Type(res::kIdentifier, "800"); }, "between 007 and 7FF"},
      {"29-bit identifier 20000000",
       [](DialogDriver& d) { d.Check(res::kExtended, true).Type(res::kIdentifier, "20000000"); },
       "between 007 and 1FFFFFFF"},
      {"period 5 on the second frame",
       [](DialogDriver& d) { d.Tab(res::kFrameTabs, 1).Type(res::kPeriod, "5"); }, "from 10 to 60000"},
      {"two values on byte 3",
       [](DialogDriver& d) {
         d.Check(res::kExtended, true).Select(res::kLowByte, 4).Select(res::kValues, 1).Select(res::kHighByte, 4);
       },
       "Many Variables write in the same frame byte"},
      {"a value on no byte",
       [](DialogDriver& d) { d.Check(res::kExtended, true).Select(res::kLowByte, 0).Select(res::kHighByte, 0); },
       "is not positioned on any byte"},
      {"constant 70000",
       [](DialogDriver& d) { d.Tab(res::kFrameTabs, 1).Type(res::kConstant, "70000"); }, "65535 at maximum"},
      {"four frames for three",
       [](DialogDriver& d) { d.Click(res::kInsertFrame).Click(res::kInsertFrame); }, "greater than the allowed one"},
      {"Quolite type and frame 0x302",
       [](DialogDriver& d) { d.Select(res::kBusType, 7).Type(res::kIdentifier, "302"); }, "from 300 to 303"},
      {"extended Quorex type and frame 0x30A",
       [](DialogDriver& d) { d.Select(res::kBusType, 6).Type(res::kIdentifier, "30A"); }, "from 300 to 30F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t boxes = BoxCount();
    bool stayed = false;
    // The dialog is cancelled after the refused OK so that the action ends before the next case.
    Dialog("1020", [&](DialogDriver& d) {
      c.edit(d);
      d.Ok();
      stayed = !d.Ended();
      d.Cancel();
    });
    ASSERT_TRUE(Begin("XCAN_SET"));
    Pump();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(BoxCount(), boxes + 1);
    EXPECT_NE(LastBox().find(c.message), std::string::npos) << LastBox();
    // The error box starts with its kind and the machine name.
    EXPECT_EQ(Boxes().back().rfind("error: BENCH\n", 0), 0u) << Boxes().back();
    EXPECT_EQ(Words("TAB_XCAN"), WithSize(CleanFields()));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(host.Running(instance, "Vt6Xcan"), nullptr);
  }
}

TEST_F(XcanTest, SelectorOnAPlainSpeedBusCannotChangeIt) {
  // Level 5 leads to the bus type selector instead of the frame editor.
  Build(8, 5);
  Open();
  Dialog("Auxiliary CAN setting BENCH", [&](DialogDriver& d) {
    EXPECT_EQ(d.TemplateId(), res::kBusDialog);
    EXPECT_EQ(d.Item(res::kBusType)->ItemCount(), 1);
    // The bus runs at the plain 500 kbits speed, so the selector shows that one entry, empty and
    // disabled.
    EXPECT_EQ(d.Text(res::kBusType), "");
    EXPECT_FALSE(d.Item(res::kBusType)->IsEnabled());
    d.Ok();
  });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  // Unchanged and valid: nothing written, nothing sent.
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_XCAN"), 0u);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished("XCAN_SET"));
}

TEST_F(XcanTest, SelectorOffersTheAllowedProtocolsInTheirOrder) {
  Build(8, 5);
  // Only Quorex, Quolite, extended Quolite and 500 kbits are allowed; the selector leaves the
  // plain speed out.
  Var("TAB_CNFXCA").longs[3] = 0x8000 | 0x0200 | 0x0100 | 0x2000;
  // A Quolite bus with one 11-bit frame 0x301 and no values.
  Fields({0, 0x0200, 10, 0x301, 0x4000, 0});
  Open();
  // A reserved identifier is refused first; "Not activated" is then accepted.
  Dialog("1021", [&](DialogDriver& d) {
    std::vector<std::string> entries;
    for (int32_t i = 0; i < d.Item(res::kBusType)->ItemCount(); ++i) {
      entries.push_back(sis::WideToUtf8(d.Item(res::kBusType)->ItemText(i)));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Not activated", "Quorex type", "Quolite type",
                                                 "Extended Quolite type"}));
    // Entry 2 is Quolite, the table's current type.
    EXPECT_EQ(d.Item(res::kBusType)->Selection(), 2);
    d.Select(res::kBusType, 1).Ok();
    EXPECT_FALSE(d.Ended());
    d.Select(res::kBusType, 0).Ok();
  });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  EXPECT_NE(Boxes().at(0).find("from 300 to 303"), std::string::npos);
  // Only the bus word changed, from 0x0200 to 0.
  EXPECT_EQ(Words("TAB_XCAN"), WithSize({0, 0, 10, 0x301, 0x4000, 0}));
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_XCAN:-1"});
  EXPECT_TRUE(Finished("XCAN_SET"));
}

// A second begin while the first dialog is open warns, ends the first dialog and starts a new one
// from the table.
TEST_F(XcanTest, ASecondBeginWhileTheDialogIsShownRestartsTheExchange) {
  Build(8);
  Open();
  bool firstEnded = false;
  Dialog("1020", [&](DialogDriver& first) {
    first.Type(res::kPeriod, "30");
    Box("An other action is running on this machine");
    Dialog("1020", [&](DialogDriver& second) {
      // The second dialog starts from the table, not from the first one's edits.
      EXPECT_EQ(second.Text(res::kPeriod), "20");
      second.Type(res::kPeriod, "40").Ok();
    });
    ASSERT_TRUE(Begin("XCAN_SET"));
    firstEnded = first.Ended();
  });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  EXPECT_TRUE(firstEnded);
  // Word 5 is the first frame's period: word 0 size, 1 list count, 2 and 3 the list, 4 the bus.
  EXPECT_EQ(Words("TAB_XCAN")[5], 40);
  EXPECT_EQ(CountCalls(sis::code::kWriteValue, "TAB_XCAN"), 1u);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_XCAN:-1"});
  // One answer for the one action, after its transmission.
  EXPECT_EQ(CountCalls(sis::code::kActionFinished, "XCAN_SET"), 1u);
  EXPECT_EQ(host.Running(instance, "Vt6Xcan"), nullptr);
}

TEST_F(XcanTest, AChangeDuringTheDialogIsCheckedAtTheReset) {
  Build(8);
  Open();
  Dialog("1020", [&](DialogDriver& d) {
    // Two bus bits make the configuration unusable, but the check waits: no report while the
    // dialog is shown.
    ASSERT_TRUE(SetWords("TAB_XCAN", {0, 0x8800}));
    EXPECT_TRUE(ReportRows(kTitle).empty());
    d.Cancel();
  });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  EXPECT_TRUE(Finished("XCAN_SET"));
  // Cancelling ends the action and the deferred check then reports the fault and blocks the save.
  EXPECT_EQ(ReportRows(kTitle), (std::vector<std::string>{"Many auxiliary CAN bus configuration", ""}));
  EXPECT_FALSE(Savable());
}

TEST_F(XcanTest, AFinalTransmissionErrorEndsTheAction) {
  Build(8);
  Open();
  host.FailTransmission(instance, "TAB_XCAN", "Timeout");
  Dialog("1020", [](DialogDriver& d) { d.Type(res::kPeriod, "25").Ok(); });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  // The box holds the machine, the failure, the host's reason and that the action stopped.
  EXPECT_EQ(LastBox(), "BENCH\nFinal transmission error\nTimeout\nAction aborted");
  EXPECT_TRUE(Finished("XCAN_SET"));
  EXPECT_EQ(host.Running(instance, "Vt6Xcan"), nullptr);
}

TEST_F(XcanTest, OnAFileTheTableIsWrittenNotSent) {
  // Instance 2 is below 8, a file: the table is written and can be saved, but is not sent.
  Build(2);
  Open();
  Dialog("1020", [](DialogDriver& d) { d.Type(res::kPeriod, "25").Ok(); });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  EXPECT_EQ(Words("TAB_XCAN")[5], 25);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished("XCAN_SET"));
  EXPECT_TRUE(Savable());
}

TEST_F(XcanTest, AnUnusableTableIsRewrittenEvenWhenTheDialogChangesNothing) {
  Build(8);
  // Flags 0x0000 lack the 0x4000 emission bit, so the table fails the check.
  Fields({0, 0x2000, 10, 0x100, 0x0000, 0});  // a reception frame
  Open();
  Dialog("1020", [](DialogDriver& d) { d.Ok(); });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  // OK without edits still writes, because the status is not valid; the rebuilt frame gets 0x4000.
  EXPECT_EQ(Words("TAB_XCAN"), WithSize({0, 0x2000, 10, 0x100, 0x4000, 0}));
  EXPECT_EQ(Sent(), std::vector<std::string>{"TAB_XCAN:-1"});
  EXPECT_TRUE(ReportRows(kTitle).empty());
  EXPECT_TRUE(Savable());
}

TEST_F(XcanTest, AFailedWriteEndsTheActionWithTheHostError) {
  Build(8);
  Open();
  // The write answers with an access-rights error, shown in the box; nothing is stored or sent.
  host.Override(sis::code::kWriteValue, "TAB_XCAN", sis::code::kAccessRights);
  Dialog("1020", [](DialogDriver& d) { d.Type(res::kPeriod, "25").Ok(); });
  ASSERT_TRUE(Begin("XCAN_SET"));
  Pump();
  EXPECT_NE(LastBox().find("Acces rights too low"), std::string::npos);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished("XCAN_SET"));
}

}  // namespace
}  // namespace xcantest
