// The editing actions of Vt6Cmd around the transmission frame: the exchange of
// the begin verb (an output's dialog, a pilot map's axes), the standard pages
// of all outputs (AUXSETCMD) and the normalisation of a pilot map's values
// (NORSETCMD). The dialogs edit a CCmdEditSession built here from the
// configuration; after OK the tables are written, published and sent.
#ifndef VT6CMD_CMD_EDITING_H
#define VT6CMD_CMD_EDITING_H

#include <cstdint>
#include <string>
#include <vector>

#include "CmdConfiguration.h"
#include "CmdEditor.h"
#include "CmdPublishing.h"
#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"

namespace vt6cmd {

class CCmdEditing : public sis::ExchangeDelegate {
 public:
  // `instance`, `config` and `publisher` outlive this object.
  CCmdEditing(sis::Instance& instance, Configuration& config, CCmdPublisher& publisher);

  sis::TransmissionExchange& Exchange() { return exchange_; }

  // AUXSETCMD: every output's pilot map must be received and tunable; then
  // the standard pages, the write and the send steps.
  void BeginStandard(const char* action);
  // NORSETCMD: the values of the action's pilot map brought within what its
  // output's code accepts, written and transmitted when any changed.
  void BeginNormalise(const char* action);

  bool OwnsTable(const std::string& table) override;
  int32_t CannotEdit(int32_t index) override;
  bool RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) override;
  void RefreshDisplays() override;

 private:
  enum class Target { None, Output, Map };

  void RunStandardPages();
  // The write step with the dialog's tables, then the publish; false when a
  // write failed (the action is finished then).
  bool Write(const std::vector<sis::WordTable>& tables, uint32_t mask, bool resetWanted);
  // The error box of output i: machine name, the output's label, the reason.
  void ShowCannotEdit(size_t i, int32_t reason) const;
  // The session the dialogs edit: every output, the axis variables offered.
  CCmdEditSession Session(bool standard) const;
  std::vector<AxisVariable> PickerVariables() const;

  sis::Instance& instance_;
  const sis::TrimsetAccess& ts_;
  Configuration& config_;
  CCmdPublisher& publisher_;
  sis::TransmissionExchange exchange_;
  Target target_ = Target::None;
  size_t index_ = 0;
};

}  // namespace vt6cmd

#endif
