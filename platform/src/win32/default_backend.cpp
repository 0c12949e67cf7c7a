// Windows: a plug-in library has its own copy of the platform. Its backend is
// the one its host process offers (a trial or batch host exports
// SisHostBackend); else the headless one when SIS_UI_LOG or SIS_UI_ANSWERS is
// set (tests, a batch host); else real Win32 windows.
#include "default_backend.h"

#include <windows.h>

#include <cstdlib>

#include "sis/platform/headless_backend.h"
#include "win32_backend.h"

namespace sis {

Backend& DefaultBackend() {
  using HostBackendFn = Backend* (*)();
  static const auto offered = reinterpret_cast<HostBackendFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(nullptr), "SisHostBackend")));
  if (offered != nullptr) {
    if (Backend* backend = offered()) return *backend;
  }
  if (std::getenv("SIS_UI_LOG") != nullptr || std::getenv("SIS_UI_ANSWERS") != nullptr) return DefaultHeadlessBackend();
  return Win32BackendInstance();
}

}  // namespace sis
