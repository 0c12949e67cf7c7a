// Publishing: checks every output, writes the compiled commands table and the
// descriptions, switches the pilot maps and the motor variables, and applies
// the rules. It runs after the run, after a changed output table, after the
// editing dialogs and at the transmission reset when a refresh waited for it.
#ifndef VT6CMD_CMD_PUBLISHING_H
#define VT6CMD_CMD_PUBLISHING_H

#include <cstdint>
#include <functional>
#include <string>

#include "CmdConfiguration.h"
#include "CmdRules.h"
#include "sis/framework/trimset_access.h"

namespace vt6cmd {

// Where the checks leave their report lines: -1 the general line, else the
// output's index.
using ReportLineSink = std::function<void(int32_t index, const std::wstring& text)>;

class CCmdPublisher {
 public:
  // `trimset`, `config` and `rules` outlive this object.
  CCmdPublisher(const sis::TrimsetAccess& trimset, Configuration& config, CCmdRules& rules, ReportLineSink lines)
      : ts_(trimset), config_(config), rules_(rules), lines_(std::move(lines)) {}

  // True when every output and the uniqueness passed.
  bool Publish();
  // The output check of output i: status, registered code, error mark, report line.
  void CheckOutput(size_t i);
  // The advanced flag of every output (see BeyondStandard); only valid
  // outputs are judged.
  void ComputeAdvanced();
  // Whether an identifier names a variable.
  bool IdKnown(int32_t id) const;

 private:
  bool UniquenessCheck();
  void WriteDescription(size_t i);
  void PublishMaps(size_t i);
  void MotorVariables();
  bool CategoryStandard(int32_t id) const;

  const sis::TrimsetAccess& ts_;
  Configuration& config_;
  CCmdRules& rules_;
  ReportLineSink lines_;
};

}  // namespace vt6cmd

#endif
