// The gearbox rules without a host: formats, the check, the dialog's
// preparation and decisions, the windows from recorded means and the
// averaging on a scripted clock.
#include <gtest/gtest.h>

#include "GeaConfig.h"
#include "GeaEditSession.h"
#include "GeaRecorder.h"
#include "resource_ids.h"

namespace {

using sis::WordTable;
namespace res = vt6gea::res;

constexpr gea::Descriptor kDescriptor{4, 100, 0x3803};
constexpr uint32_t kAnalogInput = 0x08;
constexpr uint32_t kLogicInput = 0x10;

// A current-format table: words 1 to 10, then (low, high, code) records.
WordTable Table(std::vector<uint16_t> header, const std::vector<std::array<uint16_t, 3>>& records) {
  WordTable t = {0};
  t.insert(t.end(), header.begin(), header.end());
  for (const auto& r : records) t.insert(t.end(), r.begin(), r.end());
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

const std::vector<uint16_t> kAnalogHeader = {100, 3000, 4000, 200, 0x0002, 1500, 3500, 5, 20, 0x8010};
const std::vector<std::array<uint16_t, 3>> kThreeGears = {{300, 700, 0x7FFF}, {1000, 1400, 0x8000},
                                                          {1700, 2100, 0x8001}};

TEST(GeaModel, FormatsByWordCount) {
  struct Case {
    size_t words;
    gea::Format format;
  };
  const Case cases[] = {
      {17, gea::Format::Current}, {11, gea::Format::Current},  // no gear yet: the check says so
      {16, gea::Format::B},       {13, gea::Format::B},        {10, gea::Format::Unknown},  // B needs 22 bytes
      {15, gea::Format::A},       {12, gea::Format::A},        {9, gea::Format::Unknown},   // A needs 20 bytes
  };
  for (const Case& c : cases) {
    WordTable t(c.words, 0);
    t[0] = static_cast<uint16_t>(c.words * 2);
    EXPECT_EQ(gea::FormatOf(t), c.format) << c.words;
  }
  WordTable wrongSize(17, 0);
  wrongSize[0] = 36;  // the byte size disagrees with the words
  EXPECT_EQ(gea::FormatOf(wrongSize), gea::Format::Unknown);
}

TEST(GeaModel, MigrationKeepsValuesAndRecords) {
  // A: size, gap, the one RPM limit, old words 3 to 8, records.
  const WordTable a = {30, 100, 3000, 200, 2, 1500, 3500, 5, 20, 1, 2, 0x8000, 3, 4, 0x8001};
  EXPECT_EQ(gea::Migrate(a, gea::Format::A),
            (WordTable{34, 100, 3000, 3000, 200, 2, 1500, 3500, 5, 20, 0x8000, 1, 2, 0x8000, 3, 4, 0x8001}));
  // B: size, words 1 to 9, records.
  const WordTable b = {32, 100, 3000, 4000, 200, 2, 1500, 3500, 5, 20, 1, 2, 0x8000, 3, 4, 0x8001};
  EXPECT_EQ(gea::Migrate(b, gea::Format::B),
            (WordTable{34, 100, 3000, 4000, 200, 2, 1500, 3500, 5, 20, 0x8000, 1, 2, 0x8000, 3, 4, 0x8001}));
}

TEST(GeaModel, CheckLinesAndStatus) {
  struct Case {
    std::string what;
    WordTable table;
    uint32_t switchClass;
    std::vector<int32_t> lines;
  };
  auto with = [](size_t word, uint16_t value, std::vector<std::array<uint16_t, 3>> records = kThreeGears) {
    WordTable t = Table(kAnalogHeader, records);
    t[word] = value;
    return t;
  };
  const std::vector<std::array<uint16_t, 3>> five = {{0, 1, 0x8000}, {0, 1, 0x8000}, {0, 1, 0x8000},
                                                     {0, 1, 0x8000}, {0, 1, 0x8000}};
  const Case cases[] = {
      {"valid analog", Table(kAnalogHeader, kThreeGears), kAnalogInput, {}},
      {"valid on-off on a logic input", with(gea::kSwitchWord, 0x0001), kLogicInput, {}},
      {"too many gears stops", with(gea::kGap, 20000, five), kAnalogInput, {res::kTooManyGears}},
      {"no gear stops", Table(kAnalogHeader, {}), kAnalogInput, {res::kNoGear}},
      {"code below reverse", with(13, 0x7FFE), kAnalogInput, {res::kBadGearNames}},
      {"code above the last gear", with(19, 0x8005), kAnalogInput, {res::kBadGearNames}},
      {"window reversed", with(17, 2200), kAnalogInput, {res::kBadGearPositions}},
      {"window above 5000", with(18, 5001), kAnalogInput, {res::kBadGearPositions}},
      {"gap above 10000", with(gea::kGap, 10001), kAnalogInput, {res::kBadShiftValues}},
      {"throttle above 1000", with(gea::kUpThrottle, 1001), kAnalogInput, {res::kBadShiftValues}},
      {"bit outside the descriptor's", with(gea::kSwitchWord, 0x0006), kAnalogInput, {res::kUnknownSwitch}},
      {"no switch type stops", with(gea::kSwitchWord, 0x0800), kAnalogInput, {res::kNoSwitch}},
      {"both switch types stop", with(gea::kSwitchWord, 0x0003), kAnalogInput, {res::kTwoSwitches}},
      {"lines add up before the switch type", with(gea::kGap, 10001, {{0, 1, 0x7000}}), kAnalogInput,
       {res::kBadGearNames, res::kBadShiftValues}},
      {"analog switch on a logic input", Table(kAnalogHeader, kThreeGears), kLogicInput, {res::kInvalidSwitch}},
      {"analog level above 5000", with(gea::kUpLevel, 5001), kAnalogInput, {res::kBadShiftValues}},
      {"on-off levels are not limits", [&] {
         WordTable t = with(gea::kSwitchWord, 0x0001);
         t[gea::kUpLevel] = 0xFFFF;
         return t;
       }(),
       kAnalogInput, {}},
  };
  for (const Case& c : cases) {
    const gea::CheckResult r = gea::CheckTable(c.table, kDescriptor, c.switchClass);
    EXPECT_EQ(r.lines, c.lines) << c.what;
    EXPECT_EQ(r.status, c.lines.empty() ? gea::kStatusValid : gea::kStatusErrors) << c.what;
  }
}

TEST(GeaModel, DialogPreparation) {
  // Five records with four allowed: the first four, values brought into range.
  const std::vector<std::array<uint16_t, 3>> five = {
      {4000, 3000, 0x7FFE}, {6000, 7000, 0x8009}, {0, 5000, 0x8001}, {0, 5000, 0x8002}, {0, 5000, 0x8003}};
  WordTable t = Table({20000, 65000, 65000, 2000, 0x0003, 6000, 7000, 5, 20, 0x10}, five);
  const WordTable onOff = gea::PrepareForDialog(t, gea::kStatusErrors, kDescriptor, kLogicInput);
  EXPECT_EQ(onOff, Table({10000, 60000, 60000, 1000, 0x0001, 0, 0xFFFF, 5, 20, 0x8000},
                         {{3000, 3000, 0x8000}, {5000, 5000, 0x8004}, {0, 5000, 0x8001}, {0, 5000, 0x8002}}));
  // Both switch bits on an input without a logic class: analog.
  const WordTable analog = gea::PrepareForDialog(t, gea::kStatusErrors, kDescriptor, 0x04);
  EXPECT_EQ(analog[gea::kSwitchWord], 0x0002);
  EXPECT_EQ(analog[gea::kDownLevel], 5000);
  EXPECT_EQ(analog[gea::kUpLevel], 5000);
  // An unknown format starts from the default table; no record gets one.
  EXPECT_EQ(gea::GearCount(gea::PrepareForDialog(WordTable{2}, gea::kStatusUnknown, kDescriptor, kLogicInput)), 1u);
  EXPECT_EQ(gea::GearCount(gea::PrepareForDialog(Table(kAnalogHeader, {}), gea::kStatusErrors, kDescriptor,
                                                 kAnalogInput)),
            1u);
  // A valid table keeps its values; only word 10 is raised.
  WordTable valid = Table(kAnalogHeader, kThreeGears);
  valid[gea::kLinkedC] = 0x10;
  const WordTable kept = gea::PrepareForDialog(valid, gea::kStatusValid, kDescriptor, kAnalogInput);
  valid[gea::kLinkedC] = 0x8000;
  EXPECT_EQ(kept, valid);
}

TEST(GeaModel, WindowsFromMeans) {
  struct Case {
    std::string what;
    std::vector<uint32_t> means;
    std::vector<std::pair<uint16_t, uint16_t>> windows;
    bool apart;
  };
  const Case cases[] = {
      {"one gear", {2000}, {{1200, 3200}}, true},
      {"two gears", {1000, 3000}, {{200, 1800}, {2200, 3800}}, true},
      {"three gears, limited at 5000", {500, 1500, 4800}, {{100, 900}, {1100, 2820}, {3480, 5000}}, true},
      {"by mean, not by order", {3000, 1000}, {{2200, 3800}, {200, 1800}}, true},
      {"all equal", {2000, 2000, 2000}, {{1200, 3200}, {1200, 3200}, {1200, 3200}}, false},
      {"two equal at the bottom", {1000, 1000, 3000}, {{200, 1000}, {200, 1800}, {2200, 3800}}, false},
      {"low limit at 0", {0, 100}, {{0, 40}, {60, 140}}, true},
  };
  for (const Case& c : cases) {
    const gea::Windows w = gea::ComputeWindows(c.means);
    ASSERT_EQ(w.windows.size(), c.windows.size()) << c.what;
    for (size_t g = 0; g < c.windows.size(); ++g) {
      EXPECT_EQ(w.windows[g].low, c.windows[g].first) << c.what << " gear " << g;
      EXPECT_EQ(w.windows[g].high, c.windows[g].second) << c.what << " gear " << g;
    }
    EXPECT_EQ(w.apart, c.apart) << c.what;
  }
}

TEST(GeaModel, RecorderOnAScriptedClock) {
  GeaRecorder r(2);
  EXPECT_TRUE(r.Start(1000, 100));
  EXPECT_FALSE(r.Start(4000, 200));  // pressed again during the gear: the averaging goes on
  EXPECT_EQ(r.Tick(2000, 2000), GeaRecorder::Step::Measuring);
  EXPECT_EQ(r.Mean(), 1500u);
  EXPECT_EQ(r.Elapsed(), 1900u);
  EXPECT_EQ(r.Tick(3000, 5100), GeaRecorder::Step::NextGear);
  EXPECT_EQ(r.Means(), (std::vector<uint32_t>{2000}));
  // The clock wraps during the second gear: the time still counts forward.
  EXPECT_TRUE(r.Start(500, 0xFFFFF000u));
  EXPECT_EQ(r.Tick(500, 0x00000100u), GeaRecorder::Step::Measuring);
  EXPECT_EQ(r.Elapsed(), 0x1100u);
  EXPECT_EQ(r.Tick(500, 0x00000400u), GeaRecorder::Step::Finished);
  EXPECT_EQ(r.Means(), (std::vector<uint32_t>{2000, 500}));
  EXPECT_FALSE(r.Start(500, 0));
}

TEST(GeaModel, RecorderAbandons) {
  GeaRecorder high(1);
  high.Start(5000, 0);
  EXPECT_EQ(high.Tick(5002, 10), GeaRecorder::Step::TooHigh);  // mean 5001
  EXPECT_FALSE(high.Recording());
  // Large values for many ticks: the sum is held wide enough not to wrap.
  GeaRecorder many(1);
  many.Start(4000, 0);
  for (int i = 0; i < 1200000; ++i) ASSERT_EQ(many.Tick(4000, 1), GeaRecorder::Step::Measuring);
  EXPECT_EQ(many.Mean(), 4000u);
  // After a failed clock read the gear waits and can start again.
  GeaRecorder clock(1);
  clock.Start(1000, 0);
  clock.Abandon();
  EXPECT_TRUE(clock.Start(1000, 50));
}

TEST(GeaModel, EditSessionDecisions) {
  GeaEditSession s(Table(kAnalogHeader, {{0, 5000, 0x8000}}), kDescriptor, kAnalogInput, L"M");
  // Gears appended after a neutral one are forward gears 1, 2 ... with full windows.
  s.SetGearCount(3);
  EXPECT_EQ(s.Table(), Table(kAnalogHeader, {{0, 5000, 0x8000}, {0, 5000, 0x8001}, {0, 5000, 0x8002}}));
  s.SetGearCount(9);  // no more than allowed, nor codes beyond the last gear
  EXPECT_EQ(s.Gears(), 4u);
  EXPECT_EQ(s.Code(3), 0x8003);
  s.SetGearCount(1);
  EXPECT_EQ(s.Table()[0], 28);

  struct Shift {
    std::array<std::wstring, 4> texts;  // upshift RPM, accelerator, downshift RPM, gap
    int32_t message;                    // 0: accepted
  };
  const Shift shifts[] = {
      {{L"4000", L"200", L"3000", L"10000"}, 0},
      {{L"4000", L"200", L"3000", L"10001"}, res::kGapOutOfLimits},
      {{L"60001", L"200", L"3000", L"10001"}, res::kGapOutOfLimits},  // the gap is checked first
      {{L"60001", L"200", L"3000", L"100"}, res::kRpmOutOfLimits},
      {{L"4000", L"200", L"60001", L"100"}, res::kRpmOutOfLimits},
      {{L"4000", L"1001", L"3000", L"100"}, res::kThrottleOutOfLimits},
      {{L"4000", L"200", L"3000", L""}, res::kGapOutOfLimits},  // empty: not a robotised gearbox by accident
      {{L"4000", L"", L"3000", L"100"}, res::kThrottleOutOfLimits},
  };
  for (const Shift& c : shifts) {
    GeaEditSession edit(Table(kAnalogHeader, kThreeGears), kDescriptor, kAnalogInput, L"M");
    const auto fault = edit.ApplyShift(c.texts);
    EXPECT_EQ(fault ? fault->message : 0, c.message);
    EXPECT_EQ(edit.Table()[gea::kGap], fault ? 100 : 10000);  // nothing written on a fault
  }

  // The switch input's text and entries.
  struct Input {
    uint32_t cls;
    int32_t text;
    size_t entries;
  };
  for (const Input& c : {Input{0x08, res::kInputAnalog, 2}, Input{0x10, res::kInputLogic, 1},
                         Input{0x18, res::kInputMixed, 2}, Input{0x20, res::kInputDifferential, 2},
                         Input{0x04, res::kNoSwitchType, 0}}) {
    GeaEditSession edit(Table(kAnalogHeader, kThreeGears), kDescriptor, c.cls, L"M");
    EXPECT_EQ(edit.SwitchInputText(), c.text) << c.cls;
    EXPECT_EQ(edit.SwitchEntries().size(), c.entries) << c.cls;
  }
  // Choosing on-off drops the downshift cut and fixes the levels.
  GeaEditSession sw(Table(kAnalogHeader, kThreeGears), kDescriptor, kAnalogInput, L"M");
  sw.SetBit(gea::kCutDownshift, true);
  EXPECT_TRUE(sw.CutDownshiftAllowed());
  sw.ChooseSwitch(gea::kOnOffSwitch);
  EXPECT_FALSE(sw.Bit(gea::kCutDownshift));
  EXPECT_FALSE(sw.CutDownshiftAllowed());
  EXPECT_EQ(sw.Table()[gea::kDownLevel], 0);
  EXPECT_EQ(sw.Table()[gea::kUpLevel], 0xFFFF);
}

}  // namespace
