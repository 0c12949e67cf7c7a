// Plug-in libraries on Windows: LoadLibrary and GetProcAddress. A DLL's
// export table holds only its own exports, so a name found there is the
// plug-in's own.
#include "sis/host/plugin.h"

#include <windows.h>

#include <sys/stat.h>

#include "sis/platform/library_file.h"

namespace sis::host {

namespace {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = n && text ? std::string(text, n) : "error " + std::to_string(code);
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace

std::unique_ptr<LoadedPlugin> LoadedPlugin::Open(const std::string& path, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (error) *error = "missing library " + path;
    return nullptr;
  }
  std::string why;
  if (!sis::CheckLibraryFile(path, why)) {
    if (error) *error = "cannot load " + path + ": " + why;
    return nullptr;
  }
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The library's own folder is searched for what it needs, not the host's.
  HMODULE handle = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(previous);
  if (handle == nullptr) {
    if (error) *error = "cannot load " + path + ": " + SystemMessage(GetLastError());
    return nullptr;
  }
  std::unique_ptr<LoadedPlugin> p(new LoadedPlugin);
  p->handle_ = handle;
  p->path = path;
  return p;
}

LoadedPlugin::~LoadedPlugin() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* LoadedPlugin::Symbol(const std::string& name) {
  auto it = symbols_.find(name);
  if (it != symbols_.end()) return it->second;
  void* sym = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
  symbols_.emplace(name, sym);
  return sym;
}

}  // namespace sis::host
