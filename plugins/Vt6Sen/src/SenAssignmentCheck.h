// The channel assignment check with its host side: the merge of a pasted
// table on file instances, the channel texts, the compiled inputs table, the
// error mark, the error state texts and the dependency rules (also those a
// machine connection applies).
#ifndef VT6SEN_ASSIGNMENT_CHECK_H
#define VT6SEN_ASSIGNMENT_CHECK_H

#include <string>

#include "SenConfiguration.h"
#include "SenMapChecks.h"
#include "SenReportLayout.h"
#include "resource_ids.h"
#include "sis/framework/trimset_access.h"

class SenAssignmentCheck {
 public:
  SenAssignmentCheck(const sis::TrimsetAccess& trimset, SenConfiguration& config, SenMapChecks& maps,
                     sen::ReportFinder reports);

  // False when the check stopped before the conversion map checks (no
  // attribute class, unknown format).
  bool CheckAssignment();
  // The connection's rules: idle single values named by a holding rule are
  // sent with the connection.
  void ApplyConnectionRules();
  // True (once) when a change of the assignment table is the echo of the
  // check's own rewrite.
  bool TakeOwnEcho();

 private:
  void WriteChannelTexts(const sen::Measurement& m, const std::wstring& channelName, const std::string& use) const;
  void UpdateStateTexts() const;
  void ApplyRules() const;
  void SetMark(bool mark) const;

  const sis::TrimsetAccess& trimset_;
  SenConfiguration& config_;
  SenMapChecks& maps_;
  sen::ReportFinder reports_;
  bool ownWrite_ = false;  // the merged table was written back: its change notice is ignored
};

#endif
