// The opening check of every begin verb (editing exchanges, imports): whether
// the instance is open, whether another action runs, and what a busy instance
// does with a new request: take it over, or refuse it.
//
// Re-entry: the "another action" box is modal, so the host may reset the
// running action while it is shown; the flags are tested again after it.
#ifndef SIS_FRAMEWORK_BEGIN_GATE_H
#define SIS_FRAMEWORK_BEGIN_GATE_H

#include <cstdint>

namespace sis {

class Instance;

struct BeginRules {
  uint32_t running = 0;   // instance flag set while this action runs
  uint32_t refusing = 0;  // flags of other actions that refuse this one while they run
  bool needsOpen = true;  // refused with the major error unless the instance is open
  // When this action's own run was reset while the box was shown: true
  // finishes the new request as well, false lets it go on.
  bool finishWhenResetMeanwhile = true;
  // A refusing action is judged as it ran when the request came (true) or as
  // it runs after the box (false).
  bool refuseJudgedBeforeBox = false;
};

// True when the request goes on: the running flag is set. Otherwise the box
// was shown and the action finished.
bool OpenBegin(Instance& instance, const char* action, const BeginRules& rules);

}  // namespace sis

#endif
