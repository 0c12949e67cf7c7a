// The five calibration exchanges in the trial host, each by script to the
// host's reset, and what arrives while their dialogs are shown.
#include <algorithm>
#include <functional>

#include "cal_fixture.h"

namespace caltest {
namespace {

// Call codes for CountCalls, which counts the host calls made under a code for one variable; the
// tests compare these counts before and after stops and restarts.
constexpr int32_t kWriteValue = 0x40032;
constexpr int32_t kFinish = 0x30003;
// The motor command variable: 0x8000 while opening at full strength, 0 for the close, and 0xFFFF
// once the motor is given back, which is also its value in the Trimset.
const std::string kMotor = "FORCE_ELMOT_0";

// Counts equal entries, because the same variable can be sent several times in one exchange, as
// the motor is.
size_t Count(const std::vector<std::string>& sent, const std::string& item) {
  return static_cast<size_t>(std::count(sent.begin(), sent.end(), item));
}

// --- Throttle and pedal ----------------------------------------------------------------

TEST_F(CalTest, ThrottleCalibrationRecordsValidatesAndSends) {
  Build();
  Open();
  // The dialog script is queued before Begin and plays while the dialog is shown, so every check
  // inside runs with the exchange still open.
  Dialog("THROTTLE CALIBRATION BENCH 6", [&](DialogDriver& d) {
    EXPECT_EQ(d.TemplateId(), res::kPotDialog);
    EXPECT_EQ(d.Text(res::kActualLabel), "Actual throttle tension");
    d.Click(res::kRecordMini);  // no tension received yet: nothing recorded
    EXPECT_EQ(d.Text(res::kMini), "");
    Measure("VALSETPAP", "PAP_TENSION_0", 900);
    // Tensions are shown zero-padded to four digits: 900 reads "0900".
    EXPECT_EQ(d.Text(res::kActual), "0900");
    d.Click(res::kRecordMini);
    Measure("VALSETPAP", "PAP_TENSION_0", 4100);
    d.Click(res::kRecordMaxi);
    EXPECT_EQ(d.Text(res::kMini), "0900");
    EXPECT_EQ(d.Text(res::kMaxi), "4100");
    d.Ok();
  });
  // Begin runs the DEB verb, which shows the dialog and runs the queued script; Pump then lets the
  // write, the send and the reset complete.
  ASSERT_TRUE(Begin(kPap));
  Pump();
  // Words 10 to 13 are the mini and maxi tensions and their positions; a rising pair 900 < 4100
  // keeps positions 0 and 1000.
  EXPECT_EQ(Tail(kPap), (std::vector<uint16_t>{900, 4100, 0, 1000}));
  // One send of the table, under the name and ":-1".
  EXPECT_EQ(Sent(), std::vector<std::string>{kPap + ":-1"});
  EXPECT_TRUE(Finished(kPap));
  // The reset ended the exchange: another calibration starts without a box.
  Dialog("PEDAL CALIBRATION", [](DialogDriver& d) { d.Cancel(); });
  ASSERT_TRUE(Begin(kPed));
  // No "other calibration is running" box appears, because the reset cleared the throttle
  // exchange.
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(Finished(kPed));
}

TEST_F(CalTest, TensionsTooCloseKeepTheDialogOpen) {
  Build();
  Open();
  const std::vector<uint16_t> before = Words(kPed);
  Dialog("PEDAL CALIBRATION", [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kMiniLabel), "Released pedal tension");
    // 1200 and 2199 are 999 apart, one short of the required 1000, so Ok must be refused.
    Measure("VALSETPED", "PED_TENSION_0", 1200);
    d.Click(res::kRecordMini);
    Measure("VALSETPED", "PED_TENSION_0", 2199);
    d.Click(res::kRecordMaxi);
    // Box queues the expected message box and its answer; the queued dialog then stays open after
    // Ok.
    Box("less than 1000 apart", "ok");
    d.Ok();
    EXPECT_FALSE(d.Ended());
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kPed));
  EXPECT_EQ(LastBox(),
            "BENCH 6\nPedal calibration refused: the released and pushed down pedal tensions are less than 1000 "
            "apart\nCheck the potentiometer wiring and that the pedal really moved between the two records");
  // Cancel after the refusal leaves the table word for word and sends nothing.
  EXPECT_EQ(Words(kPed), before);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished(kPed));
}

TEST_F(CalTest, UnusableTableIsCalibratedFromTheDefault) {
  Build();
  // Byte size 32 with a 2 x 2 map, a structure the table check does not accept, so the build must
  // start from the default table.
  Var(kPap).words = {32, 2, 2, 0, 0, 0, 0, 0, 0xFFFF, 0, 1, 400, 4600, 0, 1000, 0};
  Open();
  Dialog("THROTTLE", [&](DialogDriver& d) {
    Measure("VALSETPAP", "PAP_TENSION_0", 4000);
    d.Click(res::kRecordMini);
    Measure("VALSETPAP", "PAP_TENSION_0", 800);
    d.Click(res::kRecordMaxi);
    d.Ok();
  });
  ASSERT_TRUE(Begin(kPap));
  Pump();
  // The default table (size 28, 14 words) gets the recorded tensions sorted, 800 below 4000, and
  // because the first record was the higher one its positions run 1000 then 0.
  EXPECT_EQ(Words(kPap), (std::vector<uint16_t>{28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 800, 4000, 1000, 0}));
  EXPECT_TRUE(ReportRows().empty());  // checked again once written
  // The check repeated after the write clears the error, so the save veto no longer applies.
  EXPECT_TRUE(Save());
}

// One way a start is refused: the instance number, a change made to the Trimset before Open, the
// verb and action name, and the expected last box.
struct RefusedStartCase {
  const char* what;
  int32_t instance;
  std::function<void(CalSession&)> spoil;
  std::string verb, action;
  std::string box;  // "" for none
};
// Instance 1 is a file, so no machine is connected; the PDB verb needs two table names joined by
// "|", so the pedal name alone is refused without a box.
const std::vector<RefusedStartCase> kRefusedStartCases = {
    {"pedal not received", 8, [](CalSession& t) { t.Var(kPed).attributes = 0x20000000u; }, "DEBSETPED", kPed,
     "BENCH 6\nPedal potentiometer\nThe data to be tuned has not been received from the machine\n\nThe setting can "
     "not be done yet"},
    {"no machine", 1, [](CalSession&) {}, "DEBSETPAP", kPap, "BENCH 6\nMachine connection switch off\nCalibration aborted"},
    {"not a calibration table", 8, [](CalSession&) {}, "DEBSETPAP", "TAB_OTHER", ""},
    {"both tables without a bar", 8, [](CalSession&) {}, "DEBSETPDB", kPed, ""},
    {"throttle not received", 8, [](CalSession& t) { t.Var(kThr).attributes = 0x20000000u; }, "DEBSETPDB",
     kPdbAction,
     "BENCH 6\nDrive by wire calibrationThe data to be tuned has not been received from the machine\n\nThe setting "
     "can not be done yet"},
};

using RefusedStart = CalTestWith<RefusedStartCase>;

// Each case must finish the action at once without any dialog, so the host is never left waiting
// on an exchange.
TEST_P(RefusedStart, FinishesWithoutDialog) {
  const RefusedStartCase& c = GetParam();
  Build(c.instance);
  c.spoil(*this);
  Open();
  ASSERT_TRUE(Verb(c.verb, c.action));
  EXPECT_EQ(LastBox(), c.box);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_TRUE(Finished(c.action));
}

INSTANTIATE_TEST_SUITE_P(CalTest, RefusedStart, ::testing::ValuesIn(kRefusedStartCases), CaseName());

TEST_F(CalTest, FinalTransmissionErrorAbortsTheAction) {
  Build();
  Open();
  // The next transmission of the throttle table fails with this text, which the box then quotes.
  host.FailTransmission(instance, kPap, "Checksum error");
  Dialog("THROTTLE", [&](DialogDriver& d) {
    Measure("VALSETPAP", "PAP_TENSION_0", 500);
    d.Click(res::kRecordMini);
    Measure("VALSETPAP", "PAP_TENSION_0", 4500);
    d.Click(res::kRecordMaxi);
    d.Ok();
  });
  ASSERT_TRUE(Begin(kPap));
  Pump();
  EXPECT_EQ(LastBox(), "BENCH 6\nFinal transmission error\nChecksum error\nAction aborted");
  EXPECT_TRUE(Finished(kPap));
}

// --- Pedal and motorised throttle ----------------------------------------------------------

TEST_F(CalTest, MotorisedCalibrationDrivenByTicks) {
  Build();
  Open();
  Dialog("Pedal and motorised throttle calibration BENCH 6", [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kStrength), "100");
    Measure("PACSETPDB", "PED_TENSION_0", 700);
    d.Click(res::kRecordReleased);
    Measure("PACSETPDB", "PED_TENSION_0", 4300);
    d.Click(res::kRecordPushed);
    Measure("THRSETPDB", "THR_TENSION_0", 4500);
    d.Click(res::kThrottleCalibration);
    // 2600 ms covers the open command at 0, the opened average over 2000 to 2400 and the close
    // command at 2500.
    ASSERT_TRUE(host.Advance(2600));  // open, settle, average the opened tension
    EXPECT_EQ(d.Text(res::kOpened), "4500");
    EXPECT_EQ(Var(kMotor).value, 0);  // the close command at full strength
    Measure("THRSETPDB", "THR_TENSION_0", 500);
    // At full strength the closed average starts at 4500 and the motor is given back at 5000,
    // within these further 3000 ms.
    ASSERT_TRUE(host.Advance(3000));
    EXPECT_EQ(d.Text(res::kClosed), "0500");
    EXPECT_EQ(Var(kMotor).value, 0xFFFF);
    d.Spin(res::kClosedSpin, -1);  // not below the learned closed tension
    EXPECT_EQ(d.Text(res::kClosed), "0500");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kPdbAction));
  Pump();
  EXPECT_EQ(Tail(kPed), (std::vector<uint16_t>{700, 4300, 0, 1000}));
  // The learned 500 and 4500 become 540 and 4460, the same result as the model test for
  // BuildThrottle.
  EXPECT_EQ(Tail(kThr), (std::vector<uint16_t>{540, 4460, 0, 1000}));
  const std::vector<std::string> sent = Sent();
  EXPECT_EQ(Count(sent, kMotor + ":-1"), 3u);  // open, close, stop
  ASSERT_GE(sent.size(), 2u);
  // The two tables are sent last, the pedal before the throttle, after every motor command.
  EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()),
            (std::vector<std::string>{kPed + ":-1", kThr + ":-1"}));
  // Three writes of the motor: open, close and give back.
  EXPECT_EQ(CountCalls(kWriteValue, kMotor), 3u);
  EXPECT_TRUE(Finished(kPdbAction));
}

struct StopCase {
  const char* what;
  std::function<void(CalSession&, DialogDriver&)> stop;
};
// Three ways to end the dialog mid-sequence: cancel; Ok refused because no pedal was recorded,
// then cancel; or the host's reset verb.
const std::vector<StopCase> kStopCases = {
    {"cancel", [](CalSession&, DialogDriver& d) { d.Cancel(); }},
    {"validate", [](CalSession& t, DialogDriver& d) {
       t.Box("Pedal calibration not done", "ok");
       d.Ok();
       d.Cancel();
     }},
    {"host reset", [](CalSession& t, DialogDriver&) { t.Verb("RSTSETPDB", kPdbAction); }},
};

using StopMidSequence = CalTestWith<StopCase>;

// Stopped mid-sequence, the throttle motor is given back to the ECU once.
TEST_P(StopMidSequence, GivesTheMotorBack) {
  Build();
  Open();
  Dialog("Pedal and motorised throttle", [&](DialogDriver& d) {
    d.Click(res::kThrottleCalibration);
    ASSERT_TRUE(host.Advance(300));
    // 300 ms in, the sequence is still opening at full strength.
    ASSERT_EQ(Var(kMotor).value, 0x8000);
    GetParam().stop(*this, d);
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(Begin(kPdbAction));
  Pump();
  // Only the give-back follows the open command, so two writes and two sends of the motor, and no
  // later tick sends anything.
  EXPECT_EQ(Var(kMotor).value, 0xFFFF);
  EXPECT_EQ(CountCalls(kWriteValue, kMotor), 2u);
  EXPECT_EQ(Count(Sent(), kMotor + ":-1"), 2u);
  ASSERT_TRUE(host.Advance(3000));  // no further command
  EXPECT_EQ(CountCalls(kWriteValue, kMotor), 2u);
}

INSTANTIATE_TEST_SUITE_P(CalTest, StopMidSequence, ::testing::ValuesIn(kStopCases), CaseName());

TEST_F(CalTest, StrengthSpinGivesReducedCommands) {
  Build();
  Open();
  Dialog("Pedal and motorised throttle", [&](DialogDriver& d) {
    // The spin is inverted: -1 would raise the strength, and 100 is the maximum.
    d.Spin(res::kStrengthSpin, -1);  // already at 100
    EXPECT_EQ(d.Text(res::kStrength), "100");
    d.Spin(res::kStrengthSpin, +1);
    EXPECT_EQ(d.Text(res::kStrength), "99");
    d.Click(res::kThrottleCalibration);
    ASSERT_TRUE(host.Advance(100));
    // OpenCommand(99), written at the first tick.
    EXPECT_EQ(Var(kMotor).value, 26115);
    ASSERT_TRUE(host.Advance(2500));
    // CloseCommand(99), written at 2500 ms once the opened tension has been averaged.
    EXPECT_EQ(Var(kMotor).value, 11519);
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kPdbAction));
}

// --- Tick-over ------------------------------------------------------------------------------

TEST_F(CalTest, TickOverRecordingWritesAndSendsTheThreeValues) {
  Build();
  // The datum put under 0x40038 on the position variable is the text the position field shows once
  // measurements arrive.
  trimset.Put(0x40038, "POS_THROTPED_0", Datum::Text("position"));
  Open();
  Dialog("Tick-over tuning with pedal BENCH 6", [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(res::kBase), "1100");
    EXPECT_EQ(d.Text(res::kAngle), "20");
    // The starting position is POS_THROTPED_0, 8, shown zero-padded.
    EXPECT_EQ(d.Text(res::kPosition), "0008");
    EXPECT_EQ(d.Text(res::kAngleLabel), "Tick-over pedal position threshold (0 to 1000)");
    // Recording resets the angle to 0 and then keeps the highest position measured.
    d.Click(res::kRecord);
    EXPECT_EQ(d.Text(res::kAngle), "0");
    // 12, then 30, then 25, one second apart: the highest, 30, must remain.
    for (int32_t position : {12, 30, 25}) {
      Measure("VALSETRAC", "POS_THROTPED_0", position);
      ASSERT_TRUE(host.Advance(1000));
    }
    EXPECT_EQ(d.Text(res::kPosition), "position");
    // Progress is the milliseconds since recording began: 3000 after three seconds.
    EXPECT_EQ(d.Item(res::kProgress)->Pos(), 3000);
    // Going past five seconds ends the recording; the angle stays at 30 and the progress returns
    // to 0.
    ASSERT_TRUE(host.Advance(2100));
    EXPECT_EQ(d.Text(res::kAngle), "30");
    EXPECT_EQ(d.Item(res::kProgress)->Pos(), 0);
    d.Type(res::kBase, "1200");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kRacAction));
  Pump();
  EXPECT_EQ(Var("BASE_REGRAL").value, 1200);
  EXPECT_EQ(Var("OFFSET_REGRAL").value, 300);
  EXPECT_EQ(Var("OFFSET_ANGRAL").value, 30);
  // All three values are written, the typed base and the unchanged offset 300 among them, then
  // sent in this order.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"BASE_REGRAL:-1", "OFFSET_REGRAL:-1", "OFFSET_ANGRAL:-1"}));
  EXPECT_TRUE(Finished(kRacAction));
}

TEST_F(CalTest, TickOverOnATrimsetFileIsWrittenOnly) {
  Build(1);
  Open();
  Dialog("Tick-over tuning with throttle", [&](DialogDriver& d) {
    // The throttle dialog shows POS_THROTTLE_0, 11.
    EXPECT_EQ(d.Text(res::kPosition), "0011");
    d.Click(res::kRecord);  // no machine: nothing recorded
    EXPECT_EQ(d.Text(res::kAngle), "20");
    d.Type(res::kOffset, "250");
    d.Ok();
  });
  ASSERT_TRUE(Begin(kRapAction));
  EXPECT_EQ(Var("OFFSET_REGRAL").value, 250);
  // On a file the typed offset is written but not sent, and the action still finishes.
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Finished(kRapAction));
}

TEST_F(CalTest, TickOverValuesOutOfRangeAreRefused) {
  Build();
  Open();
  Dialog("Tick-over tuning with throttle", [&](DialogDriver& d) {
    Box("between 0 and 65535", "ok");
    // 70000 is above 65535, so the first Ok is refused with its box and the dialog stays open.
    d.Type(res::kBase, "70000").Ok();
    EXPECT_FALSE(d.Ended());
    Box("between 0 and 1000", "ok");
    // The base is now valid, but the angle 1001 is above 1000, so the second Ok is refused.
    d.Type(res::kBase, "900").Type(res::kAngle, "1001").Ok();
    EXPECT_FALSE(d.Ended());
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kRapAction));
  EXPECT_EQ(LastBox(), "BENCH 6\nPlease enter an integer between 0 and 1000.");
  // After Cancel the base keeps its Trimset value, 1100.
  EXPECT_EQ(Var("BASE_REGRAL").value, 1100);
  EXPECT_TRUE(Finished(kRapAction));
}

// --- While a dialog is shown --------------------------------------------------------------------

TEST_F(CalTest, SameKindBeginRestartsTheExchange) {
  Build();
  Open();
  Dialog("THROTTLE", [&](DialogDriver& first) {
    // The second DEB of the same kind shows this box, ends the first dialog and opens a new one.
    Box("An other calibration is running", "ok");
    Dialog("THROTTLE", [&](DialogDriver& second) {
      Measure("VALSETPAP", "PAP_TENSION_0", 300);
      second.Click(res::kRecordMini);
      Measure("VALSETPAP", "PAP_TENSION_0", 4700);
      second.Click(res::kRecordMaxi);
      second.Ok();
    });
    ASSERT_TRUE(Begin(kPap));
    EXPECT_TRUE(first.Ended());  // ended as cancelled by the restart
  });
  ASSERT_TRUE(Begin(kPap));
  Pump();
  EXPECT_EQ(Tail(kPap), (std::vector<uint16_t>{300, 4700, 0, 1000}));
  EXPECT_EQ(Sent(), std::vector<std::string>{kPap + ":-1"});
  // Finished once, by the new exchange's confirmation; not by the old DEB.
  EXPECT_EQ(CountCalls(kFinish, kPap), 1u);
}

// A different kind started while a dialog is shown is finished at once and leaves that dialog
// open.
TEST_F(CalTest, OtherCalibrationIsRefusedWhileOneRuns) {
  Build();
  Open();
  Dialog("THROTTLE", [&](DialogDriver& d) {
    Box("An other calibration is running", "ok");
    ASSERT_TRUE(Begin(kRacAction));
    EXPECT_TRUE(Finished(kRacAction));
    EXPECT_FALSE(d.Ended());
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kPap));
  // Only the throttle dialog was ever shown.
  EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(CalTest, DisconnectionFinishesAndALateValidateSendsNothing) {
  Build();
  Open();
  Dialog("THROTTLE", [&](DialogDriver& d) {
    Measure("VALSETPAP", "PAP_TENSION_0", 450);
    d.Click(res::kRecordMini);
    Measure("VALSETPAP", "PAP_TENSION_0", 4450);
    d.Click(res::kRecordMaxi);
    // DECSETCAL names a table; one that is not the exchange's is ignored, with no box.
    Verb("DECSETCAL", "TAB_CNFCAL");  // another name: not this exchange
    EXPECT_EQ(BoxCount(), 0u);
    Box("Machine connection switch off", "ok");
    // Disconnecting the exchange's table shows the box and finishes the action while the dialog
    // stays open.
    Verb("DECSETCAL", kPap);
    EXPECT_TRUE(Finished(kPap));
    EXPECT_FALSE(d.Ended());  // stays until the host resets the exchange
    d.Ok();
  });
  ASSERT_TRUE(Begin(kPap));
  Pump();
  // The late Ok still writes the table, but with no machine nothing is sent.
  EXPECT_EQ(Tail(kPap), (std::vector<uint16_t>{450, 4450, 0, 1000}));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CalTest, TableChangeDuringAnExchangeIsCheckedAtTheReset) {
  Build();
  Open();
  Dialog("THROTTLE", [&](DialogDriver& d) {
    // The pedal table changes while the throttle exchange runs; its check waits, so the report
    // stays empty.
    ASSERT_TRUE(SetWords(kPed, {1, 2, 0, 0, 0, 0, 0, 1000, 0, 600, 4200, 1000, 999}));
    EXPECT_TRUE(ReportRows().empty());
    Verb("TIMSETCAL", kPap);  // a timer tick is nothing to this exchange
    Verb("FEMSETPAP", kPed);  // nor a report on another table
    EXPECT_FALSE(Finished(kPap));
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kPap));
  Pump();
  // At the reset the changed pedal table is checked and its error rows appear in the report.
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{
                              "PEDAL POTENTIOMETER",
                              "Unknown potentiometre calibration table structure : You have to calibrate the "
                              "potentiometer",
                              ""}));
}

TEST_F(CalTest, MeasurementsOnlyReachTheirOwnOpenDialog) {
  Build();
  Open();
  // With no exchange running, the measurement verb reads no value.
  Verb("VALSETPAP", "PAP_TENSION_0");  // no exchange: nothing read
  EXPECT_EQ(CountCalls(0x40030, "PAP_TENSION_0"), 0u);
  Dialog("THROTTLE", [&](DialogDriver& d) {
    // Pedal and motorised throttle measurements do not reach the throttle dialog, which reads and
    // shows nothing.
    Measure("VALSETPED", "PED_TENSION_0", 1234);  // the pedal exchange does not run
    Measure("THRSETPDB", "THR_TENSION_0", 1234);
    EXPECT_EQ(d.Text(res::kActual), "");
    EXPECT_EQ(CountCalls(0x40030, "PED_TENSION_0") + CountCalls(0x40030, "THR_TENSION_0"), 0u);
    d.Cancel();
  });
  ASSERT_TRUE(Begin(kPap));
}

}  // namespace
}  // namespace caltest
