// The few POSIX calls of the trial host's file handling, in their Windows
// form. Forced into every host source of the Windows build, after the C
// library's own headers. Files are opened in binary mode (the program links
// MinGW's binmode.o): a Trimset reads and writes the same bytes as on Linux.
#ifndef SIS_HOST_WIN32_POSIX_COMPAT_H
#define SIS_HOST_WIN32_POSIX_COMPAT_H

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
// Declared before the rename macro below reaches them.
#include <filesystem>
#include <fstream>
#include <iostream>

// Opening flags without a Windows meaning: a named pipe cannot be opened as a
// file path here, descriptors are not inherited by the host's children, and
// there are no symbolic links to refuse.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#endif

namespace sis::win32 {
// The path of the running program, for "/proc/self/exe".
int ReadLink(const char* path, char* out, size_t size);
// rename() that replaces an existing target, as POSIX rename does.
int RenameReplacing(const char* from, const char* to);
// realpath(path, nullptr).
char* RealPath(const char* path);
}  // namespace sis::win32

#ifndef _SC_NPROCESSORS_ONLN
#define _SC_NPROCESSORS_ONLN 84
#endif
namespace sis::win32 {
long ProcessorCount();
}
inline long sysconf(int) { return sis::win32::ProcessorCount(); }
inline int lstat(const char* path, struct stat* st) { return stat(path, st); }
inline int fchmod(int, unsigned) { return 0; }
inline int fchown(int, unsigned, unsigned) { return 0; }
inline int fsync(int fd) { return _commit(fd); }
inline int readlink(const char* path, char* out, size_t size) { return sis::win32::ReadLink(path, out, size); }
inline char* realpath(const char* path, char*) { return sis::win32::RealPath(path); }
#define rename(from, to) sis::win32::RenameReplacing(from, to)

#endif
