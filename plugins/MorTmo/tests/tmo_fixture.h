// MorTmo's Trimset, built with the test kit: the opening table, a stopped test
// command table, a 2 x 3 coil loading time map (RPM 2000 and 4000 by supply
// voltage 8000, 12000 and 16000) and the supply voltage at 12000, which gives
// a coil loading time of 17089; and a session on it.
#ifndef MORTMO_TEST_FIXTURE_H
#define MORTMO_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace tmotest {

using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t { kOpeningId = 0x1000, kTableId, kMapId };

inline constexpr uint16_t kCoilTime = 17089;

// The map's words from word 1 on.
std::vector<uint16_t> MapFields();

TrimsetBuilder TmoTrimset(int32_t instance = 8);

class TmoSession : public sis::testkit::Session {
 public:
  explicit TmoSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t instance = 8);
  void Open() { Session::Open(trimset); }
  sis::host::Variable& Var(const std::string& name);
  std::vector<uint16_t> Words(const std::string& name) { return Var(name).words; }
  bool Savable() { return host.Save(instance); }

  TrimsetBuilder trimset;
};

class TmoTest : public ::testing::Test, public TmoSession {};

class TmoFrenchTest : public ::testing::Test, public TmoSession {
 public:
  TmoFrenchTest() : TmoSession(sis::testkit::SessionOptions{.language = 1036}) {}
};

// A 4-word test command table.
inline std::vector<uint16_t> Command(uint16_t command, uint16_t duration, uint16_t period) {
  return {8, command, duration, period};
}

}  // namespace tmotest

#endif
