// The formatting exports: (value, difference flag) to an exact text, blanks
// included; each text is freed by the host.
#include <cstdint>
#include <string>

#include "disp_fixture.h"

namespace disptest {
namespace {

// One row: the export, the value and difference flag passed to it, and the exact text it must
// return.
struct FormatCase {
  const char* exportName;
  int32_t value;
  int32_t flag;
  const char* text;
};

// With flag 0, GEARPOS shows a gear counted from 0x8000: 0x8003 gives 3, 0x7FFF reverse, 0x8000
// neutral, and the lower values tested show DISABLED. Any nonzero flag, even 2, makes GEARPOS show
// the difference from 0x8000 instead: 0x8005 gives +5 and 0x8000 gives ->STABLE. Texts are
// right-aligned in eight characters. The last rows show -1 printed as unsigned 4294967295, and
// INT32_MIN − 0x8000 printed as −2147516416, without wrapping.
const FormatCase kFormats[] = {
    {"GEARPOS", 0x7FFE, 0, "DISABLED"},
    {"GEARPOS", -5, 0, "DISABLED"},
    {"GEARPOS", 0x7FFF, 0, " REVERSE"},
    {"GEARPOS", 0x8000, 0, " NEUTRAL"},
    {"GEARPOS", 0x8003, 0, "       3"},
    {"GEARPOS", 0x8000, 1, "->STABLE"},
    {"GEARPOS", 0x7FFE, 1, "      -2"},
    {"GEARPOS", 0x8005, 2, "      +5"},
    {"GEARPSH", 0x7FFF, 0, "    DOWN"},
    {"GEARPSH", 0x8000, 0, "     OFF"},
    {"GEARPSH", 0x8001, 0, "      UP"},
    {"GEARPSH", 0x8002, 0, " UNKNOWN"},
    {"GEARPSH", 0x7FFF, 1, "  ->DOWN"},
    {"GEARPSH", 0x8000, 1, "->STABLE"},
    {"GEARPSH", 0x8001, 1, "    ->UP"},
    {"GEARPSH", 0x8002, 1, " UNKNOWN"},
    {"TYPCAPTVOL", 0, 0, "INDUCTIV"},
    {"TYPCAPTVOL", 1, 0, "    HALL"},
    {"TYPCAPTVOL", 2, 0, " UNKNOWN"},
    {"TYPCAPTVOL", 0x8000, 1, "->STABLE"},
    {"TYPCAPTVOL", 0x7000, 1, "->INDUCT"},
    {"TYPCAPTVOL", 0x8001, 1, "  ->HALL"},
    {"TYPTARGLIM", 0, 0, "  INJECT"},
    {"TYPTARGLIM", 1, 0, "IGNITION"},
    {"TYPTARGLIM", 2, 0, "INJ+IGNI"},
    {"TYPTARGLIM", 3, 0, " UNKNOWN"},
    {"TYPTARGLIM", 0x8010, 1, "     +16"},
    {"LOADSTATE", 0, 0, "TICK OVR"},
    {"LOADSTATE", 1, 0, " CUT OFF"},
    {"LOADSTATE", 2, 0, "  NORMAL"},
    {"LOADSTATE", -1, 0, " UNKNOWN"},
    {"ENGSTATE", 0, 0, "    STOP"},
    {"ENGSTATE", 1, 0, "   START"},
    {"ENGSTATE", 2, 0, " RUNNING"},
    {"LIMSTATE", 0, 0, "  OFFLIM"},
    {"LIMSTATE", 1, 0, " RACELIM"},
    {"LIMSTATE", 2, 0, "  MOVLIM"},
    {"LIMACTIV", 0, 0, " RACELIM"},
    {"LIMACTIV", 1, 0, " MOV1LIM"},
    {"LIMACTIV", 2, 0, " MOV2LIM"},
    {"LIMACTIV", 3, 0, " MOV3LIM"},
    {"LIMACTIV", 4, 0, " UNKNOWN"},
    {"LMBSTATE", 0, 0, "    HEAT"},
    {"LMBSTATE", 1, 0, "    WAIT"},
    {"LMBSTATE", 2, 0, "    LOOP"},
    {"LMBSTATE", 3, 0, "DISABLED"},
    {"LMBSTATE", 0x8000, 1, "->STABLE"},
    {"BANGSTATE", 0, 0, "    OVER"},
    {"BANGSTATE", 1, 0, "     OFF"},
    {"BANGSTATE", 2, 0, "      ON"},
    {"ERRORSTATE", 0, 0, "   VALID"},
    {"ERRORSTATE", 1, 0, "   ERROR"},
    {"ERRORSTATE", 0x7FFF, -1, "      -1"},
    {"RSTISTATE", 0, 0, "     LET"},
    {"RSTISTATE", 1, 0, "   RESET"},
    {"RSTISTATE", 0x8000, 1, "->STABLE"},
    {"RSTISTATE", 0x7FFF, 1, "   ->LET"},
    {"RSTISTATE", 0x8001, 1, " ->RESET"},
    {"RAZDIFELM", 0, 0, "STANDARD"},
    {"RAZDIFELM", 42, 0, "      42"},
    {"RAZDIFELM", 0x8000, 1, "->STABLE"},
    // Values far from the middle: the whole number, never a cut or overrun text.
    {"RAZDIFELM", -1, 0, "4294967295"},
    {"GEARPOS", INT32_MIN, 1, "-2147516416"},
};

// Every row is checked even after a failure, and the message names the row's export, value and
// flag.
TEST_F(DispTest, FormattersGiveExactTexts) {
  Load(DispTrimset());  // no run needed: the exports take no instance
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(Format(c.exportName, c.value, c.flag), c.text) << c.exportName << "(" << c.value << ", " << c.flag << ")";
  }
}

}  // namespace
}  // namespace disptest
