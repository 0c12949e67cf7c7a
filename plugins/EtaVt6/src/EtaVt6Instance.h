// The configuration display instance: no configuration of its own and no
// run verb. The instance is created by the first start of either display;
// each start shows its window modally and answers the host when it closes.
#ifndef ETAVT6_INSTANCE_H
#define ETAVT6_INSTANCE_H

#include <array>
#include <cstdint>
#include <string>

#include "sis/framework/instance.h"
#include "sis/framework/tables.h"

class CEtaVt6Instance : public sis::Instance {
 public:
  // The display running (flags): only one kind at a time.
  enum Kind : uint32_t { kMachineDisplay = 0x01, kTuningList = 0x02 };

  using sis::Instance::Instance;

  // DEBSETETA / DEBSETLST: start the display of `kind` for the host's action.
  void OnBegin(const char* action, Kind kind);
  // RSTSETETA / RSTSETLST: end the display of `kind` started by `action`.
  void OnReset(const char* action, Kind kind);
  // Connection, disconnection and timer: nothing to follow, the displays
  // are read when they open.
  void OnNothing(const char*) {}

 private:
  // The name of the first table the host lists whose categories share a bit
  // with `mask`; "" for none.
  std::string FindTable(int32_t mask) const;
  // A copy of the table found by `mask`, when it is tunable (second reading).
  sis::WordTable ReadTableByMask(int32_t mask) const;
  // Builds and shows the window of `kind`; its close answers `action`.
  void Show(Kind kind, const std::string& action);
  sis::Dialog*& Shown(Kind kind) { return shown_[kind == kMachineDisplay ? 0 : 1]; }

  std::string actionName_;
  int32_t selectionMask_ = 0;  // read and kept; drives nothing here
  int32_t inputsMask_ = 0;
  int32_t commandsMask_ = 0;
  sis::WordTable inputs_;
  sis::WordTable commands_;
  std::array<sis::Dialog*, 2> shown_{};  // the window of each kind while shown
};

#endif
