// Trimset files: human-writable JSON (docs/trimset-format.md). Every error is
// one line naming where it is: the file's line and column for a JSON syntax
// error, the path of the entry (variables[3].value[2]) for a bad value.
#ifndef SIS_HOST_TRIMSET_JSON_H
#define SIS_HOST_TRIMSET_JSON_H

#include <string>
#include <string_view>

#include "sis/host/trimset.h"

namespace sis::host {

// A Trimset from the JSON text of a Trimset file; false with one line.
bool ParseTrimsetText(std::string_view text, Trimset& out, std::string& error);
// A Trimset file; false with "PATH: reason".
bool LoadTrimsetFile(const std::string& path, Trimset& out, std::string& error);
bool SaveTrimsetFile(const Trimset& trimset, const std::string& path, std::string& error);

}  // namespace sis::host

#endif
