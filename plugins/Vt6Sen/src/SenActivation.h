// The measurement activation table kept in step with the measurements'
// activation variables, the copy of a key variable's state to its activation
// variable, and the activation table sent at a disconnection.
#ifndef VT6SEN_ACTIVATION_H
#define VT6SEN_ACTIVATION_H

#include "SenConfiguration.h"
#include "sis/framework/trimset_access.h"

class SenActivation {
 public:
  SenActivation(const sis::TrimsetAccess& trimset, SenConfiguration& config) : trimset_(trimset), config_(config) {}

  // The activation table read (config.activation, emptied here): one of the
  // right shape goes to the activation variables; any other is rewritten from
  // them (then sent from a machine, marked on a file).
  void Synchronise();
  // True (once) when a change of the activation table is the echo of the rewrite.
  bool TakeOwnEcho();
  // STASETSEN: the key variable's state flag goes to its activation variable.
  void CopyState(const char* key) const;
  // DECSETSEN on a machine: the table is sent with the disconnection unless idle.
  void Disconnected() const;

 private:
  const sis::TrimsetAccess& trimset_;
  SenConfiguration& config_;
  bool ownWrite_ = false;
};

#endif
