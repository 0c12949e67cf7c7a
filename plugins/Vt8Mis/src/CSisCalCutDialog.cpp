/*
 * Lets the user choose one of four deceleration cut-off choices in a list. The constructor keeps
 * the variable's two low bits as the starting index, and OnInitDialog fills the list and selects
 * that index. Each selection change updates value_, which the caller reads with Value() after OK.
 */
#include "CSisCalCutDialog.h"

#include <utility>

#include "resource_ids.h"
#include "sis/platform/module.h"

namespace res = vt8mis::res;

namespace {
constexpr int32_t kChoices[] = {res::kNoCutoff, res::kCutInjection, res::kCutIgnition, res::kCutBoth};
}  // namespace

// The & 3 gives an index 0..3 into kChoices; for example, 6 becomes 2, the third choice.
CSisCalCutDialog::CSisCalCutDialog(int32_t value, std::wstring title) : sis::Dialog(res::kCutDialog), value_(value & 3) {
  SetTitle(std::move(title));
}

bool CSisCalCutDialog::OnInitDialog() {
  if (sis::Control* c = Item(res::kCutHelp)) c->SetText(sis::LoadString(res::kHelpCutoff));
  if (sis::Control* c = Item(res::kCutChoice)) {
    for (const int32_t text : kChoices) c->AddItem(sis::LoadString(text));
    c->SetSelection(value_);
  }
  return true;
}

void CSisCalCutDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kCutChoice && code == sis::Notify::SelChange) {
    // A negative selection leaves value_ unchanged.
    if (const sis::Control* c = Item(id); c && c->Selection() >= 0) value_ = c->Selection();
    return;
  }
  // OK, Cancel and all other commands go to the base dialog.
  sis::Dialog::OnCommand(id, code);
}
