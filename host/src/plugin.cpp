/*
 * Opens a shared library after confirming the file exists and passes a library-file check, keeps
 * the dlopen handle until the object is destroyed, and looks up functions by name. Each lookup,
 * found or not, is cached, and only function symbols defined in the library itself are returned.
 */
#include "sis/host/plugin.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "sis/platform/library_file.h"

namespace sis::host {

// The checks run in this order so that a missing file, an unreadable file, a file the check
// rejects and a dlopen failure each get their own message. RTLD_NOW resolves every symbol at load,
// so an unresolved dependency fails here instead of at the first call. RTLD_LOCAL keeps this
// library's symbols out of the lookup of libraries loaded later.
std::unique_ptr<LoadedPlugin> LoadedPlugin::Open(const std::string& path, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (error)
      *error = errno == ENOENT ? "missing library " + path : "cannot read library " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::string why;
  if (!sis::CheckLibraryFile(path, why)) {
    if (error) *error = "cannot load " + path + ": " + why;
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    if (error) *error = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
    return nullptr;
  }
  // The constructor is not public to callers here, so the object is built with new rather than
  // make_unique.
  std::unique_ptr<LoadedPlugin> p(new LoadedPlugin);
  p->handle_ = handle;
  p->path = path;
  return p;
}

LoadedPlugin::~LoadedPlugin() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* LoadedPlugin::Symbol(const std::string& name) {
  auto it = symbols_.find(name);
  if (it != symbols_.end()) return it->second;
  // dlsym on the handle also searches the library's dependencies: keep only
  // a function defined in the library itself.
  void* sym = dlsym(handle_, name.c_str());
  link_map* own = nullptr;
  void* where = nullptr;  // the object holding the symbol
  void* symbolEntry = nullptr;  // its symbol table entry
  Dl_info info{};
  const bool mine = sym != nullptr && dlinfo(handle_, RTLD_DI_LINKMAP, &own) == 0 &&
                    dladdr1(sym, &info, &where, RTLD_DL_LINKMAP) != 0 && where == own &&
                    dladdr1(sym, &info, &symbolEntry, RTLD_DL_SYMENT) != 0 && symbolEntry != nullptr;
  // Anything that is not a function or an indirect function, such as a data object, a symbol from
  // a dependency or a failed lookup, is cached as null.
  const unsigned type = mine ? ELF64_ST_TYPE(static_cast<const ElfW(Sym)*>(symbolEntry)->st_info) : STT_NOTYPE;
  if (type != STT_FUNC && type != STT_GNU_IFUNC) sym = nullptr;
  symbols_.emplace(name, sym);
  return sym;
}

}  // namespace sis::host
