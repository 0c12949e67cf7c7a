/*
 * Builds the one trimset that all the Vt6Apr host tests share, and the small word tables they feed
 * into it. AprTrimset registers a configuration table whose long words point at the other
 * variables by id, then the variables themselves, the SELF_LEARNING function, the APRSET_0 action
 * and the plugin's six watched verbs. AprSession::Build stores that trimset so tests can spoil
 * parts of it, and Open hands it to the session. Map3, Sample and Compiled make data that tests
 * also pass later through Set, SetWords or spoils. Text calls a plugin text export the way the
 * host does.
 */
#include "apr_fixture.h"

#include "sis/host/plugin.h"

namespace aprtest {

MapParts Map3(const std::vector<std::vector<uint16_t>>& values) {
  MapParts m;
  m.x = {2000, 4000, 6000};
  m.y = {100, 200, 300};
  m.values = values;
  return m;
}

std::vector<uint16_t> Sample(uint16_t rpm, uint16_t load, uint16_t correction) {
  // The two speed window words and the two load window words equal the sample's own speed and
  // load.
  return {rpm, rpm, load, load, rpm, load, correction};
}

std::vector<uint16_t> Compiled(uint16_t lambdaChannel) {
  // There are two entries, lambda then temperature. The word after the first 0xFFFF holds the
  // channel, and the temperature entry's 0xFFFF there leaves APR_CORR_0 unwired.
  return {static_cast<uint16_t>(kLambdaId), 0, 0, 0, 0, 0xFFFF, lambdaChannel,
          static_cast<uint16_t>(kTempId),   0, 0, 0, 0, 0xFFFF, 0xFFFF};
}

TrimsetBuilder AprTrimset(int32_t number) {
  // The default number 8 gives an instance that sends its writes. Number 1 only writes them, as
  // the file-instance test shows.
  TrimsetBuilder t(number);
  // The tests index longs[1] as the rules, [4] as the state and [7] as the quality map, so one
  // leading word comes before these ids.
  t.Longs("TAB_CNFAPR", {kRulesId, kCompiledId, kCommandId, kStateId, kDataId, kInjectionId, kQualityId}, kConfigId);
  t.Text("TXT_RULES_APR", "CN0 = LAMBDA_0 FNC = SELF_LEARNING\nCN0 = ENGINE_TEMP_0 DAT = APR_CORR_0", kRulesId);
  t.Words("TAB_COMPSEN", Compiled(0x101), kCompiledId);
  t.Value("APR_CMD_0", 0, kCommandId);
  t.Value("APR_STATE_0", 0, kStateId).Put(kStateTextCode, Datum::Text("  RECORD"));
  t.Words("TAB_DATAPR", {0, 0, 0, 0, 0, 0, 0x8000}, kDataId);
  t.Map("MAP_INJ_0", Map3({{1000, 1000, 1000}, {1000, 1000, 1000}, {1000, 1000, 1000}}), kInjectionId)
      .Put(0x40063, Datum::Int(kPressureId));
  t.Map("MAP_QUALAPP_0", Map3({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), kQualityId);
  t.Value("LAMBDA_0", 0, kLambdaId);
  t.Value("ENGINE_TEMP_0", 0, kTempId);
  t.Value("PRS_INTAKE_0", 0, kPressureId);
  t.Value("APR_CORR_0", 0, kCorrectionId);
  t.Function("SELF_LEARNING", 0);
  t.Action(kAction, "MAP_INJ_0", "Vt6Apr");
  t.Plugin("Vt6Apr")
      .Opens("TAB_CNFAPR")
      .Watches("SENSETAPR", {"TAB_COMPSEN"})
      .Watches("VALSETAPR", {"MAP_INJ_0"})
      .Watches("QUASETAPR", {"MAP_QUALAPP_0"})
      .Watches("STASETAPR", {"APR_STATE_0"})
      .Watches("CMDSETAPR", {"APR_CMD_0"})
      .Watches("DATSETAPR", {"TAB_DATAPR"});
  return t;
}

std::string AprSession::Text(const std::string& exportName, int32_t value, int32_t kind) {
  sis::host::LoadedPlugin* plugin = host.Plugin("Vt6Apr");
  // A missing plugin records a nonfatal failure and returns an empty text.
  if (!plugin) {
    ADD_FAILURE() << "Vt6Apr is not loaded";
    return {};
  }
  plugin->entry.textExports[exportName] = sis::host::FreeStyle::DeleteArray;
  std::string text;
  // The host's text call passes (value, kind) in the place of (instance, a).
  if (!host.CallText("Vt6Apr", exportName, value, kind, 0, 0, text)) ADD_FAILURE() << host.LastError();
  return text;
}

}  // namespace aprtest
