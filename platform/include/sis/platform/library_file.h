// A shared library is mapped by the loader as its program headers say: a
// file cut short makes the loader touch pages past its end (SIGBUS). Checking
// the headers against the file's size first turns that into an error.
#ifndef SIS_PLATFORM_LIBRARY_FILE_H
#define SIS_PLATFORM_LIBRARY_FILE_H

#include <string>

#include "sis/platform/export.h"

namespace sis {

// True when `path` is a regular ELF file whose program and section header
// tables, load segments and sections all lie within it; false with a reason
// ("cut short: ...", "not an ELF library", ...).
SIS_PLATFORM_API bool CheckLibraryFile(const std::string& path, std::string& why);

}  // namespace sis

#endif
