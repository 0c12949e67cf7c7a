// Vt6Gea's Trimset, built with the test kit: a gearbox descriptor, a
// three-gear table (reverse, neutral, first) with an analog switch, the
// compiled inputs that wire both gearbox measurements to an analog channel,
// the linked variables, a rules text, and a session on it.
#ifndef VT6GEA_TEST_FIXTURE_H
#define VT6GEA_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace geatest {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;
namespace res = vt6gea::res;

enum Id : int32_t {
  kDescriptorId = 0x1000, kRulesId, kGearboxId, kCompiledId,
  kPositionKey = 0x2000, kSwitchKey, kPotId, kFurther1, kFurther2, kLinkedA, kLinkedB, kLinkedC,
};

inline constexpr const char* kGearbox = "TAB_CNFGEASEQ";
inline constexpr const char* kAction = "GEASET";

// The table's fields from word 1: gap, RPMs, throttle, switch word, levels,
// linked values, then the records.
std::vector<uint16_t> GearboxFields();
// A compiled inputs table wiring the position and switch keys to `channel`.
std::vector<uint16_t> CompiledInputs(uint16_t channel);
// Descriptor words 12, 13 and 14 as given.
TrimsetBuilder GeaTrimset(int32_t number = 1, int32_t maxGears = 4, int32_t boundB = 100, int32_t bits = 0x3803);

class GeaSession : public sis::testkit::Session {
 public:
  TrimsetBuilder& Build(int32_t number = 1) {
    trimset = GeaTrimset(number);
    return trimset;
  }
  void Open() { Session::Open(trimset); }
  // The variable of the Trimset being built, or once opened, of the host's.
  sis::host::Variable& Var(const std::string& name);
  std::vector<uint16_t> Words(const std::string& name) { return Var(name).words; }
  // The gearbox table as the host holds it now.
  std::vector<uint16_t> Gearbox() { return Words(kGearbox); }

  // Every box and dialog the plug-in showed was one the test expected and answered.
  void ExpectNoFaults() {
    for (const std::string& fault : TakeFaults()) ADD_FAILURE() << fault;
    EXPECT_EQ(ui.PendingAnswers(), 0u) << "answers never used";
  }

  TrimsetBuilder trimset;
};

class GeaTest : public ::testing::Test, public GeaSession {
 protected:
  void TearDown() override { ExpectNoFaults(); }
};

template <typename Case>
class GeaTestWith : public ::testing::TestWithParam<Case>, public GeaSession {
 protected:
  void TearDown() override { ExpectNoFaults(); }
};

}  // namespace geatest

#endif
