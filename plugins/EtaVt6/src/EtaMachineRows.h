// The machine configuration display's rows: ten sections read from the
// engine, flywheel, sensor, limiter and gearbox tables and from copies of the
// compiled inputs and commands tables. A failed read shows the host error
// and leaves its row or section out; a table of another length is ignored.
#ifndef ETAVT6_ETA_MACHINE_ROWS_H
#define ETAVT6_ETA_MACHINE_ROWS_H

#include "EtaRows.h"
#include "sis/framework/tables.h"
#include "sis/framework/trimset_access.h"

namespace eta {

// Two columns: label, value; a blank row (two empty cells) ends each section.
Rows MachineRows(const sis::TrimsetAccess& trimset, const sis::WordTable& inputs, const sis::WordTable& commands);

}  // namespace eta

#endif
