// A small Trimset for Vt6Cmd, built with the test kit, and a session on it.
// Outputs are described by their record (r4..r11) and table fields (words 1
// to 11); names follow the output's index: TAB_CMD_i, TXT_CMD_i, MAP_CMD_i,
// MAP2_CMD_i. Axis variables RPM (id 50, standard) and TPS (id 51, advanced
// only) are offered by the pickers.
#ifndef VT6CMD_TESTS_CMD_FIXTURE_H
#define VT6CMD_TESTS_CMD_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace vt6cmd::testing {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::LineMap;
using sis::testkit::Session;
using sis::testkit::SessionOptions;
using sis::testkit::TrimsetBuilder;

struct Out {
  std::vector<int32_t> record;   // r4..r11
  std::vector<uint16_t> table;   // words 1..11
  bool maps = true;
};

// r4..r11: modes, then the six code masks, then the twin.
inline std::vector<int32_t> Rec(int32_t modes, int32_t onOff, int32_t pwm, int32_t pwmTwin, int32_t angular,
                                int32_t twin = 0xFFFF) {
  return {modes, onOff, 0, pwm, pwmTwin, angular, 0, twin};
}
// Words 1..11 of a well-formed table.
inline std::vector<uint16_t> Tab(uint16_t code, uint16_t mode, uint16_t parameter, uint16_t line = 0,
                                 uint16_t column = 0, uint16_t advanced = 0) {
  return {2, 5, 7, code, mode, line, 0, column, 0, parameter, advanced};
}

constexpr int32_t kInstance = 8;
constexpr int32_t kRpmId = 50;
constexpr int32_t kTpsId = 51;

inline std::string Part(size_t i) { return "TAB_CMD_" + std::to_string(i); }
inline std::string Desc(size_t i) { return "TXT_CMD_" + std::to_string(i); }
inline std::string Map(size_t i) { return "MAP_CMD_" + std::to_string(i); }
inline int32_t MapId(size_t i) { return 300 + static_cast<int32_t>(i); }

// The command configuration table's fields: words 1-4 (rules texts, compiled
// table, inputs table), then per output its four identifiers and its record.
inline std::vector<int32_t> ConfigFields(const std::vector<Out>& outs) {
  std::vector<int32_t> config = {12, 13, 10, 11};
  for (size_t i = 0; i < outs.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i);
    config.insert(config.end(), {100 + n, outs[i].maps ? MapId(i) : 0, outs[i].maps ? 400 + n : 0, 200 + n});
    config.insert(config.end(), outs[i].record.begin(), outs[i].record.end());
  }
  return config;
}

inline TrimsetBuilder MakeTrimset(const std::vector<Out>& outs, int32_t instance = kInstance) {
  TrimsetBuilder b(instance);
  b.Query(5, 5).Machine("BENCH");
  b.Constant("VALUSER_LSTSEL", 1).Constant("VALUSER_LSTUTI", 2);
  auto plugin = b.Plugin("Vt6Cmd").Opens("TAB_CNFCMD");
  std::vector<std::string> parts, maps;
  for (size_t i = 0; i < outs.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i);
    b.Words(Part(i), outs[i].table, 100 + n).Label("Output " + std::to_string(i + 1));
    b.Text(Desc(i), "", 200 + n);
    if (outs[i].maps) {
      b.Map(Map(i), LineMap({0, 1, 2, 300}), MapId(i));
      b.Map("MAP2_CMD_" + std::to_string(i), LineMap({0}), 400 + n);
      maps.push_back(Map(i));
      b.Action("MAPSET_" + std::to_string(i), Map(i), "Vt6Cmd");
      b.Action("NORM_" + std::to_string(i), Map(i), "Vt6Cmd").BeginVerb("NORSETCMD");
    }
    parts.push_back(Part(i));
    b.Action("CMDSET_" + std::to_string(i), Desc(i), "Vt6Cmd");
  }
  b.Action("AUXSET", "TAB_CNFCMD", "Vt6Cmd").BeginVerb("AUXSETCMD");
  b.Longs("TAB_CNFCMD", ConfigFields(outs), 9);
  b.Words("TAB_CMDCOMP", {}, 10);
  b.Words("TAB_SENCOMP", {kRpmId, 0, 0, 0, 0, 0, 300}, 11);
  b.Value("RPM", 0, kRpmId).Category(3);
  b.Value("TPS", 0, kTpsId).Category(1);
  b.Value("ENGINE_RPMMES_0", 0, 60);
  plugin.Watches("VALSETCMD", parts).Watches("MAPSETCMD", maps).Watches("SENSETCMD", {"TAB_SENCOMP"});
  return b;
}

// A session on Vt6Cmd; each test opens its Trimset.
class CmdHost : public ::testing::Test, public Session {
 protected:
  explicit CmdHost(int32_t language = 1033) : Session(SessionOptions{.language = language}) {}
};

// The same for parameterised tests (a case that needs a fresh host).
template <typename Case>
class CmdHostWith : public ::testing::TestWithParam<Case>, public Session {};

}  // namespace vt6cmd::testing

#endif
