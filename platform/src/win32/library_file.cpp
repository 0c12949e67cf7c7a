// A satellite is checked before it is loaded: a Windows library (PE) whose
// headers and sections all lie within the file.
#include "sis/platform/library_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace sis {
namespace {

// Reads a field in host byte order at any offset, aligned or not; the caller must first check that
// the offset plus the field's size lies within bytes.
template <class T>
T At(const std::vector<char>& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

bool CheckLibraryFile(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be opened";
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint64_t size = bytes.size();
  if (size < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') {
    why = "not a Windows library";
    return false;
  }
  const uint32_t pe = At<uint32_t>(bytes, 0x3C);
  // Once pe + 24 fits, the reads at pe + 6, pe + 20 and pe + 22 all lie in the file; the 64-bit
  // sum keeps a huge offset at 0x3C from wrapping.
  if (uint64_t{pe} + 24 > size || std::memcmp(bytes.data() + pe, "PE\0\0", 4) != 0) {
    why = "cut short: no PE header";
    return false;
  }
  const uint16_t sections = At<uint16_t>(bytes, pe + 6);
  const uint16_t optionalSize = At<uint16_t>(bytes, pe + 20);
  const uint16_t characteristics = At<uint16_t>(bytes, pe + 22);
  if ((characteristics & 0x2000) == 0) {  // IMAGE_FILE_DLL
    why = "not a Windows library";
    return false;
  }
  const uint64_t table = uint64_t{pe} + 24 + optionalSize;
  // Example: a PE header at 0x80 with a 0xF0-byte optional header puts the table at 0x188, so
  // three 40-byte entries must end by 0x200.
  if (table + uint64_t{sections} * 40 > size) {
    why = "cut short: section table past the end";
    return false;
  }
  for (uint16_t i = 0; i < sections; ++i) {
    const uint64_t entry = table + uint64_t{i} * 40;
    const uint32_t rawSize = At<uint32_t>(bytes, entry + 16);
    const uint32_t rawOffset = At<uint32_t>(bytes, entry + 20);
    // Sections with no raw data take no room in the file and are not checked.
    if (rawSize != 0 && uint64_t{rawOffset} + rawSize > size) {
      why = "cut short: a section past the end";
      return false;
    }
  }
  return true;
}

}  // namespace sis
