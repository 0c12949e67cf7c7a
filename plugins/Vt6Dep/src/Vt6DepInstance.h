// One Vt6Dep instance: the overshoot recording channels of one Trimset or
// machine. Reads the descriptor and every channel, checks them into the
// report window (one section per channel) and tells the host which
// variables index each channel's piloting map.
#ifndef VT6DEP_INSTANCE_H
#define VT6DEP_INSTANCE_H

#include <cstdint>
#include <string>
#include <vector>

#include "DepModel.h"
#include "sis/framework/instance.h"

class CSisCalDepDialog;

namespace vt6dep {

struct Channel {
  ChannelRef ref;
  std::vector<uint16_t> image;
  std::string configName;
  std::string mapName;
  sis::WordTable table;
  int32_t status = kNotChecked;
};

}  // namespace vt6dep

class CVt6DepInstance : public sis::Instance {
 public:
  using sis::Instance::Instance;

  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override;
  void ClearConfiguration() override;

  void OnChange(const char* name);
  // The edit exchange: begin, part finished, transmission error, reset.
  void OnBegin(const char* action);
  void OnPartFinished(const char* name);
  void OnTransmissionError(const char* name);
  void OnReset(const char* action);
  // Connection, disconnection and timer ticks change nothing here.
  void OnNothing(const char* name);

  // Checks channel i: its report section, its error mark and its map's scale variables.
  void CheckChannel(size_t i);
  void CheckAll();

 private:
  bool ExchangeRunning() const { return Has(sis::flag::kTransmission); }
  void FinishAction() const { Trimset().ActionFinished(action_.c_str()); }
  // The box of `text` after the machine name, then the action finished.
  void Refuse(int32_t text) const;
  // Shows the dialog; false when cancelled, consulted only or a write failed
  // (the action is finished then), or when a later begin of `generation + 1`
  // took the exchange over while it was shown (nothing done then).
  bool EditAndWrite(bool mayModify, uint32_t generation);
  void Transmit();
  uint32_t AllChannels() const;

  std::vector<vt6dep::Channel> channels_;
  std::string action_;
  uint32_t tablesDone_ = 0;  // finished masks of the exchange, one bit per channel
  uint32_t mapsDone_ = 0;
  CSisCalDepDialog* dialog_ = nullptr;
  uint32_t listCategories_ = 0;  // VALUSER_LSTMES
  bool dialogActive_ = false;
  uint32_t generation_ = 0;  // counts the begins, so that a taken-over one stops
};

#endif
