// Reading the engine configuration at the run: the descriptor table, the
// four capability tables, the six tuned tables and the dependency rules.
#ifndef VT6EMG_EMG_READING_H
#define VT6EMG_EMG_READING_H

#include <optional>
#include <string>

#include "EmgConfig.h"
#include "sis/framework/trimset_access.h"

namespace emg {

// Everything the descriptor names, or nullopt for a major error (a table
// missing or of the wrong shape, a rules text the reader rejects).
std::optional<Configuration> ReadConfiguration(const sis::TrimsetAccess& trimset, const std::string& descriptor);

}  // namespace emg

#endif
