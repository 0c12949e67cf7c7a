// Faults the host can put into one ACTIONDLL call, to see how a plug-in
// copes with a failing or malformed answer (trialhost validate). Calls are
// numbered from 1 over every call the host answers; the fault hits one.
#ifndef SIS_HOST_INJECTED_FAULT_H
#define SIS_HOST_INJECTED_FAULT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sis/abi/host_abi.h"
#include "sis/host/datum.h"

namespace sis::host {

// The shape of the answer a call left for the plug-in.
enum class ReplyShape {
  None,        // no reply: a failure, data handed over or left with the plug-in, an empty answer
  IntInPlace,  // an integer written into the block the plug-in sent
  Int,         // one integer in a new block
  Text,        // bytes ending with a NUL
  Words,       // a word table (word 0 = byte count)
  Longs,       // a long table (long 0 = byte count)
  Bytes,       // anything else
};
const char* ShapeName(ReplyShape shape);
// `reply` is the answer read back from the buffer; `inPlace` when it went
// into the plug-in's own block.
ReplyShape ClassifyReply(const Datum& reply, bool inPlace);

struct InjectedFault {
  enum class Kind {
    Result,          // the call fails with `result`, the host doing nothing
    WrongCount,      // answered, then the count no longer fits the shape
    MissingNul,      // a text without its final NUL
    WrongFirstWord,  // a table whose word 0 says more than its count
    NullData,        // the count kept, the data pointer null
  };
  size_t at = 0;  // 0: no fault
  Kind kind = Kind::Result;
  int32_t result = 0;

  bool operator==(const InjectedFault&) const = default;
};

// The result codes every call is failed with in turn.
const std::vector<int32_t>& FailureResults();
// The malformations that fit a reply of that shape.
std::vector<InjectedFault::Kind> MalformationsFor(ReplyShape shape);
// Malforms a successful answer of `shape` in `io`. What is left in the
// buffer is still the plug-in's to free (a freed reply leaves null data).
void Malform(InjectedFault::Kind kind, ReplyShape shape, HostBuffer& io);

// "result 2", "wrong count" ...: for messages.
std::string DescribeFault(const InjectedFault& fault);
// The form given on the command line: "K:result:R", "K:wrong-count",
// "K:missing-nul", "K:wrong-first-word", "K:null-data".
std::string FaultText(const InjectedFault& fault);
bool ParseFaultText(std::string_view text, InjectedFault& fault);

}  // namespace sis::host

#endif
