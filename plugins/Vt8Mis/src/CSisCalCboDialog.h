// The coil loading dialog: five loading times and the ignition configuration
// to calculate with; OK computes the coil load map and hands it over.
#ifndef VT8MIS_CSIS_CAL_CBO_DIALOG_H
#define VT8MIS_CSIS_CAL_CBO_DIALOG_H

#include <functional>
#include <optional>
#include <string>

#include "MisCoilSession.h"
#include "sis/platform/dialog.h"

// What became of the computed tables: accepted (the dialog closes), refused
// by the host (the initial tables are back; the dialog stays), or a write
// failed (the action is over; the dialog closes).
enum class CoilApplied { Accepted, Refused, Failed };

class CSisCalCboDialog : public sis::Dialog {
 public:
  using Apply = std::function<CoilApplied(const mis::CoilSession::Result&)>;

  CSisCalCboDialog(mis::CoilSession& session, std::wstring title, std::wstring machine, Apply apply);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnHelp(int32_t id) override;

  // The write of the computed tables failed: the action is already over.
  bool Failed() const { return failed_; }

 private:
  std::optional<int32_t> Field(int32_t id, int32_t high) const;
  std::optional<mis::Ignition> CheckedIgnition() const;

  mis::CoilSession& session_;
  std::wstring machine_;
  Apply apply_;
  bool failed_ = false;
};

#endif
