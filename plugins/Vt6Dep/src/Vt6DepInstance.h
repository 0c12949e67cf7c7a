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
  // Connection, disconnection and timer ticks change nothing here.
  void OnNothing(const char* name);

  // Checks channel i: its report section, its error mark and its map's scale variables.
  void CheckChannel(size_t i);
  void CheckAll();

 protected:
  std::vector<vt6dep::Channel> channels_;
  uint32_t listCategories_ = 0;  // VALUSER_LSTMES
  bool dialogActive_ = false;
};

#endif
