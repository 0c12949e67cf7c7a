/*
 * Implements the learning dialog. The show methods write into controls found by resource id. A
 * Clicked notification on Start, Continue or Stop becomes the matching call on the DialogEvents
 * given at construction.
 */
#include "CSisCalAprDialog.h"

#include <memory>
#include <optional>

#include "resource_ids.h"

namespace res = vt6apr::res;

CSisCalAprDialog::CSisCalAprDialog(apr::DialogEvents& events, sis::ResourceModule* module)
    : sis::Dialog(res::kLearningDialog), events_(events), module_(module) {}

void CSisCalAprDialog::SetText(int32_t id, const std::wstring& text) {
  // A control the dialog template lacks is skipped without error.
  if (sis::Control* c = Item(id)) c->SetText(text);
}

void CSisCalAprDialog::ShowHelp(const std::wstring& text) { SetText(res::kHelp, text); }

void CSisCalAprDialog::ShowState(const std::wstring& text) { SetText(res::kState, text); }

void CSisCalAprDialog::EnableStart(bool start, bool resume) {
  if (sis::Control* c = Item(res::kStart)) c->Enable(start);
  if (sis::Control* c = Item(res::kContinue)) c->Enable(resume);
}

void CSisCalAprDialog::OnCommand(int32_t id, sis::Notify code) {
  if (code != sis::Notify::Clicked) return;
  std::optional<sis::ModuleStateGuard> guard;
  // The plug-in's resources are made current only when a module was given.
  if (module_) guard.emplace(*module_);
  // Any exception from a handler is dropped here, so none leaves the window's message handling.
  try {
    if (id == res::kStart) {
      events_.OnStart();
    } else if (id == res::kContinue) {
      events_.OnContinue();
    } else if (id == res::kStop) {
      events_.OnStop();
    }
  } catch (...) {
  }
}

// Closing the window, for example with Escape or the close box, runs the same path as the Stop
// button.
void CSisCalAprDialog::OnCancel() { OnCommand(res::kStop, sis::Notify::Clicked); }
