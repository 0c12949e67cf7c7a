// Host action codes used through ACTIONDLL: every code any plug-in of the
// suite uses is named here, once.
#ifndef SIS_ABI_HOST_CODES_H
#define SIS_ABI_HOST_CODES_H

#include <stdint.h>

namespace sis::code {

// Host and registration
inline constexpr int32_t kHostVersion = 0x100;
inline constexpr int32_t kHostLanguage = 0x101;
inline constexpr int32_t kInstanceLevel = 0x102;
inline constexpr int32_t kMachineState = 0x10020;
inline constexpr int32_t kMachineName = 0x10022;
inline constexpr int32_t kClock = 0x10023;  // host clock, milliseconds
inline constexpr int32_t kRegister = 0x11000;
inline constexpr int32_t kVetoSave = 0x11001;
inline constexpr int32_t kQueryNumber = 0x200;
// Constants and the variable list
inline constexpr int32_t kVariableList = 0x20040;
inline constexpr int32_t kConstant = 0x20050;
// Actions and functions
inline constexpr int32_t kActionKnown = 0x30002;
inline constexpr int32_t kActionFinished = 0x30003;
inline constexpr int32_t kActionState = 0x30005;
inline constexpr int32_t kActionText = 0x30010;  // display text of an action
inline constexpr int32_t kActionTable = 0x31000;
inline constexpr int32_t kFunctionKnown = 0x31003;
inline constexpr int32_t kFunctionState = 0x31005;
// Trimset variables
inline constexpr int32_t kVariableId = 0x40000;
inline constexpr int32_t kKind = 0x40001;
inline constexpr int32_t kNameOfId = 0x40002;
inline constexpr int32_t kAttributes = 0x40005;
inline constexpr int32_t kErrorMark = 0x40006;
inline constexpr int32_t kPickable = 0x40010;
inline constexpr int32_t kListable = 0x40012;
inline constexpr int32_t kSwitchedOn = 0x40013;
inline constexpr int32_t kSwitch = 0x40014;
inline constexpr int32_t kValuePresent = 0x40020;
inline constexpr int32_t kValueRange = 0x40026;  // {minimum, maximum}
inline constexpr int32_t kState1 = 0x40023;
inline constexpr int32_t kState2 = 0x40024;
inline constexpr int32_t kValue = 0x40030;
inline constexpr int32_t kStateText = 0x40031;  // state variable: integer 0 -> display text
inline constexpr int32_t kWriteValue = 0x40032;
inline constexpr int32_t kErrorText = 0x40034;
inline constexpr int32_t kErrorState = 0x40035;
inline constexpr int32_t kSetStateFlag = 0x40036;
inline constexpr int32_t kFormatValue = 0x40038;  // {packed indexes, value, 1} -> text
inline constexpr int32_t kMotorOp1 = 0x40039;
inline constexpr int32_t kMotorOp2 = 0x4003a;
inline constexpr int32_t kReadStateFlag = 0x4003B;
inline constexpr int32_t kLabel = 0x40040;
inline constexpr int32_t kChannelUse = 0x40041;   // channel name item: integer 0 -> text
inline constexpr int32_t kChannelText = 0x40042;  // channel text variable: text
inline constexpr int32_t kAxes = 0x40047;
inline constexpr int32_t kCategory = 0x40048;
inline constexpr int32_t kTransmit = 0x40050;
// Map scales: the variables of a map's vertical (line) and horizontal
// (column) scales, read and written, and the selector of the alternate pair.
inline constexpr int32_t kAcceptMap = 0x40060;  // 8 bytes: the map's scales; an integer back
inline constexpr int32_t kReadLineScale = 0x40061;
inline constexpr int32_t kWriteLineScale = 0x40062;
inline constexpr int32_t kReadColumnScale = 0x40063;
inline constexpr int32_t kWriteColumnScale = 0x40064;
inline constexpr int32_t kScaleSelector = 0x40065;
inline constexpr int32_t kReadAltLineScale = 0x40067;
inline constexpr int32_t kReadAltColumnScale = 0x40068;
inline constexpr int32_t kMapOwnTable = 0x40066;       // a map's own scale table, as a word table
inline constexpr int32_t kReadTitleLines = 0x40070;    // names reply, one line each
inline constexpr int32_t kReadHelpLines = 0x40071;     // names reply, one line each
inline constexpr int32_t kWriteTitleLines = 0x40072;   // NUL-separated texts
inline constexpr int32_t kWriteHelpLines = 0x40073;    // NUL-separated texts
inline constexpr int32_t kAttachStateTexts = 0x40079;  // key variable: NUL-separated texts
inline constexpr int32_t kRemoveStateTexts = 0x4007A;  // key variable: integer -1
// The tuning data list: a variable listed needs both states non-zero; its
// comment; the display text of a map value (integer line * 65536 + column).
inline constexpr int32_t kTuningState = 0x40028;
inline constexpr int32_t kComment = 0x40041;  // nothing sent -> text
inline constexpr int32_t kValueText = 0x40031;

// What becomes of the data a plug-in sends with a code: by default it stays
// the plug-in's whatever the host answers; a code that hands it over leaves it
// to the host when the host answers 0 (and to the plug-in otherwise).
enum class Sent : uint8_t { Kept, HandedOver };

struct SentData {
  int32_t code;
  Sent sent;
};

// Every code the framework sends data with. A plug-in declares the codes of
// its own the same way and gives the list to its application object.
inline constexpr SentData kFrameworkSends[] = {
    {kRegister, Sent::HandedOver},         // int 1
    {kVetoSave, Sent::HandedOver},         // int -3
    {kQueryNumber, Sent::Kept},            // the query number; answered in the same block
    {kActionState, Sent::HandedOver},      // int 0 or 1
    {kFunctionState, Sent::HandedOver},    // int 0 or 1
    {kNameOfId, Sent::Kept},               // the identifier asked about
    {kErrorMark, Sent::HandedOver},        // int 0 or 1
    {kSwitch, Sent::HandedOver},           // int 0 or 1
    {kWriteValue, Sent::HandedOver},       // words, text or int
    {kLabel, Sent::Kept},                  // int 0
    {kFormatValue, Sent::Kept},            // the value to format; a text back
    {kTransmit, Sent::HandedOver},         // int
    {kWriteLineScale, Sent::HandedOver},   // int
    {kWriteColumnScale, Sent::HandedOver}, // int
};

// Results of ACTIONDLL
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kDataError = 1;
inline constexpr int32_t kTargetError = 2;
inline constexpr int32_t kActionError = 3;
inline constexpr int32_t kAccessRights = 4;
inline constexpr int32_t kTransferError = 5;
inline constexpr int32_t kInternalError = -1;

// Attribute classes (bits of 0x40005 masked with kAttributeClassMask)
inline constexpr uint32_t kAttributeClassMask = 0xE8000000u;
inline constexpr uint32_t kClassReadOnly = 0x40000000u;
inline constexpr uint32_t kClassTunable = 0x80000000u;
inline constexpr uint32_t kClassTunableMarked = 0x88000000u;
// Attribute bits assumed when 0x40005 cannot be read.
inline constexpr int32_t kAttributesUnknown = 0x20000000;

// Values of 0x40001 (kind) and 0x40050 (transmit).
inline constexpr int32_t kKindValue = 0;
inline constexpr int32_t kKindMap = 2;
inline constexpr int32_t kTransmitNow = -1;
inline constexpr int32_t kTransmitConnection = 3;

}  // namespace sis::code

#endif
