// The calibration rules on their own: the table check, building tables from
// recorded and learned tensions, the motor commands, the motorised throttle
// sequence as a timeline, and the dialogs' decisions.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CalModel.h"
#include "CalSequence.h"
#include "CalSessions.h"
#include "resource_ids.h"
#include "sis/testkit/session.h"

namespace {

namespace res = vt6cal::res;
using sis::WordTable;

WordTable Table(std::vector<uint16_t> fields) {
  // Word 0 is the byte size including itself: 13 fields give 14 words, so 28.
  fields.insert(fields.begin(), static_cast<uint16_t>((fields.size() + 1) * 2));
  return fields;
}

WordTable Calibration(uint16_t low, uint16_t high, uint16_t lowPosition, uint16_t highPosition) {
  return Table({1, 2, 0, 0, 0, 0, 0, 1000, 0, low, high, lowPosition, highPosition});
}

// --- Table check --------------------------------------------------------------------

struct CheckCase {
  const char* what;
  WordTable table;
  int32_t status;
  int32_t message;
};

TEST(CalCheck, StatusAndMessagePerTable) {
  const CheckCase cases[] = {
      {"rising tension", Calibration(400, 4600, 0, 1000), cal::kValid, 0},
      {"falling tension", Calibration(400, 4600, 1000, 0), cal::kValid, 0},
      {"positions 0 and 999", Calibration(400, 4600, 0, 999), cal::kPositionsWrong, res::kPositionsWrong},
      {"positions both 0", Calibration(400, 4600, 0, 0), cal::kPositionsWrong, res::kPositionsWrong},
      {"tensions not increasing", Calibration(4600, 400, 0, 1000), cal::kStructureUnknown, res::kStructureUnknown},
      {"Y axis freed by the flags", Table({1, 2, 0x2, 0, 0, 0, 0, 1000, 0, 4600, 400, 0, 1000}), cal::kValid, 0},
      {"2 x 2 map", Table({2, 2, 0, 0, 0, 0, 0, 0xFFFF, 0, 1, 400, 4600, 0, 1000, 0, 1000}), cal::kStructureUnknown,
       res::kStructureUnknown},
      {"1 x 3 map", Table({1, 3, 0, 0, 0, 0, 0, 0xFFFF, 0, 1, 2, 3, 0, 500, 1000}), cal::kStructureUnknown,
       res::kStructureUnknown},
      {"word count disagrees", Table({1, 2, 0, 0, 0, 0, 0, 1000, 0, 400, 4600, 0}), cal::kStructureUnknown,
       res::kStructureUnknown},
      {"header only", Table({1, 2, 0, 0, 0, 0, 0}), cal::kStructureUnknown, res::kStructureUnknown},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const cal::TableCheck r = cal::CheckTable(c.table);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.message, c.message);
  }
}

// --- Building tables --------------------------------------------------------------------

struct BuildCase {
  const char* what;
  std::optional<int32_t> atRest, atFull;
  cal::BuildFault fault;
  std::vector<uint16_t> words;  // 10 to 13 after a successful build
};

TEST(CalBuild, FromTwoRecordedTensions) {
  const BuildCase cases[] = {
      {"1200 and 2199 too close", 1200, 2199, cal::BuildFault::TooClose, {}},
      {"2199 and 1200 too close", 2199, 1200, cal::BuildFault::TooClose, {}},
      {"1200 and 2200 accepted", 1200, 2200, cal::BuildFault::None, {1200, 2200, 0, 1000}},
      {"mini 4000 maxi 800", 4000, 800, cal::BuildFault::None, {800, 4000, 1000, 0}},
      {"mini missing", std::nullopt, 3000, cal::BuildFault::Missing, {}},
      {"maxi missing", 3000, std::nullopt, cal::BuildFault::Missing, {}},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.what);
    WordTable t = Calibration(1, 2, 7, 7);
    // Marks a header word, so the test can show that a build keeps words 0 to 9.
    t[4] = 0x1234;  // header words are carried
    const WordTable before = t;
    // Any fault must leave the table unchanged; only a full build rewrites words 10 to 13.
    EXPECT_EQ(cal::BuildFromTensions(t, c.atRest, c.atFull), c.fault);
    if (c.fault != cal::BuildFault::None) {
      EXPECT_EQ(t, before);
      continue;
    }
    EXPECT_EQ(std::vector<uint16_t>(t.begin() + 10, t.end()), c.words);
    EXPECT_EQ(std::vector<uint16_t>(t.begin(), t.begin() + 10), std::vector<uint16_t>(before.begin(), before.begin() + 10));
    EXPECT_EQ(cal::CheckTable(t).status, cal::kValid);
  }
}

struct ThrottleCase {
  const char* what;
  std::optional<int32_t> closed, opened;
  int32_t closedLearned, openedLearned;
  cal::BuildFault fault;
  std::vector<uint16_t> words;
};

TEST(CalBuild, MotorisedThrottleFromLearnedTensions) {
  const ThrottleCase cases[] = {
      {"learned 500 and 4500, unchanged", 500, 4500, 500, 4500, cal::BuildFault::None, {540, 4460, 0, 1000}},
      {"falling tension", 4500, 500, 4500, 500, cal::BuildFault::None, {540, 4460, 1000, 0}},
      // closed moved above closed_learned + h: closed itself
      {"closed moved up", 600, 4500, 500, 4500, cal::BuildFault::None, {600, 4460, 0, 1000}},
      {"opened moved down", 500, 4400, 500, 4500, cal::BuildFault::None, {540, 4400, 0, 1000}},
      {"closed unknown", std::nullopt, 4500, 500, 4500, cal::BuildFault::Missing, {}},
      {"less than 1000 apart", 500, 1499, 500, 1499, cal::BuildFault::TooClose, {}},
  };
  for (const ThrottleCase& c : cases) {
    SCOPED_TRACE(c.what);
    WordTable t = Calibration(1, 2, 7, 7);
    EXPECT_EQ(cal::BuildThrottle(t, c.closed, c.opened, c.closedLearned, c.openedLearned), c.fault);
    if (c.fault == cal::BuildFault::None) {
      EXPECT_EQ(std::vector<uint16_t>(t.begin() + 10, t.end()), c.words);
    }
  }
}

TEST(CalBuild, UnusableTableStartsFromTheDefault) {
  // An unusable table is replaced by DefaultTable (0 to 5000) before the tensions are set.
  WordTable t = {4, 0};
  EXPECT_EQ(cal::BuildFromTensions(t, 300, 4700), cal::BuildFault::None);
  EXPECT_EQ(t, Table({1, 2, 0, 0, 0, 0, 0, 1000, 0, 300, 4700, 0, 1000}));
  EXPECT_EQ(cal::DefaultTable(), Table({1, 2, 0, 0, 0, 0, 0, 1000, 0, 0, 5000, 0, 1000}));
}

TEST(CalCommands, OpenAndCloseByStrength) {
  const struct {
    int32_t strength, open, close;
  } cases[] = {{100, 0x8000, 0}, {99, 26115, 11519}, {50, 16384 + 4915, 16384 - 2457}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strength);
    EXPECT_EQ(cal::OpenCommand(c.strength), c.open);
    EXPECT_EQ(cal::CloseCommand(c.strength), c.close);
  }
}

// --- The motorised sequence as a timeline ----------------------------------------------------

struct Event {
  uint32_t at;  // ms after the start
  std::vector<int32_t> commands;
};

struct Timeline {
  // Only ticks that gave a command are kept; the averages and the times they arrived are kept
  // separately.
  std::vector<Event> events;  // ticks that commanded the motor
  std::optional<int32_t> opened, closed;
  uint32_t openedAt = 0, closedAt = 0;
};

// Runs the sequence from `start` with a tick every `period` ms until it ends
// (or 20 s); the tension is 4000 + t/10 while opening, 600 + t/100 after.
// `clock` maps the tick time to a reading (nullopt: unreadable).
Timeline RunSequence(int32_t strength, uint32_t period,
             std::function<std::optional<uint32_t>(uint32_t)> clock = [](uint32_t t) { return t; }) {
  cal::ThrottleSequence s;
  s.Start();
  Timeline out;
  bool closing = false;
  for (uint32_t t = 0; t <= 20000; t += period) {
    // The tension jumps down from about 4200 to about 625 once the opened average arrives, so the
    // two averages fall clearly apart.
    const int32_t tension = closing ? 600 + static_cast<int32_t>(t / 100) : 4000 + static_cast<int32_t>(t / 10);
    const cal::ThrottleSequence::Step step = s.Tick(clock(t), tension, strength);
    if (!step.commands.empty()) out.events.push_back({t, step.commands});
    if (step.opened) {
      out.opened = step.opened;
      out.openedAt = t;
      closing = true;
    }
    if (step.closed) {
      out.closed = step.closed;
      out.closedAt = t;
    }
    // Ends at the sequence's own end, so closedAt is the last tick that ran.
    if (!s.Running()) break;
  }
  return out;
}

TEST(CalSequence, TimelineByStrength) {
  // Ticks of 100 ms: open at 0; opened averaged over 2000..2400 (5 samples)
  // and the close command at 2500; closed averaged from 4500 (strength 100)
  // or from 5500 after the 0 command at 4500.
  const Timeline full = RunSequence(100, 100);
  ASSERT_EQ(full.events.size(), 3u);
  EXPECT_EQ(full.events[0].at, 0u);
  EXPECT_EQ(full.events[0].commands, std::vector<int32_t>{0x8000});
  EXPECT_EQ(full.events[1].at, 2500u);
  EXPECT_EQ(full.events[1].commands, std::vector<int32_t>{0});
  EXPECT_EQ(full.openedAt, 2500u);
  // Ticks at 2000, 2100, 2200, 2300 and 2400 read 4200 to 4240, an average of 4220.
  EXPECT_EQ(full.opened, (4200 + 4210 + 4220 + 4230 + 4240) / 5);
  EXPECT_EQ(full.events[2].at, 5000u);
  EXPECT_EQ(full.events[2].commands, std::vector<int32_t>{0xFFFF});
  // From 4500 the closing tension reads 645 to 649 over five ticks, an average of 647.
  EXPECT_EQ(full.closed, (645 + 646 + 647 + 648 + 649) / 5);

  for (int32_t strength : {99, 50}) {
    SCOPED_TRACE(strength);
    const Timeline reduced = RunSequence(strength, 100);
    ASSERT_EQ(reduced.events.size(), 4u);
    EXPECT_EQ(reduced.events[0].commands, std::vector<int32_t>{cal::OpenCommand(strength)});
    EXPECT_EQ(reduced.events[1].commands, std::vector<int32_t>{cal::CloseCommand(strength)});
    // Below full strength an extra 0 command at 4500 delays the closed average to 5500 through
    // 5900 and the give-back to 6000.
    EXPECT_EQ(reduced.events[2].at, 4500u);
    EXPECT_EQ(reduced.events[2].commands, std::vector<int32_t>{0});
    EXPECT_EQ(reduced.events[3].at, 6000u);
    EXPECT_EQ(reduced.events[3].commands, std::vector<int32_t>{0xFFFF});
    EXPECT_EQ(reduced.closed, (655 + 656 + 657 + 658 + 659) / 5);
  }
}

TEST(CalSequence, AnyClockEndsWithAverages) {
  const struct {
    const char* what;
    uint32_t period;
    std::function<std::optional<uint32_t>(uint32_t)> clock;
    uint32_t closedAt;
  } cases[] = {
      // One sample per measurement, never none.
      {"coarse ticks of 1 s", 1000, [](uint32_t t) { return t; }, 6000},
      {"clock wrapping past 2^32", 100, [](uint32_t t) { return t - 1200u; }, 5000},
      // A clock that stops answering goes on at the last period.
      {"clock failing after 1 s", 100,
       [](uint32_t t) { return t <= 1000 ? std::optional<uint32_t>(t) : std::nullopt; }, 5000},
      {"clock never readable", 100, [](uint32_t) { return std::optional<uint32_t>(); }, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Timeline t = RunSequence(100, c.period, c.clock);
    ASSERT_TRUE(t.opened.has_value());
    ASSERT_TRUE(t.closed.has_value());
    EXPECT_EQ(t.closedAt, c.closedAt);
    EXPECT_GT(*t.opened, 4000);
    EXPECT_LT(*t.closed, 700);
  }
}

TEST(CalSequence, StopAsksForTheStopCommandOnlyWhileRunning) {
  cal::ThrottleSequence s;
  // Stop returns false before Start, since there is no motor to give back.
  EXPECT_FALSE(s.Stop());
  s.Start();
  s.Tick(0u, 0, 100);
  EXPECT_EQ(s.CurrentState(), cal::ThrottleSequence::kOpening);
  // While opening, Stop asks for the give-back once and ends the sequence, so a later tick
  // commands nothing.
  EXPECT_TRUE(s.Stop());
  EXPECT_FALSE(s.Running());
  EXPECT_TRUE(s.Tick(100u, 0, 100).commands.empty());
}

// --- Dialog decisions ---------------------------------------------------------------------

TEST(CalPotSession, RecordsFollowTheFocusChain) {
  // Validate returns a message id, or 0 when the table was built; the two ids choose the
  // throttle's texts.
  cal::PotSession s(Calibration(1, 2, 0, 1000), res::kThrottleMissing, res::kThrottleTooClose);
  EXPECT_EQ(s.Focus(), res::kRecordMini);
  EXPECT_FALSE(s.RecordMini());  // no tension received yet
  EXPECT_FALSE(s.Mini().has_value());
  EXPECT_EQ(s.Validate(), res::kThrottleMissing);
  s.Actual(1200);
  EXPECT_TRUE(s.RecordMini());
  // Each successful record moves the focus on: mini, then maxi, then Ok.
  EXPECT_EQ(s.Focus(), res::kRecordMaxi);
  s.Actual(2199);
  EXPECT_TRUE(s.RecordMaxi());
  EXPECT_EQ(s.Focus(), res::kOk);
  // 1200 and 2199 are only 999 apart; re-recording maxi at 2200 gives exactly 1000, which is
  // accepted.
  EXPECT_EQ(s.Validate(), res::kThrottleTooClose);
  s.Actual(2200);
  s.RecordMaxi();
  EXPECT_EQ(s.Validate(), 0);
  EXPECT_EQ(s.Table()[10], 1200);
  EXPECT_EQ(s.Table()[11], 2200);
}

TEST(CalPdbSession, StrengthSpinIsInvertedAndBounded) {
  cal::PdbSession s(Calibration(1, 2, 0, 1000), Calibration(1, 2, 0, 1000));
  EXPECT_EQ(s.Strength(), 100);
  // Inverted and bounded from 100 down to 50: sixty +1 steps stop at 50.
  EXPECT_FALSE(s.SpinStrength(-1));  // would raise it above 100
  EXPECT_TRUE(s.SpinStrength(+1));
  EXPECT_EQ(s.Strength(), 99);
  EXPECT_TRUE(s.SpinStrength(-1));
  EXPECT_EQ(s.Strength(), 100);
  for (int i = 0; i < 60; ++i) s.SpinStrength(+1);
  EXPECT_EQ(s.Strength(), 50);
}

// Runs the session's sequence to its end with 100 ms ticks: opened 4500,
// closed 500.
void Learn(cal::PdbSession& s) {
  s.StartThrottle();
  // The t == 0 term lets the first tick run before the sequence counts as running; the tension is
  // 4500 until opened is learned, then 500.
  for (uint32_t t = 0; t <= 10000 && (t == 0 || s.SequenceRunning()); t += 100) {
    s.ThrottleActual(s.Opened() ? 500 : 4500);
    s.Tick(t);
  }
}

TEST(CalPdbSession, ClosedAndOpenedSpinsStayWithinTheLearnedSpan) {
  cal::PdbSession s(Calibration(1, 2, 0, 1000), Calibration(1, 2, 0, 1000));
  EXPECT_FALSE(s.SpinClosed(+1));  // nothing learned yet
  Learn(s);
  ASSERT_EQ(s.Closed(), 500);
  ASSERT_EQ(s.Opened(), 4500);
  EXPECT_EQ(s.Focus(), res::kOk);
  // Spins cannot move closed below or opened above what was learned, only inward by one.
  EXPECT_FALSE(s.SpinClosed(-1));
  EXPECT_FALSE(s.SpinOpened(+1));
  EXPECT_TRUE(s.SpinClosed(+1));
  EXPECT_EQ(s.Closed(), 501);
  EXPECT_TRUE(s.SpinOpened(-1));
  EXPECT_EQ(s.Opened(), 4499);
  // "Throttle calibration" again forgets both until they are learned anew.
  s.StartThrottle();
  EXPECT_FALSE(s.Closed().has_value());
  EXPECT_FALSE(s.SpinOpened(-1));
}

TEST(CalPdbSession, ValidateChecksThePedalFirst) {
  cal::PdbSession s(Calibration(1, 2, 0, 1000), Calibration(1, 2, 0, 1000));
  // The pedal is checked first: missing, then too close (700 and 1500 are 800 apart), then the
  // unlearned throttle.
  EXPECT_EQ(s.Validate(), res::kPdbPedalMissing);
  s.PedalActual(700);
  s.RecordReleased();
  EXPECT_EQ(s.Focus(), res::kRecordPushed);
  s.PedalActual(1500);
  s.RecordPushed();
  EXPECT_EQ(s.Focus(), res::kThrottleCalibration);
  EXPECT_EQ(s.Validate(), res::kPdbPedalTooClose);
  s.PedalActual(4300);
  s.RecordPushed();
  EXPECT_EQ(s.Validate(), res::kPdbThrottleMissing);
  Learn(s);
  EXPECT_EQ(s.Validate(), 0);
  EXPECT_EQ(std::vector<uint16_t>(s.Pedal().begin() + 10, s.Pedal().end()), (std::vector<uint16_t>{700, 4300, 0, 1000}));
  EXPECT_EQ(std::vector<uint16_t>(s.Throttle().begin() + 10, s.Throttle().end()),
            (std::vector<uint16_t>{540, 4460, 0, 1000}));
}

TEST(CalTickOverSession, RecordingKeepsTheHighestPositionForFiveSeconds) {
  cal::TickOverSession s({1100, 300, 20});
  // Recording begins at 1000 ms; progress counts from then.
  s.StartRecording(1000u);
  EXPECT_EQ(s.Current().angle, 0);
  const struct {
    uint32_t at;
    int32_t position;
    int32_t angle;
    int32_t progress;
  } ticks[] = {{1100, 12, 12, 100}, {2000, 30, 30, 1000}, {3000, 25, 30, 2000}, {5999, 25, 30, 4999}, {6000, 40, 40, 0}};
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.at);
    s.Actual(t.position);
    s.Tick(t.at);
    EXPECT_EQ(s.Current().angle, t.angle);
    EXPECT_EQ(s.Progress(), t.progress);
  }
  EXPECT_FALSE(s.Recording());
  s.Actual(90);
  // After recording, a higher position (90) changes nothing and Tick returns false.
  EXPECT_FALSE(s.Tick(7000u));
  EXPECT_EQ(s.Current().angle, 40);
}

TEST(CalTickOverSession, TypedValuesWithinRange) {
  const struct {
    const wchar_t* text;
    std::optional<int32_t> value;
  } cases[] = {{L"0", 0}, {L" 1000 ", 1000}, {L"1001", std::nullopt}, {L"-1", std::nullopt},
               {L"", std::nullopt}, {L"12a", std::nullopt}, {L"99999999999", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(cal::ParseInRange(c.text, 0, 1000), c.value) << std::string(c.text, c.text + wcslen(c.text));
  }
}

}  // namespace
