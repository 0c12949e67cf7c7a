/*
 * Builds the test Trimset and the session used by the exchange tests. CalTrimset assembles a
 * Trimset on a machine named BENCH 6: a configuration list of long ids pointing at the rules text,
 * the compiled inputs and commands tables and the three calibration tables with their tension
 * inputs, plus the tick-over variables, the five actions with their four verbs each, and the
 * plug-in's watches. CalSession keeps that builder and the number chosen by Build; Var reads from
 * it until Open loads the Trimset, then from the host, and Measure and Tail build on Var.
 */
#include "cal_fixture.h"

#include <stdexcept>

namespace caltest {

// Thirteen words from word 1 on: a 1 x 2 map whose last four words are the two tensions and their
// positions, so Calibration(400, 4600, 0, 1000) rises from position 0 to 1000.
std::vector<uint16_t> Calibration(uint16_t low, uint16_t high, uint16_t lowPosition, uint16_t highPosition) {
  return {1, 2, 0, 0, 0, 0, 0, 1000, 0, low, high, lowPosition, highPosition};
}

TrimsetBuilder CalTrimset(int32_t number) {
  TrimsetBuilder t(number);
  t.Machine("BENCH 6");
  // The ids come in order: rules, sensors, commands, then each calibration table's id followed by
  // its input's id.
  t.Longs("TAB_CNFCAL", {kRulesId, kSensorsId, kCommandsId, kPapId, kPapInput, kPedId, kPedInput, kThrId, kThrInput},
          kConfigId);
  // The lambda sensor on a measuring channel (0x401), the temperature on none;
  // one output configured with code 5, one failed (1).
  t.Words("TAB_COMPSEN", {static_cast<uint16_t>(kLambdaKey), 0, 0, 0xFFFF, 0, 0xFFFF, 0x401,
                          static_cast<uint16_t>(kTempKey), 0, 0, 0xFFFF, 0, 0xFFFF, 0xFFFF},
          kSensorsId);
  t.Words("TAB_COMPCMD", {5, 0x10, 0, 1, 0x11, 0}, kCommandsId);
  // One rule per line, naming the variables, function, action and display datum defined below.
  t.Text("CAL_RULES",
         "CN0 = LAMBDA_0 CN4 = 5 FNC = F_DBW\n"
         "CN0 = ENGINE_TEMP_0 SUP = A_TEMP\n"
         "CN4 = 7 DAT = IDLE_DISPLAY_0",
         kRulesId);
  t.Value("LAMBDA_0", 0, kLambdaKey);
  t.Value("ENGINE_TEMP_0", 0, kTempKey);
  t.Value("IDLE_DISPLAY_0").SwitchedOn(1);
  t.Function("F_DBW", 0);
  t.Action("A_TEMP");

  t.Words(kPap, Calibration(400, 4600, 0, 1000), kPapId).Label("Throttle potentiometer");
  // The pedal's positions fall, 1000 to 0, so both directions are present in one Trimset.
  t.Words(kPed, Calibration(600, 4200, 1000, 0), kPedId).Label("Pedal potentiometer");
  t.Words(kThr, Calibration(500, 4500, 0, 1000), kThrId).Label("Motorised throttle potentiometer");
  t.Value("PAP_TENSION_0", 0, kPapInput);
  t.Value("PED_TENSION_0", 0, kPedInput);
  t.Value("THR_TENSION_0", 0, kThrInput);
  t.Value("FORCE_ELMOT_0", 0xFFFF);
  t.Value("BASE_REGRAL", 1100);
  t.Value("OFFSET_REGRAL", 300);
  t.Value("OFFSET_ANGRAL", 20);
  t.Value("POS_THROTPED_0", 8);
  t.Value("POS_THROTTLE_0", 11);

  // Each action has its DEB, FEM, ERR and RST verbs; the PDB action names its two tables joined by
  // "|", while the tick-over actions name none.
  t.Action(kPap, kPap, "Vt6Cal").Verbs("DEBSETPAP", "FEMSETPAP", "ERRSETPAP", "RSTSETPAP");
  t.Action(kPed, kPed, "Vt6Cal").Verbs("DEBSETPED", "FEMSETPED", "ERRSETPED", "RSTSETPED");
  t.Action(kPdbAction, kPed, "Vt6Cal").Verbs("DEBSETPDB", "FEMSETPDB", "ERRSETPDB", "RSTSETPDB");
  t.Action(kRacAction, "", "Vt6Cal").Verbs("DEBSETRAC", "FEMSETRAC", "ERRSETRAC", "RSTSETRAC");
  t.Action(kRapAction, "", "Vt6Cal").Verbs("DEBSETRAP", "FEMSETRAP", "ERRSETRAP", "RSTSETRAP");
  t.Put(0x30010, kPap, Datum::Text("Throttle calibration"));
  t.Put(0x30010, kPed, Datum::Text("Pedal calibration"));
  t.Put(0x30010, kPdbAction, Datum::Text("Drive by wire calibration"));
  // The verbs built from the SETCAL suffix let a change of any of the three calibration tables, or
  // of the compiled inputs or commands tables, reach the plug-in.
  t.Plugin("Vt6Cal")
      .Suffix("SETCAL")
      .Opens("TAB_CNFCAL")
      .Watches("VALSETCAL", {kPap, kPed, kThr})
      .Watches("SENSETCAL", {"TAB_COMPSEN"})
      .Watches("CMDSETCAL", {"TAB_COMPCMD"});
  return t;
}

// Replaces any earlier Trimset; the number also decides whether Open connects a machine.
TrimsetBuilder& CalSession::Build(int32_t number) {
  trimset = CalTrimset(number);
  instance = number;
  return trimset;
}

// Before Open, names resolve in the builder; an unknown name throws, so a misspelt name fails the
// test instead of returning a blank variable.
sis::host::Variable& CalSession::Var(const std::string& name) {
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::runtime_error("no variable " + name);
  return *v;
}

void CalSession::Open() {
  Session::Open(trimset);
  // Numbers from 8 are machines; below 8 the Trimset stays a file, so the no-machine cases use 1.
  if (instance >= 8) Connect();
}

void CalSession::Measure(const std::string& verb, const std::string& variable, int32_t value) {
  // The value is assigned first, so that the verb's handler reads the new tension.
  Var(variable).Assign(Datum::Int(value));
  Verb(verb, variable);
}

std::vector<uint16_t> CalSession::Tail(const std::string& table) {
  const std::vector<uint16_t> w = Words(table);
  // Shorter tables are returned whole, so a malformed table still compares in full instead of
  // being cut.
  return w.size() >= 14 ? std::vector<uint16_t>(w.begin() + 10, w.end()) : w;
}

}  // namespace caltest
