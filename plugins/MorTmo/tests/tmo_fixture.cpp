/*
 * Builds the trial Trimset MorTmo is tested on: machine BENCH, the opening table, the command
 * table, the coil map, the supply voltage, the test action and the plug-in's registration. A
 * session keeps the builder until its Trimset exists, so tests can spoil variables before opening.
 */
#include "tmo_fixture.h"

#include <stdexcept>

namespace tmotest {

std::vector<uint16_t> MapFields() {
  return {2, 3, 0, 0, 0, 0, 0, 0,
          2000, 4000,
          8000, 12000, 16000,
          40000, 30000, 20000,
          36000, 26000, 16000};
}

TrimsetBuilder TmoTrimset(int32_t instance) {
  TrimsetBuilder t(instance);
  t.Machine("BENCH");
  t.Longs("TAB_CNFTMO", {kTableId, kMapId}, kOpeningId);
  t.Words("TAB_TMO", {0x8000, 0, 0}, kTableId).Label("Engine commands test");
  t.Words("MAP_COIL", MapFields(), kMapId).Label("Coil loading time");
  t.Value("ALIM_TENSION_0", 12000);
  t.Action("TMO_RUN", "TAB_TMO", "MorTmo");
  // Watching VALSETTMO on TAB_TMO makes its change notices reach OnChange.
  t.Plugin("MorTmo").Handshake("MORTMO100").Opens("TAB_CNFTMO").Watches("VALSETTMO", {"TAB_TMO"});
  return t;
}

TrimsetBuilder& TmoSession::Build(int32_t number) {
  instance = number;
  trimset = TmoTrimset(number);
  return trimset;
}

sis::host::Variable& TmoSession::Var(const std::string& name) {
  // Once the session's Trimset exists, reads and writes go to it; before that they go to the
  // builder.
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

}  // namespace tmotest
