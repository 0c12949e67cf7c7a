/*
 * Checks a file as an ELF object before it is handed to the loader. It opens and stats the file,
 * reads the identification bytes to choose the 32- or 64-bit layout, then CheckTables reads the
 * ELF header and the program and section header tables and compares every extent with the file's
 * size. Each failure returns false with a short reason in why, and File's destructor closes the
 * descriptor on every path.
 */
#include "sis/platform/library_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sis {
namespace {

struct File {
  int fd = -1;
  ~File() {
    if (fd >= 0) close(fd);
  }
};

bool ReadAt(int fd, void* out, size_t size, uint64_t offset) {
  auto* p = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
    // An interrupted read is retried; end of file (0) or any other error fails, so a short file
    // cannot satisfy the request.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n, size -= static_cast<size_t>(n), offset += static_cast<uint64_t>(n);
  }
  return true;
}

// [offset, offset + count * size) within the file, without overflow.
bool Within(uint64_t offset, uint64_t count, uint64_t size, uint64_t fileSize) {
  // The product is checked for overflow before it is formed. Example: offset 64, count 3 and size
  // 56 end at 232, which fits a file of 232 bytes or more.
  if (count != 0 && size > (UINT64_MAX - offset) / count) return false;
  return offset + count * size <= fileSize;
}

std::string Bytes(uint64_t n) { return std::to_string(n) + " bytes"; }

template <typename Ehdr, typename Phdr, typename Shdr>
bool CheckTables(int fd, uint64_t fileSize, std::string& why) {
  Ehdr eh{};
  if (fileSize < sizeof eh || !ReadAt(fd, &eh, sizeof eh, 0)) return (why = "cut short: no whole ELF header", false);
  if (eh.e_phnum == 0) return (why = "not a library: no program headers", false);
  // The tables are read straight into Phdr structures, so an entry of any other size cannot be
  // read this way.
  if (eh.e_phentsize != sizeof(Phdr)) return (why = "damaged: odd program header size", false);
  if (!Within(eh.e_phoff, eh.e_phnum, sizeof(Phdr), fileSize))
    return (why = "cut short: the program headers end past the file's " + Bytes(fileSize), false);
  std::vector<Phdr> ph(eh.e_phnum);
  if (!ReadAt(fd, ph.data(), ph.size() * sizeof(Phdr), eh.e_phoff)) return (why = "cannot read its program headers", false);
  for (size_t i = 0; i < ph.size(); ++i) {
    if (ph[i].p_type == PT_NULL) continue;
    if (!Within(ph[i].p_offset, 1, ph[i].p_filesz, fileSize))
      return (why = "cut short: segment " + std::to_string(i) + " ends past the file's " + Bytes(fileSize), false);
  }
  // The section table is optional and is checked only when the header names one.
  if (eh.e_shoff != 0 || eh.e_shnum != 0) {
    if (eh.e_shentsize != sizeof(Shdr)) return (why = "damaged: odd section header size", false);
    if (!Within(eh.e_shoff, eh.e_shnum, sizeof(Shdr), fileSize))
      return (why = "cut short: the section headers end past the file's " + Bytes(fileSize), false);
    std::vector<Shdr> sh(eh.e_shnum);
    if (!ReadAt(fd, sh.data(), sh.size() * sizeof(Shdr), eh.e_shoff)) return (why = "cannot read its section headers", false);
    for (size_t i = 0; i < sh.size(); ++i) {
      // SHT_NOBITS sections take no space in the file, so their size is not compared with it.
      if (sh[i].sh_type == SHT_NOBITS || sh[i].sh_type == SHT_NULL) continue;
      if (!Within(sh[i].sh_offset, 1, sh[i].sh_size, fileSize))
        return (why = "cut short: section " + std::to_string(i) + " ends past the file's " + Bytes(fileSize), false);
    }
  }
  return true;
}

}  // namespace

bool CheckLibraryFile(const std::string& path, std::string& why) {
  File f;
  // O_NONBLOCK keeps open from waiting on a FIFO or device; such files are then refused by the
  // regular-file test.
  f.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (f.fd < 0) return (why = std::strerror(errno), false);
  struct stat st {};
  if (fstat(f.fd, &st) != 0) return (why = std::strerror(errno), false);
  if (!S_ISREG(st.st_mode)) return (why = "not a regular file", false);
  const auto size = static_cast<uint64_t>(st.st_size);
  unsigned char ident[EI_NIDENT] = {};
  if (size < EI_NIDENT || !ReadAt(f.fd, ident, EI_NIDENT, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
    return (why = "not an ELF library", false);
  if (ident[EI_CLASS] == ELFCLASS64) return CheckTables<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(f.fd, size, why);
  if (ident[EI_CLASS] == ELFCLASS32) return CheckTables<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(f.fd, size, why);
  return (why = "not an ELF library", false);
}

}  // namespace sis
