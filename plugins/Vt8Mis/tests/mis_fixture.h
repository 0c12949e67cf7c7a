// Vt8Mis's test data: a coil load map worked out by hand from the times
// 3000, 2800, 2600, 2400, 2200 with full static ignition, its engine tables,
// and a machine Trimset holding them with the cut-off variable.
#ifndef VT8MIS_TEST_FIXTURE_H
#define VT8MIS_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MisCoilMap.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace mistest {

using sis::host::Datum;
using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

inline const mis::CoilTimes kDecreasingTimes = {3000, 2800, 2600, 2400, 2200};

// Computed outside the plug-in, in exact rational arithmetic.
inline const sis::WordTable kDecreasingMap = {
    136,   9,     5,     0,     2,     0,     0,     0,     65535, 100,   200,   500,   1000,  32000,
    33802, 35820, 38095, 40677, 8000,  10000, 12000, 14000, 16000, 163,   154,   145,   136,   118,
    327,   309,   282,   263,   245,   819,   764,   709,   655,   600,   1638,  1529,  1419,  1310,
    1201,  52428, 48933, 45438, 41943, 38447, 51691, 51691, 47996, 44309, 40614, 50863, 50863, 50863,
    46949, 43035, 49934, 49934, 49934, 49934, 45775, 48878, 48878, 48878, 48878, 48869};

// TAB_CNFENG: cylinders in word 1, the ignition word in word 3.
inline sis::WordTable EngineTable(uint16_t cylinders, uint16_t ignition) { return {10, cylinders, 0, ignition, 0}; }
// TAB_CNFVLM: the phase type in word 11.
inline sis::WordTable EngineExtraTable(uint16_t phase) {
  sis::WordTable t(17, 0);
  t[0] = 34;
  t[11] = phase;
  return t;
}

// A map of `lines` by two voltage columns, every cell `value`.
inline sis::WordTable TwoColumnMap(const std::vector<uint16_t>& lines, const std::vector<uint16_t>& columns,
                                   uint16_t value) {
  sis::WordTable map = {0, static_cast<uint16_t>(lines.size()), static_cast<uint16_t>(columns.size()), 0, 2, 0, 0, 0,
                        0xFFFF};
  map.insert(map.end(), lines.begin(), lines.end());
  map.insert(map.end(), columns.begin(), columns.end());
  map.insert(map.end(), lines.size() * columns.size(), value);
  map[0] = static_cast<uint16_t>(2 * map.size());
  return map;
}

inline constexpr const char* kMap = "CBO_MAP_0";
inline constexpr const char* kTimes = "TAB_MAP_0";
inline constexpr const char* kCutoff = "PERM_COUDECEL_0";
inline constexpr const char* kCoilAction = "SET_CBO_MAP_0";
inline constexpr const char* kCutAction = "SET_CUT_0";

// The machine's Trimset: the map matching its times, static phased ignition
// on 4 cylinders, cut-off value 1; the host accepts maps (scales 7 and -2).
inline TrimsetBuilder MisTrimset(int32_t instance = 8) {
  TrimsetBuilder b(instance);
  b.Machine("BENCH 8");
  b.RawWords(kMap, kDecreasingMap, 100)
      .Put(sis::code::kReadLineScale, Datum::Int(-2))
      .Put(sis::code::kReadColumnScale, Datum::Int(7))
      .Put(sis::code::kEditMap, Datum::Int(1));
  b.RawWords(kTimes, mis::CoilTimesTable(kDecreasingTimes), 101);
  b.RawWords("TAB_CNFENG", EngineTable(4, 0x4), 102);
  b.RawWords("TAB_CNFVLM", EngineExtraTable(1), 103);
  b.Value(kCutoff, 1, 104);
  b.Action(kCoilAction, kMap, "Vt8Mis").Verbs("DEBSETCBO", "FEMSETCBO", "ERRSETCBO", "RSTSETCBO");
  b.Action(kCutAction, "", "Vt8Mis").Verbs("DEBSETCUT", "FEMSETCUT", "ERRSETCUT", "RSTSETCUT");
  b.Plugin("Vt8Mis").Suffix("SETMIS").Verb("RUN", "");
  return b;
}

class MisTest : public ::testing::Test, public sis::testkit::Session {};

class MisFrenchTest : public ::testing::Test, public sis::testkit::Session {
 public:
  MisFrenchTest() : Session(sis::testkit::SessionOptions{.language = 1036}) {}
};

}  // namespace mistest

#endif
