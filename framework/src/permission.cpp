/*
 * Reads and edits a permission value whose bits, one per mode, show as check boxes. ReadOpening
 * gathers list constants, the opening table and the value of the variable that table names.
 * PermissionExchange runs the box dialog through the instance and its table exchange, and writes
 * the edited value only when it changed.
 */
#include "sis/framework/permission.h"

#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace sis::permission {

std::optional<Opening> ReadOpening(const TrimsetAccess& ts, const char* table, size_t words, int32_t fullRightsLevel) {
  constexpr int32_t kLevelQuery = 5;
  Opening o;
  // An unreadable level counts as INT32_MAX, so it gives full rights only when fullRightsLevel is
  // INT32_MAX.
  o.fullRights = ts.QueryNumber(kLevelQuery).value_or(INT32_MAX) <= fullRightsLevel;
  o.listSelect = ts.ReadConstant("VALUSER_LSTSEL").value_or(0);
  o.listUser = ts.ReadConstant("VALUSER_LSTUTI").value_or(0);
  // Without the list-select constant, or with it at 0, there is no opening.
  if (o.listSelect == 0) return std::nullopt;
  auto opening = ts.ReadLongTable(table);
  // The table must have exactly `words` longs; its second long names the permission variable by
  // identifier.
  if (!opening || opening->size() != words) return std::nullopt;
  auto name = ts.ReadVariableName((*opening)[1]);
  if (!name) return std::nullopt;
  const auto value = ts.ReadValue(name->c_str());
  if (!value) return std::nullopt;
  o.words = std::move(*opening);
  o.permissionName = std::move(*name);
  o.permission = *value;
  return o;
}

Boxes BoxesOf(int32_t value) {
  Boxes boxes{};
  // Values outside 0..kHighestValue leave every box clear; e.g. 5 checks boxes 0 and 2.
  if (value < 0 || value > kHighestValue) return boxes;
  for (size_t mode = 0; mode < kModes; ++mode) boxes[mode] = (value & (1 << mode)) != 0;
  return boxes;
}

int32_t ValueOf(const Boxes& boxes) {
  int32_t value = 0;
  for (size_t mode = 0; mode < kModes; ++mode) {
    if (boxes[mode]) value |= 1 << mode;
  }
  return value;
}

CSisPermissionDialog::CSisPermissionDialog(const Texts& texts, std::wstring title, int32_t value)
    : Dialog(texts.dialog), title_(std::move(title)), help_(texts.help), value_(value) {}

bool CSisPermissionDialog::OnInitDialog() {
  SetTitle(title_);
  if (Control* help = Item(kHelpText)) help->SetText(LoadString(help_));
  const Boxes boxes = BoxesOf(value_);
  for (size_t mode = 0; mode < kModes; ++mode) {
    if (Control* box = Item(kFirstBox + static_cast<int32_t>(mode))) box->SetCheck(boxes[mode]);
  }
  return true;
}

void CSisPermissionDialog::OnOK() {
  Boxes boxes{};
  for (size_t mode = 0; mode < kModes; ++mode) {
    const Control* box = Item(kFirstBox + static_cast<int32_t>(mode));
    // A box missing from the dialog reads as unchecked.
    boxes[mode] = box && box->IsChecked();
  }
  value_ = ValueOf(boxes);
  EndDialog(kIdOk);
}

PermissionExchange::PermissionExchange(Instance& owner, Texts texts, std::string& name, int32_t& value,
                                       std::function<bool()> beginChecks, std::function<void()> deferredCheck)
    : owner_(owner), texts_(texts), name_(name), value_(value), beginChecks_(std::move(beginChecks)),
      deferredCheck_(std::move(deferredCheck)),
      exchange_(owner, *this, TableExchangeRules{.running = flag::kTransmission, .written = 0x40, .title = texts.caption}) {}

bool PermissionExchange::RunDialog(const std::wstring& title) {
  CSisPermissionDialog dialog(texts_, title, value_);
  // Anything but OK leaves edited_ as it was.
  if (owner_.RunModal(dialog) != kIdOk) return false;
  edited_ = dialog.Value();
  return true;
}

TableDelegate::Stored PermissionExchange::Store() {
  // An unchanged value is not written; a written value is copied back to the caller's reference.
  if (edited_ == value_) return Stored::Unchanged;
  if (!owner_.Trimset().WriteValue(name_.c_str(), edited_)) return Stored::Failed;
  value_ = edited_;
  return Stored::Written;
}

void ShowNotEditable(const Instance& owner, const std::string& name, int32_t textId) {
  const auto label = owner.Trimset().ReadLabel(name.c_str());
  // The variable's label, when readable, heads the text line.
  if (label) {
    ShowMessage(BoxKind::Error, owner.MachineName(), {AnsiToWide(*label), LoadString(textId)});
  } else {
    ShowMessage(BoxKind::Error, owner.MachineName(), {LoadString(textId)});
  }
}

}  // namespace sis::permission
