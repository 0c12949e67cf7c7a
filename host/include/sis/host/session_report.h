// The `check` report of the trialhost command: each function's report windows
// and messages, then the save verdict.
#ifndef SIS_HOST_SESSION_REPORT_H
#define SIS_HOST_SESSION_REPORT_H

#include <memory>
#include <ostream>

#include "sis/host/host.h"
#include "sis/host/scripted_ui.h"

namespace sis::host {

class SessionReport {
 public:
  // Installs a lenient scripted backend: boxes take OK (questions No), dialogs are cancelled.
  explicit SessionReport(Host& host) : host_(host), ui_(host, false) {}
  // Opens every function of the instance, prints what each one showed, runs
  // the save verbs and prints the verdict, then closes. True when no veto.
  bool Check(int32_t instance, std::ostream& out);
  ScriptedUi& Ui() { return ui_; }

 private:
  Host& host_;
  ScriptedUi ui_;
};

}  // namespace sis::host

#endif
