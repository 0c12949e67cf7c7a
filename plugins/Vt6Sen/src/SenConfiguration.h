// The configuration of one Vt6Sen instance: everything read at opening and
// kept in step afterwards. Emptied by assigning a fresh one.
#ifndef VT6SEN_CONFIGURATION_H
#define VT6SEN_CONFIGURATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "SenModel.h"
#include "sis/framework/instance.h"
#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

namespace sen {
// Instance flag of the average map exchange (the inputs exchange has sis::flag::kTransmission).
inline constexpr uint32_t kAverageExchangeFlag = sis::flag::kFirstPluginFlag;
}  // namespace sen

struct SenConfiguration {
  int32_t status = sen::kStatusNotReceived;  // of the channel assignment table's last check
  bool levelAtMost4 = false;                 // query 5: the Map scale dialog opens on all data
  bool levelAtMost5 = false;                 // query 5: conversion maps are read and checked
  uint32_t listSelect = 0, listRemote = 0, listUsual = 0;  // VALUSER_LSTSEL / LSTRME / LSTUTI
  // A machine connection arrived before the assignment was usable: its rules wait for it.
  bool connectionRulesPending = false;
  std::string assignmentName, compiledName, activationName;
  std::vector<sen::Measurement> records;
  std::vector<sen::Channel> channels;
  std::vector<sis::Rule> rules;
  sis::SharedLabels labels;  // of the key variables, one per record: for the reports and the dialog
  sis::WordTable assignment;
  sis::WordTable savedAssignment;  // file instances: the last accepted words, merged into
  sis::WordTable activation;       // as read, until the synchronisation takes it
  sis::WordTable activationCopy;   // the activation variables' values, as a table
};

#endif
