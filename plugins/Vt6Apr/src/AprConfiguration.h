// The self-learning configuration of one instance: the names the
// configuration table points to, the tables read from them, the wired
// measurements and the rules, and the status of the last check.
#ifndef VT6APR_APR_CONFIGURATION_H
#define VT6APR_APR_CONFIGURATION_H

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

namespace apr {

// Configuration status.
inline constexpr int32_t kNotChecked = -2;
inline constexpr int32_t kDataMalformed = -1;
inline constexpr int32_t kFaulty = 0;
inline constexpr int32_t kUsable = 1;

// Words of the configuration table (long words).
namespace cnf {
inline constexpr size_t kWords = 8;
inline constexpr int32_t kByteSize = 32;
inline constexpr size_t kRules = 1, kCompiled = 2, kCommand = 3, kState = 4, kData = 5, kInjection = 6, kQuality = 7;
}  // namespace cnf

// The learning data table: 8 words, word 0 = 16 (17 accepted).
namespace data {
inline constexpr size_t kWords = 8;
inline constexpr size_t kSpeedLow = 1, kSpeedHigh = 2, kLoadLow = 3, kLoadHigh = 4, kSpeed = 5, kLoad = 6,
                        kCorrection = 7;
inline constexpr uint16_t kNoCorrection = 0x8000;
}  // namespace data

struct Configuration {
  std::string rulesName;  // empty: no rules
  std::string compiledName;
  std::string commandName;
  std::string stateName;
  std::string dataName;
  std::string injectionName;
  std::string qualityName;

  sis::WordTable compiled;
  sis::WordTable data;
  sis::WordTable injection;
  sis::WordTable quality;
  std::vector<sis::Rule> rules;
  std::set<int32_t> wired;  // key identifiers of measurements wired on a channel that counts

  int32_t command = 0;  // learning command value last read
  int32_t state = 0;    // learning state value last read
  int32_t status = kNotChecked;
  bool loadAxis = false;  // the injection map's columns are an intake pressure or air flow

  // The plug-in's own writes whose change notice is still to come: each
  // notice is ignored once.
  bool ownCommandWrite = false;
  bool ownInjectionWrite = false;
  bool ownQualityWrite = false;
};

}  // namespace apr

#endif
