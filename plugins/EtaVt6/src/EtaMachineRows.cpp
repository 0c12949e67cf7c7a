/*
 * Turns trimset tables into the label and value rows of the machine configuration display.
 * MachineRows builds a single-use Builder that first reads the engine and flywheel tables, then
 * runs ten section methods in a fixed order, each appending rows and usually a blank separator.
 * The two tables are kept as optionals shared by several sections, and a section that needs a
 * missing one adds nothing. The inputs and commands tables hold 32-bit variable identifiers, which
 * are resolved back to names through the trimset to find the input and output tables.
 */
#include "EtaMachineRows.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EtaTables.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/compiled_inputs.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace eta {
namespace {

namespace res = etavt6::res;

std::wstring Text(int32_t id) { return sis::LoadString(id); }
std::wstring Number(uint32_t n) { return std::to_wstring(n); }

// The table when it exists and reads as exactly `words` words; a failed read
// has shown the host error, another length is ignored.
std::optional<sis::WordTable> ReadExact(const sis::TrimsetAccess& trimset, const char* name, size_t words) {
  if (!trimset.VariableExists(name)) return std::nullopt;
  auto table = trimset.ReadWordTable(name);
  if (!table || table->size() != words) return std::nullopt;
  return table;
}

// Exists and is tunable (first reading of the attribute class).
bool Tunable(const sis::TrimsetAccess& trimset, const char* name) {
  return trimset.VariableExists(name) && trimset.AttributeClass(name, false) == 1;
}

std::wstring LabelOf(const sis::TrimsetAccess& trimset, const char* name) {
  const auto label = trimset.ReadLabel(name);
  // A missing label leaves the first cell empty; the row itself is still added.
  return label ? sis::AnsiToWide(*label) : std::wstring();
}

std::wstring Trimmed(const std::wstring& text) {
  // Strips only spaces and tabs, so "  12.5 \t" gives "12.5" and an all-blank text gives an empty
  // string.
  const auto first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Word count 1 + 3n, n at least 1.
bool CommandsShapeOk(const sis::WordTable& commands) {
  // 7 words (the length word plus two 3-word entries) pass; 4 words pass; 6 words or a lone length
  // word fail.
  return commands.size() > 1 && (commands.size() - 1) % kCommandEntryWords == 0;
}

bool HoldsCode(const sis::WordTable& commands, uint16_t code) {
  if (!CommandsShapeOk(commands)) return false;
  // Steps entry by entry and compares each entry's first word, its configuration code.
  for (size_t at = 1; at < commands.size(); at += kCommandEntryWords) {
    if (commands[at] == code) return true;
  }
  return false;
}

class Builder {
 public:
  Builder(const sis::TrimsetAccess& trimset, const sis::WordTable& inputs, const sis::WordTable& commands)
      : ts_(trimset), inputs_(inputs), commands_(commands) {}

  // engine_ and flywheel_ must be set before the sections that test them run; the rows appear in
  // call order.
  Rows Build() {
    engine_ = ReadExact(ts_, kEngineTable, kEngineWords);
    flywheel_ = ReadExact(ts_, kFlywheelTable, kFlywheelWords);
    Cylinders();
    Flywheel();
    Sensors();
    Ignition();
    Injection();
    Load();
    CutoffAndLimiter();
    Gearbox();
    Camshaft();
    Outputs();
    // Moves the rows out, so Build is meant to be called once.
    return std::move(rows_);
  }

 private:
  void Add(std::wstring label, std::wstring value) { rows_.push_back({std::move(label), std::move(value)}); }
  void Blank() { Add({}, {}); }

  void Cylinders() {
    if (!engine_) return;
    // Word 1 of the engine table holds the cylinder count.
    Add(Text(res::kCylinders), Number((*engine_)[1]));
    Blank();
  }

  void Flywheel() {
    if (!flywheel_) return;
    const sis::WordTable& vlm = *flywheel_;
    // A word of 0x3C3A gives 60 positions and 58 teeth, shown as "60 - 2 teeth".
    const uint32_t positions = vlm[kFlywheelWord] >> 8;
    const uint32_t teeth = vlm[kFlywheelWord] & 0xFF;
    std::wstring type = Number(positions);
    if (teeth < positions) {
      type += L" - " + Number(positions - teeth) + L" " + Text(res::kTeeth);
    } else if (positions < teeth) {
      type += L" + " + Number(teeth - positions) + L" " + Text(res::kTeeth);
    } else {
      type += L" " + Text(res::kTeethAllSame);
    }
    Add(Text(res::kFlywheelType), type);

    const uint32_t phaseType = vlm[kPhaseTypeWord] & 0xFF;
    const uint32_t marks = vlm[kPhaseMarksWord] & 0xFF;
    if (phaseType != 0 && marks != 0) {
      std::wstring value = Text(res::kUnknownType);
      // Phase types from 1 up to the number of mark strings select consecutive ids from
      // kMarkFirst, which assumes those ids are contiguous; larger types show kUnknownType.
      if (phaseType <= res::kMarkLast - res::kMarkFirst + 1) {
        value = Text(res::kMarkFirst + static_cast<int32_t>(phaseType) - 1) + L", " + Number(marks) + L" " +
                Text(marks > 1 ? res::kCamshaftTeeth : res::kCamshaftTooth);
      }
      Add(Text(res::kEnginePhased), value);
    } else {
      Add(Text(res::kPhaseNotUsed), {});
    }

    if (ts_.VariableExists(kAdvanceVariable)) {
      // Line 0, column 0; the host's text is ANSI.
      if (const auto text = ts_.QueryText(sis::code::kValueText, kAdvanceVariable, 0 * 65536 + 0)) {
        Add(Text(res::kTdcAdvance), Trimmed(sis::AnsiToWide(*text)) + L" \u00B0");
      }
    }
    Add(Text(res::kSyncRpm), Number(vlm[kSyncRpmWord]));
    Blank();
  }

  // A sensor type row; false when the table gives none.
  bool Sensor(const char* name) {
    // The tunable check comes first, so a sensor table that exists but is not tunable gives no
    // row.
    if (!Tunable(ts_, name)) return false;
    const auto table = ReadExact(ts_, name, kSensorWords);
    if (!table) return false;
    const std::wstring label = LabelOf(ts_, name);
    // The row is labelled with the table's own label.
    Add(label, Text(((*table)[1] & 1) ? res::kInductive : res::kHallEffect));
    return true;
  }

  void Sensors() {
    bool any = Sensor(kCrankSensorTable);
    // The cam sensor is read only when the whole camshaft-teeth word is non-zero. Putting Sensor
    // before `|| any` makes it run even when the crank row already exists.
    if (flywheel_ && (*flywheel_)[kPhaseMarksWord] != 0) any = Sensor(kCamSensorTable) || any;
    if (any) Blank();
  }

  void Ignition() {
    if (!engine_) return;
    // The first set bit of 0x1, 0x2 and 0x4 decides; none of them gives kUnknown.
    const uint16_t word = (*engine_)[3];
    int32_t text = res::kUnknown;
    if (word & 0x1) {
      text = res::kDistributed;
    } else if (word & 0x2) {
      text = res::kLostSpark;
    } else if (word & 0x4) {
      text = res::kStatic;
    }
    Add(Text(res::kIgnitionType), Text(text));
    Blank();
  }

  void Injection() {
    if (!engine_) return;
    // Semi-sequential, sequential, then direct; each from one rail to two rails on both.
    static constexpr std::array<std::pair<uint16_t, int32_t>, 12> kOrder = {{
        {0x001, res::kInjectionFirst}, {0x008, res::kSemiRail1To2}, {0x040, res::kSemiRail1To12},
        {0x200, res::kSemiRail12To12}, {0x002, res::kSeqOneRail}, {0x010, res::kSeqRail1To2},
        {0x080, res::kSeqRail1To12}, {0x400, res::kSeqRail12To12}, {0x004, res::kDirectOneRail},
        {0x020, res::kDirectRail1To2}, {0x100, res::kDirectRail1To12}, {0x800, res::kDirectRail12To12},
    }};
    std::wstring value;
    // The first bit in kOrder's sequence wins, not the lowest bit. For example, 0x0208 gives
    // kSemiRail1To2 and 0x0012 gives kSeqOneRail. No matching bit leaves the value empty, but the
    // row is still added.
    for (const auto& [bit, text] : kOrder) {
      if ((*engine_)[2] & bit) {
        value = Text(text);
        break;
      }
    }
    Add(Text(res::kInjectionType), value);
    Blank();
  }

  void Load() {
    std::wstring suffix;
    // Fly-by-wire takes precedence over the intake valve when the commands hold both.
    if (HoldsCode(commands_, cmd::kFlyByWire)) {
      suffix = L" (" + Text(res::kFlyByWire) + L")";
    } else if (HoldsCode(commands_, cmd::kIntakeValve)) {
      suffix = L" (" + Text(res::kIntakeValve) + L")";
    }
    int32_t method = res::kThrottleAngle;
    // An airflow variable outranks an intake pressure variable; throttle angle is the fallback.
    if (ts_.VariableExists(kAirflowVariable)) {
      method = res::kAirflowMeter;
    } else if (ts_.VariableExists(kIntakePressureVariable)) {
      method = res::kIntakePressure;
    }
    Add(Text(res::kLoadCalculation), Text(method) + suffix);
    // Turbo lines follow only the airflow and pressure methods.
    if (method != res::kThrottleAngle) {
      const bool turbo = HoldsCode(commands_, cmd::kTurboPwm);
      Add({}, Text(turbo ? res::kTurbo : res::kNoTurbo));
      if (turbo && ts_.VariableExists(kBangVariable)) {
        // An unreadable value counts as 0 and shows as disabled.
        Add({}, Text(ts_.ReadValue(kBangVariable).value_or(0) != 0 ? res::kBangEnabled : res::kBangDisabled));
      }
    }
    Blank();
  }

  void CutoffAndLimiter() {
    bool any = false;
    if (Tunable(ts_, kCutoffVariable)) {
      if (const auto cutoff = ts_.ReadValue(kCutoffVariable)) {
        int32_t text = res::kNoCutoff;
        // Values 1 to 3 pick the ids that follow kNoCutoff; any other value shows kNoCutoff
        // itself.
        if (*cutoff >= 1 && *cutoff <= 3) text = res::kNoCutoff + *cutoff;
        Add(Text(res::kCutoffType), Text(text));
        any = true;
      }
    }
    if (Tunable(ts_, kLimiterTable)) {
      if (const auto limiter = ReadExact(ts_, kLimiterTable, kLimiterWords)) {
        // The low two bits give type 0 to 3; the four limit rows appear only for a non-zero type.
        const int32_t type = (*limiter)[1] & 3;
        Add(Text(res::kLimiterType), Text(res::kNoLimiter + type));
        if (type != 0) {
          Add(Text(res::kRaceLimiter), Number((*limiter)[2]));
          Add(Text(res::kLaunchLimiter1), Number((*limiter)[3]));
          Add(Text(res::kLaunchLimiter2), Number((*limiter)[4]));
          Add(Text(res::kLaunchLimiter3), Number((*limiter)[5]));
        }
        any = true;
      }
    }
    if (any) Blank();
  }

  // The gear position input has a channel: its first record in the compiled
  // inputs table is wired.
  bool GearInputWired() const {
    if (!sis::inputs::CompiledShapeOk(inputs_)) return false;
    for (size_t at = 1; at + sis::inputs::kRecordWords <= inputs_.size(); at += sis::inputs::kRecordWords) {
      // The identifier is built from two words, low first: words 0x0005 and 0x0001 give 0x10005.
      const auto id = static_cast<int32_t>(inputs_[at] | (static_cast<uint32_t>(inputs_[at + 1]) << 16));
      const auto name = ts_.ReadVariableName(id);
      // The first record whose name matches decides. The loop stops when a full record no longer
      // fits.
      if (name && *name == kGearInput) return inputs_[at + sis::inputs::kChannelWord] != sis::inputs::kNoChannel;
    }
    return false;
  }

  void Gearbox() {
    if (!GearInputWired() || !ts_.VariableExists(kGearboxTable)) return;
    const auto table = ts_.ReadWordTable(kGearboxTable);
    // The table needs a 9-word head plus 3 words per gear and at least one gear: 15 words give 2
    // gears, and 14 words are rejected.
    if (!table || table->size() < kGearboxHeadWords + kGearRecordWords ||
        (table->size() - kGearboxHeadWords) % kGearRecordWords != 0) {
      return;
    }
    const sis::WordTable& gea = *table;
    const auto gears = static_cast<uint32_t>((gea.size() - kGearboxHeadWords) / kGearRecordWords);
    // A non-zero word 1 (gap time) means sequential; zero means robotised.
    Add(Text(gea[1] != 0 ? res::kSequentialGearbox : res::kRobotizedGearbox),
        Number(gears) + L" " + Text(res::kGears) + L" " +
            Text((gea[4] & 0x800) ? res::kShiftCutoff : res::kNoShiftCutoff));
    Add({}, Text((gea[4] & 0x2) ? res::kAnalogSwitch : res::kOnOffSwitch));
    Blank();
  }

  void Camshaft() {
    // Either camshaft code gives one row with an empty value.
    if (!HoldsCode(commands_, cmd::kCamshaftPwm) && !HoldsCode(commands_, cmd::kCamshaftTwin)) return;
    Add(Text(res::kCamshaft), {});
    Blank();
  }

  static int32_t CodeText(uint16_t code, bool asynchronous) {
    switch (code) {
      case 0x1000: return res::kOnOffFixed;
      case 0x1001: return res::kOnOffProgrammable;
      case 0x1004: return res::kOvershootsAlarm;
      case 0x1800: return res::kOnOffTwinPositive;
      case 0x2000: return res::kPwmProgrammable;
      case 0x2001: return res::kSoftwarePwm;
      case cmd::kCamshaftPwm: return res::kCamshaftPwm;
      case cmd::kTurboPwm: return res::kTurboPwm;
      case 0x2800: return res::kPwmTwinPositive;
      case 0x2801: return res::kValveTwinPositive;
      case cmd::kIntakeValve: return res::kTickOverValve;
      // The fly-by-wire text depends on whether any output is configured as asynchronous.
      case cmd::kFlyByWire: return asynchronous ? res::kFlyByWireAsync : res::kFlyByWireSync;
      case 0x3000: return res::kAngular;
      case 0x3001: return res::kRevCounter;
      default: return res::kCommandNotUsed;
    }
  }

  void Outputs() {
    if (!CommandsShapeOk(commands_)) return;
    std::vector<std::pair<std::string, sis::WordTable>> outputs;
    for (size_t at = 1; at < commands_.size(); at += kCommandEntryWords) {
      // Words at + 1 and at + 2 hold the output's table identifier, low word first.
      const auto id = static_cast<int32_t>(commands_[at + 1] | (static_cast<uint32_t>(commands_[at + 2]) << 16));
      const auto name = ts_.ReadVariableName(id);
      if (!name) continue;
      // Identifiers without a name and unreadable tables are skipped; outputs keep the commands
      // table's order.
      if (auto table = ts_.ReadWordTable(name->c_str())) outputs.emplace_back(*name, std::move(*table));
    }
    bool asynchronous = false;
    // A first pass over all outputs settles `asynchronous`, so the fly-by-wire text does not
    // depend on where its row falls.
    for (const auto& [name, table] : outputs) {
      if (table.size() == kOutputWords && table[kOutputCodeWord] == cmd::kFlyByWireAsync) asynchronous = true;
    }
    for (const auto& [name, table] : outputs) {
      // Output tables that are not 12 words long give no row.
      if (table.size() != kOutputWords) continue;
      Add(LabelOf(ts_, name.c_str()), Text(CodeText(table[kOutputCodeWord], asynchronous)));
    }
    Blank();
  }

  // References to the caller's objects: MachineRows uses the Builder within a single expression,
  // while they are alive.
  const sis::TrimsetAccess& ts_;
  const sis::WordTable& inputs_;
  const sis::WordTable& commands_;
  std::optional<sis::WordTable> engine_;
  std::optional<sis::WordTable> flywheel_;
  Rows rows_;
};

}  // namespace

Rows MachineRows(const sis::TrimsetAccess& trimset, const sis::WordTable& inputs, const sis::WordTable& commands) {
  return Builder(trimset, inputs, commands).Build();
}

}  // namespace eta
