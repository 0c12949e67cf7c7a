// Everything Vt6Load read from the Trimset at its run, reset by assignment.
#ifndef VT6LOAD_LOADCONFIG_H
#define VT6LOAD_LOADCONFIG_H

#include <array>
#include <string>
#include <vector>

#include "LoadModel.h"

namespace load {

struct LoadConfig {
  std::string compiledName;  // the compiled commands table
  sis::WordTable compiled;
  std::vector<SwitchEntry> switches;
  std::vector<Channel> channels;
  States states;
};

}  // namespace load

#endif
