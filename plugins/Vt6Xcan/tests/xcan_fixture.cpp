/*
 * Builds the test Trimset and a session's access to its variables. Before opening, Var reads the
 * Trimset being built; afterwards it reads the host's copy. Fields must therefore run before Open
 * to shape the configuration that is opened.
 */
#include "xcan_fixture.h"

#include <stdexcept>

namespace xcantest {

std::vector<uint16_t> CleanFields() {
  return {2, 8, 12, 0x2000,
          20, 0x100, 0x4000, 2, 1, 1, 0, 0x0100, 2, 1, 0, 0x0302,
          100, 0x0010, 0xD8FF, 1, 0, 0xFFFF, 0x1234, 0x0706};
}

std::vector<uint16_t> WithSize(const std::vector<uint16_t>& fields) {
  std::vector<uint16_t> t{0};
  t.insert(t.end(), fields.begin(), fields.end());
  // Word 0 is the byte size, two bytes per word including itself: {0, 0} gives {6, 0, 0}.
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

TrimsetBuilder XcanTrimset(int32_t instance, int32_t level) {
  TrimsetBuilder t(instance);
  t.Machine("BENCH").Query(5, level);
  t.Constant("VALUSER_LSTSEL", 1).Constant("VALUSER_LSTINF", 2);
  t.Longs("TAB_CNFXCA", {kTableId, 3, 0xFF00}, kOpeningId);
  t.Words("TAB_XCAN", CleanFields(), kTableId).Label("Auxiliary CAN");
  // Categories 1 and 2 match VALUSER_LSTSEL | VALUSER_LSTINF = 3; the measured speed's category 4
  // does not, so it cannot be emitted.
  t.Value("ENGINE_RPM_0", 0, kRpm).Label("Engine speed").Category(1);
  t.Value("WATER_TEMP_0", 0, kWater).Label("Water temperature").Category(2);
  t.Value("GEAR_0", 0, kGear).Label("Gear").Category(1);
  t.Value("ENGINE_RPMMES_0", 0, kMeasured).Label("Measured speed").Category(4);
  t.Action("XCAN_SET", "TAB_XCAN", "Vt6Xcan");
  t.Plugin("Vt6Xcan").Handshake("VT6XCA100").Opens("TAB_CNFXCA").Watches("VALSETXCA", {"TAB_XCAN"});
  return t;
}

TrimsetBuilder& XcanSession::Build(int32_t number, int32_t level) {
  instance = number;
  trimset = XcanTrimset(number, level);
  return trimset;
}

sis::host::Variable& XcanSession::Var(const std::string& name) {
  // When ts is set the base session answers; otherwise the builder's variable is used, and an
  // unknown name throws std::logic_error.
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

void XcanSession::Fields(const std::vector<uint16_t>& fields) { Var("TAB_XCAN").words = WithSize(fields); }

}  // namespace xcantest
