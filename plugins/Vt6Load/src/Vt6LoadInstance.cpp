/*
 * Runs one load display instance over the LoadConfig in config_. ReadConfiguration fills it at
 * run, Opened applies the switch choices and then the display values, and the change verbs keep it
 * in step. Each verb here acts only while the instance is open: it updates the cached state,
 * switch choice, map shape or base value and rewrites just the displays that depend on it.
 * UpdateSwitches must run before UpdateChannels, because it sets the TMB codes bit that the bang
 * decisions read. DisplayText and MapText answer from the same cache and fall back to eight
 * blanks.
 */
#include "Vt6LoadInstance.h"

#include "LoadReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/platform/module.h"

namespace {

using load::Side;
namespace code = sis::code;

const std::string kBlanks(8, ' ');

constexpr Side kSides[] = {Side::L, Side::H};

}  // namespace

// Resetting first keeps a second run from appending switches and channels to those of the first.
bool CVt6LoadInstance::ReadConfiguration() {
  config_ = load::LoadConfig{};
  return load::ReadLoadConfig(Trimset(), tableName, config_);
}

// Displays are written only when the switches were accepted, because a rejected compiled table
// leaves the TMB codes bit unset.
void CVt6LoadInstance::Opened() {
  if (UpdateSwitches()) UpdateChannels();
}

// --- Switches --------------------------------------------------------------------------

bool CVt6LoadInstance::UpdateSwitches() {
  // Here the marked class is admitted too, as a second reading does not apply.
  if (Trimset().AttributeClass(config_.compiledName.c_str(), false) != 1 || !load::CompiledShapeOk(config_.compiled))
    return false;
  // The TMB codes bit follows the compiled table on every call: set when 0x2007 or 0x2008 is among
  // its codes, cleared otherwise.
  const auto codes = load::CodesInUse(config_.compiled);
  if (codes.count(load::kCodeTmbA) || codes.count(load::kCodeTmbB)) {
    config_.states.tmb |= load::kTmbCodes;
  } else {
    config_.states.tmb &= ~load::kTmbCodes;
  }
  for (auto& entry : config_.switches) {
    const int choice = load::ChoiceOf(entry, codes);
    // A source is copied only when the choice changes; the first pass always counts as a change,
    // because current starts at -1.
    if (choice == entry.current) continue;
    entry.current = choice;
    if (entry.CurrentName() != entry.target) CopySource(entry);
  }
  return true;
}

void CVt6LoadInstance::CopySource(const load::SwitchEntry& entry) {
  const std::string source = entry.CurrentName();
  if (const auto value = Trimset().ReadValue(source.c_str()))
    Trimset().WriteProperty(code::kWriteValue, entry.target.c_str(), *value);
  load::CopyLines(Trimset(), source, entry.target);
}

// --- Channels --------------------------------------------------------------------------

void CVt6LoadInstance::UpdateChannels() {
  for (auto& channel : config_.channels) {
    UpdateDisplay(channel, Side::L);
    UpdateDisplay(channel, Side::H);
  }
}

void CVt6LoadInstance::UpdateDisplay(load::Channel& channel, Side side) {
  const auto update = load::UpdateOf(channel, side, config_.states);
  if (!update) return;
  const std::string& name = channel.Of(side).name;
  Trimset().WriteProperty(code::kWriteValue, name.c_str(), update->value);
  // A suppressed display is written 0 and also marked through kMotorOp1.
  if (update->suppressed) Trimset().Operate(code::kMotorOp1, name.c_str());
}

void CVt6LoadInstance::MarkMaps() {
  // Called after changes that can alter the map texts (the compiled codes and TMB); it marks each
  // channel's map.
  for (const auto& channel : config_.channels) Trimset().Operate(code::kMotorOp1, channel.map.c_str());
}

// --- Change verbs ----------------------------------------------------------------------

std::optional<int32_t> CVt6LoadInstance::ReadState(const char* name) const {
  // State verbs that arrive before opening do nothing, because no value is read.
  if (!Has(sis::flag::kOpen)) return std::nullopt;
  return Trimset().ReadValue(name);
}

void CVt6LoadInstance::OnCompiled(const char* name) {
  // Notices for other tables are ignored, and an unreadable table keeps the previous one.
  if (!Has(sis::flag::kOpen) || config_.compiledName != name) return;
  auto table = Trimset().ReadWordTable(name);
  if (!table) return;
  config_.compiled = std::move(*table);
  if (!UpdateSwitches()) return;
  UpdateChannels();
  MarkMaps();
}

void CVt6LoadInstance::OnSta(const char* name) {
  const auto value = ReadState(name);
  // An unchanged STA leaves the displays alone. A change from 0 to 1 suppresses a display whose
  // mode has kCutOff and whose own axis starts at 0.
  if (!value || *value == config_.states.sta) return;
  config_.states.sta = *value;
  UpdateChannels();
}

void CVt6LoadInstance::OnBng(const char* name) {
  const auto value = ReadState(name);
  if (!value || *value == config_.states.bng) return;
  config_.states.bng = *value;
  UpdateChannels();
}

void CVt6LoadInstance::OnTmb(const char* name) {
  const auto value = ReadState(name);
  if (!value) return;
  // Only the variable bit moves; the codes bit stays as UpdateSwitches set it. With tmb 2 and a
  // value of 5, tmb becomes 3, TmbBoth holds and the bang decisions apply.
  const uint32_t tmb = *value != 0 ? config_.states.tmb | load::kTmbVariable : config_.states.tmb & ~load::kTmbVariable;
  if (tmb == config_.states.tmb) return;
  config_.states.tmb = tmb;
  UpdateChannels();
  MarkMaps();
}

void CVt6LoadInstance::OnRal(const char* name) {
  const auto value = ReadState(name);
  if (!value || *value == config_.states.ral) return;
  config_.states.ral = *value;
  for (auto& channel : config_.channels) {
    // RAL enters only through the idle limit, so only sides with that bit (0x10 for L, 0x1000 for
    // H) are rewritten.
    if (channel.mode & 0x1000) UpdateDisplay(channel, Side::H);
    if (channel.mode & 0x10) UpdateDisplay(channel, Side::L);
  }
}

void CVt6LoadInstance::OnMap(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  for (auto& channel : config_.channels) {
    if (channel.map != name) continue;
    const auto table = Trimset().ReadWordTable(name);
    // An unreadable map gives an invalid shape, after which its displays show their base values
    // unsuppressed; every channel on that map is updated.
    channel.shape = table ? load::ShapeOf(*table) : load::MapShape{};
    UpdateDisplay(channel, Side::L);
    UpdateDisplay(channel, Side::H);
  }
}

void CVt6LoadInstance::OnData(const char* name) {
  if (!Has(sis::flag::kOpen)) return;
  for (const auto& entry : config_.switches) {
    // A changed value of a current source is passed on to its target; the value is read again for
    // each matching entry.
    if (entry.current >= 0 && entry.CurrentName() == name && entry.target != name) {
      if (const auto value = Trimset().ReadValue(name))
        Trimset().WriteProperty(code::kWriteValue, entry.target.c_str(), *value);
    }
  }
  for (auto& channel : config_.channels) {
    for (const Side side : {Side::H, Side::L}) {
      load::Display& d = channel.Of(side);
      if (!d.Present() || d.base != name) continue;
      const auto value = Trimset().ReadValue(name);
      if (!value || *value == d.baseValue) continue;
      d.baseValue = *value;
      UpdateDisplay(channel, side);
    }
  }
}

void CVt6LoadInstance::CopyLinesFrom(const char* name, int32_t readCode, int32_t writeCode) {
  if (!Has(sis::flag::kOpen)) return;
  // The lines are read once, then written to every switch target whose current source is name and
  // to every display whose base is name.
  const auto lines = Trimset().ReadLines(readCode, name);
  if (!lines) return;
  for (const auto& entry : config_.switches) {
    if (entry.current >= 0 && entry.CurrentName() == name && entry.target != name)
      Trimset().WriteLines(writeCode, entry.target.c_str(), *lines);
  }
  for (const auto& channel : config_.channels)
    for (const Side side : {Side::H, Side::L})
      if (channel.Of(side).Present() && channel.Of(side).base == name)
        Trimset().WriteLines(writeCode, channel.Of(side).name.c_str(), *lines);
}

void CVt6LoadInstance::OnTitles(const char* name) {
  CopyLinesFrom(name, code::kReadTitleLines, code::kWriteTitleLines);
}

void CVt6LoadInstance::OnHelps(const char* name) { CopyLinesFrom(name, code::kReadHelpLines, code::kWriteHelpLines); }

// --- Display text ----------------------------------------------------------------------

std::string CVt6LoadInstance::Formatted(const std::string& base, int32_t value, int32_t flag) const {
  // {indexes, value}, with the alternate format asked by a third word 1.
  const int32_t query[3] = {0, value, 1};
  // Twelve bytes carry all three words of query and eight carry only the first two, so the
  // alternate format is asked for only when flag is 1.
  const int32_t bytes = flag == 1 ? 12 : 8;
  return Trimset().QueryBytesText(code::kFormatValue, base.c_str(), query, bytes).value_or(kBlanks);
}

std::string CVt6LoadInstance::DisplayText(int32_t id, int32_t value, int32_t flag) {
  namespace res = vt6load::res;
  if (!Has(sis::flag::kOpen)) return kBlanks;
  // Display identifiers are matched channel by channel, L before H, and the first match decides;
  // any other identifier is treated as a map.
  for (const auto& channel : config_.channels) {
    for (const Side side : kSides) {
      const load::Display& d = channel.Of(side);
      if (!d.Present() || d.id != id) continue;
      switch (load::StateOf(channel, side, config_.states)) {
        case load::DisplayState::Bang: return sis::LoadStringAnsi(res::kBang);
        case load::DisplayState::TickOver: return sis::LoadStringAnsi(res::kTickOver);
        case load::DisplayState::CutOff: return sis::LoadStringAnsi(res::kCutOff);
        case load::DisplayState::Normal: return Formatted(d.base, value, flag);
      }
    }
  }
  return MapText(id, value, flag);
}

std::string CVt6LoadInstance::MapText(int32_t id, int32_t value, int32_t flag) {
  namespace res = vt6load::res;
  const auto name = load::NameOf(Trimset(), id);
  if (!name || !Trimset().VariableExists(name->c_str())) return kBlanks;
  if (Trimset().ReadProperty(code::kKind, name->c_str()).value_or(-1) != code::kKindMap) return kBlanks;
  const auto axes = Trimset().ReadAxes(name->c_str());
  if (!axes) return kBlanks;
  Side side;
  int32_t reference;
  // The map must reference exactly one axis: a low reference alone selects L and a high one alone
  // selects H; both or neither give blanks.
  if (axes->high == -1 && axes->low != -1) {
    side = Side::L;
    reference = axes->low;
  } else if (axes->low == -1 && axes->high != -1) {
    side = Side::H;
    reference = axes->high;
  } else {
    return kBlanks;
  }
  const auto selector = Trimset().ReadProperty(code::kScaleSelector, name->c_str());
  if (!selector) return kBlanks;
  const int32_t property = side == Side::L ? (*selector ? code::kReadAltLineScale : code::kReadLineScale)
                                           : (*selector ? code::kReadAltColumnScale : code::kReadColumnScale);
  const auto displayId = Trimset().ReadProperty(property, name->c_str());
  if (!displayId) return kBlanks;
  const load::Channel* channel = nullptr;
  for (const auto& c : config_.channels)
    if (!channel && c.Of(side).Present() && c.Of(side).id == *displayId) channel = &c;
  if (!channel) return kBlanks;

  bool applies = false;
  // State texts apply only when the reference is 0 and the side's axis starts at 0. The axis is
  // taken from the map's own table when the selector is set, and from the channel's map otherwise.
  // For example, reference 0, selector 0, side L and a channel map with lineZero give the mode's
  // text.
  if (reference == 0) {
    if (*selector) {
      const auto own = Trimset().ReadWordTableWith(code::kMapOwnTable, name->c_str());
      const load::MapShape shape = own ? load::ShapeOf(*own) : load::MapShape{};
      applies = side == Side::L ? shape.lineZero : shape.columnZero;
    } else {
      applies = side == Side::L ? channel->shape.lineZero : channel->shape.columnZero;
    }
  }
  // MapTextOf does not read STA, so with kTickAndCut and no bang the tick-over and cut-off text
  // shows whatever STA is.
  const auto text =
      applies ? load::MapTextOf(load::SideMode(channel->mode, side), config_.states) : load::MapText::Value;
  switch (text) {
    case load::MapText::Bang: return sis::LoadStringAnsi(res::kBang);
    case load::MapText::TickOverBang: return sis::LoadStringAnsi(res::kTickOverBang);
    case load::MapText::TickOverCut: return sis::LoadStringAnsi(res::kTickOverCut);
    case load::MapText::Value: break;
  }
  return Formatted(channel->Of(side).base, value, flag);
}
