// The learning exchange: from the begin verb to the reset, with its modeless
// dialog. The host reports the transmitted start command, learning samples,
// state changes and errors while the dialog is shown; each sample goes
// through the learning calculation and both maps are written back and sent.
#ifndef VT6APR_APR_LEARNING_EXCHANGE_H
#define VT6APR_APR_LEARNING_EXCHANGE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AprConfiguration.h"
#include "AprDialogEvents.h"
#include "AprLearning.h"
#include "CSisCalAprDialog.h"
#include "sis/framework/instance.h"

namespace apr {

// Instance flags of the plug-in.
namespace flag {
inline constexpr uint32_t kLearningExchange = sis::flag::kFirstPluginFlag;
}  // namespace flag

class LearningExchange : public DialogEvents {
 public:
  // `check`: the instance's configuration check; `writeCommand`: writes the
  // command as the plug-in's own write (and sends it from a machine).
  LearningExchange(sis::Instance& instance, Configuration& config, std::function<void()> check,
                   std::function<bool(int32_t)> writeCommand);
  ~LearningExchange() override;

  bool Running() const { return in_.Has(flag::kLearningExchange); }
  bool Learning() const { return learning_; }
  // A map changed in the Trimset: the next step's result gives way to it.
  void ReloadPending() { reloadPending_ = true; }

  void Begin(const char* action);
  void CommandSent(const char* name);
  void Sample(const char* name);
  void StateChanged();
  void Connected();
  void Reset(const char* action);
  // The function closes: the dialog goes and the exchange is forgotten.
  void Abandon();
  // Transmission error on `name`, one of the exchange's items.
  void TransmissionError(const char* name, const std::string& item);

  // Dialog buttons.
  void OnStart() override;
  void OnContinue() override;
  void OnStop() override;

  CSisCalAprDialog* Dialog() const { return dialog_.get(); }
  // Finishes the action being served (0x30003 with its name).
  void Finish() const;

 private:
  // Sets the command to 1 and has it sent; restart or continue is kept.
  void SendStart(bool restart);
  // The quality map when it differs from the Trimset's, then the injection
  // map when asked; each sent to a connected machine. False finishes.
  bool WriteMaps(bool injectionToo);
  bool WriteMap(const sis::WordTable& map, const std::string& name, bool& own);
  // A write goes to the machine unless it is off; false when the state
  // cannot be read or the transmission fails.
  bool SendIfConnected(const std::string& name) const;
  void DestroyDialog();

  sis::Instance& in_;
  Configuration& config_;
  std::function<void()> check_;
  std::function<bool(int32_t)> writeCommand_;
  std::string action_;
  apr::Learning calc_;
  bool restart_ = false;
  bool learning_ = false;       // the maps are being learned
  bool reloadPending_ = false;
  bool recordSent_ = false;     // the RECORD state was answered since it last changed
  bool stateShown_ = false;     // a state was shown since learning started
  uint32_t generation_ = 0;     // one per dialog opened
  int32_t depth_ = 0;           // dialog handlers running
  std::unique_ptr<CSisCalAprDialog> dialog_;
  // Dialogs destroyed while one of their handlers ran; freed later.
  std::vector<std::unique_ptr<CSisCalAprDialog>> retired_;
};

}  // namespace apr

#endif
