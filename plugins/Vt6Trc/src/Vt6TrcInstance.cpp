/*
 * Runs one traction control permission instance. The opening reads a seven-long table naming the
 * permission, its command table, two rules texts and two reference words, and keeps them in
 * state_. Check runs at open and after each change verb: it rates and marks the permission,
 * forgets an invalid command table, applies the first rules text with 1 or 0, and turns each item
 * of the second into host calls. editing_ drives the permission exchange, and a change verb
 * arriving during it only stores the new value.
 */
#include "Vt6TrcInstance.h"


#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/homogeneity.h"
#include "sis/platform/module.h"

namespace {

namespace res = vt6trc::res;

constexpr int32_t kFullRightsLevel = 4;
constexpr size_t kOpeningWords = 7;
// Both rules texts open a rule with a condition entry whose value is not used.
const std::vector<std::string> kKeywords{"CN0"};

size_t ItemCount(const sis::Rule& rule) { return rule.items.size(); }

}  // namespace

CVt6TrcInstance::CVt6TrcInstance(const sis::InstanceContext& context)
    : Instance(context),
      editing_(*this, sis::permission::Texts{res::kPermissionDialog, res::kSettingTitle, res::kHelp},
               state_.permissionName, state_.permission, [this] { return BeginChecks(); }, [this] { Check(); }) {}

// The permission, command table, reference words and items are stored only after every read has
// passed. The rights, lists and availability rules are kept earlier, so a later failure can leave
// them set. A missing first rules text just means no availability rules, while a missing second
// one fails the read.
bool CVt6TrcInstance::ReadConfiguration() {
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  const auto read = sis::permission::ReadOpening(ts, tableName.c_str(), kOpeningWords, kFullRightsLevel);
  if (!read) return false;
  state_.fullRights = read->fullRights;
  state_.listSelect = read->listSelect;
  state_.listUser = read->listUser;
  const sis::LongTable& opening = read->words;
  const auto command = ts.ReadVariableName(opening[4]);
  if (!command) return false;
  auto table = ts.ReadWordTable(command->c_str());
  if (!table) return false;
  // Words 5 and 6 must name variables, though only their raw values are kept as the reference
  // data.
  if (!ts.ReadVariableName(opening[5]) || !ts.ReadVariableName(opening[6])) return false;
  if (const auto first = ts.ReadVariableName(opening[2])) {
    auto rules = sis::ReadRules(ts, first->c_str(), kKeywords);
    if (!rules) return false;
    state_.availability = std::move(*rules);
  }
  const auto second = ts.ReadVariableName(opening[3]);
  if (!second) return false;
  auto items = sis::ReadRules(ts, second->c_str(), kKeywords, sis::RulesSyntax{.stateWords = true});
  if (!items) return false;
  for (const sis::Rule& rule : *items) {
    // Each rule needs a state word per item, because ApplyAvailability reads states[i] for every
    // item.
    if (rule.states.size() < ItemCount(rule)) return false;
  }
  state_.permissionName = read->permissionName;
  state_.permission = read->permission;
  state_.commandName = *command;
  state_.command = std::move(*table);
  state_.word5 = opening[5];
  state_.word6 = opening[6];
  state_.items = std::move(*items);
  return true;
}

// The report exists before Check, so Check can set its line.
void CVt6TrcInstance::Opened() {
  state_.status = trc::kNotReceived;
  AddReport(sis::ReportLayout{}, ReportTitle(res::kReportTitle), {}).Create();
  Check();
}

void CVt6TrcInstance::Check() {
  if (state_.permissionName.empty()) return;
  const sis::TrimsetAccess& ts = Trimset();
  const char* name = state_.permissionName.c_str();
  // Received: the variable exists with a read-only or tunable class.
  const int32_t cls = ts.AttributeClass(name, false);
  // Class 0 means not received: the status stays as it was, and no rules or report line are
  // applied.
  if (cls == 0) return;
  std::wstring general;
  if (trc::PermissionValid(state_.permission)) {
    state_.status = trc::kValid;
    ts.WriteProperty(sis::code::kErrorMark, name, 0);
  } else {
    general = sis::LoadString(res::kUnknownFormat);
    state_.status = trc::kInvalid;
  }
  // Class 1 gets the mark on an invalid permission, while a valid one has its mark cleared
  // whatever its class. For example, permission 0x12 has bit 4 set, so it is invalid.
  if (state_.status != trc::kValid && cls == 1) ts.WriteProperty(sis::code::kErrorMark, name, 1);
  // An unknown command table is worth nothing to the items: it is forgotten.
  if (!trc::CommandTableValid(state_.command)) state_.command.clear();
  ApplyAvailability();
  if (sis::CSisReport* report = Report(0)) report->SetLine(-1, general);
}

void CVt6TrcInstance::ApplyAvailability() {
  const sis::TrimsetAccess& ts = Trimset();
  // A valid permission of 0 still disables: the availability rules get 0 and every item is
  // detached.
  const bool enabled = state_.status == trc::kValid && state_.permission != 0;
  for (const sis::Rule& rule : state_.availability) sis::ApplyRule(ts, rule, enabled ? 1 : 0);
  const uint16_t commandWord1 = state_.command.size() > 1 ? state_.command[1] : 0;
  for (sis::Rule& rule : state_.items) {
    for (size_t i = 0; i < rule.items.size(); ++i) {
      const char* item = rule.items[i].c_str();
      // A reference the host could not be asked about (its error shown) is
      // not set: the next call goes on.
      bool queried = false;
      // Example: state 0x1, command word 1 of 0x1 and enabled give a query, then an attach with
      // word 5.
      for (const trc::ItemCall& call : trc::ItemCalls(rule.states[i], commandWord1, enabled)) {
        const int32_t data = call.reference == trc::Reference::Word5 ? state_.word5 : state_.word6;
        if (call.code == trc::kQueryItem) {
          queried = ts.QueryInt(call.code, item, data).has_value();
        } else if (queried) {
          ts.WriteProperty(call.code, item, data);
        }
      }
      // Clearing bits 0 to 2 removes every bit ItemCalls looks at, so later passes make no calls
      // for this item.
      rule.states[i] &= ~trc::kProcessedStateBits;
    }
  }
}

// A change counts only while the instance is open, for the watched name, and when the host reports
// a nonzero present value.
bool CVt6TrcInstance::Changed(const char* name, const std::string& watched) {
  return Has(sis::flag::kOpen) && name != nullptr && watched == name &&
         Trimset().ValuePresent(name).value_or(0) != 0;
}

void CVt6TrcInstance::OnPermissionChange(const char* name) {
  if (!Changed(name, state_.permissionName)) return;
  const auto value = Trimset().ReadValue(name);
  if (!value) return;
  state_.permission = *value;
  if (editing_.Exchange().DeferCheck()) return;
  Check();
}

void CVt6TrcInstance::OnCommandChange(const char* name) {
  if (!Changed(name, state_.commandName)) return;
  auto table = Trimset().ReadWordTable(name);
  if (!table) return;
  state_.command = std::move(*table);
  if (editing_.Exchange().DeferCheck()) return;
  Check();
}

bool CVt6TrcInstance::BeginChecks() {
  // A status of -1 is refused with the unknown-format text and kNotReceived with its own text; any
  // other status lets editing begin.
  if (state_.status == trc::kNotReceived) {
    sis::permission::ShowNotEditable(*this, state_.permissionName, res::kNotReceived);
    return false;
  }
  if (state_.status == -1) {
    sis::permission::ShowNotEditable(*this, state_.permissionName, res::kUnknownFormat);
    return false;
  }
  return true;
}
