// Vt6Dep's Trimset, built with the test kit: three channels (a minimum
// recording of the engine speed on a two-line map whose second line is
// zero, a maximum recording of the water temperature under the engine speed
// with the cumulative alarm, a channel without data) and a session on it.
#ifndef VT6DEP_TEST_FIXTURE_H
#define VT6DEP_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace deptest {

using sis::host::Datum;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t { kDescriptorId = 0x1000, kRpm = 0x10001, kWater = 0x10002, kOil = 0x10003 };

// Configuration fields from word 1 on.
std::vector<uint16_t> Fields(uint16_t mode, uint32_t data, uint32_t second,
                             std::vector<uint16_t> times = {0, 0, 0, 0},
                             std::vector<uint16_t> recording = {0, 0, 0, 0, 0, 0, 0, 0});
std::string Table(int i);
std::string MapName(int i);

TrimsetBuilder DepTrimset(int32_t instance = 8);

class DepSession : public sis::testkit::Session {
 public:
  explicit DepSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t number = 8) {
    instance = number;
    trimset = DepTrimset(number);
    return trimset;
  }
  void Open() { Session::Open(trimset); }
  sis::host::Variable& Var(const std::string& name);
  // What 0x40062 / 0x40064 last sent for map i.
  int32_t LineScale(int i) const;
  int32_t ColumnScale(int i) const;

  TrimsetBuilder trimset;
};

class DepTest : public ::testing::Test, public DepSession {};

}  // namespace deptest

#endif
