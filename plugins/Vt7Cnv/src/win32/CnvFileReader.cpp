// Windows: the map file read in binary, and only when it is a file on disk
// (a pipe or a device chosen by mistake is refused, not waited for).
#include "CnvFileReader.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace vt7cnv {

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  struct Closer {
    HANDLE h;
    ~Closer() { CloseHandle(h); }
  } closer{file};
  if (GetFileType(file) != FILE_TYPE_DISK) return false;
  std::vector<uint8_t> data(limit + 1);
  size_t filled = 0;
  while (filled < data.size()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - filled, 1u << 20));
    if (!ReadFile(file, data.data() + filled, want, &n, nullptr)) return false;
    if (n == 0) break;
    filled += n;
  }
  data.resize(filled);
  bytes = std::move(data);
  return true;
}

}  // namespace vt7cnv
