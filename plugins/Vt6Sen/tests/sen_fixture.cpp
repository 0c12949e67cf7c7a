/*
 * Builds the trial Trimset that the Vt6Sen tests open, with three measurements (temperature,
 * pressure and lambda). It also provides the helper that encodes assignment tables and the session
 * helpers used to build it and look up its variables. The configuration table names every table,
 * variable, map and action defined below by id. Host data answers, such as value ranges and
 * formatted texts, are preset so that the dialogs show known values. The plug-in declaration ties
 * each change verb to the tables it watches.
 */
#include "sen_fixture.h"

#include <stdexcept>
#include <tuple>

namespace sentest {

using sis::host::MapParts;

// Each row gives the five words of one measurement. The keys cycle through temperature, pressure
// and lambda, so a fourth row reuses the temperature key.
std::vector<uint16_t> Assignment(const std::vector<std::array<uint16_t, 5>>& values) {
  static const int32_t keys[] = {kTempKey, kPressKey, kLambdaKey};
  const size_t n = values.size();
  // There are two header words, n offset words and a block of seven words per row. For n = 3 that
  // makes 26 words, and t[0] holds the size in bytes, 52.
  std::vector<uint16_t> t(8 * n + 2, 0);
  t[0] = static_cast<uint16_t>(t.size() * 2);
  t[1] = static_cast<uint16_t>(n);
  for (size_t i = 0; i < n; ++i) {
    // The offsets count from t[1]. For n = 3 they are 4, 11 and 18, so the blocks start at t[5],
    // t[12] and t[19].
    t[2 + i] = static_cast<uint16_t>(n + 1 + 7 * i);
    uint16_t* b = &t[n + 2 + 7 * i];
    // The 32-bit key is stored as its low half and then its high half.
    b[0] = static_cast<uint16_t>(keys[i % 3] & 0xFFFF);
    b[1] = static_cast<uint16_t>(keys[i % 3] >> 16);
    for (size_t w = 0; w < 5; ++w) b[2 + w] = values[i][w];
  }
  return t;
}

TrimsetBuilder SenTrimset(int32_t number) {
  TrimsetBuilder t(number);
  t.Query(5, 5);
  t.Constant("VALUSER_LSTSEL", 0x3).Constant("VALUSER_LSTRME", 0x1).Constant("VALUSER_LSTUTI", 0x1);

  // Records: key, second, activation, map, structure, average map, further, channel text, classes, kind, channel.
  t.Longs("TAB_CNFSEN",
          {kRulesId, kAssignId, kCompiledId, kListId, kActivationId,
           kTempKey, 0, kTempAct, kTempMap, 0, 0, 0, kTempText, 0x8008, 1, 0x201,
           kPressKey, 0, kPressAct, 0, kPressStruct, kPressAvgMap, 0, kPressText, 0x8004, 3, 0x101,
           kLambdaKey, 0, kLambdaAct, 0, 0, 0, 0, kLambdaText, 0x0020, 2, 0x401},
          kConfigId);
  // Every variable, function and action these rules name is defined further down in this builder.
  t.Text("SEN_RULES",
         "CN0 = ENGINE_TEMP_0 CN1 = 0x08 FNC = F_TEMP DAT = TEMP_DISPLAY_0\n"
         "CN4 = LAMBDA_0 CN5 = 0x20 SUP = A_LAMBDA",
         kRulesId);
  // Each measurement starts on its own record's channel with 0, 0, 0, 0xFFFF as its other words.
  // The tests compare against this layout.
  t.RawWords("TAB_AFFSEN", Assignment({{0x201, 0, 0, 0, 0xFFFF}, {0x101, 0, 0, 0, 0xFFFF}, {0x401, 0, 0, 0, 0xFFFF}}),
             kAssignId)
      .Label("Inputs assignment");
  // The tests read word 7 after a check, so a check must rewrite this one-word table.
  t.Words("TAB_COMPSEN", {0}, kCompiledId);
  // The list pairs a channel code with the id of its channel variable; 0xFFFF is the "No input"
  // entry.
  t.Longs("TAB_LSTVOIE", {0x101, kChAna1, 0x102, kChAna2, 0x201, kChTemp, 0x401, kChLambda, 0xFFFF, kChNone}, kListId);
  t.Words("TAB_ACTSEN", {1, 1, 1}, kActivationId);

  t.Value("ENGINE_TEMP_0", 0, kTempKey).Label("Engine temperature");
  t.Value("ENGINE_TEMP_ACT_0", 0, kTempAct);
  t.Text("ENGINE_TEMP_VOIE_0", "", kTempText);
  MapParts hysteresis;
  hysteresis.header[0] = 0x40;  // on-off hysteresis map
  hysteresis.x = {0};
  hysteresis.y = {10, 20};
  hysteresis.values = {{0, 1}};
  t.Map("MAP_TEMP_0", hysteresis, kTempMap);
  t.Value("OIL_PRESS_0", 0, kPressKey).Label("Oil pressure");
  t.Value("OIL_PRESS_ACT_0", 0, kPressAct);
  t.Text("OIL_PRESS_VOIE_0", "", kPressText);
  // Word 3 holds the vertical scale chosen in the average dialog. Choosing Throttle there turns it
  // into kThrottle, and the tests expect {10, 1, 2, kThrottle, 0}.
  t.RawWords("MOY_PRESS_0", {10, 1, 2, static_cast<uint16_t>(kRpm), 0}, kPressStruct).Label("Oil pressure average");
  MapParts average;
  average.x = {0, 1000};
  average.y = {0};
  average.values = {{0}, {0}};
  t.Map("MAP_MOY_PRESS_0", average, kPressAvgMap);
  t.Value("LAMBDA_0", 0, kLambdaKey).Label("Lambda");
  t.Value("LAMBDA_ACT_0", 0, kLambdaAct);
  t.Text("LAMBDA_VOIE_0", "", kLambdaText);
  for (auto [name, id, label] : {std::tuple{"VOIE_ANA1", kChAna1, "Analog 1"}, {"VOIE_ANA2", kChAna2, "Analog 2"},
                                 {"VOIE_TEMP1", kChTemp, "Temperature 1"}, {"VOIE_LAMBDA", kChLambda, "Lambda 1"},
                                 {"VOIE_NONE", kChNone, "No input"}}) {
    t.Value(name, 0, id).Label(label).Put(0x40041, Datum::Text(std::string("use of ") + name));
  }
  // Map scale candidates: category 1 is usual, 2 advanced only; the gear is not selectable.
  t.Value("ENGINE_RPMMES_0", 0, kRpm).Label("Engine speed").Category(1);
  t.Value("THROTTLE_0", 0, kThrottle).Label("Throttle").Category(2);
  t.Value("GEAR_0", 0, kGear).Label("Gear").Category(4);
  t.Value("TEMP_DISPLAY_0", 0, kTempDisplay);
  t.Function("F_TEMP", 0);

  // With this range the pressure's value slider reaches 150 and takes -20.
  const int32_t range[2] = {-40, 150};
  t.Put(0x40026, "ENGINE_TEMP_0", Datum::Raw(8, range, sizeof range));
  t.Put(0x40026, "OIL_PRESS_0", Datum::Raw(8, range, sizeof range));
  t.Put(0x40038, "OIL_PRESS_0", Datum::Text("12.5 bar"));
  // The dialog shows this text as "0.05", without the blanks and the sign.
  t.Put(0x40038, "LAMBDA_0", Datum::Text("  +0.05"));
  t.Put(0x40063, "MAP_MOY_PRESS_0", Datum::Int(kThrottle));

  t.Action("CNF_SEN", "TAB_AFFSEN", "Vt6Sen");
  t.Action("MOD_MAP_MOY_PRESS_0", "MAP_MOY_PRESS_0", "Vt6Sen").Verbs("DEBMODSEN", "FEMMODSEN", "ERRMODSEN", "RSTMODSEN");
  // A_LAMBDA is the action named by SUP in the rules text.
  t.Action("A_LAMBDA");

  // The plug-in is told which change verb to send for each watched table. The verb names match
  // those routed in Vt6SenApp.cpp.
  t.Plugin("Vt6Sen")
      .Suffix("SETSEN")
      .Opens("TAB_CNFSEN")
      .Watches("TABSETSEN", {"TAB_AFFSEN"})
      .Watches("VERSETSEN", {"TAB_ACTSEN"})
      .Watches("MAPSETSEN", {"MAP_TEMP_0"})
      .Watches("MODSETSEN", {"MOY_PRESS_0"})
      .Watches("STASETSEN", {"OIL_PRESS_0"});
  return t;
}

TrimsetBuilder& SenSession::Build(int32_t number) {
  // Each call replaces the whole builder, so anything set by an earlier Build is discarded.
  trimset = SenTrimset(number);
  return trimset;
}

sis::host::Variable& SenSession::Var(const std::string& name) {
  // Once a session is open, lookups go to the host, so changes reach the running instance. Before
  // that, they edit the builder and so become the opened Trimset's initial values.
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

}  // namespace sentest
