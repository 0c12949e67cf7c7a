// Vt6Emg's test material: a valid engine configuration (60-2 wheel, four
// cylinders, sequential injection, static ignition, phase on one missing
// tooth) as tables and as a Trimset of the test kit.
#ifndef VT6EMG_TESTS_EMG_FIXTURE_H
#define VT6EMG_TESTS_EMG_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmgConfig.h"
#include "EmgFlywheel.h"
#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace vt6emg::testing {

using sis::testkit::TrimsetBuilder;

inline uint16_t WheelWord(int32_t teeth, int32_t positions) { return static_cast<uint16_t>(teeth + 256 * positions); }

// Engine table words 1 to 4.
inline std::vector<uint16_t> EngineFields(uint16_t cylinders = 4, uint16_t injection = 0x002, uint16_t ignition = 4,
                                          uint16_t delay = 15) {
  return {cylinders, injection, ignition, delay};
}

// Flywheel table words 1 to 16, timing words left 0: phase type 4 with 3
// marks from tooth 0 (mark value 60 - 3 = 57).
inline std::vector<uint16_t> WheelFields(uint16_t wheel = WheelWord(58, 60), uint16_t phaseType = 4,
                                         uint16_t mark = 57, uint16_t marks = 3) {
  std::vector<uint16_t> f(16, 0);
  f[0] = wheel;
  f[2] = 0;       // synchronisation RPM
  f[3] = 0xFFFF;
  f[10] = phaseType;
  f[11] = mark;
  f[12] = marks;
  return f;
}

inline sis::WordTable Table(const std::vector<uint16_t>& fields) {
  sis::WordTable t{static_cast<uint16_t>((fields.size() + 1) * 2)};
  t.insert(t.end(), fields.begin(), fields.end());
  return t;
}

// A table's words from word 1 on.
inline std::vector<uint16_t> Fields(const sis::WordTable& t) { return std::vector<uint16_t>(t.begin() + 1, t.end()); }

// The tables with the flywheel's timing words and description tables computed.
inline emg::TableSet Computed(const std::vector<uint16_t>& engine, const std::vector<uint16_t>& wheel) {
  emg::TableSet set;
  set[emg::kEngineTable] = Table(engine);
  set[emg::kWheelTable] = Table(wheel);
  emg::FlywheelTables out;
  if (emg::ComputeFlywheel(engine[0], wheel[0], out)) {
    set[emg::kWheelTable] = emg::WithTiming(set[emg::kWheelTable], out);
    for (size_t i = 0; i < 4; ++i) set[emg::kFirstDescription + i] = out.descriptions[i];
  } else {
    for (size_t i = 0; i < 4; ++i) set[emg::kFirstDescription + i] = {4, 0};
  }
  return set;
}

// Capabilities: every cylinder count, every phase type, ignition (modes,
// channels, distributed outputs, highest delay), injection (configurations,
// channels).
struct Caps {
  int32_t cylinders = 0x1FF;
  int32_t phases = 0x1F;
  std::vector<int32_t> ignition = {7, 8, 8, 100};
  std::vector<int32_t> injection = {0x1FF, 8, 0};
};

inline emg::Capabilities Images(const Caps& c) {
  auto longs = [](std::vector<int32_t> fields) {
    fields.insert(fields.begin(), static_cast<int32_t>((fields.size() + 1) * 4));
    return sis::LongTable(fields.begin(), fields.end());
  };
  return {emg::CylinderImage(longs({c.cylinders})), emg::PhaseImage(longs({c.phases})),
          emg::IgnitionImage(longs(c.ignition)), emg::InjectionImage(longs(c.injection))};
}

inline const char* kTableNames[] = {"TAB_CNFENG", "TAB_CNFVLM", "TAB_VLMDES1", "TAB_VLMDES2", "TAB_VLMDES3",
                                    "TAB_VLMDES4"};
constexpr const char* kDescriptor = "TAB_DESCEMG";
constexpr const char* kAction = "EMGSET";
constexpr const char* kRules = "TXT_RULESEMG";
constexpr int32_t kRulesId = 20;

// The Trimset of a valid configuration; `set` gives the six tables as they
// stand (word 0 included).
inline TrimsetBuilder EmgTrimset(int32_t instance, const emg::TableSet& set, const Caps& caps = {},
                                 const std::string& rules = "") {
  TrimsetBuilder b(instance);
  b.Machine("Bench");
  b.Constant("VALUSER_LSTSEL", 1);
  b.Longs("TAB_CAPCYL", {caps.cylinders}, 10);
  b.Longs("TAB_CAPPHA", {caps.phases}, 11);
  b.Longs("TAB_CAPALL", caps.ignition, 12);
  b.Longs("TAB_CAPESS", caps.injection, 13);
  for (size_t i = 0; i < emg::kTableCount; ++i) {
    b.RawWords(kTableNames[i], set[i], 30 + static_cast<int32_t>(i)).Attributes(0x80000000u);
  }
  if (!rules.empty()) b.Text(kRules, rules, kRulesId);
  b.Longs(kDescriptor, {kRulesId, 10, 11, 12, 13, 30, 31, 32, 33, 34, 35}, 5);
  b.Action(kAction, "", "Vt6Emg");
  b.Plugin("Vt6Emg").Opens(kDescriptor).Watches("VALSETEMG", {kTableNames, kTableNames + 6});
  return b;
}

inline TrimsetBuilder CleanTrimset(int32_t instance = 8, const Caps& caps = {}, const std::string& rules = "") {
  return EmgTrimset(instance, Computed(EngineFields(), WheelFields()), caps, rules);
}

// Cases run with the host delivering change notices during writes (true) or
// after the export (false).
inline std::string DeliveryName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "DuringTheWrite" : "AfterTheExport";
}

class EmgTest : public ::testing::Test, public sis::testkit::Session {};

}  // namespace vt6emg::testing

#endif
