// Vt6Cal's Trimset, built with the test kit: a throttle, a pedal and a
// motorised throttle calibration table, the compiled inputs and commands
// tables with a rules text, the tick-over variables and the five actions; and
// a session on it.
#ifndef VT6CAL_TEST_FIXTURE_H
#define VT6CAL_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace caltest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;
namespace res = vt6cal::res;

enum Id : int32_t {
  kConfigId = 0x1000, kRulesId, kSensorsId, kCommandsId,
  kPapId = 0x2000, kPapInput, kPedId, kPedInput, kThrId, kThrInput,
  kLambdaKey = 0x3000, kTempKey,
};

// Names of the three calibration tables and the actions.
inline const std::string kPap = "TAB_CALPAP_0";
inline const std::string kPed = "TAB_CALPED_0";
inline const std::string kThr = "TAB_CALTHR_0";
inline const std::string kPdbAction = kPed + "|" + kThr;
inline const std::string kRacAction = "RAC_TUNING";
inline const std::string kRapAction = "RAP_TUNING";

// A valid 1 x 2 calibration table, fields from word 1 on.
std::vector<uint16_t> Calibration(uint16_t low, uint16_t high, uint16_t lowPosition, uint16_t highPosition);

// The Trimset on `number` (a file below 8, a machine from 8).
TrimsetBuilder CalTrimset(int32_t number = 8);

class CalSession : public sis::testkit::Session {
 public:
  TrimsetBuilder& Build(int32_t number = 8);
  // Loads the plug-in, opens the function and connects a machine instance.
  void Open();
  // The variable of the Trimset being built, or once loaded, of the host's.
  sis::host::Variable& Var(const std::string& name);
  std::vector<uint16_t> Words(const std::string& name) { return Var(name).words; }
  // A verb export of Vt6Cal.
  bool Verb(const std::string& verb, const std::string& name) { return Call(verb, name); }
  // The value of a variable, then its measurement verb.
  void Measure(const std::string& verb, const std::string& variable, int32_t value);
  // The calibration words 10 to 13 of a table.
  std::vector<uint16_t> Tail(const std::string& table);

  TrimsetBuilder trimset;
};

class CalTest : public ::testing::Test, public CalSession {};

template <typename Case>
class CalTestWith : public ::testing::TestWithParam<Case>, public CalSession {};

}  // namespace caltest

#endif
