// The checks of one measurement's conversion map and average configuration
// structure: status, error mark, report line and the host's map scale.
#ifndef VT6SEN_MAP_CHECKS_H
#define VT6SEN_MAP_CHECKS_H

#include <cstddef>

#include "SenConfiguration.h"
#include "SenReportLayout.h"
#include "sis/framework/trimset_access.h"

class SenMapChecks {
 public:
  SenMapChecks(const sis::TrimsetAccess& trimset, SenConfiguration& config, sen::ReportFinder reports)
      : trimset_(trimset), config_(config), reports_(std::move(reports)) {}

  void CheckConversionMap(size_t i);
  void CheckAverageStructure(size_t i);

 private:
  void SetMark(const char* name, bool mark) const;

  const sis::TrimsetAccess& trimset_;
  SenConfiguration& config_;
  sen::ReportFinder reports_;
};

#endif
