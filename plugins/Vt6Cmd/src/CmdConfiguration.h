// Everything one Vt6Cmd instance knows of its Trimset between the run and the
// close: what the reading found and what the publish concluded. One struct, so
// that emptying it is one assignment of a fresh one.
#ifndef VT6CMD_CMD_CONFIGURATION_H
#define VT6CMD_CMD_CONFIGURATION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CmdConfig.h"
#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

namespace vt6cmd {

struct Output {
  int32_t partId = 0;  // r0
  std::string part;    // configuration table
  std::string description;
  std::string pilotMap, secondMap;  // empty when none
  int32_t pilotMapId = -1, secondMapId = -1;
  OutputRecord record;
  sis::WordTable table;
  int32_t status = -2;  // -2 not received, -1 unknown format, 0 in error, 1 valid
  std::optional<uint16_t> registered;  // the code its last passed check registered
  bool advanced = false;
  bool HasMaps() const { return !pilotMap.empty(); }
};

// What the next display refresh does for a change taken outside a transfer.
enum class Pending { Publish, Advanced, Inputs, Nothing };

struct Configuration {
  Limits limits;
  bool optionFlag = false;  // run option 4 or less: the dialogs offer no advanced tuning
  bool mapsFlag = false;    // run option 5 or less: outputs have pilot maps
  std::string compiledName;
  std::string inputsName;
  sis::WordTable inputs;  // the compiled inputs table
  std::vector<sis::Rule> generalRules;
  std::vector<sis::Rule> outputRules;  // none, or one per output
  std::vector<Output> outputs;
  int32_t globalStatus = -2;             // -2 unknown, -1 duplicate, 1 valid
  bool motorFlag = false;                // a valid output carries the negative throttle code
  bool connectionPending = false;        // a connection update waits for every output to be valid
  Pending pending = Pending::Publish;
};

}  // namespace vt6cmd

#endif
