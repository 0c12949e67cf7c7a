// Vt6Cal in the trial host: opening, the calibration check and its report,
// the save veto, the homogeneity control and the change verbs.
#include <functional>

#include "cal_fixture.h"

namespace caltest {
namespace {

// The three potentiometer tables start with error mark 1, so reading 0 after opening proves the
// calibration check rewrote every mark rather than leaving it as it was.
TEST_F(CalTest, OpensCleanAndAppliesTheHomogeneityRules) {
  Build();
  for (const std::string& table : {kPap, kPed, kThr}) Var(table).errorMark = 1;
  Open();
  EXPECT_EQ(BoxCount(), 0u);
  EXPECT_TRUE(ReportRows().empty());
  EXPECT_TRUE(Save());
  for (const std::string& table : {kPap, kPed, kThr}) EXPECT_EQ(Var(table).errorMark, 0) << table;
  // Lambda measured and output code 5 configured: active; the temperature
  // has no channel and no output has code 7: inactive.
  EXPECT_EQ(ts->FindFunction("F_DBW")->available, 1);
  EXPECT_EQ(ts->FindAction("A_TEMP")->available, 0);
  EXPECT_EQ(Var("IDLE_DISPLAY_0").switchedOn, 0);
  EXPECT_FALSE(Finished("TAB_CNFCAL"));  // the configuration stays open
}

// One broken configuration: its name, a change applied to the built trimset before opening, and
// how many message boxes opening must show.
struct RejectedCase {
  const char* what;
  std::function<void(CalSession&)> spoil;
  size_t boxes = 1;  // a failed table read shows the host error first
};
// Overwriting indexes 2, 3, 8 and 9 of TAB_CNFCAL with 0x7777 leaves the reference named by each
// case unresolved; the last case makes the pedal table's first word disagree with its length and
// expects an extra box.
const std::vector<RejectedCase> kRejectedCases = {
    {"4 words", [](CalSession& t) { t.Var("TAB_CNFCAL").longs = sis::host::LongTable({kRulesId, kSensorsId, kCommandsId}); }},
    {"7 words", [](CalSession& t) { t.Var("TAB_CNFCAL").longs = sis::host::LongTable({kRulesId, kSensorsId, kCommandsId, kPapId, kPapInput, 0}); }},
    {"sensor table unresolved", [](CalSession& t) { t.Var("TAB_CNFCAL").longs[2] = 0x7777; }},
    {"command table unresolved", [](CalSession& t) { t.Var("TAB_CNFCAL").longs[3] = 0x7777; }},
    {"rules text rejected", [](CalSession& t) { t.Var("CAL_RULES").text = "CN0 = 1"; }},
    {"calibration table unresolved", [](CalSession& t) { t.Var("TAB_CNFCAL").longs[8] = 0x7777; }},
    {"input unresolved", [](CalSession& t) { t.Var("TAB_CNFCAL").longs[9] = 0x7777; }},
    {"length word disagrees", [](CalSession& t) { t.Var(kPed).words[0] = 30; }, 2},
};

using RejectedConfiguration = CalTestWith<RejectedCase>;

// Every rejection follows one path: the fixed major-error box, the configuration exchange
// finished, save refused, a report headed by the major-error row, and any later exchange refused
// with the same text.
TEST_P(RejectedConfiguration, MajorErrorAndSaveRefused) {
  Build();
  // The change lands between Build and Open, so the plugin meets the broken configuration on its
  // first read.
  GetParam().spoil(*this);
  Open();
  // ASSERT stops the test before LastBox is compared when the box count is already wrong.
  ASSERT_EQ(BoxCount(), GetParam().boxes);
  EXPECT_EQ(LastBox(), "BENCH 6\nTRIMSET MAJOR ERROR\nThis Trimset cannot be used and cannot be saved:\n"
                       "Homogeneity control of calibrations configurations aborted.\nContact Morvet");
  EXPECT_TRUE(Finished("TAB_CNFCAL"));
  EXPECT_FALSE(Save());
  const auto rows = ReportRows("Potentiometers calibration configuration errors");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "TRIMSET MAJOR ERROR");
  // Every exchange is refused with the same message.
  ASSERT_TRUE(Begin(kPap));
  EXPECT_NE(LastBox().find("Homogeneity control of calibrations"), std::string::npos);
  EXPECT_TRUE(Finished(kPap));
}

INSTANTIATE_TEST_SUITE_P(CalTest, RejectedConfiguration, ::testing::ValuesIn(kRejectedCases), CaseName());

TEST_F(CalTest, OnePairDescribesOnePotentiometer) {
  Build();
  // Only one table and input pair follows the three references, so the throttle is the only
  // potentiometer checked.
  Var("TAB_CNFCAL").longs = sis::host::LongTable({0x7777, kSensorsId, kCommandsId, kPapId, kPapInput});
  // The first word is twice the word count (14 words, 28); output cells 0 and 999 make the
  // structure unknown.
  Var(kPap).words = {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 400, 4600, 0, 999};
  Open();
  EXPECT_EQ(BoxCount(), 0u);  // no rules: the unresolved reference is allowed
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{"THROTTLE POTENTIOMETER",
                                                    "Unknown potentiometre calibration table structure : You have to "
                                                    "calibrate the potentiometer",
                                                    ""}));
}

// One throttle table state together with the report row, error mark and save result it must
// produce.
struct CheckCase {
  const char* what;
  std::vector<uint16_t> words;  // the throttle table as it stands
  uint32_t attributes;
  std::string row;     // its report line, "" for none
  int32_t mark;        // its error mark afterwards (-1: never written)
  bool savable;
};
// Per these cases, a read-only table is still reported and still blocks the save but keeps its
// mark, and a table not received is neither reported nor marked and lets the save pass.
const std::vector<CheckCase> kCheckCases = {
    {"2 x 2 map", {32, 2, 2, 0, 0, 0, 0, 0, 0xFFFF, 0, 1, 400, 4600, 0, 1000, 0}, 0x80000000u,
     "Potentiometer calibration configuration not known by the ECU : You have to calibrate the potentiometer", 1,
     false},
    {"Y not increasing", {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 4600, 400, 0, 1000}, 0x88000000u,
     "Potentiometer calibration configuration not known by the ECU : You have to calibrate the potentiometer", 1,
     false},
    {"cells 0 and 999", {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 400, 4600, 0, 999}, 0x80000000u,
     "Unknown potentiometre calibration table structure : You have to calibrate the potentiometer", 1, false},
    {"read-only, cells 0 and 999", {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 400, 4600, 0, 999}, 0x40000000u,
     "Unknown potentiometre calibration table structure : You have to calibrate the potentiometer", -1, false},
    {"not received", {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 400, 4600, 0, 999}, 0x20000000u, "", -1, true},
    {"valid, falling", {28, 1, 2, 0, 0, 0, 0, 0, 1000, 0, 400, 4600, 1000, 0}, 0x80000000u, "", 0, true},
};

using CalibrationCheck = CalTestWith<CheckCase>;

TEST_P(CalibrationCheck, ReportMarkAndSave) {
  const CheckCase& c = GetParam();
  Build();
  Var(kPap).words = c.words;
  Var(kPap).attributes = c.attributes;
  // Preset to -1 so that a case expecting -1 shows the check never wrote the mark.
  Var(kPap).errorMark = -1;
  Open();
  const std::vector<std::string> rows = ReportRows("Potentiometers calibration configuration errors");
  if (c.row.empty()) {
    EXPECT_TRUE(rows.empty());
  } else {
    EXPECT_EQ(rows, (std::vector<std::string>{"THROTTLE POTENTIOMETER", c.row, ""}));
  }
  EXPECT_EQ(Var(kPap).errorMark, c.mark);
  EXPECT_EQ(Save(), c.savable);
}

INSTANTIATE_TEST_SUITE_P(CalTest, CalibrationCheck, ::testing::ValuesIn(kCheckCases), CaseName());

TEST_F(CalTest, ChangedTableIsCheckedAgain) {
  Build();
  Open();
  // A change the host does not mark present is ignored.
  Var(kPed).present = 0;
  Var(kPed).words[13] = 999;
  Verb("VALSETCAL", kPed);
  EXPECT_TRUE(ReportRows().empty());
  Var(kPed).present = 1;
  ASSERT_TRUE(SetWords(kPed, {1, 2, 0, 0, 0, 0, 0, 1000, 0, 600, 4200, 1000, 999}));
  // Pump delivers the change, and the table is checked again.
  Pump();
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{
                              "PEDAL POTENTIOMETER",
                              "Unknown potentiometre calibration table structure : You have to calibrate the "
                              "potentiometer",
                              ""}));
  EXPECT_FALSE(Save());
  // Setting the last cell back to 0 makes the table valid, so the save veto follows the latest
  // check rather than the first failure.
  ASSERT_TRUE(SetWords(kPed, {1, 2, 0, 0, 0, 0, 0, 1000, 0, 600, 4200, 1000, 0}));
  Pump();
  EXPECT_TRUE(Save());
}

TEST_F(CalTest, SensorAndCommandChangesRedoTheHomogeneityControl) {
  Build();
  Open();
  ASSERT_EQ(ts->FindFunction("F_DBW")->available, 1);
  // The lambda loses its channel.
  std::vector<uint16_t> inputs = Var("TAB_COMPSEN").words;
  inputs[7] = 0xFFFF;
  // The whole sensor table is sent back through Set, and this one change redoes the homogeneity
  // control.
  ASSERT_TRUE(Set("TAB_COMPSEN", Datum::Words(inputs)));
  Pump();
  EXPECT_EQ(ts->FindFunction("F_DBW")->available, 0);
  // An output now has code 7.
  ASSERT_TRUE(Set("TAB_COMPCMD", Datum::Words({20, 5, 0x10, 0, 7, 0x11, 0, 1, 0x12, 0})));
  Pump();
  // IDLE_DISPLAY_0 switched on shows that the second rerun saw the new code 7.
  EXPECT_EQ(Var("IDLE_DISPLAY_0").switchedOn, 1);
}

TEST_F(CalTest, ClosingAFaultyConfigurationKeepsTheSaveRefused) {
  Build();
  Var(kThr).words[13] = 999;
  Open();
  ASSERT_FALSE(Save());
  // After the close, the save stays refused and the report's first row turns into the major-error
  // heading.
  host.Close(instance);
  EXPECT_FALSE(Save());
  EXPECT_EQ(ReportRows("Potentiometers calibration configuration errors")[0], "TRIMSET MAJOR ERROR");
}

TEST(CalFrench, ReportInFrench) {
  sis::testkit::SessionOptions options;
  // Language 1036 selects the French title and text, and the UTF-8 no-break space (\xC2\xA0)
  // before the colon is part of the expected row.
  options.language = 1036;
  sis::testkit::Session session(options);
  TrimsetBuilder b = CalTrimset(8);
  b.Find(kPap)->words[13] = 999;
  session.Open(b);
  EXPECT_EQ(session.ReportRows("Erreurs de configuration des calibrations des potentiomètres"),
            (std::vector<std::string>{"THROTTLE POTENTIOMETER",
                                      "Structure de la table de calibration du potentiomètre inconnue\xC2\xA0: vous "
                                      "devez calibrer le potentiomètre",
                                      ""}));
}

}  // namespace
}  // namespace caltest
