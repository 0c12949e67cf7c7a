// Message texts: composition and the boxes every plug-in shows.
// Every box names the machine on its first line; texts are joined by "\n",
// titles by " ". Texts come from the current module's string table.
#ifndef SIS_FRAMEWORK_MESSAGES_H
#define SIS_FRAMEWORK_MESSAGES_H

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "sis/platform/message_box.h"

namespace sis {

inline constexpr const wchar_t* kLineBreak = L"\n";
inline constexpr const wchar_t* kTitleJoiner = L" ";

// The number the framework's texts start from in the shared resources
// (the host error texts, "another action running" and the rest).
inline constexpr int32_t kFrameworkTextBase = 17000;
// A plug-in whose own texts take those numbers includes the framework's texts
// shifted to another base (its script's INCLUDE ... OFFSET) and sets that base
// here once, at library start; it holds for the whole library.
void SetFrameworkTextBase(int32_t base);
// The number of the framework's text `id` (a sis::res string) in this library.
int32_t FrameworkText(int32_t id);

// Concatenation of wide texts.
std::wstring Compose(std::initializer_list<std::wstring> parts);
// The string-table number of the host error text for an ACTIONDLL result
// (one of the framework's texts, named in sis/framework/host_message_ids.h).
int32_t HostErrorStringId(int32_t code);
// A box: machine name, "\n", then the lines joined by "\n".
int ShowMessage(BoxKind kind, const std::wstring& machine, std::initializer_list<std::wstring> lines);
// The same with string-table texts.
int ShowMessageIds(BoxKind kind, const std::wstring& machine, std::initializer_list<int32_t> ids);
// String-table texts, one per line (a report line listing faults).
std::wstring TextLines(std::span<const int32_t> ids);

}  // namespace sis

#endif
