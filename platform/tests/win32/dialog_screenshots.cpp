// Opens one dialog of every plug-in that has dialogs with the Win32 backend,
// from the templates its satellite carries, and saves the window as a PNG:
// the test fails when a window cannot be drawn, shows nothing but one colour,
// or does not have its template's size. Each is then opened again cut to
// 100 pixels: it must scroll its controls over its whole height.
//
// usage: dialog_screenshots <plug-in folder> <folder for the PNG files>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sis/platform/backend.h"
#include "sis/platform/dialog.h"
#include "sis/platform/module.h"
#include "sis/platform/resource_data.h"
#include "win32_backend.h"

namespace {

// Keeps dispatching this thread's messages for about `milliseconds`, sleeping 10 ms between
// passes, so that a new window is painted and laid out before it is measured or captured.
void Pump(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  MSG msg;
  while (GetTickCount() < end) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

// The template with the most controls: the plug-in's main dialog.
const SisDialogEntry* MainDialog(const SisResourceData* data) {
  // Ties keep the earlier template. Templates with no controls or no width are never picked, so
  // null means no template qualifies.
  const SisDialogEntry* best = nullptr;
  for (int32_t i = 0; i < data->dialogCount; ++i) {
    const SisDialogEntry& d = data->dialogs[i];
    if (d.controlCount > 0 && d.cx > 0 && (!best || d.controlCount > best->controlCount)) best = &d;
  }
  return best;
}

// A dialog shown 100 pixels tall, whatever its height: the backend takes the
// scroll range from the window's real height.
class CutDialog : public sis::Dialog {
 public:
  explicit CutDialog(int32_t id) : Dialog(id) {}
  bool OnInitDialog() override {
    // The 100000 total is larger than any template. ScrollProblem nevertheless expects
    // ScrollMaximum() to equal the template height minus the 100 shown pixels.
    SetVerticalScroll(kShown, 100000, 10);
    return true;
  }
  static constexpr int32_t kShown = 100;
};

// Screen coordinate of the child's top edge, or 0 if GetWindowRect fails, since the rect starts
// zeroed.
int32_t TopOf(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  return r.top;
}

// Empty when the cut dialog scrolls as it should.
std::string ScrollProblem(sis::Win32Backend& backend, int32_t id) {
  // Built under whatever resources are current; main calls this inside its ModuleStateGuard block,
  // so the template comes from the plug-in being tested.
  CutDialog dialog(id);
  if (!dialog.Create()) return "not built";
  dialog.ShowWindow(true);
  HWND window = backend.WindowOf(dialog);
  Pump(50);
  std::string problem;
  RECT client{};
  if (window) GetClientRect(window, &client);
  HWND child = window ? GetWindow(window, GW_CHILD) : nullptr;
  // Pixels below the cut. For example, a template 340 pixels tall leaves 240 hidden.
  const int32_t hidden = backend.TemplateClientSize(dialog).cy - CutDialog::kShown;
  // Checks run in order: a missing child, then nothing to scroll, then the cut size and the scroll
  // range. Only the first failure is reported.
  if (!child) {
    problem = "no window";
  } else if (hidden <= 0) {
    // no taller than the cut: nothing to scroll
  } else if (client.bottom != CutDialog::kShown || dialog.ScrollMaximum() != hidden) {
    problem = "cut to " + std::to_string(client.bottom) + " pixels, scrolling " +
              std::to_string(dialog.ScrollMaximum()) + " of " + std::to_string(hidden);
  } else {
    const int32_t top = TopOf(child);
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    const int32_t paged = dialog.ScrollPosition();
    const int32_t movedByPage = top - TopOf(child);
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    const int32_t movedToBottom = top - TopOf(child);
    // With 240 hidden, a page must set the position to min(100, 240) = 100 and move the first
    // child up 100 pixels, and SB_BOTTOM must move it up 240 and leave the scroll position at 240.
    // With 60 hidden, a page moves only 60.
    if (paged != std::min(CutDialog::kShown, hidden) || movedByPage != paged ||
        movedToBottom != hidden || GetScrollPos(window, SB_VERT) != hidden) {
      problem = "a page moved the controls " + std::to_string(movedByPage) + " pixels (position " +
                std::to_string(paged) + "), the bottom " + std::to_string(movedToBottom) + " of " +
                std::to_string(hidden);
    }
  }
  // Reached on every path once the dialog is created, so no cut window outlives the check.
  dialog.DestroyWindow();
  return problem;
}

}  // namespace

// Exits with 2 on wrong usage, and with 1 when no satellite is found, when any fault occurs, or
// when no dialog was shown.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dialog_screenshots <plug-in folder> <folder for the PNG files>\n");
    return 2;
  }
  const std::string plugins = argv[1];
  const std::string out = argv[2];
  CreateDirectoryA(out.c_str(), nullptr);
  sis::Win32Backend& backend = sis::Win32BackendInstance();
  sis::SetBackend(&backend);
  int shown = 0;
  int faults = 0;
  WIN32_FIND_DATAA found;
  // Only files ending in FRA.dll are listed. All names are collected, and the search handle
  // closed, before any library is loaded.
  HANDLE search = FindFirstFileA((plugins + "/*FRA.dll").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    std::printf("FAIL no satellite in %s\n", plugins.c_str());
    return 1;
  }
  std::vector<std::string> names;
  do {
    names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string& file : names) {
    // Drops the 7 characters of "FRA.dll", so "EtaVt6FRA.dll" gives "EtaVt6".
    const std::string plugin = file.substr(0, file.size() - 7);  // without FRA.dll
    HMODULE library = LoadLibraryA((plugins + "/" + file).c_str());
    // The cast goes through a plain function-pointer type to turn GetProcAddress's result into
    // SisResourcesFn.
    auto resources = library ? reinterpret_cast<SisResourcesFn>(
                                   reinterpret_cast<void (*)()>(GetProcAddress(library, kSisResourcesSymbol)))
                             : nullptr;
    const SisResourceData* data = resources ? resources() : nullptr;
    // A library that exports the symbol but whose data has a different magic value is reported
    // like one without resources.
    if (!data || data->magic != kSisResourceMagic) {
      std::printf("FAIL %s: no resources\n", plugin.c_str());
      ++faults;
      continue;
    }
    const SisDialogEntry* tpl = MainDialog(data);
    if (!tpl) {
      std::printf("--   %s: no dialog\n", plugin.c_str());
      continue;
    }
    {
      // The block ends module and guard before FreeLibrary unloads the data they point at. It also
      // keeps ScrollProblem's dialog under the same module.
      sis::ResourceModule module(data, nullptr);
      sis::ModuleStateGuard guard(module);
      sis::Dialog dialog(tpl->id);
      if (!dialog.Create()) {
        std::printf("FAIL %s: template %d not built\n", plugin.c_str(), tpl->id);
        ++faults;
        continue;
      }
      dialog.ShowWindow(true);
      HWND window = backend.WindowOf(dialog);
      if (window) SetForegroundWindow(window);
      Pump(400);
      // The template's client size is compared with the real client rectangle, which is measured
      // after the 400 ms pump.
      const SIZE expected = backend.TemplateClientSize(dialog);
      RECT client{};
      if (window) GetClientRect(window, &client);
      bool blank = true;
      const std::string png = out + "/" + plugin + "-" + std::to_string(tpl->id) + ".png";
      const bool saved = window && sis::Win32Backend::SaveClientPng(window, png, blank);
      int controls = 0;
      if (window) {
        // Counts only the window's direct children, to compare with the template's control count.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++controls;
      }
      std::string problem;
      if (!saved) {
        problem = "no screenshot";
      } else if (blank) {
        problem = "blank window";
      } else if (client.right != expected.cx || client.bottom != expected.cy) {
        problem = "window " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + ", template " +
                  std::to_string(expected.cx) + "x" + std::to_string(expected.cy);
      } else if (controls != tpl->controlCount) {
        problem = std::to_string(controls) + " controls shown of " + std::to_string(tpl->controlCount);
      }
      // Counted even when the dialog fails, because the exit status only needs at least one dialog
      // to have been shown.
      ++shown;
      if (problem.empty()) {
        std::printf("ok   %s: template %d, %ldx%ld pixels, %d controls, %s\n", plugin.c_str(), tpl->id, client.right,
                    client.bottom, controls, png.c_str());
      } else {
        std::printf("FAIL %s: template %d: %s\n", plugin.c_str(), tpl->id, problem.c_str());
        ++faults;
      }
      // Destroyed before the cut copy is built from the same template, so only one instance exists
      // at a time.
      dialog.DestroyWindow();
      const std::string scroll = ScrollProblem(backend, tpl->id);
      if (!scroll.empty()) {
        std::printf("FAIL %s: template %d cut to 100 pixels: %s\n", plugin.c_str(), tpl->id, scroll.c_str());
        ++faults;
      }
    }
    FreeLibrary(library);
  }
  std::printf("%d dialogs shown, %d faults\n", shown, faults);
  // A folder whose satellites hold no dialogs at all still fails, because shown stays 0.
  return faults == 0 && shown > 0 ? 0 : 1;
}
