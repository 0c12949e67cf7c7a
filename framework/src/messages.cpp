/*
 * Composes and shows message boxes headed by the machine name. It also maps framework text ids and
 * host error codes to the plug-in's string resources.
 */
#include "sis/framework/messages.h"

#include "sis/abi/host_codes.h"
#include "sis/framework/host_message_ids.h"
#include "sis/platform/module.h"

namespace sis {

namespace {
// Each plug-in library links its own copy of the framework, so this is per plug-in.
int32_t frameworkTextBase = kFrameworkTextBase;
}  // namespace

void SetFrameworkTextBase(int32_t base) { frameworkTextBase = base; }

// Shifts an id from the default base to this plug-in's base; e.g. kFrameworkTextBase + 3 becomes
// base + 3.
int32_t FrameworkText(int32_t id) { return id - kFrameworkTextBase + frameworkTextBase; }

std::wstring Compose(std::initializer_list<std::wstring> parts) {
  std::wstring out;
  for (const auto& p : parts) out += p;
  return out;
}

int32_t HostErrorStringId(int32_t code) {
  return FrameworkText([code] {
    switch (code) {
    case code::kDataError: return res::kDataError;
    case code::kTargetError: return res::kTargetError;
    case code::kActionError: return res::kActionError;
    case code::kAccessRights: return res::kAccessRights;
    case code::kTransferError: return res::kTransferError;
    case code::kInternalError: return res::kInternalError;
    // Codes not listed give the unknown-error text.
    default: return res::kUnknownError;
    }
  }());
}

int ShowMessage(BoxKind kind, const std::wstring& machine, std::initializer_list<std::wstring> lines) {
  std::wstring text = machine;
  // The machine name is the first line, and each given line follows a break.
  for (const auto& line : lines) text += kLineBreak + line;
  return MessageBox(kind, text);
}

int ShowMessageIds(BoxKind kind, const std::wstring& machine, std::initializer_list<int32_t> ids) {
  std::wstring text = machine;
  for (int32_t id : ids) text += kLineBreak + LoadString(id);
  return MessageBox(kind, text);
}

std::wstring TextLines(std::span<const int32_t> ids) {
  std::wstring text;
  // A break goes only between texts, not before the first.
  for (const int32_t id : ids) text += (text.empty() ? L"" : kLineBreak) + LoadString(id);
  return text;
}

}  // namespace sis
