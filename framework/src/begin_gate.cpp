/*
 * Decides whether an action may begin. When the instance must be open and is not, or a set running
 * or refusing flag leads to refusal, it shows an error box, tells the Trimset the action finished
 * and returns false. Otherwise it sets the running flags and returns true.
 */
#include "sis/framework/begin_gate.h"

#include "sis/framework/host_message_ids.h"
#include "sis/framework/instance.h"
#include "sis/framework/messages.h"

namespace sis {

bool OpenBegin(Instance& in, const char* action, const BeginRules& rules) {
  if (rules.needsOpen && !in.IsOpen()) {
    ShowMessageIds(BoxKind::Error, in.MachineName(), {in.Texts().majorError});
    in.Trimset().ActionFinished(action);
    return false;
  }
  if (in.Has(rules.running | rules.refusing)) {
    const bool ownWasRunning = in.Has(rules.running);
    const bool refusedBefore = in.Has(rules.refusing);
    ShowMessageIds(BoxKind::Error, in.MachineName(), {FrameworkText(res::kOtherActionRunning)});
    // Without refuseJudgedBeforeBox, the refusing flags are read again once the box is closed.
    const bool refused = rules.refuseJudgedBeforeBox ? refusedBefore : in.Has(rules.refusing);
    const bool resetMeanwhile = ownWasRunning && !in.Has(rules.running);
    // A running flag alone that is still set after the box only warns and does not stop the
    // action.
    if (refused || (resetMeanwhile && rules.finishWhenResetMeanwhile)) {
      in.Trimset().ActionFinished(action);
      return false;
    }
  }
  in.Set(rules.running);
  return true;
}

}  // namespace sis
