// Reads the gearbox descriptor and everything it names: the access level
// answers, the list constant, descriptor words 12 to 14, the names, the
// gearbox and compiled inputs tables and the optional rules text.
#ifndef VT6GEA_GEA_READING_H
#define VT6GEA_GEA_READING_H

#include <optional>
#include <string>

#include "GeaConfiguration.h"
#include "sis/framework/trimset_access.h"

// False on a major error; `config` is then partly filled.
bool ReadGearbox(const sis::TrimsetAccess& trimset, const std::string& descriptor, GeaConfiguration& config);

// The compiled inputs table when it exists with the tunable attribute class
// (the switch inputs count as not configured otherwise).
std::optional<sis::WordTable> ReadCompiledInputs(const sis::TrimsetAccess& trimset, const std::string& name);

#endif
