// Each plug-in DLL carries its own copy of the platform; the trial host offers
// them its user interface through this export, so that the host's scripted
// interface (or its one headless log and answers file) serves every plug-in,
// as the shared platform library does on Linux. With SIS_UI=win32 it offers
// none, and the plug-ins show real windows.
#include <cstdlib>
#include <cstring>

#include "sis/platform/backend.h"
#include "sis/platform/headless_backend.h"

extern "C" __declspec(dllexport) sis::Backend* SisHostBackend() {
  if (sis::Backend* installed = sis::InstalledBackend()) return installed;
  const char* ui = std::getenv("SIS_UI");
  if (ui != nullptr && std::strcmp(ui, "win32") == 0) return nullptr;
  return &sis::DefaultHeadlessBackend();
}
