// The checks of the self-learning configuration and the value of its
// dependency rules: pure functions over the tables, the instance calls the
// host around them.
#ifndef VT6APR_APR_CHECKS_H
#define VT6APR_APR_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "sis/framework/rules.h"
#include "sis/framework/tables.h"

namespace apr {

struct CheckOutcome {
  bool checked = false;           // false: some table is absent, nothing was checked
  int32_t status = 0;             // meaningful when checked
  std::vector<int32_t> lines;     // report line texts, heading first; empty: no fault
  std::optional<int32_t> dataMark;  // error mark of the data table to send (1 or 0)
};

// The learning data table: 8 words, word 0 its byte size (16, or 17).
bool DataTableValid(const sis::WordTable& data);

// Outside a learning exchange. `absent`: one of the three tables has no
// attribute class; `status`: the status before the check.
CheckOutcome CheckIdle(bool absent, int32_t status, const sis::WordTable& data, const sis::WordTable& injection,
                       const sis::WordTable& quality);
// During a learning exchange: both maps well formed and, while learning,
// compatible. Lines empty when nothing is wrong.
std::vector<int32_t> CheckLearning(bool learning, const sis::WordTable& injection, const sis::WordTable& quality);

// Value of each rule in order: a rule holds when the one before it held (for
// the first: some rule names a host function), the data table is not
// malformed and its measurement is wired.
std::vector<int32_t> RuleValues(const std::vector<sis::Rule>& rules, int32_t status, const std::set<int32_t>& wired);

// Key identifiers of the compiled inputs table's measurements whose channel
// class has a bit of 0x3C; empty unless the table is tunable and well shaped.
std::set<int32_t> WiredMeasurements(const sis::WordTable& compiled, std::optional<int32_t> attributes);

}  // namespace apr

#endif
