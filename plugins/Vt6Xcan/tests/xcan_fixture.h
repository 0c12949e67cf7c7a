// Vt6Xcan's Trimset, built with the test kit: an opening table allowing every
// bus type and 3 frames, a configuration at 500 kbits with one 11-bit frame
// (two variables) and one 29-bit frame (a constant), the emittable variables
// (categories 1 and 2) and one that is not (category 4), and a session on it.
#ifndef VT6XCAN_TEST_FIXTURE_H
#define VT6XCAN_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace xcantest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t {
  kOpeningId = 0x1000, kTableId,
  kRpm = 0x10001, kWater = 0x10002, kGear = 0x20001, kMeasured = 0x30001,
};

// The configuration's words from word 1 on: list {8, 12}, bus 0x2000,
// frame 0x100 every 20 ms (engine speed in bytes 0-1, water in 2-3), frame
// 0x18FF0010 every 100 ms (the constant 0x1234 in bytes 6-7).
std::vector<uint16_t> CleanFields();

// The Trimset on `instance` (a file below 8, a machine from 8); `level` answers query 5.
TrimsetBuilder XcanTrimset(int32_t instance = 8, int32_t level = 4);

class XcanSession : public sis::testkit::Session {
 public:
  explicit XcanSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t instance = 8, int32_t level = 4);
  void Open() { Session::Open(trimset); }
  // The variable of the Trimset being built, or once opened, of the host's.
  sis::host::Variable& Var(const std::string& name);
  std::vector<uint16_t> Words(const std::string& name) { return Var(name).words; }
  // Sets the configuration's fields before the opening.
  void Fields(const std::vector<uint16_t>& fields);
  // Whether a save is allowed now.
  bool Savable() { return host.Save(instance); }

  TrimsetBuilder trimset;
};

class XcanTest : public ::testing::Test, public XcanSession {};

// The host speaks French: the plug-in's satellite answers.
class XcanFrenchTest : public ::testing::Test, public XcanSession {
 public:
  XcanFrenchTest() : XcanSession(sis::testkit::SessionOptions{.language = 1036}) {}
};

template <typename Case>
class XcanTestWith : public ::testing::TestWithParam<Case>, public XcanSession {};

// A table from its fields (word 0 the byte size).
std::vector<uint16_t> WithSize(const std::vector<uint16_t>& fields);

}  // namespace xcantest

#endif
