// The tuning data list's rows: the maps, then the single values, that the
// host marks as tunable, each with its label and comment.
#ifndef ETAVT6_ETA_TUNING_ROWS_H
#define ETAVT6_ETA_TUNING_ROWS_H

#include "EtaRows.h"
#include "sis/framework/trimset_access.h"

namespace eta {

// Three columns: type, label, comment.
Rows TuningRows(const sis::TrimsetAccess& trimset);

}  // namespace eta

#endif
