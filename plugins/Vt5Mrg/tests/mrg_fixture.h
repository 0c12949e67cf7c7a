// Vt5Mrg's Trimset, built with the test kit: the configuration table, an
// averaging structure choosing the engine speed, the pilot map, and three
// candidate variables (engine speed of the usual category 1, throttle of the
// advanced category 2, gear of category 4 that may not be picked).
#ifndef VT5MRG_TEST_FIXTURE_H
#define VT5MRG_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace mrgtest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t { kConfigId = 0x1000, kStructureId, kPilotId, kRpm = 0x10001, kThrottle = 0x10002, kGear = 0x20001 };

inline constexpr const char* kStructure = "STR_MOY_RPM_0";
inline constexpr const char* kPilot = "MAP_MOY_RPM_0";
inline constexpr const char* kTitle = "Rev averaging configuration errors BENCH";

// The Trimset on `instance` (a file below 8, a machine from 8); `level` answers query 5.
TrimsetBuilder MrgTrimset(int32_t instance = 8, int32_t level = 6);

class MrgSession : public sis::testkit::Session {
 public:
  explicit MrgSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t instance = 8, int32_t level = 6);
  void Open() { Session::Open(trimset); }
  // Sets the structure's words as they stand before the opening.
  void Structure(const std::vector<uint16_t>& words);
  // The pilot map's scale calls since call `from`: "op" for 0x40039, the value of 0x40062.
  std::vector<std::string> ScaleCalls(size_t from = 0) const;
  bool Savable() { return host.Save(instance); }

  TrimsetBuilder trimset;
};

class MrgTest : public ::testing::Test, public MrgSession {};

template <typename Case>
class MrgTestWith : public ::testing::TestWithParam<Case>, public MrgSession {};

}  // namespace mrgtest

#endif
