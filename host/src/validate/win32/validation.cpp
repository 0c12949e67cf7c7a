// Validation runs each battery in a child process of its own, which only the
// Linux trial host can fork; the Windows one says so.
#include "validation.h"

#include <ostream>

namespace sis::host {

int Validate(const ValidateOptions&, std::ostream&, std::ostream& err) {
  err << "trialhost: validate runs on the Linux trial host only (each run is a forked child process)\n";
  return 2;
}

}  // namespace sis::host
