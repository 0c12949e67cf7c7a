/*
 * Builds the Vt6Dep test Trimset and the session helpers that read it back. Fields lays out one
 * channel's configuration words from word 1 on. DepTrimset assembles three such tables, three
 * maps, the descriptor that links them, the measured variables and the host's editing answers, and
 * registers the plug-in's open and change notices. DepSession edits variables in the builder until
 * ts is set, then in the session, and reads back the scale values stored for each map.
 */
#include "dep_fixture.h"

#include <cstring>
#include <stdexcept>

namespace deptest {

std::vector<uint16_t> Fields(uint16_t mode, uint32_t data, uint32_t second, std::vector<uint16_t> times,
                             std::vector<uint16_t> recording) {
  // The first three words are fixed at 2, 8, 10 and the mode follows; with the defaults the result
  // is 4 + 4 + 4 + 8 = 20 words.
  std::vector<uint16_t> f{2, 8, 10, mode};
  f.insert(f.end(), times.begin(), times.end());
  // Each 32-bit id is split low half first: kRpm 0x10001 gives 0x0001 then 0x0001.
  f.insert(f.end(), {static_cast<uint16_t>(data), static_cast<uint16_t>(data >> 16), static_cast<uint16_t>(second),
                     static_cast<uint16_t>(second >> 16)});
  f.insert(f.end(), recording.begin(), recording.end());
  return f;
}

std::string Table(int i) { return "TAB_DEP_" + std::to_string(i); }
std::string MapName(int i) { return "MAP_DEP_" + std::to_string(i); }

TrimsetBuilder DepTrimset(int32_t instance) {
  using sis::testkit::MapParts;
  TrimsetBuilder t(instance);
  t.Machine("BENCH");
  t.Constant("VALUSER_LSTMES", 1);
  // Triples of configuration table id, map id and piloting modes: channel 0 pairs 0x1001 with
  // 0x1011 and modes 0, channel 1 pairs 0x1002 with 0x1012 and modes 3, channel 2 pairs 0x1003
  // with 0x1013.
  t.Longs("TAB_CNFDEP", {0x1001, 0x1011, 0, 0x1002, 0x1012, 3, 0x1003, 0x1013, 0}, kDescriptorId);
  // Channel 0 is a minimum recording (0x4000) on the engine speed with no second condition, and
  // its recording words are given explicitly.
  t.Words(Table(0), Fields(0x4000, kRpm, 0, {0, 0, 0, 0}, {1200, 3, 1500, 0, 0xD0C0, 0x38, 0, 0}), 0x1001)
      .Label("Minimum engine speed");
  // Channel 1 sets the maximum bit 0x8000 plus 0x0002, with water temperature as data and engine
  // speed as second condition.
  t.Words(Table(1), Fields(0x8002, kWater, kRpm, {0, 10, 20, 3}), 0x1002).Label("Maximum water temperature");
  // Mode, data and second all zero, the case the check passes as no data with nothing set.
  t.Words(Table(2), Fields(0, 0, 0), 0x1003).Label("Spare channel");
  MapParts m0;
  // Two lines of one cell with the second line zero, so only the first line holds a value.
  m0.x = {1000, 2000}, m0.y = {0}, m0.values = {{800}, {0}};
  MapParts m1;
  // The first line is all zero and the second holds the values, the shape the maximum on channel 1
  // is checked against.
  m1.x = {0, 1}, m1.y = {1000, 5000}, m1.values = {{0, 0}, {110, 105}};
  MapParts m2;
  m2.x = {0}, m2.y = {0}, m2.values = {{0}};
  t.Map(MapName(0), m0, 0x1011);
  t.Map(MapName(1), m1, 0x1012);
  t.Map(MapName(2), m2, 0x1013);
  // These ids are the ones the configuration tables' data and second fields refer to.
  t.Value("ENGINE_RPM_0", 0, kRpm).Label("Engine speed").Category(1);
  t.Value("WATER_TEMP_0", 0, kWater).Label("Water temperature").Category(1);
  t.Value("OIL_PRESS_0", 0, kOil).Label("Oil pressure").Category(1);
  // The host's editing answers: the action may modify, maps may be rebuilt
  // and their editor accepts, breakpoints and value ranges of the variables.
  t.Put(0x30000, "DEP_SET", Datum::Int(1));
  // Every map answers 1 to both the rebuild and the editor questions.
  for (int i = 0; i < 3; ++i) {
    t.Put(0x40025, MapName(i), Datum::Int(1));
    t.Put(0x40060, MapName(i), Datum::Int(1));
  }
  t.Put(0x40027, "ENGINE_RPM_0", Datum::Int(3000)).Put(0x40027, "OIL_PRESS_0", Datum::Int(2));
  t.Put(0x40026, "ENGINE_RPM_0", Datum::Longs({100, 16000})).Put(0x40026, "WATER_TEMP_0", Datum::Longs({5, 150}));
  t.Action("DEP_SET", Table(0), "Vt6Dep");
  t.Plugin("Vt6Dep").Opens("TAB_CNFDEP").Watches("VALSETDEP", {Table(0), Table(1), Table(2), MapName(0), MapName(1),
                                                             MapName(2)});
  return t;
}

sis::host::Variable& DepSession::Var(const std::string& name) {
  // Unless ts is set, the builder's variable is returned, so tests can change tables before Open;
  // a missing name throws instead of returning a dangling reference.
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

namespace {
int32_t IntOf(const sis::host::Datum* d) {
  // No answer, or one not exactly four bytes, reads as 0x7FFFFFFF, so it cannot pass for the 0 or
  // -1 the tests expect.
  if (!d || d->bytes.size() != 4) return 0x7FFFFFFF;
  int32_t v;
  // memcpy copies the four bytes in host byte order whatever their alignment.
  std::memcpy(&v, d->bytes.data(), 4);
  return v;
}
}  // namespace

// Both scales go through IntOf, so a map the plug-in never sent a scale for reads 0x7FFFFFFF.
int32_t DepSession::LineScale(int i) const { return IntOf(Stored(0x40062, MapName(i))); }
int32_t DepSession::ColumnScale(int i) const { return IntOf(Stored(0x40064, MapName(i))); }

}  // namespace deptest
