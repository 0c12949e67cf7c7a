// A permission variable: one integer of four bits, bit 0 road mode, bits 1 to
// 3 race modes 1 to 3, edited in a dialog of four check boxes and written and
// sent by the one-table exchange (table_exchange.h).
//
// Each plug-in brings its dialog template, whose four boxes and help text use
// the control numbers below, its caption and help texts, and decides in
// BeginChecks whether the variable may be edited now (its own messages).
#ifndef SIS_FRAMEWORK_PERMISSION_H
#define SIS_FRAMEWORK_PERMISSION_H

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sis/framework/instance.h"
#include "sis/framework/table_exchange.h"
#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"
#include "sis/platform/dialog.h"

namespace sis::permission {

inline constexpr size_t kModes = 4;
inline constexpr int32_t kHighestValue = 0xF;
// Control numbers of the permission templates.
inline constexpr int32_t kFirstBox = 1100;  // road, race 1, race 2, race 3 follow
inline constexpr int32_t kHelpText = 1110;

using Boxes = std::array<bool, kModes>;

// The boxes a value shows: a value with bits above bit 3 shows none ticked.
Boxes BoxesOf(int32_t value);
// The value the ticked boxes make.
int32_t ValueOf(const Boxes& boxes);

// What every permission plug-in reads first at opening: the user's rights
// (numbered query 5 at or below `fullRightsLevel`), the two list constants,
// its opening long table of `words` words and the permission variable its
// word 1 names, with its value.
struct Opening {
  bool fullRights = false;
  int32_t listSelect = 0;  // VALUSER_LSTSEL
  int32_t listUser = 0;    // VALUSER_LSTUTI
  LongTable words;
  std::string permissionName;
  int32_t permission = 0;
};
// Nothing when VALUSER_LSTSEL is 0, the table has another size, or a name or
// value cannot be read (the host's box shown as each read says).
std::optional<Opening> ReadOpening(const TrimsetAccess& ts, const char* table, size_t words, int32_t fullRightsLevel);

// What a plug-in gives the shared dialog and exchange.
struct Texts {
  int32_t dialog = 0;   // template number
  int32_t caption = 0;  // string id, before the machine name
  int32_t help = 0;     // string id shown in the template's help text
};

// The four-box dialog.
class CSisPermissionDialog : public Dialog {
 public:
  CSisPermissionDialog(const Texts& texts, std::wstring title, int32_t value);

  int32_t Value() const { return value_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::wstring title_;
  int32_t help_;
  int32_t value_;
};

// The editing exchange of one permission variable (DEB..., FEM, ERR, RST).
class PermissionExchange : public TableDelegate {
 public:
  // `beginChecks`: false after the plug-in's message (the action is then
  // finished); `deferredCheck`: the plug-in's check held back by the reset.
  PermissionExchange(Instance& owner, Texts texts, std::string& name, int32_t& value,
                     std::function<bool()> beginChecks, std::function<void()> deferredCheck);

  TableExchange& Exchange() { return exchange_; }

  std::string ItemName() override { return name_; }
  bool BeginChecks() override { return beginChecks_(); }
  bool RunDialog(const std::wstring& title) override;
  Stored Store() override;
  void DeferredCheck() override { deferredCheck_(); }

 private:
  Instance& owner_;
  Texts texts_;
  std::string& name_;
  int32_t& value_;
  int32_t edited_ = 0;
  std::function<bool()> beginChecks_;
  std::function<void()> deferredCheck_;
  TableExchange exchange_;
};

// The message of a variable that cannot be edited yet: its display text
// (0x40040) and a line break when it can be read, then the text `textId`.
void ShowNotEditable(const Instance& owner, const std::string& name, int32_t textId);

}  // namespace sis::permission

#endif
