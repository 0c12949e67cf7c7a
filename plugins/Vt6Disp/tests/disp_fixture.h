// Vt6Disp's Trimset, built with the test kit: the coil timing variables, the
// engine and regulation flag words with their texts, the two display actions,
// and a session on it.
#ifndef VT6DISP_TEST_FIXTURE_H
#define VT6DISP_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace disptest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::TrimsetBuilder;

inline constexpr const char* kTable = "TAB_TIMBOB";
inline constexpr const char* kEngineAction = "ENGSTA_0";
inline constexpr const char* kRegulationAction = "RGLSTA_0";

// Speed 1000 and angle 0x2000 (charging time 15000); every flag word 0.
TrimsetBuilder DispTrimset();

class DispSession : public sis::testkit::Session {
 public:
  explicit DispSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  // The value of a single-value variable.
  int32_t Value(const std::string& name) { return Var(name).value; }
  // Writes (0x40032) of `name` since call `from`.
  size_t Writes(const std::string& name, size_t from = 0) const;
  size_t CallsSoFar() const { return host.Calls().size(); }
};

class DispTest : public ::testing::Test, public DispSession {};

}  // namespace disptest

#endif
