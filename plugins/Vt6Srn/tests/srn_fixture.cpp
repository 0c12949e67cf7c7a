/*
 * Builds the test Trimset and the raw tables it holds. `ConfigFields` lays out the configuration
 * fields, and `Flywheel` places words 11 and 13. `WordsOf` and `LongsOf` prefix a table with its
 * byte length, and `SrnTrimset` assembles the variables, the rules text, the actions with their
 * verbs, and the plug-in's watches.
 */
#include "srn_fixture.h"

namespace srntest {

// The rules id comes first, then each record's four values in order.
std::vector<int32_t> ConfigFields(int32_t rules, const std::vector<std::vector<int32_t>>& records) {
  std::vector<int32_t> fields = {rules};
  for (const auto& r : records) fields.insert(fields.end(), r.begin(), r.end());
  return fields;
}

std::vector<uint16_t> Flywheel(uint16_t word11, uint16_t word13) {
  // Sixteen fields plus the length word make 17 words. `WordsOf` then gives word 0 = (16 + 1) * 2
  // = 34.
  std::vector<uint16_t> fields(16, 0);
  fields[10] = word11;  // fields start at word 1
  fields[12] = word13;
  return fields;
}

std::vector<uint16_t> WordsOf(const std::vector<uint16_t>& fields) {
  std::vector<uint16_t> words = {static_cast<uint16_t>((fields.size() + 1) * 2)};
  words.insert(words.end(), fields.begin(), fields.end());
  return words;
}

std::vector<int32_t> LongsOf(const std::vector<int32_t>& fields) {
  // The byte length counts the length word too. For example, 9 fields give (9 + 1) * 4 = 40.
  std::vector<int32_t> longs = {static_cast<int32_t>((fields.size() + 1) * 4)};
  longs.insert(longs.end(), fields.begin(), fields.end());
  return longs;
}

TrimsetBuilder SrnTrimset(int32_t instance) {
  TrimsetBuilder b(instance);
  b.Machine("BENCH");
  // The RPM record supports both types (3); the camshaft record supports Hall only (2).
  b.Longs(kConfig, ConfigFields(kRulesId, {{0xFFFF, kRpmAngleId, kRpmTypeId, 3}, {0, kCamAngleId, kCamTypeId, 2}}),
          kConfigId);
  // Rule 1 follows the flywheel condition, rule 2 is always on.
  b.Text("TXT_RULSRN", "CN0 = 0 FNC = F_SRN_PHASE SUP = A_SRN_PHASE DAT = SRN_PHASE_0 CN0 = 1 FNC = F_SRN_RPM",
         kRulesId);
  b.Function("F_SRN_PHASE", 0);
  b.Function("F_SRN_RPM", 0);
  b.Action("A_SRN_PHASE").Available(0);
  b.Value("SRN_PHASE_0").SwitchedOn(0);
  b.Words(kRpmType, {1}, kRpmTypeId).Label("RPM sensor type");
  b.Words(kCamType, {2}, kCamTypeId).Label("Camshaft sensor type");
  b.Value(kRpmAngle, 0x8000, kRpmAngleId);
  b.Value(kCamAngle, 1000, kCamAngleId);
  b.Value("AVANCE_MINI_0", 0);
  b.Value("AVANCE_MAXI_0", 0xFFFF);
  // The default flywheel has both words 11 and 13 non-zero.
  b.Words("TAB_CNFVLM", Flywheel(36, 2), kFlywheelId);
  b.Action(kRpmTypeAction, kRpmType, "Vt6Srn").Verbs("PMHTYPSRN", "FEMTYPSRN", "ERRTYPSRN", "RSTTYPSRN");
  b.Action(kCamTypeAction, kCamType, "Vt6Srn").Verbs("PHATYPSRN", "FEMTYPSRN", "ERRTYPSRN", "RSTTYPSRN");
  b.Action(kRpmAngleAction, kRpmAngle, "Vt6Srn").Verbs("PMHANGSRN", "FEMANGSRN", "ERRANGSRN", "RSTANGSRN");
  b.Action(kCamAngleAction, kCamAngle, "Vt6Srn").Verbs("PHAANGSRN", "FEMANGSRN", "ERRANGSRN", "RSTANGSRN");
  b.Plugin("Vt6Srn")
      .Opens(kConfig)
      .Watches("VALSETSRN", {kRpmType, kCamType})
      .Watches("VLMSETSRN", {"TAB_CNFVLM"});
  return b;
}

}  // namespace srntest
