// The few dynamic-loading calls of the platform and the framework, on Win32:
// a library is an HMODULE, a symbol an export found with GetProcAddress.
// RTLD_DEFAULT stands for the executable's own module, where a host exports
// its entry points (ACTIONDLL), and nothing else: the plug-ins never bind to
// each other's exports. Only on the include path of the Windows build.
#ifndef SIS_WIN32_COMPAT_DLFCN_H
#define SIS_WIN32_COMPAT_DLFCN_H

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The platform's own LoadString and MessageBox keep their names.
#undef LoadString
#undef MessageBox

#define RTLD_NOW 2
#define RTLD_LOCAL 0
#define RTLD_DEFAULT nullptr

struct Dl_info {
  const char* dli_fname;  // path of the module holding the address
  void* dli_fbase;
  const char* dli_sname;
  void* dli_saddr;
};

namespace sis::win32 {
// Path of the module holding an address (kept per thread, as dladdr's).
inline const char* ModulePathOf(const void* address) {
  thread_local char path[MAX_PATH * 2];
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    return nullptr;
  const DWORD n = GetModuleFileNameA(module, path, sizeof path);
  if (n == 0 || n >= sizeof path) return nullptr;
  return path;
}
}  // namespace sis::win32

inline void* dlopen(const char* path, int) {
  // No error box from the system for a file that is not a library.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(previous);
  return reinterpret_cast<void*>(module);
}

inline void* dlsym(void* handle, const char* name) {
  HMODULE module = handle ? static_cast<HMODULE>(handle) : GetModuleHandleA(nullptr);
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

inline int dlclose(void* handle) { return FreeLibrary(static_cast<HMODULE>(handle)) ? 0 : -1; }

inline int dladdr(const void* address, Dl_info* info) {
  const char* path = sis::win32::ModulePathOf(address);
  if (!path) return 0;
  *info = Dl_info{path, nullptr, nullptr, nullptr};
  return 1;
}

#endif
