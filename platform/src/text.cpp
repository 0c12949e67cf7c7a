/*
 * Converts text between Windows-1252 bytes, UTF-8 and wide strings, and uppercases wide text.
 * Every decoding of a byte from 0x80 to 0x9F goes through kCp1252High. AnsiToUtf8, AnsiToWide,
 * Utf8ToWide and WideToUtf8 write through Converted into a buffer sized for the worst case, while
 * Utf8ToAnsiStrict and WideToAnsi append to a reserved string. The lenient conversions put U+FFFD
 * or '?' in place of what they cannot map. Utf8ToAnsiStrict instead fails as a whole on the first
 * sequence that is malformed or has no Windows-1252 byte.
 */
#include "sis/platform/text.h"

namespace sis {
namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes the UTF-8 bytes of `c` at `p` (room for 4); returns the end.
char* PutUtf8(char* p, char32_t c) {
  // Each branch takes the code points that need the next longer sequence: U+00E9 is below 0x800,
  // so it becomes 0xC0|3 = C3 followed by 0x80|0x29 = A9.
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

// Texts are converted into a buffer sized for the longest result, written
// through a pointer and cut to length: no growth and no per-character checks.
// A result that uses less than half of it gives the rest back, as callers
// may keep it for long (titles, labels).
template <typename Out, typename Write>
Out Converted(size_t most, Write write) {
  Out out;
  // Sizing up front lets write fill the buffer through a raw pointer, and the second resize keeps
  // only what the returned end pointer covers.
  out.resize(most);
  out.resize(static_cast<size_t>(write(out.data()) - out.data()));
  // For ten ASCII bytes, AnsiToUtf8 asks for 30 and writes 10; 20 is below a capacity of at least
  // 30, so the string is shrunk.
  if (out.size() * 2 < out.capacity()) out.shrink_to_fit();
  return out;
}

// One well-formed UTF-8 sequence at the start of `s`: its length (1 to 4), or
// 0 when it is cut short, overlong, a surrogate or beyond U+10FFFF.
size_t DecodeStrict(std::string_view s, char32_t& c) {
  if (s.empty()) return 0;
  const auto b = static_cast<unsigned char>(s[0]);
  size_t extra = 0;
  char32_t min = 0;
  if (b < 0x80) {
    c = b;
    return 1;
  } else if ((b >> 5) == 6) {
    extra = 1, c = b & 0x1F, min = 0x80;
  } else if ((b >> 4) == 14) {
    extra = 2, c = b & 0x0F, min = 0x800;
  } else if ((b >> 3) == 30) {
    extra = 3, c = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // All continuation bytes must be present, so a three-byte lead with only two bytes left returns
  // 0.
  if (s.size() <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto nb = static_cast<unsigned char>(s[k]);
    if ((nb & 0xC0) != 0x80) return 0;
    c = (c << 6) | (nb & 0x3F);
  }
  // This rejects overlong forms: C0 80 decodes to 0, below the 0x80 minimum of a two-byte
  // sequence.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return extra + 1;
}

// The Windows-1252 byte of a code point; false when there is none (or for NUL).
bool EncodeAnsi(char32_t c, char& out) {
  // Refusing NUL makes Utf8ToAnsiStrict fail on any text that holds a zero character.
  if (c == 0) return false;
  // ASCII and 0xA0..0xFF map to the same byte value, so only 0x80..0x9F needs the table.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    out = static_cast<char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] != 0 && kCp1252High[i] == c) {
      out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  // Three bytes per input byte covers the longest result, because every value written here is
  // below U+10000.
  return Converted<std::string>(3 * ansi.size(), [ansi](char* p) {
    for (char ch : ansi) {
      const auto b = static_cast<unsigned char>(ch);
      char32_t c = b;
      // An unassigned byte becomes U+FFFD.
      if (b >= 0x80 && b < 0xA0) c = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
      p = PutUtf8(p, c);
    }
    return p;
  });
}

// out is assigned only on success, so a failing call leaves the caller's string as it was; the
// result holds one byte per decoded sequence.
bool Utf8ToAnsiStrict(std::string_view utf8, std::string& out) {
  std::string result;
  result.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const size_t length = DecodeStrict(utf8.substr(i), c);
    char byte = 0;
    if (length == 0 || !EncodeAnsi(c, byte)) return false;
    result += byte;
    i += length;
  }
  out = std::move(result);
  return true;
}

std::wstring AnsiToWide(std::string_view ansi) {
  // One wide character per byte. Here an unassigned byte keeps its own value instead of becoming
  // U+FFFD, and WideToAnsi turns it back into the same byte.
  return Converted<std::wstring>(ansi.size(), [ansi](wchar_t* p) {
    for (char ch : ansi) {
      auto b = static_cast<unsigned char>(ch);
      char32_t c = b;
      if (b >= 0x80 && b < 0xA0) c = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : b;
      *p++ = static_cast<wchar_t>(c);
    }
    return p;
  });
}

std::string WideToAnsi(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (wchar_t wc : wide) {
    auto c = static_cast<char32_t>(wc);
    const bool unassigned = c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] == 0;
    if (c < 0x80 || (c >= 0xA0 && c < 0x100) || unassigned) {
      out += static_cast<char>(c);
      continue;
    }
    // A character found in no slot of the table becomes '?'.
    char mapped = '?';
    for (int i = 0; i < 32; ++i) {
      if (kCp1252High[i] == c) mapped = static_cast<char>(0x80 + i);
    }
    out += mapped;
  }
  return out;
}

std::wstring Utf8ToWide(std::string_view utf8) {
  // There are never more wide characters than input bytes, because each step consumes at least one
  // byte.
  return Converted<std::wstring>(utf8.size(), [utf8](wchar_t* p) {
    size_t i = 0;
    while (i < utf8.size()) {
      auto b = static_cast<unsigned char>(utf8[i]);
      if (b < 0x80) {
        *p++ = static_cast<wchar_t>(b);
        ++i;
        continue;
      }
      int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
      // The test needs i + extra to stay below the size, so that every continuation byte exists; a
      // lone or cut-short lead gives one U+FFFD, and decoding resumes at the next byte.
      if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) {  // malformed or truncated
        *p++ = L'\uFFFD';
        ++i;
        continue;
      }
      char32_t c = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
      bool ok = true;
      for (int k = 1; k <= extra; ++k) {
        auto nb = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
        if ((nb & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (nb & 0x3F);
      }
      // Only the lead byte is skipped after a bad continuation byte, so the byte that follows it
      // is decoded on its own.
      if (!ok) {
        *p++ = L'\uFFFD';
        ++i;
        continue;
      }
      *p++ = static_cast<wchar_t>(c);
      i += static_cast<size_t>(extra) + 1;
    }
    return p;
  });
}

std::string WideToUtf8(std::wstring_view wide) {
  // Four bytes per wide character covers PutUtf8's longest output.
  return Converted<std::string>(4 * wide.size(), [wide](char* p) {
    for (wchar_t wc : wide) p = PutUtf8(p, static_cast<char32_t>(wc));
    return p;
  });
}

std::wstring UpperWide(std::wstring_view wide) {
  std::wstring out(wide);
  for (wchar_t& c : out) {
    if (c >= L'a' && c <= L'z') {
      c = static_cast<wchar_t>(c - 32);
    } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
      c = static_cast<wchar_t>(c - 32);
    } else if (c == 0xFF) {
      c = 0x178;
    } else if (c == 0x153 || c == 0x161 || c == 0x17E) {
      c = static_cast<wchar_t>(c - 1);
    }
  }
  return out;
}

}  // namespace sis
