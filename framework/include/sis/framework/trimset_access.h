// Trimset data access: every value, table, label and state a plug-in asks of
// the host, one host code per operation (two for the lookups that fall back).
//
// Each operation checks the reply's shape, converts it, frees the host's data
// and reports failure: "message" operations show the fixed host error box
// headed by the machine name, "silent" ones only report it. Reads return
// std::nullopt on failure, so a caller's default is written where it is used
// (`ReadConstant(name).value_or(0)`). Nothing throws.
#ifndef SIS_FRAMEWORK_TRIMSET_ACCESS_H
#define SIS_FRAMEWORK_TRIMSET_ACCESS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sis/framework/host_link.h"
#include "sis/framework/tables.h"

namespace sis {

// What a failed host call does besides reporting failure.
enum class OnFail { Message, Silent };

// A map's two scale references from 0x40047: the high half signed, the low
// half with 0xFFFF read as -1.
struct MapAxes {
  int32_t high = 0;
  int32_t low = 0;
};

// A variable's value range from 0x40026.
struct ValueRange {
  int32_t low = 0;
  int32_t high = 0;
};

class TrimsetAccess {
 public:
  TrimsetAccess(const HostLink& host, int32_t number) : host_(&host), number_(number) {}

  int32_t Number() const { return number_; }

  // Constants and the variable list.
  std::optional<int32_t> ReadConstant(const char* name) const;  // silent
  bool VariableExists(const char* name) const;                  // silent
  std::optional<int32_t> ReadVariableId(const char* name, OnFail onFail = OnFail::Message) const;
  std::optional<std::string> ReadVariableName(int32_t id) const;   // silent
  std::optional<std::vector<std::string>> ListVariables() const;  // silent

  // Values and tables.
  std::optional<int32_t> ReadValue(const char* name) const;
  std::optional<WordTable> ReadWordTable(const char* name) const;
  std::optional<LongTable> ReadLongTable(const char* name) const;
  // The value as the host gave it (rules texts): any shape with data.
  std::optional<HostReply> ReadRawValue(const char* name) const;
  bool WriteWordTable(const WordTable& table, const char* name) const;
  bool WriteText(const std::string& text, const char* name) const;
  // A single value written as one integer (0x40032).
  bool WriteValue(const char* name, int32_t value) const;
  // Sends bytes (NUL-separated texts and the like); whether the host keeps them
  // is the code's, as HostLink::Send says.
  bool SendBytes(int32_t code, const char* name, const void* bytes, int32_t count,
                 OnFail onFail = OnFail::Message) const;

  // Properties and states.
  std::optional<int32_t> ValuePresent(const char* name) const;
  std::optional<int32_t> ReadAttributes(const char* name) const;
  // -1, 0 or +1 from the attribute class; 0 when the variable does not exist.
  int32_t AttributeClass(const char* name, bool secondReading) const;
  // One integer property (0x40001, 0x40010, 0x40061, ...).
  std::optional<int32_t> ReadProperty(int32_t code, const char* name, OnFail onFail = OnFail::Message) const;
  // An operation without data on a variable (0x40039, 0x4003a); the reply is freed.
  bool Operate(int32_t code, const char* name) const;
  std::optional<bool> ReadSwitchedOn(const char* name) const;
  // Sends one integer, handed over or kept as the code says.
  bool WriteProperty(int32_t code, const char* name, int32_t value, OnFail onFail = OnFail::Message) const;
  std::optional<MapAxes> ReadAxes(const char* name) const;
  std::optional<std::string> ReadLabel(const char* name) const;  // sends the integer 0
  // Sends one integer and takes a text back in its place (0x40040, 0x40041).
  std::optional<std::string> QueryText(int32_t code, const char* name, int32_t sent,
                                       OnFail onFail = OnFail::Message) const;
  // Sends one integer and takes an integer back in its place.
  std::optional<int32_t> QueryInt(int32_t code, const char* name, int32_t sent,
                                  OnFail onFail = OnFail::Message) const;
  std::optional<std::wstring> ReadErrorText(const char* name) const;
  // A text property asked with nothing sent (a variable's comment, 0x40041).
  std::optional<std::string> ReadTextProperty(int32_t code, const char* name, OnFail onFail = OnFail::Message) const;
  bool Transmit(const char* name) const;
  // 0x40026; silent, and a range whose low end is above its high end is no range.
  std::optional<ValueRange> ReadValueRange(const char* name) const;
  // 0x40038: the host's display text of `value` for the variable; silent.
  std::optional<std::string> FormatValue(const char* name, int32_t value) const;
  // 0x40038 asked with {0, value} (8 bytes): the display text of one value
  // of a single variable; silent.
  std::optional<std::string> FormatSingleValue(const char* name, int32_t value) const;
  // Sends `bytes` as a question (kept) and takes the reply as a text: its
  // bytes up to the first NUL, never past its count (trimset_lists.cpp).
  std::optional<std::string> QueryBytesText(int32_t code, const char* name, const void* bytes, int32_t count,
                                            OnFail onFail = OnFail::Message) const;
  // Sends `bytes` as a question (kept) and takes one integer back (map_edit.cpp).
  std::optional<int32_t> QueryBytesInt(int32_t code, const char* name, const void* bytes, int32_t count,
                                       OnFail onFail = OnFail::Message) const;
  // Lines of a names reply (0x40070 title lines, 0x40071 help lines): the
  // NUL-separated texts within its count.
  std::optional<std::vector<std::string>> ReadLines(int32_t code, const char* name,
                                                    OnFail onFail = OnFail::Message) const;
  // A word table asked with another code than the value's (0x40066).
  std::optional<WordTable> ReadWordTableWith(int32_t code, const char* name, OnFail onFail = OnFail::Message) const;
  // Sends lines as NUL-separated texts (0x40072, 0x40073).
  bool WriteLines(int32_t code, const char* name, const std::vector<std::string>& lines,
                  OnFail onFail = OnFail::Message) const;

  // Actions and functions.
  std::optional<std::string> ReadActionTable(const char* action) const;
  bool ActionKnown(const char* name) const;    // silent
  bool FunctionKnown(const char* name) const;  // silent
  bool SetActionState(const char* name, int32_t state) const;
  bool SetFunctionState(const char* name, int32_t state) const;
  void ActionFinished(const char* name) const;  // result ignored
  // 0x30010: the display text of an action (or a table); silent.
  std::optional<std::string> ReadActionText(const char* name) const;
  bool VetoSave() const;

  // Host facts.
  std::optional<int32_t> ReadLevel() const;
  std::optional<int32_t> ReadMachineState() const;
  // The host clock in milliseconds (0x10023); wraps as an unsigned 32-bit count.
  std::optional<uint32_t> ReadClock() const;
  // Stores the machine name; message on failure.
  bool ReadMachineName();
  // Asks again silently, keeps a good reply; the last stored name in every case.
  std::wstring MachineName() const;
  // 0x200: the answer to a numbered query.
  std::optional<int32_t> QueryNumber(int32_t query) const;

  // Shows the host error box for `code` (machine name first).
  void ShowHostError(int32_t code) const;
  // An error box about a table: the machine name, the table's label (when it
  // can be read) and the text `textId`, each on its line.
  void ShowTableError(const char* table, int32_t textId) const;

 private:
  using ShapeTest = bool (HostReply::*)() const;
  // The reply of a call that answered `result`: kept when the result is 0 and
  // the reply has the shape asked for; otherwise the failure (-1 for a wrong
  // shape) is shown as asked and nothing is returned.
  std::optional<HostReply> Checked(int32_t result, HostReply& reply, ShapeTest shapeOk, OnFail onFail) const;
  // One call with nothing sent, its reply checked.
  std::optional<HostReply> CallFor(int32_t code, const char* name, ShapeTest shapeOk, OnFail onFail) const;
  std::optional<int32_t> ReadInt(int32_t code, const char* name, OnFail onFail) const;
  std::optional<std::string> ReadText(int32_t code, const char* name, OnFail onFail) const;
  // A failure: the box when asked for; always nullopt / false to the caller.
  void Fail(int32_t code, OnFail onFail) const;

  const HostLink* host_;
  int32_t number_;
  mutable std::wstring machineName_ = L"Machine";
};

}  // namespace sis

#endif
