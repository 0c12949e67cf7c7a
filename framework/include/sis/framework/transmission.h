// Transmission exchanges: begin (DEB), write step, send step, part finished
// (FEM), transmission error (ERR) and reset (RST).
//
// A plug-in supplies its parts, its checks and its dialog through an
// ExchangeDelegate; the frame does the rest and answers the host's action
// (ActionFinished) on every path. One TransmissionExchange object serves one
// kind of editing action of an instance; plug-ins with several kinds of action
// keep one object per kind, each with its own running flag.
//
// Re-entry: the begin step's boxes and the dialog are modal, so the host may
// call FEM, ERR or RST (or another begin) while they are shown; the running
// flag is tested again after each of them.
#ifndef SIS_FRAMEWORK_TRANSMISSION_H
#define SIS_FRAMEWORK_TRANSMISSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/framework/begin_gate.h"
#include "sis/framework/instance.h"
#include "sis/framework/tables.h"

namespace sis {

class TransmissionExchange;

class ExchangeDelegate {
 public:
  virtual ~ExchangeDelegate() = default;
  // Begin step 4: true when the action's table belongs to this exchange.
  virtual bool OwnsTable(const std::string& table) = 0;
  // Begin step 5: the string number of the reason why part `index` cannot be
  // edited (the configuration not received, its format unknown), or 0.
  virtual int32_t CannotEdit(int32_t index) = 0;
  // Begin step 6: shows the editing dialog modally with this title (through
  // Instance::RunModal, so that a reset can end it). On OK the dialog calls
  // exchange.WriteStep with its tables; returns true for OK. A begin verb
  // without a dialog does its work here and calls WriteStep itself.
  virtual bool RunDialog(TransmissionExchange& exchange, const std::wstring& title) = 0;
  // Reset: a refresh deferred during the transfer.
  virtual void RefreshDisplays() = 0;

  // Begin step 4, for plug-ins that find the table their own way (a fallback
  // on the action name, a table that is not a part): the table concerned and
  // its number (-1 for none); false finishes the action. The default asks the
  // host (ReadActionTable), keeps the tables OwnsTable accepts and numbers
  // them by their place in the part list.
  virtual bool FindTable(TransmissionExchange& exchange, const char* action, std::string& table, int32_t& number);
  // Begin step 5, after the per-part test: checks of the plug-in's own. It
  // shows its message and returns false to finish the action.
  virtual bool BeginChecks(TransmissionExchange& exchange);
  // Begin step 6: the dialog's title. The default is the action table's
  // label (the exchange's default title when it has none), a blank and the
  // machine name.
  virtual std::wstring DialogTitle(TransmissionExchange& exchange);
};

class TransmissionExchange {
 public:
  // `rules`: the exchange's running flag and how a busy instance answers a
  // new begin. `defaultTitle`: the plug-in's text for the dialog title when
  // the action table has no label.
  TransmissionExchange(Instance& instance, ExchangeDelegate& delegate, BeginRules rules, int32_t defaultTitle);

  Instance& Owner() const { return instance_; }
  const std::vector<std::string>& Parts() const { return parts_; }
  // `parts`: the ordered Trimset tables the exchange may send (at most 32).
  void SetParts(std::vector<std::string> parts) { parts_ = std::move(parts); }
  int32_t PartIndex(const char* name) const;  // -1 when not a part
  bool Running() const { return instance_.Has(rules_.running); }
  // The table named by the running action (set in the begin step).
  const std::string& ActionTable() const { return actionTable_; }
  // The action being served (set by Open).
  const std::string& ActionName() const { return actionName_; }
  // Parts already in the Trimset or transmitted, one bit each.
  uint32_t CompletedMask() const { return completedMask_; }
  // 1 while the begin and write steps run; the index of the part concerned
  // (-1 when none).
  int32_t TransferRunning() const { return transferRunning_; }
  int32_t TransferTable() const { return transferTable_; }
  // Finishes the action being served (0x30003 with its name).
  void Finish() const;

  // The opening check of a begin verb that runs its own steps: true when the
  // exchange now serves `action`; otherwise the action was finished.
  bool Open(const char* action);
  // DEB...(instance, action): the opening check, then the begin steps. An OK
  // whose dialog never ran the write step finishes the action, as nothing
  // was changed.
  void Begin(const char* action);
  // Run by the dialog's OK with the edited tables (one per part, same order)
  // and the mask of the parts it edited. False when a write failed (the
  // action is finished then and nothing is sent).
  bool WriteStep(const std::vector<WordTable>& edited, uint32_t selected);
  // After the dialog's OK: has the changed parts transmitted, or finishes.
  // Begin runs it itself after a successful write step. When the exchange is
  // reset while its reset question is shown, nothing is sent.
  void SendStep();
  // FEM...(instance, part). The last part resets the machine when wanted and
  // finishes the action; reports arriving after that change nothing.
  void PartFinished(const char* part);
  // ERR...(instance, part).
  void TransmissionError(const char* part);
  // RST...(instance, action).
  void Reset(const char* action);

  // The default dialog title: the action table's label or the default title,
  // a blank, the machine name.
  std::wstring LabelTitle() const;

  // All parts completed: 2^n - 1.
  uint32_t AllPartsMask() const;

 private:
  enum class WriteOutcome { None, Written, Failed };

  // Parts that have a bit in the completed mask (at most 32).
  size_t PartLimit() const;
  // Begin step 5's test of every part; false after the box.
  bool PartsEditable();

  Instance& instance_;
  ExchangeDelegate& delegate_;
  std::vector<std::string> parts_;
  BeginRules rules_;
  int32_t defaultTitle_;
  std::string actionName_;   // ANSI, given to the begin verb
  std::string actionTable_;
  int32_t transferRunning_ = 0;
  int32_t transferTable_ = -1;  // index of the part concerned, -1 when none
  uint32_t completedMask_ = 0;
  WriteOutcome write_ = WriteOutcome::None;  // of the dialog now running
};

// The error report of a failed transmission of `part` (error state 0x40035,
// text 0x40034, box 17012 / text / 17013), then the action finished. Nothing
// when the error state reads 0. Shared by every plug-in that transmits.
void ReportTransmissionError(const Instance& instance, const char* part, const std::string& action);

// Whether a written table goes to a machine: a machine instance whose machine
// state reads other than -1.
bool MachineConnected(const Instance& instance);

}  // namespace sis

#endif
