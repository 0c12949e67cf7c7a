// The checks of the engine configuration: pure functions over the tables and
// the capability images, returning the report lines they found. The
// instance adds the host around them (migrations, description table
// writes, error mark, report window).
#ifndef VT6EMG_EMG_CHECKS_H
#define VT6EMG_EMG_CHECKS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EmgConfig.h"

namespace emg {

// A report line: a text, or a text, a decimal number and a closing text.
struct CheckLine {
  int32_t text = 0;
  int32_t number = 0;
  int32_t tail = 0;  // 0: the line is `text` alone
  bool operator==(const CheckLine&) const = default;
};
using CheckLines = std::vector<CheckLine>;
// The lines as the report shows them, one per row.
std::wstring RenderLines(const CheckLines& lines);

// The current formats of the engine table (5 words) and of the flywheel
// table (17 words), each consistent with its word 0.
bool FormatKnown(const TableSet& tables);
// Each description table consistent with its word 0 and longer than 3 bytes.
bool DescriptionShapesOk(const TableSet& tables);

// Former formats, rewritten in the current one (nullopt when `t` is not in
// the former format). The engine table gains injection word 1; the flywheel
// table gets teeth and positions in one word, its timing words moved up and
// no phase.
std::optional<sis::WordTable> MigrateEngine(const sis::WordTable& t);
std::optional<sis::WordTable> MigrateWheel(const sis::WordTable& t);

// The range of phase marks the ECU accepts for a phase type on a flywheel
// (teeth n, positions p); `fits` false when the flywheel leaves fewer than
// three marks for types 4 and 5. Type 0: 0 to 0.
struct MarkRange {
  int32_t first = 0;
  int32_t last = 0;
  bool fits = true;
};
MarkRange PhaseMarkRange(int32_t type, int32_t n, int32_t p);
// The phase mark value the ECU expects (word 12 of the flywheel table).
uint16_t ExpectedPhaseMark(int32_t n, int32_t p, int32_t type, int32_t marks);
// The phase type of the flywheel table when the ECU accepts it, else 0.
int32_t AcceptedPhaseType(const sis::WordTable& wheelTable, const Capabilities& caps);

struct WheelVerdict {
  bool passed = true;          // no line added
  bool wheelGood = true;       // the flywheel can be described
  bool cylindersGood = true;   // the cylinder count is accepted
};
WheelVerdict CheckPhaseAndWheel(const TableSet& tables, const Capabilities& caps, CheckLines& lines);
bool CheckInjection(const TableSet& tables, const Capabilities& caps, CheckLines& lines);
bool CheckIgnition(const TableSet& tables, const Capabilities& caps, CheckLines& lines);
// The three checks above, as the dialog's OK runs them.
CheckLines CheckEdited(const TableSet& tables, const Capabilities& caps);

// The flywheel and description tables as they should be for the engine and
// flywheel tables of `tables` (indices 1 to 5 set), nullopt when the
// flywheel computes nothing.
std::optional<TableSet> ExpectedDescriptions(const TableSet& tables);

}  // namespace emg

#endif
