/*
 * Base of a plug-in application. Construction declares the plug-in's own send codes and its
 * framework text base. Handshake answers the host's record with the product version and the chosen
 * language, loading a satellite resource file when French is asked for.
 */
#include "sis/framework/plugin_app.h"

#include "sis/abi/host_codes.h"
#include "sis/framework/host_memory.h"
#include "sis/framework/messages.h"

namespace sis {

AppBase::AppBase(const char* registrationName, const SisResourceData* resources, const void* anchor,
                 FrameTexts texts, std::span<const code::SentData> ownCodes)
    : texts_(texts), registrationName_(registrationName), module_(resources, anchor) {
  host_.DeclareOwnCodes(ownCodes);
  SetFrameworkTextBase(texts.frameworkBase);
}

std::string AppBase::SatellitePath(const std::string& ownPath, int32_t locale) {
  const std::string abbreviation = LocaleAbbreviation(locale);
  if (abbreviation.size() != 3 || ownPath.empty()) return {};
  // The last "." of the file name; directories may hold dots too.
  const size_t slash = ownPath.rfind('/');
  const size_t dot = ownPath.rfind('.');
  // With no dot in the file name the abbreviation is appended, e.g. "/a.d/plug" gives
  // "/a.d/plugXYZ"; otherwise it goes before the extension, so "/a/plug.so" gives "/a/plugXYZ.so".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return ownPath + abbreviation;
  return ownPath.substr(0, dot) + abbreviation + ownPath.substr(dot);
}

void AppBase::Handshake(HostBuffer* record) {
  ModuleStateGuard guard(module_);
  if (!record) return;
  // The host keeps ownership of what it put in the record.
  const int32_t id = (record->count == -1 && record->data) ? *static_cast<const int32_t*>(record->data) : 0;
  int32_t reply[2] = {0, 0};

  bool versionOk = false;
  {
    HostReply version;
    const int32_t result = host_.Call(id, code::kHostVersion, "", version.get());
    versionOk = result == code::kOk && version.IsInt() && version.Int() >= kMinHostVersion;
  }
  // A failed or too-old version check answers {0, 0} without registering.
  if (versionOk) {
    host_.SendInt(id, code::kRegister, registrationName_.c_str(), 1);
    const VersionInfo own = module_.ReadVersion();
    int32_t language = own.language;
    HostReply hostLanguage;
    if (host_.Call(id, code::kHostLanguage, "", hostLanguage.get()) == code::kOk && hostLanguage.IsInt() &&
        hostLanguage.Int() != own.language) {
      // A different host language is taken as it is, except French, which is used only if its
      // satellite file loads.
      if (hostLanguage.Int() != kLanguageFrench) {
        language = hostLanguage.Int();
      } else {
        const std::string path = SatellitePath(module_.OwnPath(), kLanguageFrench);
        if (!path.empty() && module_.LoadSatellite(path)) language = kLanguageFrench;
      }
    }
    reply[0] = own.productVersion;
    reply[1] = language;
    language_ = language;
  }
  auto* data = static_cast<int32_t*>(HostAllocate(sizeof reply));
  if (data) std::memcpy(data, reply, sizeof reply);
  // The record is pointed at an 8-byte block from HostAllocate, or at null with count 0 when that
  // allocation fails.
  record->count = data ? 8 : 0;
  record->data = data;
}

char* AllocateText(const std::string& text, TextAlloc alloc) {
  // The caller must free the text with the matching release, HostReleaseArray or HostRelease.
  char* out = alloc == TextAlloc::ArrayNew ? HostAllocateArray(text.size() + 1)
                                           : static_cast<char*>(HostAllocate(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace sis
