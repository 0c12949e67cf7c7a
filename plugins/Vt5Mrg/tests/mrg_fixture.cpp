/*
 * Builds the Vt5Mrg test Trimset and the session helpers. Build replaces the session's Trimset and
 * instance number, and Structure edits the built Trimset before Open. ScaleCalls reads back the
 * host's calls on the pilot map.
 */
#include "mrg_fixture.h"

#include <stdexcept>

namespace mrgtest {

TrimsetBuilder MrgTrimset(int32_t instance, int32_t level) {
  TrimsetBuilder t(instance);
  // `level` is the answer to query 5, which decides whether advanced data is shown.
  t.Machine("BENCH").Query(5, level);
  // Select mask 3 allows categories 1 and 2 but not the gear's 4. Usual mask 1 lists only the
  // engine speed without advanced data.
  t.Constant("VALUSER_LSTSEL", 3).Constant("VALUSER_LSTUTI", 1);
  t.Longs("TAB_CNFMRG", {kStructureId, kPilotId}, kConfigId);
  // The structure starts valid, choosing the engine speed.
  t.RawWords(kStructure, {10, 1, 2, kRpm & 0xFFFF, kRpm >> 16}, kStructureId).Label("Rev averaging structure");
  t.Map(kPilot, sis::testkit::LineMap({10, 20, 30}), kPilotId).Label("Rev averaging");
  t.Value("ENGINE_RPM_0", 0, kRpm).Label("Engine speed").Category(1);
  t.Value("THROTTLE_0", 0, kThrottle).Label("Throttle").Category(2);
  t.Value("GEAR_0", 0, kGear).Label("Gear").Category(4);
  t.Action("MRG_SET", kStructure, "Vt5Mrg");
  // The plug-in opens on TAB_CNFMRG and is told of changes to the structure through VALSETMRG.
  t.Plugin("Vt5Mrg").Handshake("VT5MRG100").Opens("TAB_CNFMRG").Watches("VALSETMRG", {kStructure});
  return t;
}

TrimsetBuilder& MrgSession::Build(int32_t number, int32_t level) {
  // The instance number is kept for Savable.
  instance = number;
  trimset = MrgTrimset(number, level);
  return trimset;
}

void MrgSession::Structure(const std::vector<uint16_t>& words) {
  sis::host::Variable* v = trimset.Find(kStructure);
  // Before Build there is no structure to change.
  if (!v) throw std::logic_error("no structure");
  v->words = words;
}

std::vector<std::string> MrgSession::ScaleCalls(size_t from) const {
  std::vector<std::string> out;
  const auto& calls = host.Calls();
  for (size_t i = from; i < calls.size(); ++i) {
    // Calls on other variables, and other call codes, are skipped.
    if (calls[i].name != kPilot) continue;
    if (calls[i].code == 0x40039) out.push_back("op");
    if (calls[i].code == 0x40062) out.push_back(std::to_string(calls[i].in.AsInt()));
  }
  return out;
}

}  // namespace mrgtest
