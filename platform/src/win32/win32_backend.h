// The Win32 backend: dialogs drawn as real windows from the templates of the
// current resource module (every control kind of the platform, with the
// common controls for lists, tabs, sliders, spins and progress bars),
// property sheets, message boxes with their icons, the file-open dialog, help
// pop-ups, and the shared controls' colours, link cursor and pictures.
//
// The platform's controls keep the state; a window shows it. Each user action
// on a window is delivered as the headless backend delivers an answer
// (DeliverUserAction), then every control of the window is brought up to the
// state the dialog's handlers left.
#ifndef SIS_PLATFORM_WIN32_BACKEND_H
#define SIS_PLATFORM_WIN32_BACKEND_H

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sis/platform/backend.h"

namespace sis {

class Win32Backend : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;

  int MessageBox(BoxKind kind, const std::wstring& text) override;
  int RunModal(Dialog& dialog) override;
  void WindowShown(Dialog& dialog) override;
  void WindowHidden(Dialog& dialog) override;
  void WindowDestroyed(Dialog& dialog) override;
  bool FileOpen(const std::wstring& title, const std::wstring& filter, std::string& path) override;
  void Beep() override;
  int ShellOpen(const std::wstring& target) override;
  void HelpPopup(const std::wstring& text) override;
  ScreenSize DesktopSize() const override;

  // The window showing a created dialog (made when absent), or null when the
  // template cannot be drawn.
  HWND WindowOf(Dialog& dialog);
  // Client size in pixels that the dialog's template asks for.
  SIZE TemplateClientSize(Dialog& dialog);
  // The window's client area as a PNG file; false when it cannot be written.
  static bool SaveClientPng(HWND window, const std::string& path, bool& blank);

  struct Window;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  Window* Open(Dialog& dialog, HWND owner);
  void Close(Dialog& dialog);
  void BuildControls(Window& w);
  void Sync(Window& w);
  void ApplyScroll(Window& w);
  void Deliver(Window& w, int kind, int32_t control, int32_t value, const std::wstring& text);
  INT_PTR Handle(Window& w, UINT message, WPARAM wparam, LPARAM lparam);
  HBRUSH Brush(uint32_t color);

  std::map<Dialog*, std::unique_ptr<Window>> windows_;
  std::map<uint32_t, HBRUSH> brushes_;
  HFONT underlined_ = nullptr;
};

// The process's (library's) Win32 backend.
Win32Backend& Win32BackendInstance();

}  // namespace sis

#endif
