// The machine configuration display: which tables give which rows, section
// by section, with the flywheel, phase, gearbox and twin output edge cases.
#include <functional>
#include <string>
#include <vector>

#include "eta_fixture.h"

namespace etavt6::testing {
namespace {

using Rows = std::vector<std::string>;

// The load section with no intake variable and no commands table.
const Rows kThrottleLoad = {"Load calculation|Throttle angle / RPM", "|"};

// Returns a copy of rows with more appended, so sections are listed in display order; Then({"A"},
// {"B"}) gives {"A", "B"}.
Rows Then(Rows rows, const Rows& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// One parameter case: its name, the builder step that adds its tables, and every row the machine
// list must show.
struct SectionCase {
  std::string what;
  std::function<void(TrimsetBuilder&)> tables;
  Rows rows;
};

// The gear position input (id 700) wired on channel `channel`, behind another
// measurement (id 701).
void GearInput(TrimsetBuilder& b, uint16_t channel) {
  b.Value("GEAR_POS_0", 0, 700);
  b.Value("OIL_PRESSURE_0", 0, 701);
  // The gear record comes second, after a record of another variable, so the search has to pass
  // over a record that is not the gear input; both ids fit in the low half, so their high half is
  // 0.
  Inputs(b, {{701, 3}, {700, channel}});
}

// TAB_CNFGEASEQ in the 9 + 3k layout with `gears` records.
std::vector<uint16_t> FormerGearbox(uint16_t gapTime, uint16_t switchWord, size_t gears) {
  // Eight leading words, with the gap time first and the switch word fourth, then three words per
  // gear; 5 gears give 8 + 15 = 23 words, and gear k's record starts with 100 * k.
  std::vector<uint16_t> fields = {gapTime, 0, 0, switchWord, 0, 0, 0, 0};
  for (size_t k = 0; k < gears; ++k) fields.insert(fields.end(), {static_cast<uint16_t>(100 * k), 0, 0});
  return fields;
}

// Every case except those with an intake variable or a commands table ends or starts with
// kThrottleLoad. Engine, flywheel and sensor rows come before the load section; cutoff, limiter
// and gearbox rows come after it.
const SectionCase kSections[] = {
    {"NothingButTheLoad", [](TrimsetBuilder&) {}, kThrottleLoad},
    {"EngineTable",
     [](TrimsetBuilder& b) { b.Words("TAB_CNFENG", {4, 0x010, 0x2, 1000}); },
     Then({"Cylinders #|4", "|", "Ignition type|Lost spark", "|", "Injection type|Sequential rail 1 to rail 2", "|"},
          kThrottleLoad)},
    {"EngineTableWithoutBits",
     [](TrimsetBuilder& b) { b.Words("TAB_CNFENG", {6, 0, 0, 1000}); },
     Then({"Cylinders #|6", "|", "Ignition type|Unknown", "|", "Injection type|", "|"}, kThrottleLoad)},
    {"FormerEngineTableIgnored", [](TrimsetBuilder& b) { b.Words("TAB_CNFENG", {4, 0x2, 1000}); }, kThrottleLoad},
    {"TwoMissingTeethPhaseOnOneTooth",
     [](TrimsetBuilder& b) { Flywheel(b, 0x3C3A, 800, 4, 1); },
     Then({"Flywheel type|60 - 2 teeth", "Engine phased|Mark on one missing tooth, 1 camshaft tooth",
           "Minimum RPM for synchronisation lost test|800", "|"},
          kThrottleLoad)},
    {"RegularWheelPhaseOnTwoTeeth",
     [](TrimsetBuilder& b) { Flywheel(b, 0x3C3C, 0, 4, 0x0502); },
     Then({"Flywheel type|60 teeth all the same", "Engine phased|Mark on one missing tooth, 2 camshaft teeth",
           "Minimum RPM for synchronisation lost test|0", "|"},
          kThrottleLoad)},
    {"ExtraToothUnknownPhaseType",
     [](TrimsetBuilder& b) { Flywheel(b, 0x2425, 65535, 7, 1); },
     Then({"Flywheel type|36 + 1 teeth", "Engine phased|Unknown type",
           "Minimum RPM for synchronisation lost test|65535", "|"},
          kThrottleLoad)},
    {"NoPhaseMarks",
     [](TrimsetBuilder& b) { Flywheel(b, 0x3C3A, 800, 4, 0x0500); },
     Then({"Flywheel type|60 - 2 teeth", "Phase not used or not present|",
           "Minimum RPM for synchronisation lost test|800", "|"},
          kThrottleLoad)},
    {"AdvanceTextTrimmed",
     [](TrimsetBuilder& b) {
       // Phase type 0 with no marks gives the "not used" row. The text "  12.5 " given under
       // property 0x40031 is expected trimmed, with a space and the degree sign appended.
       Flywheel(b, 0x3C3A, 800, 0, 0);
       b.Value("AVANCE_RPMH_0").Put(0x40031, Datum::Text("  12.5 "));
     },
     Then({"Flywheel type|60 - 2 teeth", "Phase not used or not present|", "Top Dead Center advance|12.5 \u00B0",
           "Minimum RPM for synchronisation lost test|800", "|"},
          kThrottleLoad)},
    {"BothSensorsWithPhaseMarks",
     [](TrimsetBuilder& b) {
       // With phase marks present (1), both sensor rows show; a word of 1 reads as Inductive and 0
       // as Hall effect.
       Flywheel(b, 0x3C3A, 800, 4, 1);
       b.Words("TAB_CNFSRNREG", {1}).Label("Crankshaft sensor");
       b.Words("TAB_CNFSRNPHA", {0}).Label("Camshaft sensor");
     },
     Then({"Flywheel type|60 - 2 teeth", "Engine phased|Mark on one missing tooth, 1 camshaft tooth",
           "Minimum RPM for synchronisation lost test|800", "|", "Crankshaft sensor|Inductive",
           "Camshaft sensor|Hall effect", "|"},
          kThrottleLoad)},
    {"CamshaftSensorHiddenWithoutMarks",
     [](TrimsetBuilder& b) {
       // With no flywheel table there are no phase marks, so only the crankshaft row shows.
       b.Words("TAB_CNFSRNREG", {0}).Label("Crankshaft sensor");
       b.Words("TAB_CNFSRNPHA", {1}).Label("Camshaft sensor");
     },
     Then({"Crankshaft sensor|Hall effect", "|"}, kThrottleLoad)},
    {"ReadOnlySensorTableSkipped",
     [](TrimsetBuilder& b) { b.Words("TAB_CNFSRNREG", {1}).Attributes(0x40000000u); }, kThrottleLoad},
    {"AirflowFlyByWireTurboBangBang",
     [](TrimsetBuilder& b) {
       // The presence of AFL_INTAKE_0 gives the airflow load row, and a nonzero TIMMAX_BANG (5)
       // gives "Bang-bang enabled". The second output's code is expected to read as the negative
       // part of the first one's twin command.
       b.Value("AFL_INTAKE_0");
       b.Value("TIMMAX_BANG", 5);
       Commands(b, {{0x2808, "Throttle"}, {0x280C, "Throttle twin"}, {0x2007, "Turbo"}});
     },
     {"Load calculation|Airflow meter / RPM (fly by wire)", "|Turbo-charged", "|Bang-bang enabled", "|",
      "Throttle|Fly by wire PWM twin command positive asynchronous output",
      "Throttle twin|Command not used or negative part of a twin command", "Turbo|PWM turbo pressure command", "|"}},
    {"PressureValveNoTurbo",
     [](TrimsetBuilder& b) {
       b.Value("PRS_INTAKE_0");
       // Unlike TurboBangDisabled, the commands table holds no 0x2007 output, and the row reads
       // "No turbo-charged".
       Commands(b, {{0x2807, "Tick-over"}, {0x1000, "Fan"}});
     },
     {"Load calculation|Intake pressure / RPM (proportional air intake electrovalve)", "|No turbo-charged", "|",
      "Tick-over|Tick over proportionnal valve twin command positive output", "Fan|On-Off fixed state command",
      "|"}},
    {"SynchronousFlyByWireAndCamshaft",
     [](TrimsetBuilder& b) { Commands(b, {{0x2808, "Throttle"}, {0x2002, "Camshaft"}}); },
     {"Load calculation|Throttle angle / RPM (fly by wire)", "|", "Proportional camshaft management|", "|",
      "Throttle|Fly by wire PWM twin command positive synchronous output", "Camshaft|Camshaft PWM command", "|"}},
    {"TurboBangDisabled",
     [](TrimsetBuilder& b) {
       b.Value("PRS_INTAKE_0");
       b.Value("TIMMAX_BANG", 0);
       // TIMMAX_BANG 0 gives "Bang-bang disabled". With no 0x2807 output, the load row loses its
       // valve suffix.
       Commands(b, {{0x2007, "Turbo"}});
     },
     {"Load calculation|Intake pressure / RPM", "|Turbo-charged", "|Bang-bang disabled", "|",
      "Turbo|PWM turbo pressure command", "|"}},
    {"CutoffAndLimiter",
     [](TrimsetBuilder& b) {
       b.Value("PERM_COUDECEL_0", 3);
       // Cutoff value 3 and limiter word 0x6 give the rows shown, followed by the four rpm rows
       // taken from words 1 to 4 of the 14-word table.
       b.Words("TAB_CNFLIMREG", {0x6, 9500, 4000, 4500, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
     },
     Then(kThrottleLoad, {"Deceleration cutoff type|Cutoff on injection and ignition",
                          "Engine RPM limiter type|Limiter on ignition", "Race limiter rpm|9500",
                          "Launch limiter 1 rpm|4000", "Launch limiter 2 rpm|4500", "Launch limiter 3 rpm|5000",
                          "|"})},
    {"NoCutoffNoLimiter",
     [](TrimsetBuilder& b) {
       b.Value("PERM_COUDECEL_0", 6);
       // Value 6 and word 0x4 give "No cutoff" and "No limiter", and the rpm rows are left out.
       b.Words("TAB_CNFLIMREG", {0x4, 9500, 4000, 4500, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
     },
     Then(kThrottleLoad, {"Deceleration cutoff type|No cutoff", "Engine RPM limiter type|No limiter", "|"})},
    {"ShortLimiterTableIgnored",
     [](TrimsetBuilder& b) { b.Words("TAB_CNFLIMREG", {0x1, 9500, 4000, 4500, 5000}); }, kThrottleLoad},
    {"SequentialGearbox",
     [](TrimsetBuilder& b) {
       GearInput(b, 2);
       // A gap time of 80 and a switch word of 0x802 give the sequential gearbox with ignition
       // cutoff and an analog switch; the gear input must sit on a real channel.
       b.Words("TAB_CNFGEASEQ", FormerGearbox(80, 0x802, 5));
     },
     Then(kThrottleLoad, {"Sequential gear box|5 gear(s) with ignition cutoff at gear changing", "|Analog switch",
                          "|"})},
    {"RobotizedGearbox",
     [](TrimsetBuilder& b) {
       GearInput(b, 2);
       // A zero gap time and switch word give the robotized gearbox with no cutoff and an On-Off
       // switch; one gear record gives "1 gear(s)".
       b.Words("TAB_CNFGEASEQ", FormerGearbox(0, 0, 1));
     },
     Then(kThrottleLoad, {"Robotized gear box|1 gear(s) with no cutoff at gear changing", "|On-Off switch", "|"})},
    {"CurrentGearboxLayoutShowsNothing",
     [](TrimsetBuilder& b) {
       GearInput(b, 2);
       auto fields = FormerGearbox(80, 0x802, 5);
       // Two zero words inserted at index 8, right after the eight leading words, turn this into
       // the current layout, which is expected to show no gearbox rows at all.
       fields.insert(fields.begin() + 8, {0, 0});
       b.Words("TAB_CNFGEASEQ", fields);
     },
     kThrottleLoad},
    {"GearInputWithoutChannel",
     [](TrimsetBuilder& b) {
       // Channel 0xFFFF is expected to hide the whole gearbox section even though the table is
       // present.
       GearInput(b, 0xFFFF);
       b.Words("TAB_CNFGEASEQ", FormerGearbox(80, 0x802, 5));
     },
     kThrottleLoad},
    {"NoInputsMask",
     [](TrimsetBuilder& b) {
       // Without this constant, OnBegin reads an inputs mask of 0 and finds no inputs table, so
       // the gear input is never found and the gearbox section is left out.
       b.RemoveConstant("VALUSER_LSTSEN");
       GearInput(b, 2);
       b.Words("TAB_CNFGEASEQ", FormerGearbox(80, 0x802, 5));
     },
     kThrottleLoad},
};

class EtaSections : public ::testing::TestWithParam<SectionCase>, public Session {};

TEST_P(EtaSections, RowsOfTheTablesPresent) {
  TrimsetBuilder b = EtaTrimset();
  // The case's tables are added before the Trimset is opened, so the display reads them when it
  // starts.
  GetParam().tables(b);
  Rows rows;
  // The driver runs while the window with this title is shown; it copies the list rows, then
  // closes with OK.
  Dialog("Machine configuration Bench", [&](DialogDriver& d) {
    rows = ListRows(d, res::kEtaList);
    d.Ok();
  });
  Open(b);
  ASSERT_TRUE(Begin("ETA_SHOW"));
  Pump();
  EXPECT_EQ(rows, GetParam().rows);
  // When a box was shown, its text is printed with the failure.
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_TRUE(TakeFaults().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EtaSections, ::testing::ValuesIn(kSections), CaseName());

// Host failures leave their row or section out after the host error box.
class EtaFailures : public ::testing::Test, public Session {};

// The advance variable has no display text and the engine table's read is made to fail, so both
// the advance row and the engine section are left out while the flywheel rows stay. One error box
// is expected for each failed read.
TEST_F(EtaFailures, AFailedReadLeavesItsRowOut) {
  TrimsetBuilder b = EtaTrimset();
  Flywheel(b, 0x3C3A, 800, 0, 0);
  b.Value("AVANCE_RPMH_0");  // the host gives no display text
  b.Words("TAB_CNFENG", {4, 0x010, 0x2, 1000});
  Rows rows;
  Dialog("Machine configuration", [&](DialogDriver& d) {
    rows = ListRows(d, res::kEtaList);
    d.Cancel();
  });
  Load(b);
  host.Override(0x40030, "TAB_CNFENG", 3);
  ASSERT_TRUE(Begin("ETA_SHOW"));
  Pump();
  EXPECT_EQ(rows, Then({"Flywheel type|60 - 2 teeth", "Phase not used or not present|",
                        "Minimum RPM for synchronisation lost test|800", "|"},
                       kThrottleLoad));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"error: Bench\nAction canceled\nDll action error",
                                               "error: Bench\nAction canceled\nDll data error"}));
  EXPECT_TRUE(Finished("ETA_SHOW"));
}

// TAB_BROKEN carries the commands category and is listed before TAB_CMDCOMP, so the search meets
// it first. The override makes one of its reads fail, and the expected Pump row shows that the
// search went on to the next name.
TEST_F(EtaFailures, AHostFailureOnOneNameDoesNotStopTheTableSearch) {
  TrimsetBuilder b = EtaTrimset();
  // With no inputs mask, only the commands search runs, so exactly one error box is expected.
  b.RemoveConstant("VALUSER_LSTSEN");  // one search only
  b.Words("TAB_BROKEN", {1}).Category(kCommandsCategory);
  Commands(b, {{0x2000, "Pump"}});
  Rows rows;
  Dialog("Machine configuration", [&](DialogDriver& d) {
    rows = ListRows(d, res::kEtaList);
    d.Ok();
  });
  Load(b);
  host.Override(0x40012, "TAB_BROKEN", 2);
  ASSERT_TRUE(Begin("ETA_SHOW"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"error: Bench\nAction canceled\nDll target error"});
  EXPECT_EQ(rows, Then(kThrottleLoad, {"Pump|PWM programmable command", "|"}));
}

// The TIMMAX_BANG read is answered with no data. That gives an internal error box, and the bang
// row falls back to "disabled", while the turbo and load rows still show.
TEST_F(EtaFailures, AReplyWithoutDataIsAnInternalError) {
  TrimsetBuilder b = EtaTrimset();
  b.Value("AFL_INTAKE_0");
  b.Value("TIMMAX_BANG", 1);
  Commands(b, {{0x2007, "Turbo"}});
  Rows rows;
  Dialog("Machine configuration", [&](DialogDriver& d) {
    rows = ListRows(d, res::kEtaList);
    d.Ok();
  });
  Load(b);
  host.Override(0x40030, "TIMMAX_BANG", 0, Datum::Raw(0, nullptr, 0));
  ASSERT_TRUE(Begin("ETA_SHOW"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"error: Bench\nAction canceled\nDravix internal error"});
  EXPECT_EQ(rows, (Rows{"Load calculation|Airflow meter / RPM", "|Turbo-charged", "|Bang-bang disabled", "|",
                        "Turbo|PWM turbo pressure command", "|"}));
}

// French: the texts come from the satellite, and the degree sign and the
// host's ANSI text come out right.
class EtaFrench : public ::testing::Test, public Session {
 protected:
  // Language 1036 selects the French texts.
  EtaFrench() : Session(SessionOptions{.language = 1036}) {}
};

TEST_F(EtaFrench, TheFlywheelInFrench) {
  TrimsetBuilder b = EtaTrimset();
  Flywheel(b, 0x3C3A, 800, 4, 2);
  b.Value("AVANCE_RPMH_0").Put(0x40031, Datum::Text("\xB1" "12,5"));  // Windows-1252 "±"
  Rows rows;
  Dialog("Configuration de la machine Bench", [&](DialogDriver& d) {
    rows = ListRows(d, res::kEtaList);
    d.Ok();
  });
  Open(b);
  ASSERT_TRUE(Begin("ETA_SHOW"));
  // Marks of 2 are expected to read as two camshaft teeth, and the ANSI sign passes through ahead
  // of the degree sign.
  EXPECT_EQ(rows, (Rows{"Type de volant|60 - 2 dents",
                        "Moteur phasé|Repère sur une dent manquante, 2 dents d'arbre à cames",
                        "Avance au point mort haut|\u00B112,5 \u00B0",
                        "Régime minimal du test de perte de synchronisation|800", "|",
                        "Calcul de la charge|Angle papillon / régime", "|"}));
}

}  // namespace
}  // namespace etavt6::testing
