// One engine load display per host instance: the display variables kept
// filled from their bases and the live states, the switched variables kept
// on their source, and the display texts.
#ifndef VT6LOAD_VT6LOADINSTANCE_H
#define VT6LOAD_VT6LOADINSTANCE_H

#include <cstdint>
#include <optional>
#include <string>

#include "LoadConfig.h"
#include "sis/framework/instance.h"

class CVt6LoadInstance : public sis::Instance {
 public:
  using sis::Instance::Instance;

  // Created with the machine name only: the level is not used.
  bool Initialise() override { return InitialiseMachineOnly(); }
  bool ReadConfiguration() override;
  // No report window: the switches, then every channel's displays.
  void Opened() override;
  void ClearConfiguration() override { config_ = load::LoadConfig{}; }

  void OnCompiled(const char* name);
  void OnSta(const char* name);
  void OnBng(const char* name);
  void OnTmb(const char* name);
  void OnRal(const char* name);
  void OnMap(const char* name);
  void OnData(const char* name);
  void OnTitles(const char* name);
  void OnHelps(const char* name);
  // Connect, disconnect and timer: the displays follow the Trimset's changes only.
  void OnNothing(const char*) {}
  // AFFVALLOA: the text of display or map `id` for `value`; `flag` 1 asks the host's alternate format.
  std::string DisplayText(int32_t id, int32_t value, int32_t flag);

 private:
  bool UpdateSwitches();
  void UpdateChannels();
  void UpdateDisplay(load::Channel& channel, load::Side side);
  void MarkMaps();
  // Reads `name`; the value, or none after the host's message.
  std::optional<int32_t> ReadState(const char* name) const;
  // A switch entry's current source copied to its target (value, then title and help lines).
  void CopySource(const load::SwitchEntry& entry);
  // Lines of `name` copied to every display it feeds (switch targets, display bases).
  void CopyLinesFrom(const char* name, int32_t readCode, int32_t writeCode);
  std::string Formatted(const std::string& base, int32_t value, int32_t flag) const;
  std::string MapText(int32_t id, int32_t value, int32_t flag);

  load::LoadConfig config_;
};

#endif
