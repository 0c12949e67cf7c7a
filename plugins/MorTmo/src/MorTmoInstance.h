// One MorTmo instance: the engine commands test on one Trimset or machine. It
// reads the opening table, checks the test command table at the opening and
// after each change, and routes the exchange verbs; while the test dialog is
// shown the machine's answers go to the dialog.
#ifndef MORTMO_INSTANCE_H
#define MORTMO_INSTANCE_H

#include <string>

#include "TmoExchange.h"
#include "TmoModel.h"
#include "sis/framework/instance.h"

class CMorTmoInstance : public sis::Instance {
 public:
  explicit CMorTmoInstance(const sis::InstanceContext& context);

  bool ReadConfiguration() override;
  void Opened() override;
  bool FinalCheck() override { return state_.status == tmo::kStatusValid; }
  void ClearConfiguration() override { state_ = TmoState{}; }

  // VALSETTMO: the test command table changed.
  void OnChange(const char* name);
  void OnBegin(const char* action) { editing_.Exchange().Begin(action); }
  void OnPartFinished(const char* name);
  void OnTransmissionError(const char* name) { editing_.Exchange().TransmissionError(name); }
  void OnReset(const char* action) { editing_.Exchange().Reset(action); }
  void OnTimer(const char*);
  // A connection changes nothing: the test starts from the begin verb only.
  void OnConnect(const char*) {}
  void OnDisconnect(const char*);

  const TmoState& State() const { return state_; }

 private:
  void Check();

  TmoState state_;
  TmoExchange editing_;
};

#endif
