/*
 * Resolves resource ids for a plug-in. Each ResourceModule pairs its own built-in table with an
 * optional satellite library loaded at run time, and every lookup tries the satellite first,
 * falling back to the built-in entry. The module that serves the free functions is a thread-local
 * pointer that ModuleStateGuard sets for its lifetime and then restores, so guards nest and each
 * thread sees its own module. Without a guard in place, those functions find nothing.
 */
#include "sis/platform/module.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "sis/platform/library_file.h"
#include "sis/platform/text.h"

namespace sis {
namespace {

// The module of the export being served: the top of the guards' chain.
thread_local ResourceModule* tCurrent = nullptr;

const SisStringEntry* FindStringIn(const SisResourceData* data, int32_t id) {
  if (!data) return nullptr;
  const SisStringEntry* begin = data->strings;
  const SisStringEntry* end = data->strings + data->stringCount;
  const SisStringEntry* it =
      std::lower_bound(begin, end, id, [](const SisStringEntry& e, int32_t v) { return e.id < v; });
  return (it != end && it->id == id) ? it : nullptr;
}

const SisDialogEntry* FindDialogIn(const SisResourceData* data, int32_t id) {
  if (!data) return nullptr;
  for (int32_t i = 0; i < data->dialogCount; ++i) {
    if (data->dialogs[i].id == id) return &data->dialogs[i];
  }
  return nullptr;
}

const SisPictureEntry* FindPictureIn(const SisResourceData* data, int32_t id) {
  if (!data) return nullptr;
  for (int32_t i = 0; i < data->pictureCount; ++i) {
    if (data->pictures[i].id == id) return &data->pictures[i];
  }
  return nullptr;
}

// A satellite is its library's translation: the resource compiler gives it
// exactly the library's texts and dialogs. Another library's satellite
// (renamed, or copied over) carries other ones.
bool SameEntries(const SisResourceData* own, const SisResourceData* satellite) {
  // A module without a built-in table accepts any satellite.
  if (own == nullptr) return true;
  if (own->stringCount != satellite->stringCount || own->dialogCount != satellite->dialogCount) return false;
  for (int32_t i = 0; i < own->stringCount; ++i)
    if (!FindStringIn(satellite, own->strings[i].id)) return false;
  for (int32_t i = 0; i < own->dialogCount; ++i)
    if (!FindDialogIn(satellite, own->dialogs[i].id)) return false;
  return true;
}

}  // namespace

ResourceModule::ResourceModule(const SisResourceData* own, const void* anchor) : own_(own) {
  Dl_info info{};
  // The module's own path comes from the library that contains anchor; it stays empty when anchor
  // is null or cannot be resolved.
  if (anchor && dladdr(anchor, &info) != 0 && info.dli_fname) ownPath_ = info.dli_fname;
}

ResourceModule::~ResourceModule() { UnloadSatellite(); }

const std::string& ResourceModule::CurrentPath() const { return satellite_ ? satellitePath_ : ownPath_; }

VersionInfo ResourceModule::ReadVersion() const {
  VersionInfo v;
  const SisResourceData* data = Current();
  if (data && data->version) {
    // Only the most significant word pair of the product version is reported.
    v.productVersion = static_cast<int32_t>(data->version->productVersionMS);
    v.language = data->version->language;
  }
  return v;
}

bool ResourceModule::LoadSatellite(const std::string& path) {
  std::string why;
  if (!CheckLibraryFile(path, why)) return false;  // a damaged file would crash the loader
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  auto fn = reinterpret_cast<SisResourcesFn>(dlsym(handle, kSisResourcesSymbol));
  const SisResourceData* data = fn ? fn() : nullptr;
  // A library that lacks the entry point, has the wrong magic number or carries another library's
  // entries is closed and refused, and any satellite already loaded stays in place.
  if (!data || data->magic != kSisResourceMagic || !SameEntries(own_, data)) {
    dlclose(handle);
    return false;
  }
  // The previous satellite is unloaded only after the new one has passed every check.
  UnloadSatellite();
  satelliteHandle_ = handle;
  satellite_ = data;
  satellitePath_ = path;
  return true;
}

void ResourceModule::UnloadSatellite() {
  if (!satelliteHandle_) return;
  // The data pointer is cleared before dlclose, since the table lives in the library's memory.
  satellite_ = nullptr;
  dlclose(satelliteHandle_);
  satelliteHandle_ = nullptr;
  satellitePath_.clear();
}

bool ResourceModule::FindString(int32_t id, std::wstring& out) const {
  const SisStringEntry* e = FindStringIn(satellite_, id);
  if (!e) e = FindStringIn(own_, id);
  if (!e) return false;
  out = Utf8ToWide(e->text);
  return true;
}

const SisDialogEntry* ResourceModule::FindDialog(int32_t id) const {
  const SisDialogEntry* d = FindDialogIn(satellite_, id);
  return d ? d : FindDialogIn(own_, id);
}

const SisPictureEntry* ResourceModule::FindPicture(int32_t id) const {
  const SisPictureEntry* p = FindPictureIn(satellite_, id);
  return p ? p : FindPictureIn(own_, id);
}

// The previous module is saved so that the destructor can restore it; guards must end in the
// reverse order of their creation.
ModuleStateGuard::ModuleStateGuard(ResourceModule& module) : previous_(tCurrent) { tCurrent = &module; }

ModuleStateGuard::~ModuleStateGuard() { tCurrent = previous_; }

ResourceModule* CurrentModule() { return tCurrent; }

std::wstring LoadString(int32_t id) {
  std::wstring text;
  // With no current module, or with an unknown id, the result is empty.
  if (tCurrent) tCurrent->FindString(id, text);
  return text;
}

std::string LoadStringAnsi(int32_t id) { return WideToAnsi(LoadString(id)); }

bool HasString(int32_t id) {
  std::wstring text;
  return tCurrent && tCurrent->FindString(id, text);
}

std::string LocaleAbbreviation(int32_t locale) {
  switch (locale) {
    case 1036: return "FRA";
    case 1033: return "ENU";
    case 2057: return "ENG";
    case 1031: return "DEU";
    case 1040: return "ITA";
    case 3082: return "ESN";
    // A locale without an abbreviation gives an empty string.
    default: return {};
  }
}

}  // namespace sis
