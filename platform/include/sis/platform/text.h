// Text conversions. Inside the suite texts are wide (one wchar_t per code point)
// or UTF-8; texts on the host boundary are Windows-1252 bytes ("ANSI").
#ifndef SIS_PLATFORM_TEXT_H
#define SIS_PLATFORM_TEXT_H

#include <string>
#include <string_view>

#include "sis/platform/export.h"

namespace sis {

SIS_PLATFORM_API std::wstring AnsiToWide(std::string_view ansi);
// Characters without a Windows-1252 byte become '?'.
SIS_PLATFORM_API std::string WideToAnsi(std::wstring_view wide);
SIS_PLATFORM_API std::wstring Utf8ToWide(std::string_view utf8);
SIS_PLATFORM_API std::string WideToUtf8(std::wstring_view wide);
// Windows-1252 bytes as UTF-8; the five bytes the code page leaves
// unassigned become U+FFFD.
SIS_PLATFORM_API std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 to Windows-1252 bytes for texts that must cross the host boundary
// unchanged. False (out unchanged) when the text is not well-formed UTF-8
// (cut short, overlong, a surrogate, beyond U+10FFFF), holds a NUL, or holds a
// character that Windows-1252 cannot encode.
SIS_PLATFORM_API bool Utf8ToAnsiStrict(std::string_view utf8, std::string& out);
// Upper case for the Latin letters that Windows-1252 can hold.
SIS_PLATFORM_API std::wstring UpperWide(std::wstring_view wide);

}  // namespace sis

#endif
