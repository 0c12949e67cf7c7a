// Everything one Vt6Gea instance read at its opening and keeps in step: the
// descriptor's names and words, the gearbox table, the compiled inputs table
// and the classes found in it, the rules, the user's access and the status.
#ifndef VT6GEA_GEA_CONFIGURATION_H
#define VT6GEA_GEA_CONFIGURATION_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GeaConfig.h"
#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

// Linked variables A, B and C mirror table words 8, 9 and 10.
enum class Linked { A = 0, B = 1, C = 2 };

struct GeaConfiguration {
  gea::Descriptor descriptor;
  std::string gearboxName;   // the gearbox table
  std::string compiledName;  // the compiled inputs table
  std::string positionName;  // gear position measurement's key variable
  std::string switchName;    // gear shift switch measurement's key variable
  std::string potentiometerName;
  std::array<std::string, 2> furtherNames;
  std::array<std::string, 3> linkedNames;
  int32_t positionKey = 0;
  int32_t switchKey = 0;

  sis::WordTable gearbox;
  std::optional<sis::WordTable> compiled;  // when its attribute class allows it
  gea::InputClasses classes;
  std::vector<sis::Rule> rules;

  bool levelAtMost4 = false;
  bool levelAtMost5 = false;  // the full gearbox dialog
  int32_t listSelect = 0;
  uint32_t potentiometer = 0;  // the last value of the potentiometer variable
  int32_t status = gea::kStatusNotChecked;
};

#endif
