// Vt7Lim's Trimset, built with the test kit: the configuration table (both
// targets and the gradual rise supported) and a limiter table limiting
// injection and ignition, and a session on it.
#ifndef VT7LIM_TEST_FIXTURE_H
#define VT7LIM_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace limtest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t { kConfigId = 0x1000, kTableId };

inline constexpr const char* kTable = "TAB_LIM";
inline constexpr const char* kTitle = "Engine RPM limiter configuration errors BENCH";

// The limiter table's words from word 1 on: both targets, race 12000, launch
// 6000 / 6500 / 7000, 200 ms, 300 rpm, 2000 rpm, 1000 ms, 150 rpm, 50 rpm,
// rise 400 / 500 / 600 ms per 1000 rpm.
std::vector<uint16_t> CleanFields();

// The Trimset on `instance`; `supported`: the supported targets word.
TrimsetBuilder LimTrimset(int32_t instance = 8, int32_t supported = 0x8003);

class LimSession : public sis::testkit::Session {
 public:
  explicit LimSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t instance = 8, int32_t supported = 0x8003);
  void Open() { Session::Open(trimset); }
  // The limiter table's fields (word 1 on) before the opening.
  void Fields(const std::vector<uint16_t>& fields);
  bool Savable() { return host.Save(instance); }

  TrimsetBuilder trimset;
};

class LimTest : public ::testing::Test, public LimSession {};

template <typename Case>
class LimTestWith : public ::testing::TestWithParam<Case>, public LimSession {};

// A table from its fields (word 0 the byte size).
std::vector<uint16_t> WithSize(const std::vector<uint16_t>& fields);

}  // namespace limtest

#endif
