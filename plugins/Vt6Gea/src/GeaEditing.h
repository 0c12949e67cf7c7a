// The gearbox edit exchange (DEBSETGEA ... RSTSETGEA): the opening checks,
// the full or restricted gearbox dialog on a working copy, its write-back and
// the send step, the timer ticks and the disconnection for the gears
// recording, and the reset that closes both dialogs.
//
// A second begin while the gearbox dialog is shown is refused after the
// "another action" box, so that the running exchange keeps its dialog; once
// the dialog is closed a second begin takes the exchange over.
#ifndef VT6GEA_GEA_EDITING_H
#define VT6GEA_GEA_EDITING_H

#include <functional>
#include <string>

#include "GeaConfiguration.h"
#include "GeaDialogHost.h"
#include "sis/framework/instance.h"
#include "sis/framework/transmission.h"

class GeaGearboxDialog;

class GeaEditing : public sis::ExchangeDelegate, public GeaDialogHost {
 public:
  GeaEditing(sis::Instance& owner, GeaConfiguration& config, std::function<void()> check);

  sis::TransmissionExchange& Exchange() { return exchange_; }
  void Begin(const char* action);
  void PartFinished(const char* part);
  void TransmissionError(const char* part);
  void Reset(const char* action);
  void Tick(const char* action);
  void Disconnected(const char* action);

  // The frame's steps.
  bool OwnsTable(const std::string& table) override { return table == config_.gearboxName; }
  bool FindTable(sis::TransmissionExchange& exchange, const char* action, std::string& table,
                 int32_t& number) override;
  int32_t CannotEdit(int32_t) override { return 0; }
  bool BeginChecks(sis::TransmissionExchange& exchange) override;
  std::wstring DialogTitle(sis::TransmissionExchange& exchange) override;
  bool RunDialog(sis::TransmissionExchange& exchange, const std::wstring& title) override;
  void RefreshDisplays() override;

  // GeaDialogHost.
  bool MachineReady() override { return sis::MachineConnected(owner_); }
  std::optional<uint32_t> Clock() override { return owner_.Trimset().ReadClock(); }
  uint32_t Potentiometer() override { return config_.potentiometer; }
  int RunModal(sis::Dialog& dialog) override { return owner_.RunModal(dialog); }

 private:
  bool Serving(const char* action) const { return exchange_.Running() && exchange_.ActionName() == action; }

  sis::Instance& owner_;
  GeaConfiguration& config_;
  std::function<void()> check_;
  sis::TransmissionExchange exchange_;
  GeaGearboxDialog* dialog_ = nullptr;  // while shown
};

#endif
