/*
 * Reads the opening table, which names the permission, the rules, the sensor table and the command
 * table. When opened, and again after each sensor or command table change, the instance rebuilds
 * the sensor and command maps and applies the homogeneity rules to set which host items are
 * available. The permission is edited through the shared permission exchange, which keeps
 * references into the instance's state and runs BeginChecks before each dialog.
 */
#include "Vt7PrtInstance.h"


#include "resource_ids.h"
#include "sis/abi/host_codes.h"

namespace {

namespace res = vt7prt::res;

// The level handed to ReadOpening for full rights.
constexpr int32_t kFullRightsLevel = 5;
// The opening table must hold exactly this many words; the test's 7-word table is refused.
constexpr size_t kOpeningWords = 5;

}  // namespace

// editing_ binds to state_'s permission fields. This works only because state_ is declared first,
// and ClearConfiguration assigns into the same object, so the references stay valid.
CVt7PrtInstance::CVt7PrtInstance(const sis::InstanceContext& context)
    : Instance(context),
      editing_(*this, sis::permission::Texts{res::kPermissionDialog, res::kSettingTitle, res::kHelp},
               state_.permissionName, state_.permission, [this] { return BeginChecks(); }, [] {}) {
  // This plug-in's own numbering: open 0x1, busy 0x2, and no error state
  // (it has no save check), so a refused opening leaves the flags at 0.
  NumberFrameFlags(sis::FrameFlags{.open = 0x1, .busy = 0x2, .configError = 0});
}

// Every table is read into locals first, and state_ receives them only when all reads succeed. Any
// failure returns false with state_ already cleared. The rules are optional: when opening word 2
// names no variable, they stay empty.
bool CVt7PrtInstance::ReadConfiguration() {
  ClearConfiguration();
  sis::TrimsetAccess& ts = Trimset();
  const auto read = sis::permission::ReadOpening(ts, tableName.c_str(), kOpeningWords, kFullRightsLevel);
  if (!read) return false;
  state_.fullRights = read->fullRights;
  state_.listSelect = read->listSelect;
  state_.listUser = read->listUser;
  const sis::LongTable& opening = read->words;
  const auto sensor = ts.ReadVariableName(opening[3]);
  if (!sensor) return false;
  auto sensorTable = ts.ReadWordTable(sensor->c_str());
  if (!sensorTable) return false;
  const auto command = ts.ReadVariableName(opening[4]);
  if (!command) return false;
  auto commandTable = ts.ReadWordTable(command->c_str());
  if (!commandTable) return false;
  if (const auto rulesName = ts.ReadVariableName(opening[2])) {
    auto rules = sis::ReadRules(ts, rulesName->c_str(), sis::homogeneity::Keywords());
    if (!rules) return false;
    state_.rules = std::move(*rules);
  }
  state_.permissionName = read->permissionName;
  state_.permission = read->permission;
  state_.sensorName = *sensor;
  state_.sensor = std::move(*sensorTable);
  state_.commandName = *command;
  state_.command = std::move(*commandTable);
  return true;
}

// The maps are rebuilt from the current sensor and command tables on each call, so the rules
// always see both tables together.
void CVt7PrtInstance::ApplyAvailability() {
  const sis::TrimsetAccess& ts = Trimset();
  sis::homogeneity::Maps maps;
  maps.sensors = sis::homogeneity::ReadSensorMap(ts, state_.sensorName.c_str(), state_.sensor);
  maps.commands = sis::homogeneity::ReadCommandMap(ts, state_.commandName.c_str(), state_.command);
  sis::homogeneity::Apply(ts, state_.rules, maps);
}

// Ignored while closed or for another variable. When the read fails, the last known permission is
// kept.
void CVt7PrtInstance::OnPermissionChange(const char* name) {
  if (!IsOpen() || name == nullptr || state_.permissionName != name) return;
  if (const auto value = Trimset().ReadValue(name)) state_.permission = *value;
}

// Returns true only when the watched table is present and read again. An absent value, or one
// reported as 0, leaves the table unchanged.
bool CVt7PrtInstance::Reread(const char* name, const std::string& watched, sis::WordTable& table) {
  if (!IsOpen() || name == nullptr || watched != name) return false;
  if (Trimset().ValuePresent(name).value_or(0) == 0) return false;
  auto words = Trimset().ReadWordTable(name);
  if (!words) return false;
  table = std::move(*words);
  return true;
}

void CVt7PrtInstance::OnSensorChange(const char* name) {
  if (Reread(name, state_.sensorName, state_.sensor)) ApplyAvailability();
}

void CVt7PrtInstance::OnCommandChange(const char* name) {
  if (Reread(name, state_.commandName, state_.command)) ApplyAvailability();
}

// An empty permission name shows the unknown format message. An attribute class of 0 means the
// value has not been received, and either refusal stops the exchange before its dialog.
bool CVt7PrtInstance::BeginChecks() {
  if (state_.permissionName.empty()) {
    sis::permission::ShowNotEditable(*this, state_.permissionName, res::kUnknownFormat);
    return false;
  }
  // Received: the variable exists with a read-only or tunable class.
  if (Trimset().AttributeClass(state_.permissionName.c_str(), false) == 0) {
    sis::permission::ShowNotEditable(*this, state_.permissionName, res::kNotReceived);
    return false;
  }
  return true;
}
