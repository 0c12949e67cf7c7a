// What the learning dialog's buttons ask of the learning exchange.
#ifndef VT6APR_APR_DIALOG_EVENTS_H
#define VT6APR_APR_DIALOG_EVENTS_H

namespace apr {

class DialogEvents {
 public:
  virtual ~DialogEvents() = default;
  virtual void OnStart() = 0;
  virtual void OnContinue() = 0;
  virtual void OnStop() = 0;
};

}  // namespace apr

#endif
