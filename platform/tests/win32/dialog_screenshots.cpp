// Opens one dialog of every plug-in that has dialogs with the Win32 backend,
// from the templates its satellite carries, and saves the window as a PNG:
// the test fails when a window cannot be drawn, shows nothing but one colour,
// or does not have its template's size.
//
// usage: dialog_screenshots <plug-in folder> <folder for the PNG files>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sis/platform/backend.h"
#include "sis/platform/dialog.h"
#include "sis/platform/module.h"
#include "sis/platform/resource_data.h"
#include "win32_backend.h"

namespace {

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
  const SisDialogEntry* best = nullptr;
  for (int32_t i = 0; i < data->dialogCount; ++i) {
    const SisDialogEntry& d = data->dialogs[i];
    if (d.controlCount > 0 && d.cx > 0 && (!best || d.controlCount > best->controlCount)) best = &d;
  }
  return best;
}

}  // namespace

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
    const std::string plugin = file.substr(0, file.size() - 7);  // without FRA.dll
    HMODULE library = LoadLibraryA((plugins + "/" + file).c_str());
    auto resources = library ? reinterpret_cast<SisResourcesFn>(
                                   reinterpret_cast<void (*)()>(GetProcAddress(library, kSisResourcesSymbol)))
                             : nullptr;
    const SisResourceData* data = resources ? resources() : nullptr;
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
      const SIZE expected = backend.TemplateClientSize(dialog);
      RECT client{};
      if (window) GetClientRect(window, &client);
      bool blank = true;
      const std::string png = out + "/" + plugin + "-" + std::to_string(tpl->id) + ".png";
      const bool saved = window && sis::Win32Backend::SaveClientPng(window, png, blank);
      int controls = 0;
      if (window) {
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
      ++shown;
      if (problem.empty()) {
        std::printf("ok   %s: template %d, %ldx%ld pixels, %d controls, %s\n", plugin.c_str(), tpl->id, client.right,
                    client.bottom, controls, png.c_str());
      } else {
        std::printf("FAIL %s: template %d: %s\n", plugin.c_str(), tpl->id, problem.c_str());
        ++faults;
      }
      dialog.DestroyWindow();
    }
    FreeLibrary(library);
  }
  std::printf("%d dialogs shown, %d faults\n", shown, faults);
  return faults == 0 && shown > 0 ? 0 : 1;
}
