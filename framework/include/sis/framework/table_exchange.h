// The editing exchange of a plug-in that edits one Trimset item (a table, a
// permission value) in one modal dialog: DEB..., then FEM, ERR and RST.
//
//   Begin   the instance must be open (major error otherwise). A running
//           exchange restarts after the "another action" box: its dialog is
//           ended as cancelled, and the begin that showed it does nothing
//           more. The running flag, the action name and the in-progress mark
//           are set; the plug-in's checks; the dialog (title: the plug-in's
//           text, a blank, the machine name). Cancelled: the action is
//           finished. Validated: the plug-in stores the edited item (the
//           written flag is set when it wrote it) and the mark is cleared.
//           Then, while the exchange runs: nothing written, a file instance
//           or no machine connected finishes the action; otherwise the item
//           is sent (a refused send finishes it).
//   FEM     with the item's name: the action is finished.
//   ERR     with the item's name: the final error box, then finished.
//   RST     with the action's name: a shown dialog ends as cancelled, the
//           checks deferred while the item was edited run, the flags and the
//           mark are cleared.
//
// While the mark is set (from the begin to the store) a change notice of the
// item must not be checked at once: the plug-in calls DeferCheck, and the
// reset runs the check.
//
// A plug-in keeps one TableExchange and a TableDelegate for its item, checks,
// messages and dialog.
#ifndef SIS_FRAMEWORK_TABLE_EXCHANGE_H
#define SIS_FRAMEWORK_TABLE_EXCHANGE_H

#include <cstdint>
#include <optional>
#include <string>

#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"

namespace sis {

class TableDelegate {
 public:
  enum class Stored { Unchanged, Written, Failed };

  virtual ~TableDelegate() = default;
  // The Trimset item the exchange writes and sends.
  virtual std::string ItemName() = 0;
  // Before the dialog: false after the plug-in's message (the action is then
  // finished).
  virtual bool BeginChecks() = 0;
  // Shows the dialog modally (through Instance::RunModal, so that a reset or
  // a restart can end it); true when validated.
  virtual bool RunDialog(const std::wstring& title) = 0;
  // After validation: writes the edited item when it must be (a failed write
  // shows the host's error).
  virtual Stored Store() = 0;
  // A check that waited for the reset (a change arrived while the mark was set).
  virtual void DeferredCheck() = 0;
  // The dialog's caption before the machine name, for a plug-in whose
  // caption is not a fixed text (an item's label); none: the rules' title.
  virtual std::optional<std::wstring> Caption() { return std::nullopt; }
};

struct TableExchangeRules {
  uint32_t running = flag::kTransmission;  // set while the exchange runs
  uint32_t written = 0x40;                 // the item was written by this exchange
  int32_t title = 0;                       // the dialog's caption, before the machine name
};

class TableExchange : private ExchangeDelegate {
 public:
  TableExchange(Instance& instance, TableDelegate& delegate, TableExchangeRules rules);

  bool Running() const { return exchange_.Running(); }
  // From the begin until the edited item is stored (or the reset).
  bool InProgress() const { return inProgress_; }
  const std::string& ActionName() const { return exchange_.ActionName(); }

  // A change of the item: true when its check must wait for the reset (the
  // refresh-pending flag is then set).
  bool DeferCheck();

  void Begin(const char* action);
  void PartFinished(const char* name);
  void TransmissionError(const char* name);
  void Reset(const char* action);

 private:
  // The base exchange serves the opening check, the finish and the reset.
  bool OwnsTable(const std::string&) override { return true; }
  int32_t CannotEdit(int32_t) override { return 0; }
  bool RunDialog(TransmissionExchange&, const std::wstring&) override { return false; }
  void RefreshDisplays() override { delegate_.DeferredCheck(); }

  Instance& instance_;
  TableDelegate& delegate_;
  TableExchangeRules rules_;
  TransmissionExchange exchange_;
  bool inProgress_ = false;
  // Counts the begins: a begin whose dialog was ended by a later one stops.
  uint32_t generation_ = 0;
};

}  // namespace sis

#endif
