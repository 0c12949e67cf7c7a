/*
 * Windows forms of the POSIX calls that posix_compat.h declares: only the running program's own
 * path can be read as a link, and renames replace their target.
 */
#include "compat/posix_compat.h"

#include <windows.h>

#include <cstring>

namespace sis::win32 {

int ReadLink(const char* path, char* out, size_t size) {
  if (std::strcmp(path, "/proc/self/exe") != 0 || size == 0) return -1;
  const DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(size));
  // A count that reaches the buffer size means the path was cut short, so this fails rather than
  // return part of it.
  if (n == 0 || n >= size) return -1;
  for (DWORD i = 0; i < n; ++i)
    if (out[i] == '\\') out[i] = '/';
  return static_cast<int>(n);
}

int RenameReplacing(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

long ProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return static_cast<long>(info.dwNumberOfProcessors);
}

char* RealPath(const char* path) { return _fullpath(nullptr, path, 0); }

}  // namespace sis::win32
