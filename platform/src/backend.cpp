/*
 * Routes the platform's user-interface calls to one process-wide backend: the one given to
 * SetBackend, or else a headless backend built on first use. Each free function looks up the
 * current backend at call time, so a backend installed or cleared later takes effect on the next
 * call.
 */
#include "sis/platform/backend.h"

#include "sis/platform/headless_backend.h"
#include "sis/platform/shell.h"

namespace sis {
namespace {

Backend* gInstalled = nullptr;

}  // namespace

HeadlessBackend& DefaultHeadlessBackend() {
  static HeadlessBackend headless;
  return headless;
}

Backend::~Backend() = default;
void Backend::WindowDestroyed(Dialog&) {}
void Backend::Beep() {}
int Backend::ShellOpen(const std::wstring&) { return 2; }  // "file not found": no shell here
void Backend::HelpPopup(const std::wstring&) {}

ScreenSize Backend::DesktopSize() const { return {1024, 768}; }

void SetBackend(Backend* backend) { gInstalled = backend; }

Backend& CurrentBackend() { return gInstalled ? *gInstalled : DefaultHeadlessBackend(); }

const char* BoxKindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Error: return "error";
    case BoxKind::Warning: return "warning";
    case BoxKind::Question: return "question";
    case BoxKind::Information: return "information";
  }
  // Reached only for a value outside the enumerators.
  return "error";
}

int MessageBox(BoxKind kind, const std::wstring& text) {
  int answer = CurrentBackend().MessageBox(kind, text);
  // A question yields only kIdYes or kIdNo, with any other answer counting as No; every other kind
  // yields kIdOk, whatever the backend returned.
  if (kind == BoxKind::Question) return answer == kIdYes ? kIdYes : kIdNo;
  return kIdOk;
}

bool FileOpenDialog(const std::wstring& title, const std::wstring& filter, std::string& path) {
  return CurrentBackend().FileOpen(title, filter, path);
}

void Beep() { CurrentBackend().Beep(); }

int ShellOpen(const std::wstring& target) { return CurrentBackend().ShellOpen(target); }

void ShowHelpPopup(const std::wstring& text) { CurrentBackend().HelpPopup(text); }

ScreenSize DesktopSize() { return CurrentBackend().DesktopSize(); }

}  // namespace sis
