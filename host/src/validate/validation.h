// trialhost validate: runs each plug-in through batteries of runs, each run in
// a child process of its own so that a crash, a hang or a sanitizer report is
// seen and reported, never suffered. Batteries per plug-in: the clean
// sequence; the same with each ACTIONDLL call failed in turn with every result
// code and every malformed reply its shape allows; hostile arguments.
#ifndef SIS_HOST_VALIDATION_H
#define SIS_HOST_VALIDATION_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace sis::host {

struct ValidateOptions {
  std::vector<std::string> plugins;
  std::string trimsetPath;
  std::string pluginDir;
  int32_t language = 1033;
  uint64_t seed = 0;
  bool seedGiven = false;
  bool onlyFailed = false;
  int jobs = 1;
  size_t maxRuns = 0;          // host-fault runs per plug-in; 0: every one
  double timeoutSeconds = 60;  // a run still going then is a hang
  std::string replay;          // "clean", "fault:K:KIND[:RESULT]" or "hostile:NAME": that one run, traced when asked
  bool trace = false;
  std::string self;            // this program, for the replay commands printed
};

// Prints one line per battery and the summary; 0 when every run passed, 1
// when one failed, 2 on bad input.
int Validate(const ValidateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sis::host

#endif
