/*
 * Reads one instance's configuration from the host: the user level and three list constants, then
 * the inputs configuration table with every table its header names, then its eleven-word records.
 * Each reader returns false at the first missing or malformed piece and leaves config filled up to
 * there. Channels come before records, since a record's own channel must be in the list.
 */
#include "SenReading.h"

#include "sis/abi/host_codes.h"
#include "sis/framework/compiled_inputs.h"
#include "sis/platform/text.h"

namespace {

constexpr int32_t kLevelQuery = 5;

uint16_t Low(int32_t id) { return static_cast<uint16_t>(static_cast<uint32_t>(id) & 0xFFFF); }

}  // namespace

std::optional<std::wstring> SenLabel(const sis::TrimsetAccess& trimset, const char* name) {
  if (*name == '\0') return std::nullopt;
  const auto ansi = trimset.ReadLabel(name);
  if (!ansi) return std::nullopt;
  return sis::AnsiToWide(*ansi);
}

bool SenReader::Available(const char* name) const {
  return trimset_.ReadProperty(sis::code::kListable, name, sis::OnFail::Silent).value_or(0) != 0;
}

bool SenReader::Read(const std::string& table, SenConfiguration& config) const {
  // The query number is also the default, so a failed query gives levelAtMost4 false and
  // levelAtMost5 true.
  const int32_t level = trimset_.QueryNumber(kLevelQuery).value_or(kLevelQuery);
  config.levelAtMost4 = level <= 4;
  config.levelAtMost5 = level <= 5;
  const int32_t select = trimset_.ReadConstant("VALUSER_LSTSEL").value_or(0);
  const int32_t remote = trimset_.ReadConstant("VALUSER_LSTRME").value_or(0);
  const int32_t usual = trimset_.ReadConstant("VALUSER_LSTUTI").value_or(0);
  config.listSelect = static_cast<uint32_t>(select);
  config.listRemote = static_cast<uint32_t>(remote);
  config.listUsual = static_cast<uint32_t>(usual);
  // The three constants are stored even when one is 0, but then no table is read.
  if (select == 0 || remote == 0 || usual == 0) return false;
  return ReadTables(table, config);
}

bool SenReader::ReadTables(const std::string& table, SenConfiguration& config) const {
  const auto cnf = trimset_.ReadLongTable(table.c_str());
  if (!cnf || !sen::ConfigurationShapeOk(*cnf)) return false;
  const sis::LongTable& words = *cnf;
  config.records.reserve((words.size() - sen::kHeaderWords) / sen::kRecordWords);

  // Header words 1 to 5 name the rules text, the assignment table, the compiled name, the channel
  // list and the activation table.
  const auto assignmentName = Resolve(words[2]);
  if (!assignmentName) return false;
  config.assignmentName = *assignmentName;
  const auto assignment = trimset_.ReadWordTable(config.assignmentName.c_str());
  if (!assignment) return false;
  config.assignment = std::move(*assignment);
  const auto compiledName = Resolve(words[3]);
  if (!compiledName) return false;
  config.compiledName = *compiledName;
  const auto activationName = Resolve(words[5]);
  if (!activationName) return false;
  config.activationName = *activationName;
  const auto activation = trimset_.ReadWordTable(config.activationName.c_str());
  if (!activation) return false;
  config.activation = std::move(*activation);

  const auto channelListName = Resolve(words[4]);
  if (!channelListName) return false;
  const auto list = trimset_.ReadLongTable(channelListName->c_str());
  if (!list || !sen::ChannelListShapeOk(*list)) return false;
  config.channels.reserve((list->size() - 1) / 2);
  // The list holds (number, name) pairs from word 1; one number whose channel class is 0 refuses
  // the whole list.
  for (size_t at = 1; at + 1 < list->size(); at += 2) {
    sen::Channel channel;
    channel.number = static_cast<uint32_t>((*list)[at]);
    channel.cls = sis::inputs::ChannelClass(channel.number);
    if (channel.cls == 0) return false;
    auto name = Resolve((*list)[at + 1]);
    if (!name) return false;
    channel.name = std::move(*name);
    config.channels.push_back(std::move(channel));
  }

  // A rules text is optional; one that is named must be accepted.
  if (const auto rulesName = Resolve(words[1])) {
    auto rules = sis::ReadRules(trimset_, rulesName->c_str(), sen::RuleKeywords());
    if (!rules) return false;
    config.rules = std::move(*rules);
  }
  if (!ReadRecords(words, config)) return false;

  const size_t n = config.records.size();
  // Word i + 1 holds the low 16 bits of record i's activation value; word 0 stays as MakeWordTable
  // makes it.
  config.activationCopy = sis::MakeWordTable(n + 1);
  for (size_t i = 0; i < n; ++i) {
    const auto value = trimset_.ReadValue(config.records[i].name[sen::kActivation].c_str());
    if (!value) return false;
    config.activationCopy[i + 1] = Low(*value);
  }
  std::vector<std::wstring> labels(n);
  for (size_t i = 0; i < n; ++i) {
    // A key without a label keeps an empty text, so there is still one label per record.
    if (auto label = SenLabel(trimset_, config.records[i].name[sen::kKey].c_str())) labels[i] = std::move(*label);
  }
  config.labels = sis::ShareLabels(labels);
  return true;
}

bool SenReader::ReadRecords(const sis::LongTable& table, SenConfiguration& config) const {
  for (size_t at = sen::kHeaderWords; at + sen::kRecordWords <= table.size(); at += sen::kRecordWords) {
    sen::Measurement m;
    const int32_t* w = &table[at];
    m.id.fill(-1);
    auto resolve = [&](int32_t item) {
      auto name = Resolve(w[item]);
      if (!name) return false;
      m.name.Set(static_cast<size_t>(item), *name);
      return true;
    };
    // An optional item: none when its low word is 0; otherwise it must resolve.
    auto optional = [&](int32_t item) {
      // Low word 0 means absent: the identifier stays -1 and the name empty.
      if (Low(w[item]) == 0) return true;
      if (!resolve(item)) return false;
      m.id[static_cast<size_t>(item)] = w[item];
      return true;
    };
    auto required = [&](int32_t item) {
      m.id[static_cast<size_t>(item)] = w[item];
      return resolve(item);
    };
    auto& name = m.name;
    if (!required(sen::kKey) || !required(sen::kActivation) || !required(sen::kChannelText)) return false;
    if (!optional(sen::kSecond)) return false;
    // A second item that is not listable loses its name but keeps its identifier, as the average
    // map does below.
    if (!name[sen::kSecond].empty() && !Available(name[sen::kSecond].c_str())) name.Set(sen::kSecond, {});

    // Above level 5 the map word is ignored; otherwise a non-zero one must resolve and its table
    // must be read.
    if (config.levelAtMost5 && Low(w[sen::kMap]) != 0) {
      if (!required(sen::kMap)) return false;
      auto map = trimset_.ReadWordTable(name[sen::kMap].c_str());
      if (!map) return false;
      m.map = std::move(*map);
    }

    if (!optional(sen::kAverageMap)) return false;
    if (!name[sen::kAverageMap].empty() && !Available(name[sen::kAverageMap].c_str())) name.Set(sen::kAverageMap, {});
    if (!optional(sen::kStructure)) return false;
    if (!name[sen::kStructure].empty()) {
      if (Available(name[sen::kStructure].c_str())) {
        auto structure = trimset_.ReadWordTable(name[sen::kStructure].c_str());
        if (!structure) return false;
        m.structure = std::move(*structure);
        // This tests the identifier, not the name, so a structure whose average map was dropped as
        // not listable is still accepted.
        if (m.id[sen::kAverageMap] == -1) return false;
      } else {
        name.Set(sen::kStructure, {});
        m.id[sen::kStructure] = -1;
      }
    }
    if (!optional(sen::kFurther)) return false;
    if (!name[sen::kFurther].empty() && !Available(name[sen::kFurther].c_str())) {
      name.Set(sen::kFurther, {});
      m.id[sen::kFurther] = -1;
    }

    m.classes = static_cast<uint32_t>(w[8]);
    m.errorKind = static_cast<uint32_t>(w[9]);
    m.ownChannel = static_cast<uint32_t>(w[10]);
    // Classes must be non-zero and within 0x803C, so 0x0004 passes and 0x0001 fails; the error
    // kind must be 0 to 3.
    if (m.classes == 0 || (m.classes & ~sen::kAcceptedClasses) != 0 || m.errorKind > 3) return false;
    if (sen::FindChannel(config.channels, m.ownChannel) < 0) return false;
    config.records.push_back(std::move(m));
  }
  return true;
}
