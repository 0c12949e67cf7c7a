// One validation run of one plug-in, in this process: the host opens the
// Trimset with only that plug-in, drives it through a fixed sequence (or a
// hostile one), possibly with one ACTIONDLL call faulted, then checks the
// invariants a host relies on. Crashes, hangs and the sanitizer's findings
// are seen by the process that forked this one (validation.h).
#ifndef SIS_HOST_VALIDATION_RUN_H
#define SIS_HOST_VALIDATION_RUN_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "sis/host/injected_fault.h"
#include "sis/host/trimset.h"

namespace sis::host {

struct RunPlan {
  enum class Kind { Clean, Fault, Hostile };
  Kind kind = Kind::Clean;
  InjectedFault fault;  // Kind::Fault
  std::string hostile;  // Kind::Hostile: one of HostileRuns()
};

struct RunSetup {
  const Trimset* trimset = nullptr;  // copied for the run
  std::string pluginDir;
  std::string plugin;                // as the Trimset names it
  int32_t language = 1033;
  std::ostream* trace = nullptr;     // the whole conversation, when given
};

// One ACTIONDLL call of a clean run: what a fault at its number can hit.
struct CallSummary {
  int32_t code = 0;
  std::string name;
  ReplyShape shape = ReplyShape::None;
};

struct RunOutcome {
  std::string broken;      // the first broken invariant; empty when all held
  size_t calls = 0;        // ACTIONDLL calls answered
  bool faultHit = false;   // the faulted call came and fitted the fault
  std::vector<CallSummary> log;  // every call, in order
};

// The hostile sequences, by name.
const std::vector<std::string>& HostileRuns();

RunOutcome RunOnce(const RunSetup& setup, const RunPlan& plan);

// The outcome as lines of text and back, for the parent process.
std::string SerializeOutcome(const RunOutcome& outcome);
bool ParseOutcome(const std::string& text, RunOutcome& outcome);

}  // namespace sis::host

#endif
