/*
 * Builds the Trimset shared by the Vt6Gea tests. The TAB_CNFGEA descriptor lists the ids of the
 * rules text, the gearbox table, the compiled inputs, both measurement keys, the potentiometer and
 * the linked values, then the three numbers given by the caller. Each id is then attached to a
 * variable built under it. GeaSession::Var resolves names in the builder until a session is open,
 * then in the host.
 */
#include "gea_fixture.h"

#include <stdexcept>

namespace geatest {

std::vector<uint16_t> GearboxFields() {
  return {100,  3000, 4000, 200,    0x0802, 1500, 3500, 5,    20,   0x8010,  // words 1 to 10
          300,  700,  0x7FFF,                                                 // reverse
          1000, 1400, 0x8000,                                                 // neutral
          1700, 2100, 0x8001};                                                // first gear
}

std::vector<uint16_t> CompiledInputs(uint16_t channel) {
  std::vector<uint16_t> t = {0};
  // Each key adds seven words: its low half, its high half, three zeros, 0xFFFF and the channel.
  for (int32_t key : {static_cast<int32_t>(kPositionKey), static_cast<int32_t>(kSwitchKey)}) {
    t.insert(t.end(), {static_cast<uint16_t>(key & 0xFFFF), static_cast<uint16_t>(key >> 16), 0, 0, 0, 0xFFFF,
                       channel});
  }
  // The size word counts bytes: 1 + 2 × 7 = 15 words, which gives 30.
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

TrimsetBuilder GeaTrimset(int32_t number, int32_t maxGears, int32_t boundB, int32_t bits) {
  TrimsetBuilder t(number);
  t.Machine("VALTOR");
  t.Query(5, 5);
  t.Constant("VALUSER_LSTSEL", 1);
  t.Longs("TAB_CNFGEA",
          {kRulesId, kGearboxId, kCompiledId, kPositionKey, kSwitchKey, kPotId, kFurther1, kFurther2, kLinkedA,
           kLinkedB, kLinkedC, maxGears, boundB, bits},
          kDescriptorId);
  // The rules text names F_GEARBOX, A_SWITCH and GEAR_LEVEL_0, which are built below so that the
  // rules can find them.
  t.Text("GEA_RULES", "CN0 = 1 FNC = F_GEARBOX SUP = A_SWITCH DAT = GEAR_LEVEL_0", kRulesId);
  t.Words(kGearbox, GearboxFields(), kGearboxId).Label("Gearbox configuration");
  std::vector<uint16_t> compiled = CompiledInputs(0x201);
  t.RawWords("TAB_COMPSEN", compiled, kCompiledId);
  t.Value("GEAR_POSITION_0", 0, kPositionKey);
  t.Value("GEAR_SWITCH_0", 0, kSwitchKey);
  t.Value("GEAR_POT_0", 0, kPotId);
  t.Value("GEAR_FURTHER_0", 0, kFurther1);
  t.Value("GEAR_FURTHER_1", 0, kFurther2);
  t.Value("GEAR_LINK_A", 0, kLinkedA);
  t.Value("GEAR_LINK_B", 0, kLinkedB);
  t.Value("GEAR_LINK_C", 0, kLinkedC);
  t.Value("GEAR_LEVEL_0", 0);
  t.Function("F_GEARBOX", 0);
  t.Action("A_SWITCH");
  t.Action(kAction, kGearbox, "Vt6Gea");
  // Each Watches ties one of the plug-in's verbs to the listed variables.
  t.Plugin("Vt6Gea")
      .Suffix("SETGEA")
      .Opens("TAB_CNFGEA")
      .Watches("VALSETGEA", {kGearbox})
      .Watches("SENSETGEA", {"TAB_COMPSEN"})
      .Watches("ALLSETGEA", {"GEAR_LINK_A"})
      .Watches("LISSETGEA", {"GEAR_LINK_B"})
      .Watches("PAPSETGEA", {"GEAR_LINK_C"})
      .Watches("NIVSETGEA", {"GEAR_POT_0"});
  return t;
}

sis::host::Variable& GeaSession::Var(const std::string& name) {
  // Once a session is open, the host's variable is returned, so the tests see what the plug-in
  // wrote; an unknown name throws.
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

}  // namespace geatest
