// Rows of the two displays: one text per list column.
#ifndef ETAVT6_ETA_ROWS_H
#define ETAVT6_ETA_ROWS_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/platform/control.h"

namespace eta {

using Row = std::vector<std::wstring>;
using Rows = std::vector<Row>;

// Empties the list and adds the rows, one cell per column.
inline void FillList(sis::Control& list, const Rows& rows) {
  list.DeleteAllItems();
  for (const Row& row : rows) {
    const int32_t index = list.AddItem(row.empty() ? std::wstring() : row[0]);
    for (size_t column = 1; column < row.size(); ++column) {
      list.SetItemText(index, static_cast<int32_t>(column), row[column]);
    }
  }
}

}  // namespace eta

#endif
