// A machine Trimset for EtaVt6, built with the test kit: the two display
// actions, the masks that find the compiled inputs (category 4) and commands
// (category 8) tables, and helpers that add the tables of other plug-ins as
// they write them. Rows are read from a shown window's list, columns joined
// by "|".
#ifndef ETAVT6_TESTS_ETA_FIXTURE_H
#define ETAVT6_TESTS_ETA_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resource_ids.h"
#include "sis/platform/text.h"
#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace etavt6::testing {

using sis::host::Datum;
using sis::testkit::CaseName;
using sis::testkit::DialogDriver;
using sis::testkit::Session;
using sis::testkit::SessionOptions;
using sis::testkit::TrimsetBuilder;

constexpr int32_t kInstance = 8;
constexpr int32_t kInputsCategory = 4;
constexpr int32_t kCommandsCategory = 8;

inline TrimsetBuilder EtaTrimset() {
  TrimsetBuilder b(kInstance);
  b.Machine("Bench");
  b.Constant("VALUSER_LSTSEL", 1).Constant("VALUSER_LSTSEN", kInputsCategory).Constant("VALUSER_LSTCMD", kCommandsCategory);
  b.Action("ETA_SHOW", "", "EtaVt6");
  b.Action("ETA_AGAIN", "", "EtaVt6");
  b.Action("LST_SHOW", "", "EtaVt6").Verbs("DEBSETLST", "FEMSETLST", "ERRSETLST", "RSTSETLST");
  b.Plugin("EtaVt6").Suffix("SETETA");
  return b;
}

// TAB_CNFVLM: flywheel word, synchronisation RPM, phase type, camshaft teeth.
inline void Flywheel(TrimsetBuilder& b, uint16_t flywheel, uint16_t syncRpm, uint16_t phaseType, uint16_t marks) {
  std::vector<uint16_t> fields(16, 0);
  fields[0] = flywheel;
  fields[2] = syncRpm;
  fields[3] = 0xFFFF;
  fields[10] = phaseType;
  fields[12] = marks;
  b.Words("TAB_CNFVLM", fields);
}

// One output of the compiled commands table: its code in the compiled table
// and in its 12-word configuration table TAB_CMD_i (id 500 + i).
struct Output {
  uint16_t code;
  std::string label;
};

inline void Commands(TrimsetBuilder& b, const std::vector<Output>& outputs) {
  std::vector<uint16_t> compiled;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const auto id = static_cast<int32_t>(500 + i);
    b.Words("TAB_CMD_" + std::to_string(i), {2, 5, 7, outputs[i].code, 0, 0, 0, 0, 0, 0, 0}, id)
        .Label(outputs[i].label);
    compiled.insert(compiled.end(), {outputs[i].code, static_cast<uint16_t>(id), 0});
  }
  b.Words("TAB_CMDCOMP", compiled).Category(kCommandsCategory);
}

// The compiled inputs table with one record per (key variable id, channel).
inline void Inputs(TrimsetBuilder& b, const std::vector<std::pair<int32_t, uint16_t>>& records) {
  std::vector<uint16_t> compiled;
  for (const auto& [key, channel] : records) {
    compiled.insert(compiled.end(), {static_cast<uint16_t>(key & 0xFFFF), static_cast<uint16_t>(key >> 16), 0, 0,
                                     0, 0xFFFF, channel});
  }
  b.Words("TAB_SENCOMP", compiled).Category(kInputsCategory);
}

// The rows of a window's list, columns joined by "|".
inline std::vector<std::string> ListRows(DialogDriver& d, int32_t list) {
  std::vector<std::string> rows;
  const sis::Control* control = d.Item(list);
  if (!control) return rows;
  for (int32_t i = 0; i < control->ItemCount(); ++i) {
    const auto& cells = control->Row(i);
    std::string row;
    for (size_t c = 0; c < cells.size(); ++c) row += (c ? "|" : "") + sis::WideToUtf8(cells[c]);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace etavt6::testing

#endif
