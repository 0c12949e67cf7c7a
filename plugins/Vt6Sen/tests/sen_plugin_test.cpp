// Vt6Sen in the trial host: opening, the checks and the change verbs.
#include <array>

#include "sen_fixture.h"

namespace sentest {
namespace {


// The code given to StoredText when the tests read the text stored for a channel variable.
constexpr int32_t kWriteText = 0x40042;

// Builds an expected compiled table: word 0 holds the byte size, then for each row come three ids
// as low and high words, with -1 written as 0 and 0xFFFF, then the channel word. The row
// {kTempKey, -1, kTempMap, 0x201} gives 0x2000, 0, 0, 0xFFFF, 0x2003, 0, 0x201 after the size 16.
std::vector<uint16_t> Compiled(std::initializer_list<std::array<int32_t, 4>> rows) {
  std::vector<uint16_t> t = {0};
  for (const auto& r : rows) {
    for (int k = 0; k < 3; ++k) {
      const int32_t id = r[static_cast<size_t>(k)];
      t.push_back(id == -1 ? 0 : static_cast<uint16_t>(id & 0xFFFF));
      t.push_back(id == -1 ? 0xFFFF : static_cast<uint16_t>(id >> 16));
    }
    t.push_back(static_cast<uint16_t>(r[3]));
  }
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

// The Trimset as built opens without any box and saves. In the compiled table only the temperature
// has a map id, and the second id slot is -1 for every measurement.
TEST_F(SenTest, OpensCleanAndKeepsTheHostInStep) {
  Build();
  Open();
  EXPECT_TRUE((BoxCount() == 0));
  EXPECT_TRUE(host.Save(instance));
  EXPECT_EQ(Words("TAB_COMPSEN"), Compiled({{kTempKey, -1, kTempMap, 0x201},
                                             {kPressKey, -1, -1, 0x101},
                                             {kLambdaKey, -1, -1, 0x401}}));
  EXPECT_EQ(StoredText(kWriteText, "ENGINE_TEMP_VOIE_0"), "Temperature 1");
  EXPECT_EQ(Var("ENGINE_TEMP_VOIE_0").text, "use of VOIE_TEMP1");
  // The lambda input has state texts (kind 2 on a class 0x28 channel); the temperature (kind 1) has none.
  const Datum* texts = Stored(0x40079, "LAMBDA_0");
  ASSERT_TRUE(texts);
  // The stored bytes are read as text up to their first NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(texts->bytes.data())), "No error");
  EXPECT_FALSE(Stored(0x40079, "ENGINE_TEMP_0"));
  EXPECT_FALSE(Stored(0x4007A, "OIL_PRESS_0"));  // kind 3 has bit 1: texts attached
  EXPECT_TRUE(Stored(0x40079, "OIL_PRESS_0"));
  // Rules: the temperature is on a class 0x08 channel, the lambda on 0x28.
  EXPECT_EQ(ts->FindFunction("F_TEMP")->available, 1);
  EXPECT_EQ(Var("TEMP_DISPLAY_0").switchedOn, 1);
  EXPECT_EQ(ts->FindAction("A_LAMBDA")->available, 1);
  // The average map learns its vertical scale variable.
  EXPECT_EQ(Stored(0x40062, "MAP_MOY_PRESS_0")->AsInt(), kRpm);
  // An error mark of 0 goes with a check that produced no report rows, as in
  // AssignmentCheckMessages.
  EXPECT_EQ(Var("TAB_AFFSEN").errorMark, 0);
}

// Each case spoils one part of the built Trimset before Open, and every case must abort the
// opening in the same way.
struct ReadingFaultsAbortTheOpeningCase {
  const char* what;
  std::function<void(SenSession&)> spoil;
};
// Records of TAB_CNFSEN begin at long 6 and take 11 longs each. The cases write long 0 (key), 8
// (classes), 9 (replacement kind) and 10 (own channel) of the first record; 0x102 + 0x400 is
// 0x502.
const std::vector<ReadingFaultsAbortTheOpeningCase> kReadingFaultsAbortTheOpeningCases = {
    {"record word count", [](SenSession& t) { t.Var("TAB_CNFSEN").longs = sis::host::LongTable({1, 2, 3, 4, 5, 6}); }},
    {"channel 0x600", [](SenSession& t) { t.Var("TAB_LSTVOIE").longs[1] = 0x600; }},
    {"channel below 0x100", [](SenSession& t) { t.Var("TAB_LSTVOIE").longs[1] = 0xFF; }},
    {"classes outside 0x803C", [](SenSession& t) { t.Var("TAB_CNFSEN").longs[6 + 8] = 0x8001; }},
    {"replacement kind 4", [](SenSession& t) { t.Var("TAB_CNFSEN").longs[6 + 9] = 4; }},
    {"own channel not listed", [](SenSession& t) { t.Var("TAB_CNFSEN").longs[6 + 10] = 0x102 + 0x400; }},
    {"unresolvable key", [](SenSession& t) { t.Var("TAB_CNFSEN").longs[6] = 0x7777; }},
    {"rejected rules", [](SenSession& t) { t.Var("SEN_RULES").text = "CN0 = 1"; }},
    {"missing constant", [](SenSession& t) { t.trimset.Constant("VALUSER_LSTUTI", 0); }},
};

using ReadingFaultsAbortTheOpening = SenTestWith<ReadingFaultsAbortTheOpeningCase>;

// On abort the test expects exactly one box with the abort text, TAB_CNFSEN finished, saving
// refused and a report headed by the major error row.
TEST_P(ReadingFaultsAbortTheOpening, Case) {
  const ReadingFaultsAbortTheOpeningCase& c = GetParam();
  Build();
  c.spoil(*this);
  Open();
  ASSERT_EQ(BoxCount(), 1u);
  EXPECT_NE(LastBox().find("Homogeneity control of measurement inputs management aborted"), std::string::npos);
  EXPECT_TRUE(Finished("TAB_CNFSEN"));
  EXPECT_FALSE(host.Save(instance));
  const auto rows = ReportRows("Inputs configuration errors");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "TRIMSET MAJOR ERROR");
}

INSTANTIATE_TEST_SUITE_P(SenTest, ReadingFaultsAbortTheOpening, ::testing::ValuesIn(kReadingFaultsAbortTheOpeningCases), CaseName());

// rows lists the report lines: the measurement's title, one line per fault, then an empty line
// that closes the group.
struct AssignmentCheckMessagesCase {
  const char* what;
  std::vector<std::array<uint16_t, 5>> blocks;
  std::vector<std::string> rows;  // inputs report rows, empty when hidden
  uint16_t compiledTempChannel;
};
// Blocks give b2..b6 for the temperature, pressure and lambda, in that order, with b2 as the
// channel. The first case sets the temperature's b2 and b6 to 0xFFFF and expects no rows and
// compiled channel 0xFFFF.
const std::vector<AssignmentCheckMessagesCase> kAssignmentCheckMessagesCases = {
    {"temperature inactive", {{0xFFFF, 0, 0, 0, 0xFFFF}, {0x101, 0, 0, 0, 0}, {0x401, 0, 0, 0, 0}}, {}, 0xFFFF},
    {"unknown channel",
     {{0x333, 0, 0, 0, 0}, {0x101, 0, 0, 0, 0}, {0x401, 0, 0, 0, 0}},
     {"ENGINE TEMPERATURE", "Unknown measurement channel", ""},
     0xFFFF},
    {"channel of another class",
     {{0x101, 0, 0, 0, 0}, {0x101, 0, 0, 0, 0}, {0x401, 0, 0, 0, 0}},
     {"ENGINE TEMPERATURE", "Input channel type not allowed by the measurement to be performed",
      "Input channel not allowed by the measurement", ""},
     0xFFFF},
    {"all on their own channels", {{0x201, 0, 0, 0, 0}, {0x101, 1, 7, 0, 0}, {0x401, 0, 0, 0, 0}}, {}, 0x201},
};

using AssignmentCheckMessages = SenTestWith<AssignmentCheckMessagesCase>;

TEST_P(AssignmentCheckMessages, Case) {
  const AssignmentCheckMessagesCase& c = GetParam();
  Build();
  Var("TAB_AFFSEN").words = Assignment(c.blocks);
  Open();
  EXPECT_EQ(ReportRows("Inputs configuration errors"), c.rows);
  // Word 7 of the compiled table is the temperature's channel, in the layout that Compiled builds.
  EXPECT_EQ(Words("TAB_COMPSEN")[7], c.compiledTempChannel);
  // Saving succeeds and the mark is cleared exactly when the report is empty.
  EXPECT_EQ(host.Save(instance), c.rows.empty());
  EXPECT_EQ(Var("TAB_AFFSEN").errorMark, c.rows.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(SenTest, AssignmentCheckMessages, ::testing::ValuesIn(kAssignmentCheckMessagesCases), CaseName());

TEST_F(SenTest, ChannelUsedTwiceAndRefusedReplacement) {
  Build();
  // The lambda's own channel becomes the pressure's: the second user is refused.
  Var("TAB_CNFSEN").longs[6 + 11 + 10] = 0x401;
  Var("TAB_CNFSEN").longs[6 + 11 + 8] = 0x8024;
  auto blocks = Assignment({{0x201, 1, 0, 0, 0}, {0x401, 0, 0, 0, 0}, {0x401, 0, 0, 0, 0}});
  Var("TAB_AFFSEN").words = blocks;
  Var("TAB_CNFSEN").longs[6 + 9] = 0;  // the temperature allows no replacement, yet b3 bit 0 is set
  Open();
  EXPECT_EQ(ReportRows("Inputs configuration errors"),
            (std::vector<std::string>{"ENGINE TEMPERATURE", "Requested error replacement is not allowed", "",
                                       "LAMBDA", "Measurement channel already used", ""}));
  // The refused lambda's channel text becomes the configuration error text.
  EXPECT_EQ(StoredText(kWriteText, "LAMBDA_VOIE_0"), "Configuration error or unknown configuration");
  EXPECT_FALSE(host.Save(instance));
}

// A foreign key makes the whole table's format unknown. The compiled table stays as built and
// saving is refused. The CNF_SEN verb shows a box and finishes without opening any dialog.
TEST_F(SenTest, UnknownFormatBlocksEditingAndSaving) {
  Build();
  Var("TAB_AFFSEN").words[5] = 0x1234;  // first block's key
  Open();
  const auto rows = ReportRows("Inputs configuration errors");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "Unknown inputs configuration");
  EXPECT_EQ(Var("TAB_AFFSEN").errorMark, 1);
  EXPECT_EQ(Words("TAB_COMPSEN"), sis::host::WordTable({0}));  // not rewritten
  EXPECT_FALSE(host.Save(instance));
  host.Begin(instance, "CNF_SEN");
  EXPECT_NE(LastBox().find("Inputs configuration table format unknown"), std::string::npos);
  EXPECT_TRUE(Finished("CNF_SEN"));
  EXPECT_TRUE(Dialogs().empty());
}

// Without an attribute class the table counts as not received. This does not block saving, and the
// CNF_SEN verb only reports it in a box.
TEST_F(SenTest, AbsentAssignmentTableLeavesStatusUnreceived) {
  Build();
  Var("TAB_AFFSEN").attributes = 0;  // no attribute class
  Open();
  EXPECT_TRUE(host.Save(instance));
  host.Begin(instance, "CNF_SEN");
  EXPECT_NE(LastBox().find("has not been received"), std::string::npos);
  EXPECT_TRUE(Finished("CNF_SEN"));
}

// Instance 2 is a file. Only the temperature block's channel word is expected to change to 0xFFFF.
// The block with the foreign key is dropped, and every other word keeps its value from before.
TEST_F(SenTest, FileInstanceMergesAPastedTableAndIgnoresItsEcho) {
  Build(2);
  Open();
  const auto before = Words("TAB_AFFSEN");
  // A table pasted from another Trimset: a foreign block and the temperature deactivated.
  std::vector<uint16_t> pasted = Assignment({{0xFFFF, 0, 0, 0, 0xFFFF}, {0x101, 0, 0, 0, 0xFFFF}});
  pasted[5 + 7] = 0x0999;  // second block's key is foreign
  // Calls are counted only from here, which leaves out those made by Open.
  const size_t callsBefore = host.Calls().size();
  ASSERT_TRUE(host.SetValue(instance, "TAB_AFFSEN", Datum::Words(pasted)));
  auto expected = before;
  Block(expected, 0, 2) = 0xFFFF;
  EXPECT_EQ(Words("TAB_AFFSEN"), expected);
  EXPECT_EQ(Words("TAB_COMPSEN")[7], 0xFFFF);
  // The rewrite came back once as a change notice and was not checked again.
  size_t compiledWrites = 0, echoes = 0;
  for (size_t i = callsBefore; i < host.Calls().size(); ++i) {
    const auto& call = host.Calls()[i];
    if (call.code == 0x40032 && call.name == "TAB_COMPSEN") ++compiledWrites;
    if (call.code == 0x40020 && call.name == "TAB_AFFSEN") ++echoes;
  }
  EXPECT_EQ(compiledWrites, 1u);
  EXPECT_EQ(echoes, 1u);  // the pasted table's notice only
}

// A value of 2 on the hysteresis map adds a map error to the report, marks the map and blocks
// saving. Writing 1 back clears all three, so each change is checked on its own.
TEST_F(SenTest, MapAndStructureChanges) {
  Build();
  Open();
  auto map = Words("MAP_TEMP_0");
  map.back() = 2;  // a value of 2 on the hysteresis map
  ASSERT_TRUE(host.SetValue(instance, "MAP_TEMP_0", Datum::Words(map)));
  EXPECT_EQ(ReportRows("Sensors maps conversion errors"),
            (std::vector<std::string>{"ENGINE TEMPERATURE",
                                       "Map datas are not only ON-OFF : on this hyteresis map, all the non zero "
                                       "values are considered as ON and zero values as OFF",
                                       ""}));
  EXPECT_EQ(Var("MAP_TEMP_0").errorMark, 1);
  EXPECT_FALSE(host.Save(instance));
  map.back() = 1;
  ASSERT_TRUE(host.SetValue(instance, "MAP_TEMP_0", Datum::Words(map)));
  EXPECT_TRUE(ReportRows("Sensors maps conversion errors").empty());
  EXPECT_TRUE(host.Save(instance));

  // An unknown scale variable, then "no variable" as the Map scale dialog writes it.
  ASSERT_TRUE(host.SetValue(instance, "MOY_PRESS_0", Datum::Words({10, 1, 2, 0x4444, 0})));
  EXPECT_EQ(ReportRows("Inputs average maps configuration errors").size(), 3u);
  // A scale variable that does not resolve is stored as -1.
  EXPECT_EQ(Stored(0x40062, "MAP_MOY_PRESS_0")->AsInt(), -1);
  EXPECT_FALSE(host.Save(instance));
  const size_t callsBefore = host.Calls().size();
  ASSERT_TRUE(host.SetValue(instance, "MOY_PRESS_0", Datum::Words({10, 1, 2, 0, 0xFFFF})));
  // The pair 0 and 0xFFFF gives 0xFFFF0000, the same value StructureScaleId returns.
  EXPECT_EQ(Stored(0x40062, "MAP_MOY_PRESS_0")->AsInt(), static_cast<int32_t>(0xFFFF0000u));
  EXPECT_TRUE(host.Save(instance));
  // Not configured: no name is looked up for the scale (no walk over every variable).
  for (size_t i = callsBefore; i < host.Calls().size(); ++i) {
    EXPECT_NE(host.Calls()[i].code, 0x40002);
    EXPECT_NE(host.Calls()[i].code, 0x20040);
  }
}

// On a file and on a machine.
class ActivationSynchronisation : public SenTestWith<int32_t> {};

// TAB_ACTSEN holds one word per measurement, so {1} is one word short. With the temperature and
// pressure activation variables at 1 and the lambda's left as built, the expected rewrite is {1,
// 1, 0}.
TEST_P(ActivationSynchronisation, Case) {
  const int32_t number = GetParam();
  Build(number);
  Var("TAB_ACTSEN").words = sis::host::WordTable({1});  // one word short
  Var("ENGINE_TEMP_ACT_0").value = 1;
  Var("OIL_PRESS_ACT_0").value = 1;
  Open();
  // The table differed from the variables' values: it was rewritten from them,
  // sent from a machine, marked on a file.
  EXPECT_EQ(Words("TAB_ACTSEN"), sis::host::WordTable({1, 1, 0}));
  const bool sent = !host.Transmissions().empty() && host.Transmissions().back().variable == "TAB_ACTSEN";
  // Only the machine instance sends the rewritten table; the file instance gets the error mark
  // instead.
  EXPECT_EQ(sent, number > 7);
  EXPECT_EQ(Var("TAB_ACTSEN").errorMark, number > 7 ? 0 : 1);
  // A change of the table goes to the measurements' activation variables.
  ASSERT_TRUE(host.SetValue(number, "TAB_ACTSEN", Datum::Words(sis::host::WordTable({0, 1, 1}))));
  EXPECT_EQ(Var("ENGINE_TEMP_ACT_0").value, 0);
  EXPECT_EQ(Var("LAMBDA_ACT_0").value, 1);
}

INSTANTIATE_TEST_SUITE_P(SenTest, ActivationSynchronisation, ::testing::Values(2, 9));

// Each watched variable.
class ChangesWithoutAPresentValue : public SenTestWith<const char*> {};

// The override makes the 0x40020 query for this variable answer 0. The change is then expected to
// be queried, but its value is never fetched with 0x40030.
TEST_P(ChangesWithoutAPresentValue, AreNotRead) {
  const std::string name = GetParam();
  Build();
  Open();
  host.Override(0x40020, name, 0, Datum::Int(0));
  const size_t callsBefore = host.Calls().size();
  ASSERT_TRUE(host.SetValue(instance, name, Datum::Words(Words(name))));
  bool asked = false, read = false;
  for (size_t i = callsBefore; i < host.Calls().size(); ++i) {
    const auto& call = host.Calls()[i];
    asked = asked || (call.code == 0x40020 && call.name == name);
    read = read || (call.code == 0x40030 && call.name == name);
  }
  EXPECT_TRUE(asked);
  EXPECT_FALSE(read);
}

INSTANTIATE_TEST_SUITE_P(SenTest, ChangesWithoutAPresentValue,
                         ::testing::Values("TAB_AFFSEN", "TAB_ACTSEN", "MAP_TEMP_0", "MOY_PRESS_0"));

// On machine instance 8, STASETSEN is expected to store 1 under 0x40036 for OIL_PRESS_ACT_0, given
// the value put under 0x4003B for OIL_PRESS_0. DECSETSEN, with both state flags of TAB_ACTSEN set,
// is expected to send TAB_ACTSEN with value 1.
TEST_F(SenTest, StateCopyAndDisconnection) {
  Build(8);
  trimset.Put(0x4003B, "OIL_PRESS_0", Datum::Int(5));
  Open();
  host.Call("Vt6Sen", "STASETSEN", instance, "OIL_PRESS_0");
  ASSERT_TRUE(Stored(0x40036, "OIL_PRESS_ACT_0"));
  EXPECT_EQ(Stored(0x40036, "OIL_PRESS_ACT_0")->AsInt(), 1);
  Var("TAB_ACTSEN").state1 = 1;
  Var("TAB_ACTSEN").state2 = 1;
  host.Call("Vt6Sen", "DECSETSEN", instance, "");
  ASSERT_FALSE(host.Transmissions().empty());
  EXPECT_EQ(host.Transmissions().back().variable, "TAB_ACTSEN");
  EXPECT_EQ(host.Transmissions().back().value, 1);
}

// The starting assignment puts the temperature on 0x101, so the check fails and connecting sends
// nothing to TEMP_DISPLAY_0. Once a usable assignment arrives, the pending connection sends value
// 3.
TEST_F(SenTest, ConnectionBeforeAUsableCheckIsAppliedAfterIt) {
  Build(8);
  Var("TAB_AFFSEN").words = Assignment({{0x101, 0, 0, 0, 0}, {0x101, 0, 0, 0, 0}, {0x401, 0, 0, 0, 0}});
  Open();
  host.Call("Vt6Sen", "CONSETSEN", instance, "");
  auto sentWith3 = [&] {
    for (const auto& t : host.Transmissions()) {
      if (t.variable == "TEMP_DISPLAY_0" && t.value == 3) return true;
    }
    return false;
  };
  EXPECT_FALSE(sentWith3());
  ASSERT_TRUE(host.SetValue(instance, "TAB_AFFSEN",
                            Datum::Words(Assignment({{0x201, 0, 0, 0, 0}, {0x101, 0, 0, 0, 0}, {0x401, 0, 0, 0, 0}}))));
  EXPECT_TRUE(sentWith3());
}

// setup changes the opened session. box is the text expected from LastBox, with its lines
// separated by newlines.
struct ConnectionRulesCase {
  const char* what;
  std::function<void(SenSession&)> setup;
  bool sent;
  std::string box;  // expected last box, "" for none
};
// Only the idle single value gets the send. A table kind, an identifier of 0x40000, a busy state
// or a failing host call each stop it, and each failing call shows its own box.
const std::vector<ConnectionRulesCase> kConnectionRulesCases = {
    {"idle single value", [](SenSession&) {}, true, ""},
    {"a table", [](SenSession& t) { t.Var("TEMP_DISPLAY_0").kindCode = 1; }, false, ""},
    {"identifier from 0x40000",
     [](SenSession& t) { t.host.Override(0x40000, "TEMP_DISPLAY_0", 0, Datum::Int(0x40000)); }, false, ""},
    {"busy", [](SenSession& t) { t.Var("TEMP_DISPLAY_0").state2 = 1; }, false, ""},
    {"kind unreadable", [](SenSession& t) { t.host.Override(0x40001, "TEMP_DISPLAY_0", 3); }, false,
     "VALTOR\nAction canceled\nDll action error"},
    {"kind without data", [](SenSession& t) { t.host.Override(0x40001, "TEMP_DISPLAY_0", 0, Datum()); }, false,
     "VALTOR\nAction canceled\nDravix internal error"},
    {"sending refused", [](SenSession& t) { t.host.Override(0x40050, "TEMP_DISPLAY_0", 5); }, false,
     "VALTOR\nAction canceled\nDll transfert error"},
};

using ConnectionRulesSendOnlyToIdleSingleValues = SenTestWith<ConnectionRulesCase>;

TEST_P(ConnectionRulesSendOnlyToIdleSingleValues, Case) {
  const ConnectionRulesCase& c = GetParam();
  Build(8);
  Open();
  c.setup(*this);
  // Only transmissions after this point count, so earlier sends to TEMP_DISPLAY_0 are left out.
  const size_t sentBefore = host.Transmissions().size();
  host.Call("Vt6Sen", "CONSETSEN", instance, "");
  bool sent = false;
  for (size_t i = sentBefore; i < host.Transmissions().size(); ++i) {
    const auto& t = host.Transmissions()[i];
    sent = sent || (t.variable == "TEMP_DISPLAY_0" && t.value == 3);
  }
  EXPECT_EQ(sent, c.sent);
  EXPECT_EQ(LastBox(), c.box);
}

INSTANTIATE_TEST_SUITE_P(SenTest, ConnectionRulesSendOnlyToIdleSingleValues, ::testing::ValuesIn(kConnectionRulesCases), CaseName());

// Language 1036 selects the French texts. The setup is the unknown-format case, so the same rows
// and box are expected in French.
TEST_F(SenTest, FrenchSatellite) {
  host.Options().language = 1036;
  Build();
  Var("TAB_AFFSEN").words[5] = 0x1234;  // first block's key: unknown format
  Open();
  const auto rows = ReportRows("Erreurs de configuration des entrées");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "ERREUR MAJEURE DU TRIMSET");
  EXPECT_EQ(rows[2], "Configuration des entrées inconnue");
  host.Begin(instance, "CNF_SEN");
  EXPECT_NE(LastBox().find("Format de la table de configuration des entrées inconnu"), std::string::npos);
}

}  // namespace
}  // namespace sentest
