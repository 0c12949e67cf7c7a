/*
 * Keeps a dialog's window state and reports it to the current backend. DoModal and Create build
 * the controls, set the flags and call OnInitDialog; then DoModal hands the dialog to the
 * backend's modal loop, while a modeless window reports each show and hide. A file-wide pointer
 * holds the focused dialog and is cleared whenever that window goes. A property sheet adds its tab
 * strip and buttons, builds each page on first activation and passes OK and Cancel to every built
 * page.
 */
#include "sis/platform/dialog.h"

#include <algorithm>

#include "sis/platform/backend.h"
#include "sis/platform/message_box.h"
#include "sis/platform/module.h"
#include "sis/platform/shell.h"
#include "sis/platform/text.h"

namespace sis {

Dialog::Dialog(int32_t templateId) : templateId_(templateId) {}

namespace {
// The window with the keyboard focus; none when it went.
const Dialog* focused = nullptr;
}  // namespace

Dialog::~Dialog() {
  // DoModal tears down its own window, so only a created modeless one is destroyed here, which
  // also notifies the backend.
  if (created_ && !modal_) DestroyWindow();
  if (focused == this) focused = nullptr;
}

void Dialog::SetFocus() {
  if (created_) focused = this;
}

bool Dialog::HasFocus() const { return focused == this; }

void Dialog::SetVerticalScroll(int32_t shownHeight, int32_t fullHeight, int32_t line) {
  // Nothing to scroll. Example: shown 300 of a full 250 sets shownHeight_ to 250 with no scroll
  // bar; a negative full height counts as 0.
  if (shownHeight <= 0 || fullHeight <= shownHeight) {
    shownHeight_ = std::max(fullHeight, 0);
    scrollLine_ = 0;
    scrollMaximum_ = 0;
    scrollPosition_ = 0;
    return;
  }
  shownHeight_ = shownHeight;
  scrollLine_ = std::max(line, 1);
  scrollMaximum_ = fullHeight - shownHeight;
  // An old position that still fits is kept. Example: shown 200 of 500 with position 400 gives
  // maximum 300, so the position becomes 300.
  scrollPosition_ = std::clamp(scrollPosition_, 0, scrollMaximum_);
}

int32_t Dialog::Scroll(ScrollRequest request, int32_t position) {
  if (!Scrolls()) return 0;
  int32_t target = scrollPosition_;
  switch (request) {
    case ScrollRequest::LineUp: target -= scrollLine_; break;
    case ScrollRequest::LineDown: target += scrollLine_; break;
    case ScrollRequest::PageUp: target -= shownHeight_; break;
    case ScrollRequest::PageDown: target += shownHeight_; break;
    case ScrollRequest::Top: target = 0; break;
    case ScrollRequest::Bottom: target = scrollMaximum_; break;
    case ScrollRequest::Track: target = position; break;
  }
  // Example: with a line of 16 at position 5, LineUp aims at -11, is clamped to 0, and the call
  // returns -5.
  target = std::clamp(target, 0, scrollMaximum_);
  const int32_t moved = target - scrollPosition_;
  scrollPosition_ = target;
  return moved;
}

bool Dialog::BuildFromTemplate() {
  ResourceModule* module = CurrentModule();
  const SisDialogEntry* tpl = module ? module->FindDialog(templateId_) : nullptr;
  if (!tpl) return false;
  ClearControls();
  if (!titlePreset_) title_ = Utf8ToWide(tpl->caption ? tpl->caption : "");
  width_ = tpl->cx;
  height_ = tpl->cy;
  std::string style = tpl->style ? tpl->style : "";
  // The bars around the style make only the whole word match, so "invisible|border" does not count
  // as visible.
  templateVisible_ = ("|" + style + "|").find("|visible|") != std::string::npos;
  for (int32_t i = 0; i < tpl->controlCount; ++i) {
    const SisControlEntry& c = tpl->controls[i];
    ControlKind kind = ControlKind::Static;
    ParseControlKind(c.kind ? c.kind : "static", kind);
    AddControl(c.id, kind, Utf8ToWide(c.text ? c.text : ""), c.style ? c.style : "");
  }
  return true;
}

bool Dialog::BuildWindow() { return BuildFromTemplate(); }

void Dialog::ClearControls() { controls_.clear(); }

void Dialog::ClearWindow() { ClearControls(); }

int Dialog::DoModal() {
  if (created_ || !BuildWindow()) return -1;
  SetVerticalScroll(0, 0, 0);
  created_ = true;
  modal_ = true;
  visible_ = true;
  enabled_ = true;
  ended_ = false;
  result_ = kIdCancel;
  if (OnInitDialog()) SetFocus();
  // OnInitDialog may already have ended the dialog, in which case the backend loop is skipped.
  if (!ended_) CurrentBackend().RunModal(*this);
  if (!ended_) EndDialog(kIdCancel);  // a backend that gave up counts as Cancel
  // Teardown: the controls and the focus go and the flags return to not created, so DoModal can
  // run again; ended_ stays set until then.
  ClearWindow();
  if (focused == this) focused = nullptr;
  created_ = false;
  modal_ = false;
  visible_ = false;
  return result_;
}

bool Dialog::Create() {
  if (created_) return true;
  if (!BuildWindow()) return false;
  SetVerticalScroll(0, 0, 0);
  created_ = true;
  modal_ = false;
  ended_ = false;
  visible_ = false;
  enabled_ = templateVisible_;
  // OnInitDialog runs before the window is shown, so the backend's first WindowShown sees the
  // initialised controls.
  OnInitDialog();
  if (templateVisible_) ShowWindow(true);
  return true;
}

void Dialog::DestroyWindow() {
  if (!created_) return;
  if (modal_) {  // a modal window goes when its loop ends
    // Ending it lets the modal loop return with Cancel, and DoModal then tears the window down.
    EndDialog(kIdCancel);
    return;
  }
  CurrentBackend().WindowDestroyed(*this);
  ClearWindow();
  if (focused == this) focused = nullptr;
  created_ = false;
  visible_ = false;
}

void Dialog::ShowWindow(bool show) {
  if (!created_) return;
  bool wasVisible = visible_;
  visible_ = show;
  // A modal window's visibility is only recorded; the backend hears only about modeless windows.
  if (modal_) return;
  if (show) {
    CurrentBackend().WindowShown(*this);
  } else if (wasVisible) {
    CurrentBackend().WindowHidden(*this);
  }
}

void Dialog::EndDialog(int result) {
  if (modal_) {
    ended_ = true;
    result_ = result;
  } else {
    ShowWindow(false);
  }
}

Control* Dialog::Item(int32_t id) const {
  for (const auto& c : controls_) {
    if (c->Id() == id) return c.get();
  }
  return nullptr;
}

std::vector<Control*> Dialog::ControlsById() const {
  std::vector<Control*> out;
  out.reserve(controls_.size());
  for (const auto& c : controls_) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(), [](Control* a, Control* b) { return a->Id() < b->Id(); });
  return out;
}

Control& Dialog::AddControl(int32_t id, ControlKind kind, std::wstring text, std::string style) {
  controls_.push_back(std::make_unique<Control>(*this, id, kind, std::move(text), std::move(style)));
  return *controls_.back();
}

void Dialog::OnCommand(int32_t id, Notify code) {
  if (code != Notify::Clicked) return;
  if (id == kIdOk) OnOK();
  if (id == kIdCancel) OnCancel();
}

void Dialog::OnHelp(int32_t id) {
  if (HasString(id)) ShowHelpPopup(LoadString(id));
}

bool PropertyPage::Build() {
  // A page is built and initialised once per sheet opening; the sheet's ClearWindow resets
  // pageCreated_, so the next opening builds it anew.
  if (pageCreated_) return true;
  if (!BuildFromTemplate()) return false;
  pageCreated_ = true;
  OnInitDialog();
  return true;
}

PropertySheet::PropertySheet(std::wstring title) : Dialog(0) { SetTitle(std::move(title)); }

void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
}

bool PropertySheet::BuildWindow() {
  if (pages_.empty()) return false;
  ResourceModule* module = CurrentModule();
  ClearControls();
  std::wstring title = Title();
  Control& tab = AddControl(kSheetTabId, ControlKind::Tab, L"");
  AddControl(kIdOk, ControlKind::Button, L"OK");
  AddControl(kIdCancel, ControlKind::Button, L"Cancel");
  for (PropertyPage* page : pages_) {
    const SisDialogEntry* tpl = module ? module->FindDialog(page->TemplateId()) : nullptr;
    // Tabs follow the order of the pages and are labelled with each page template's caption, or
    // left empty when there is none.
    tab.AddItem(tpl && tpl->caption ? Utf8ToWide(tpl->caption) : std::wstring());
  }
  SetTitle(title);
  active_ = -1;
  // Only the first page is built now, and the others when first selected; a failure here makes
  // DoModal return -1.
  if (!pages_[0]->Build()) return false;
  active_ = 0;
  tab.SetSelection(0);
  pages_[0]->OnSetActive();
  return true;
}

void PropertySheet::ClearWindow() {
  for (PropertyPage* page : pages_) {
    page->ClearControls();
    page->pageCreated_ = false;
  }
  active_ = -1;
  ClearControls();
}

bool PropertySheet::SetActivePage(int32_t index) {
  if (index < 0 || index >= PageCount()) return false;
  if (index == active_) return true;
  // The page being left may refuse by returning false from OnKillActive, which keeps it active.
  if (active_ >= 0 && !pages_[static_cast<size_t>(active_)]->OnKillActive()) return false;
  PropertyPage* page = pages_[static_cast<size_t>(index)];
  if (!page->Build()) return false;
  active_ = index;
  if (Control* tab = Item(kSheetTabId)) tab->SetSelection(index);
  page->OnSetActive();
  return true;
}

void PropertySheet::OnOK() {
  // The active page is validated first, and a refusal leaves the sheet open; pages never built get
  // no OnOK.
  if (active_ >= 0 && !pages_[static_cast<size_t>(active_)]->OnKillActive()) return;
  for (PropertyPage* page : pages_) {
    if (page->pageCreated_) page->OnOK();
  }
  EndDialog(kIdOk);
}

void PropertySheet::OnCancel() {
  for (PropertyPage* page : pages_) {
    if (page->pageCreated_) page->OnCancel();
  }
  EndDialog(kIdCancel);
}

void PropertySheet::OnCommand(int32_t id, Notify code) {
  if (id == kSheetTabId && code == Notify::TabChange) {
    Control* tab = Item(kSheetTabId);
    // When the switch is refused, the tab strip is moved back to the active page.
    if (tab && !SetActivePage(tab->Selection())) tab->SetSelection(active_);
    return;
  }
  Dialog::OnCommand(id, code);
}

Dialog* PropertySheet::ActivePane() {
  if (active_ < 0) return this;
  return pages_[static_cast<size_t>(active_)];
}

}  // namespace sis
