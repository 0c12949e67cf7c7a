// Vt6Apr's Trimset on the test kit: a 3 × 3 injection time map and its
// quality map, the learning data table, the command and state variables, a
// compiled inputs table with the lambda wired on an analog channel and a
// rules text; and a session on it.
#ifndef VT6APR_TEST_FIXTURE_H
#define VT6APR_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace aprtest {

using sis::host::Datum;
using sis::host::MapParts;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t {
  kConfigId = 0x1000, kRulesId, kCompiledId, kCommandId, kStateId, kDataId, kInjectionId, kQualityId,
  kLambdaId = 0x2000, kTempId, kPressureId, kCorrectionId,
};

inline constexpr const char* kAction = "APRSET_0";
inline constexpr int32_t kStateTextCode = 0x40031;

// 3 × 3 maps: lines 2000, 4000, 6000 rpm; columns 100, 200, 300.
MapParts Map3(const std::vector<std::vector<uint16_t>>& values);
// A learning sample: speed and load windows equal to the sample's.
std::vector<uint16_t> Sample(uint16_t rpm, uint16_t load, uint16_t correction);
// The compiled inputs table with the lambda on `channel`.
std::vector<uint16_t> Compiled(uint16_t lambdaChannel);

TrimsetBuilder AprTrimset(int32_t number = 8);

class AprSession : public sis::testkit::Session {
 public:
  explicit AprSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t number = 8) {
    trimset = AprTrimset(number);
    return trimset;
  }
  void Open() { Session::Open(trimset); }
  // A text export called as the host does: the value and the kind only.
  std::string Text(const std::string& exportName, int32_t value, int32_t kind);
  // Host calls with `code` on `name` since the session began.
  size_t Count(int32_t code, const std::string& name) const { return CountCalls(code, name); }
  // The action's learning dialog is shown.
  bool DialogShown() const { return WindowShown("1021"); }
  void Click(int32_t control) {
    Window("1021", [control](DialogDriver& d) { d.Click(control); });
  }

  TrimsetBuilder trimset;
};

class AprTest : public ::testing::Test, public AprSession {};

template <typename Case>
class AprTestWith : public ::testing::TestWithParam<Case>, public AprSession {};

}  // namespace aprtest

#endif
