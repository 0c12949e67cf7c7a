// The five calibration exchanges of an instance: throttle (PAP), pedal (PED),
// pedal and motorised throttle (PDB), tick-over with pedal (RAC) and with
// throttle (RAP). Each starts with its DEB verb, shows its modal dialog, then
// stores and sends what was validated and follows the host's FEM, ERR and
// RST for it; at most one runs per instance.
//
// Re-entry: while a dialog is shown the host may call any verb. A DEB of the
// same kind restarts the exchange: the shown dialog is ended as cancelled and
// the old DEB, once its modal loop returns, leaves the new exchange alone
// (each start takes a new generation number). After the action was finished
// (machine disconnected, transmission failed), a late Validate sends nothing.
#ifndef VT6CAL_CAL_EXCHANGES_H
#define VT6CAL_CAL_EXCHANGES_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "CalConfiguration.h"
#include "sis/framework/instance.h"

class CSisCalPotDialog;
class CSisCalPdbDialog;
class CSisCalTickOverDialog;

class CalExchanges {
 public:
  enum Kind { kPap, kPed, kPdb, kRac, kRap, kKinds };

  // `check`: the calibration check of every table (run at a reset that a
  // table change waited for).
  CalExchanges(sis::Instance& owner, CalConfiguration& config, std::function<void()> check);

  // True while a potentiometer exchange has not stored its tables: table
  // changes then wait for the reset.
  bool InProgress() const { return inProgress_; }

  // DEB verbs.
  void BeginPot(const char* action, Kind kind);
  void BeginPdb(const char* action);
  void BeginTickOver(const char* action, Kind kind);
  // FEM, ERR and RST of each kind.
  void PartFinished(const char* name, Kind kind);
  void TransmissionError(const char* name, Kind kind);
  void Reset(const char* action, Kind kind);
  // Measurement verbs: the variable `name` holds a new value for the kind's dialog.
  void Measured(const char* name, Kind kind, bool throttle = false);
  // DECSETCAL and TIMSETCAL.
  void Disconnected(const char* name);
  void Timer(const char* name);

 private:
  static uint32_t Bit(Kind kind);
  // The opening check of every DEB verb; true when this exchange now runs
  // (a new generation); false after the action was finished.
  bool Start(const char* action, Kind kind);
  // The action's end (0x30003 under the action name).
  void Finish();
  // Machine connection state readable and not -1; otherwise 17011 and the
  // action is finished.
  bool ConnectedOrFinish();
  // Whether the DEB of generation `generation` still owns the exchange.
  bool Current(uint32_t generation, Kind kind) const;
  bool DialogOpen(Kind kind) const;
  // Ends the kind's shown dialog as cancelled (a running throttle sequence
  // gives the motor back first).
  void EndDialog(Kind kind);
  // Writes and sends one motor command; false (after the box) when it failed.
  bool Motor(int32_t command);
  // The table copy a dialog starts from.
  sis::WordTable StartingTable(int32_t index) const;
  std::wstring Title(int32_t textId) const;

  sis::Instance& owner_;
  CalConfiguration& config_;
  std::function<void()> check_;
  std::string actionName_;
  bool inProgress_ = false;  // potentiometer tables not stored yet
  bool finished_ = false;    // the running action was answered finished
  uint32_t generation_ = 0;
  int32_t tableIndex_ = -1;
  int32_t pedalIndex_ = -1;
  int32_t throttleIndex_ = -1;
  std::array<sis::Dialog*, kKinds> dialogs_{};
  CSisCalPotDialog* potDialog_ = nullptr;
  CSisCalPdbDialog* pdbDialog_ = nullptr;
  CSisCalTickOverDialog* tickOverDialog_ = nullptr;
};

#endif
