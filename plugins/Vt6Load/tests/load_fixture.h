// Vt6Load's Trimset, built with the test kit: the load display table, the
// compiled commands table, four switch entries over two sources, the state
// variables and two channels (map A with its line axis from 0, map B with its
// column axis from 0), and a session on it.
#ifndef VT6LOAD_TEST_FIXTURE_H
#define VT6LOAD_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace loadtest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::MapParts;
using sis::testkit::TrimsetBuilder;

// Identifiers of the Trimset items.
enum Id : int32_t {
  kLoadId = 0x100, kCompiledId, kSwitchId, kChannelId,
  kStaId = 0x200, kBngId, kTmbId, kRalId, kAbsent = 0x2FF,
  kMapA = 0x300, kMapB, kValueMap,
  kDisplayAL = 0x400, kDisplayAH, kDisplayBL, kDisplayBH,
  kBaseA = 0x500, kBaseB,
  kSourceA = 0x600, kSourceB, kTarget1, kTarget2, kTarget3, kTarget4,
};

inline constexpr const char* kTable = "TAB_CNFLOA";

// What a case changes in the Trimset.
struct LoadSetup {
  uint32_t modeA = 0x0008;           // channel of map A (line axis 0, 50, 100)
  uint32_t modeB = 0x1000;           // channel of map B (column axis 0, 40)
  int32_t sta = 2, bng = 0, tmb = 0, ral = 100;
  std::vector<uint16_t> codes = {0x1001};  // codes in use in the compiled commands table
  int32_t baseA = 30, baseB = 30;
};

TrimsetBuilder LoadTrimset(const LoadSetup& setup = {});

class LoadSession : public sis::testkit::Session {
 public:
  explicit LoadSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  int32_t Value(const std::string& name) { return Var(name).value; }
  // Calls with `code` on `name` since call `from`.
  size_t Count(int32_t code, const std::string& name, size_t from = 0) const { return CountCalls(code, name, from); }
  size_t CallsSoFar() const { return host.Calls().size(); }
  // The compiled commands table with these codes in use.
  bool SetCodes(const std::vector<uint16_t>& codes);
  std::string Affval(int32_t id, int32_t value, int32_t flag = 0) { return Display("AFFVALLOA", id, value, flag); }
};

class LoadTest : public ::testing::Test, public LoadSession {};

// The compiled commands table's fields for these codes (three words each).
std::vector<uint16_t> CompiledFields(const std::vector<uint16_t>& codes);

}  // namespace loadtest

#endif
