// Vt6Srn's Trimset, built with the test kit: an RPM sensor (inductive or
// Hall) and a Hall camshaft sensor, their type tables and reference angles,
// a rules text, the flywheel table, the fixed advance limits and the four
// actions, and a session on it.
#ifndef VT6SRN_TEST_FIXTURE_H
#define VT6SRN_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace srntest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;
namespace res = vt6srn::res;

enum Id : int32_t {
  kConfigId = 0x1000, kRulesId, kRpmAngleId, kRpmTypeId, kCamAngleId, kCamTypeId, kFlywheelId,
};

inline constexpr const char* kConfig = "TAB_CNFSRN";
inline constexpr const char* kRpmType = "TAB_TYPSRN_PMH";
inline constexpr const char* kCamType = "TAB_TYPSRN_PHA";
inline constexpr const char* kRpmAngle = "REF_PMH_0";
inline constexpr const char* kCamAngle = "REF_PHA_0";

inline constexpr const char* kUnknownStructure =
    "TRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\nUnknown sensor configuration structure";
inline constexpr const char* kNoType = "No sensor configuration selected";
inline constexpr const char* kManyTypes = "Many sensor configurations selected together";
inline constexpr const char* kNotKnown = "Sensor configuration not known by the ECU";

// Action names: the type and angle exchanges of each sensor.
inline constexpr const char* kRpmTypeAction = "SRN_TYPE_PMH";
inline constexpr const char* kCamTypeAction = "SRN_TYPE_PHA";
inline constexpr const char* kRpmAngleAction = "SRN_ANGLE_PMH";
inline constexpr const char* kCamAngleAction = "SRN_ANGLE_PHA";

// The sensor configuration table's fields (word 1 on) for records of
// {sensor, angle id, type id, supported}.
std::vector<int32_t> ConfigFields(int32_t rules, const std::vector<std::vector<int32_t>>& records);
// The flywheel table: 17 words, words 11 and 13 as given.
std::vector<uint16_t> Flywheel(uint16_t word11, uint16_t word13);

// Tables with word 0 set to their byte length, from their fields.
std::vector<uint16_t> WordsOf(const std::vector<uint16_t>& fields);
std::vector<int32_t> LongsOf(const std::vector<int32_t>& fields);

// The Trimset on `instance` (a file below 8, a machine from 8).
TrimsetBuilder SrnTrimset(int32_t instance = 1);

class SrnSession : public sis::testkit::Session {
 public:
  TrimsetBuilder& Build(int32_t number = 1) {
    trimset = SrnTrimset(number);
    return trimset;
  }
  void Open() { Session::Open(trimset); }
  // Runs the host's queued events (transmission reports, resets).
  using Session::Pump;

  TrimsetBuilder trimset;
};

class SrnTest : public ::testing::Test, public SrnSession {
 protected:
  // Every queued box and dialog answer was used.
  void TearDown() override { EXPECT_EQ(ui.PendingAnswers(), 0u) << "an answer was never used"; }
};

template <typename Case>
class SrnTestWith : public ::testing::TestWithParam<Case>, public SrnSession {};

}  // namespace srntest

#endif
