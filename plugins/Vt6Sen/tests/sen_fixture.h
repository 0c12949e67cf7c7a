// Vt6Sen's Trimset, built with the test kit: three measurements (an engine
// temperature, an oil pressure with an average map, a lambda), their channels,
// the map scale candidates, and a session on it.
#ifndef VT6SEN_TEST_FIXTURE_H
#define VT6SEN_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace sentest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

// Identifiers of the Trimset items.
enum Id : int32_t {
  kConfigId = 0x1000, kRulesId, kAssignId, kCompiledId, kListId, kActivationId,
  kTempKey = 0x2000, kTempAct, kTempText, kTempMap,
  kPressKey = 0x2100, kPressAct, kPressText, kPressStruct, kPressAvgMap,
  kLambdaKey = 0x2200, kLambdaAct, kLambdaText,
  kChAna1 = 0x3000, kChAna2, kChTemp, kChLambda, kChNone,
  kRpm = 0x100, kThrottle, kGear, kTempDisplay,
};

// The Trimset on `instance` (a file below 8, a machine from 8).
TrimsetBuilder SenTrimset(int32_t number = 1);

class SenSession : public sis::testkit::Session {
 public:
  // Builds the Trimset on instance `number`; a test changes it before Open.
  TrimsetBuilder& Build(int32_t number = 1);
  // Loads the plug-in and opens the function.
  void Open() { Session::Open(trimset); }
  // The variable of the Trimset being built, or once opened, of the host's.
  sis::host::Variable& Var(const std::string& name);
  std::vector<uint16_t> Words(const std::string& name) { return Var(name).words; }
  // Assignment table block word b of measurement i.
  uint16_t& Block(std::vector<uint16_t>& table, size_t i, size_t b) { return table[5 + 7 * i + b]; }

  TrimsetBuilder trimset;
};

class SenTest : public ::testing::Test, public SenSession {};

// A case that needs a fresh host and plug-in.
template <typename Case>
class SenTestWith : public ::testing::TestWithParam<Case>, public SenSession {};

std::vector<uint16_t> Assignment(const std::vector<std::array<uint16_t, 5>>& values);

}  // namespace sentest

#endif
