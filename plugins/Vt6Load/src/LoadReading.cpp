/*
 * Reads the load table into a LoadConfig, then follows the identifiers it holds to the compiled
 * commands table, the switch table and the channel table, returning false at the first check that
 * fails. Identifiers become names through NameOf, which treats an empty name as none. Reading the
 * channels also reads the four state variables and each display named by the map's scales, copying
 * the display's title and help lines from its base along the way. The TMB codes bit is left unset
 * here.
 */
#include "LoadReading.h"

#include "sis/abi/host_codes.h"

namespace load {

namespace {

// The load table is 4 words. Switch entries are 5 words each (source A, source B, target, X, Y)
// after one header word. The channel table has word 0 and then the STA, BNG, TMB and RAL
// identifiers, followed by 2-word entries of map and mode.
constexpr size_t kLoadTableWords = 4;
constexpr int32_t kLoadTableBytes = 16;
constexpr size_t kSwitchWords = 5;
constexpr size_t kChannelHeaderWords = 5;
constexpr size_t kChannelWords = 2;

struct StateVariable {
  bool present = false;
  int32_t value = -1;
};

// A state: absent when its identifier has no name or its value cannot be read.
StateVariable ReadState(const sis::TrimsetAccess& trimset, int32_t id) {
  const auto name = NameOf(trimset, id);
  if (!name) return {};
  const auto value = trimset.ReadValue(name->c_str());
  if (!value) return {};
  return {true, *value};
}

bool ReadSwitches(const sis::TrimsetAccess& trimset, const std::string& table, LoadConfig& config) {
  const auto words = trimset.ReadLongTable(table.c_str());
  // A table holding only the header word is accepted and yields no switch entries.
  if (!words || words->empty() || (words->size() - 1) % kSwitchWords != 0) return false;
  for (size_t at = 1; at < words->size(); at += kSwitchWords) {
    SwitchEntry e;
    for (size_t i = 0; i < 2; ++i) {
      const auto source = NameOf(trimset, (*words)[at + i]);
      if (!source) return false;
      e.sources[i] = *source;
    }
    const auto target = NameOf(trimset, (*words)[at + 2]);
    if (!target) return false;
    e.target = *target;
    e.codeX = (*words)[at + 3];
    e.codeY = (*words)[at + 4];
    config.switches.push_back(std::move(e));
  }
  return true;
}

// A display named by a property of the map, its base and the base's value.
bool ReadDisplay(const sis::TrimsetAccess& trimset, const std::string& map, int32_t property, Display& d) {
  const auto id = trimset.ReadProperty(property, map.c_str());
  if (!id) return false;
  const auto name = NameOf(trimset, *id);
  if (!name) return false;
  const std::string base = BaseName(*name);
  // The display variable and its base variable must both exist, and the base is the display's name
  // after its first '_'.
  if (base.empty() || !trimset.VariableExists(name->c_str()) || !trimset.VariableExists(base.c_str())) return false;
  const auto value = trimset.ReadValue(base.c_str());
  if (!value) return false;
  // The display is filled before its lines are copied, so a failed copy returns false with the
  // display already set.
  d = Display{*id, *name, base, *value};
  return CopyLines(trimset, base, *name);
}

bool ReadChannels(const sis::TrimsetAccess& trimset, const std::string& table, LoadConfig& config) {
  const auto words = trimset.ReadLongTable(table.c_str());
  if (!words || words->size() < kChannelHeaderWords || (words->size() - kChannelHeaderWords) % kChannelWords != 0)
    return false;
  const StateVariable sta = ReadState(trimset, (*words)[1]);
  const StateVariable bng = ReadState(trimset, (*words)[2]);
  const StateVariable tmb = ReadState(trimset, (*words)[3]);
  const StateVariable ral = ReadState(trimset, (*words)[4]);
  // Absent states keep -1 from ReadState; TMB contributes only its variable bit here.
  config.states.sta = sta.value;
  config.states.bng = bng.value;
  config.states.ral = ral.value;
  if (tmb.present && tmb.value != 0) config.states.tmb |= kTmbVariable;
  const StatesPresent present{sta.present, bng.present, tmb.present, ral.present};

  for (size_t at = kChannelHeaderWords; at < words->size(); at += kChannelWords) {
    Channel c;
    const auto map = NameOf(trimset, (*words)[at]);
    if (!map) return false;
    c.map = *map;
    const auto mapWords = trimset.ReadWordTable(c.map.c_str());
    if (!mapWords) return false;
    c.shape = ShapeOf(*mapWords);
    c.mode = static_cast<uint32_t>((*words)[at + 1]);
    // A mode word that asks for a state that is absent fails the whole read.
    if (!ModeAccepted(c.mode, present)) return false;
    // Only a side with mode bits gets a display, read from the line scale for L and from the
    // column scale for H.
    if (SideMode(c.mode, Side::L) != 0 && !ReadDisplay(trimset, c.map, sis::code::kReadLineScale, c.Of(Side::L)))
      return false;
    if (SideMode(c.mode, Side::H) != 0 && !ReadDisplay(trimset, c.map, sis::code::kReadColumnScale, c.Of(Side::H)))
      return false;
    config.channels.push_back(std::move(c));
  }
  return true;
}

}  // namespace

std::optional<std::string> NameOf(const sis::TrimsetAccess& trimset, int32_t id) {
  auto name = trimset.ReadVariableName(id);
  if (!name || name->empty()) return std::nullopt;
  return name;
}

bool CopyLines(const sis::TrimsetAccess& trimset, const std::string& from, const std::string& to) {
  const auto titles = trimset.ReadLines(sis::code::kReadTitleLines, from.c_str());
  // Help lines are not tried when the titles fail.
  if (!titles || !trimset.WriteLines(sis::code::kWriteTitleLines, to.c_str(), *titles)) return false;
  const auto helps = trimset.ReadLines(sis::code::kReadHelpLines, from.c_str());
  return helps && trimset.WriteLines(sis::code::kWriteHelpLines, to.c_str(), *helps);
}

bool ReadLoadConfig(const sis::TrimsetAccess& trimset, const std::string& table, LoadConfig& config) {
  const auto load = trimset.ReadLongTable(table.c_str());
  if (!load || load->size() != kLoadTableWords || (*load)[0] != kLoadTableBytes) return false;
  const auto compiled = NameOf(trimset, (*load)[1]);
  const auto switches = NameOf(trimset, (*load)[2]);
  const auto channels = NameOf(trimset, (*load)[3]);
  if (!compiled || !switches || !channels) return false;

  // The compiled commands table is accepted here only as a plain tunable table.
  config.compiledName = *compiled;
  const auto attributes = trimset.ReadAttributes(compiled->c_str());
  // Only the class bits are compared, so other attribute bits may be set.
  if (!attributes || (static_cast<uint32_t>(*attributes) & sis::code::kAttributeClassMask) != sis::code::kClassTunable)
    return false;
  auto commands = trimset.ReadWordTable(compiled->c_str());
  if (!commands || !CompiledShapeOk(*commands)) return false;
  config.compiled = std::move(*commands);

  // Channels are read only after the switches succeed.
  return ReadSwitches(trimset, *switches, config) && ReadChannels(trimset, *channels, config);
}

}  // namespace load
