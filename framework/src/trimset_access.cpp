/*
 * Wraps the host link for one instance: every call passes number_, a host code and a name, and
 * gets a result code and a reply back. CallFor and the Query forms hand the result to Checked.
 * Checked turns a bad code or a wrongly shaped reply into nullopt and, with OnFail::Message, into
 * an error box naming the machine. Typed readers then convert the reply through From. Several
 * probes call the host directly and report nothing: VariableExists, ListVariables, ReadValueRange,
 * the formatters and ActionFinished.
 */
#include "sis/framework/trimset_access.h"

#include <cstring>

#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace sis {

void TrimsetAccess::ShowHostError(int32_t code) const {
  ShowMessageIds(BoxKind::Error, MachineName(), {HostErrorStringId(code)});
}

// The label line is added only when it can be read, and a failed label read shows its own host
// error box first.
void TrimsetAccess::ShowTableError(const char* table, int32_t textId) const {
  std::wstring text = MachineName() + kLineBreak;
  if (const auto label = ReadLabel(table)) text += AnsiToWide(*label) + kLineBreak;
  MessageBox(BoxKind::Error, text + LoadString(textId));
}

void TrimsetAccess::Fail(int32_t code, OnFail onFail) const {
  if (onFail == OnFail::Message) ShowHostError(code);
}

// A non-ok result is reported with its own code, while an ok result whose reply fails shapeOk is
// reported as kInternalError. The comma expressions show the error first and then yield nullopt.
std::optional<HostReply> TrimsetAccess::Checked(int32_t result, HostReply& reply, ShapeTest shapeOk,
                                                OnFail onFail) const {
  if (result != code::kOk) return Fail(result, onFail), std::nullopt;
  if (!(reply.*shapeOk)()) return Fail(code::kInternalError, onFail), std::nullopt;
  return std::move(reply);
}

std::optional<HostReply> TrimsetAccess::CallFor(int32_t code, const char* name, ShapeTest shapeOk,
                                                OnFail onFail) const {
  HostReply reply;
  const int32_t result = host_->Call(number_, code, name, reply.get());
  return Checked(result, reply, shapeOk, onFail);
}

namespace {

// What a checked reply gives, or nothing when there is no reply.
template <class F>
auto From(const std::optional<HostReply>& reply, F convert) -> std::optional<decltype(convert(*reply))> {
  if (!reply) return std::nullopt;
  return convert(*reply);
}

int32_t IntOf(const HostReply& reply) { return reply.Int(); }

std::string TextOf(const HostReply& reply) { return static_cast<const char*>(reply.data()); }  // up to the first NUL

// A word or long table as the host gave it, its length word included.
template <class Table>
Table TableOf(const HostReply& reply) {
  // The element count is the byte count divided by the element size. WriteWordTable sends size()*2
  // bytes, so a 5-element word table travels as 10 bytes.
  Table table(static_cast<size_t>(reply.count()) / sizeof(typename Table::value_type));
  std::memcpy(table.data(), reply.data(), static_cast<size_t>(reply.count()));
  return table;
}

}  // namespace

std::optional<int32_t> TrimsetAccess::ReadInt(int32_t code, const char* name, OnFail onFail) const {
  return From(CallFor(code, name, &HostReply::IsInt, onFail), IntOf);
}

std::optional<std::string> TrimsetAccess::ReadText(int32_t code, const char* name, OnFail onFail) const {
  return From(CallFor(code, name, &HostReply::IsText, onFail), TextOf);
}

std::optional<std::string> TrimsetAccess::QueryText(int32_t code, const char* name, int32_t sent,
                                                    OnFail onFail) const {
  HostReply reply;
  // Unlike CallFor, this sends one int32 alongside the name, passed by address.
  const int32_t result = host_->Query(number_, code, name, &sent, -1, reply);
  return From(Checked(result, reply, &HostReply::IsText, onFail), TextOf);
}

std::optional<int32_t> TrimsetAccess::QueryInt(int32_t code, const char* name, int32_t sent, OnFail onFail) const {
  HostReply reply;
  const int32_t result = host_->Query(number_, code, name, &sent, -1, reply);
  return From(Checked(result, reply, &HostReply::IsInt, onFail), IntOf);
}

bool TrimsetAccess::WriteProperty(int32_t code, const char* name, int32_t value, OnFail onFail) const {
  const int32_t result = host_->SendInt(number_, code, name, value);
  if (result == code::kOk) return true;
  Fail(result, onFail);
  return false;
}

bool TrimsetAccess::SendBytes(int32_t code, const char* name, const void* bytes, int32_t count,
                              OnFail onFail) const {
  const int32_t result = host_->Send(number_, code, name, bytes, count);
  if (result == code::kOk) return true;
  Fail(result, onFail);
  return false;
}

std::optional<int32_t> TrimsetAccess::ReadConstant(const char* name) const {
  return ReadInt(code::kConstant, name, OnFail::Silent);
}

bool TrimsetAccess::VariableExists(const char* name) const {
  HostReply reply;
  // As a pure probe this has no shape test and no message. A reply without data counts as absent
  // even when the result is ok.
  return host_->Call(number_, code::kVariableId, name, reply.get()) == code::kOk && reply.data();
}

std::optional<int32_t> TrimsetAccess::ReadVariableId(const char* name, OnFail onFail) const {
  return ReadInt(code::kVariableId, name, onFail);
}

std::optional<std::string> TrimsetAccess::ReadVariableName(int32_t id) const {
  // The direct lookup by identifier is tried first, because the fallback costs one host call per
  // variable name.
  if (auto name = QueryText(code::kNameOfId, "", id, OnFail::Silent)) return name;
  // Fallback: walk the list of all names until one has the identifier. A name
  // whose identifier cannot be read matches nothing.
  const auto names = ListVariables();
  if (!names) return std::nullopt;
  for (const auto& candidate : *names) {
    if (ReadInt(code::kVariableId, candidate.c_str(), OnFail::Silent) == id) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> TrimsetAccess::ListVariables() const {
  HostReply reply;
  // The reply holds NUL-terminated names packed back to back. A zero length means two NULs in a
  // row, and that empty name is skipped rather than listed.
  if (host_->Call(number_, code::kVariableList, "", reply.get()) != code::kOk || !reply.IsText()) return std::nullopt;
  std::vector<std::string> names;
  const char* p = static_cast<const char*>(reply.data());
  const char* end = p + reply.count();
  while (p < end) {
    const size_t len = std::strlen(p);
    if (len) names.emplace_back(p, len);
    p += len + 1;
  }
  return names;
}

std::optional<int32_t> TrimsetAccess::ReadValue(const char* name) const {
  return ReadInt(code::kValue, name, OnFail::Message);
}

std::optional<WordTable> TrimsetAccess::ReadWordTable(const char* name) const {
  return From(CallFor(code::kValue, name, &HostReply::IsWords, OnFail::Message), TableOf<WordTable>);
}

std::optional<LongTable> TrimsetAccess::ReadLongTable(const char* name) const {
  return From(CallFor(code::kValue, name, &HostReply::IsLongs, OnFail::Message), TableOf<LongTable>);
}

std::optional<HostReply> TrimsetAccess::ReadRawValue(const char* name) const {
  return CallFor(code::kValue, name, &HostReply::HasData, OnFail::Message);
}

// The byte count is two per element, including the length word that ReadWordTable returns as part
// of the table.
bool TrimsetAccess::WriteWordTable(const WordTable& table, const char* name) const {
  return SendBytes(code::kWriteValue, name, table.data(), static_cast<int32_t>(table.size() * 2));
}

bool TrimsetAccess::WriteText(const std::string& text, const char* name) const {
  // size() + 1 sends the terminating NUL as well.
  return SendBytes(code::kWriteValue, name, text.c_str(), static_cast<int32_t>(text.size() + 1));
}

bool TrimsetAccess::WriteValue(const char* name, int32_t value) const {
  return WriteProperty(code::kWriteValue, name, value);
}

std::optional<int32_t> TrimsetAccess::ValuePresent(const char* name) const {
  return ReadInt(code::kValuePresent, name, OnFail::Message);
}

std::optional<int32_t> TrimsetAccess::ReadAttributes(const char* name) const {
  return ReadInt(code::kAttributes, name, OnFail::Message);
}

int32_t TrimsetAccess::AttributeClass(const char* name, bool secondReading) const {
  if (!VariableExists(name)) return 0;
  // An unreadable attribute word falls back to kAttributesUnknown before masking. A marked tunable
  // variable counts as tunable (1) on the first reading and as read-only (-1) on the second. 0
  // covers missing variables and every other class.
  const int32_t bits = ReadAttributes(name).value_or(code::kAttributesUnknown);
  switch (static_cast<uint32_t>(bits) & code::kAttributeClassMask) {
    case code::kClassReadOnly: return -1;
    case code::kClassTunable: return 1;
    case code::kClassTunableMarked: return secondReading ? -1 : 1;
    default: return 0;
  }
}

std::optional<int32_t> TrimsetAccess::ReadProperty(int32_t code, const char* name, OnFail onFail) const {
  return ReadInt(code, name, onFail);
}

bool TrimsetAccess::Operate(int32_t code, const char* name) const {
  HostReply reply;  // whatever comes back is freed unread
  const int32_t result = host_->Call(number_, code, name, reply.get());
  if (result == code::kOk) return true;
  Fail(result, OnFail::Message);
  return false;
}

std::optional<bool> TrimsetAccess::ReadSwitchedOn(const char* name) const {
  const auto v = ReadInt(code::kSwitchedOn, name, OnFail::Message);
  if (!v) return std::nullopt;
  return *v != 0;
}

std::optional<MapAxes> TrimsetAccess::ReadAxes(const char* name) const {
  const auto v = ReadInt(code::kAxes, name, OnFail::Message);
  if (!v) return std::nullopt;
  const auto u = static_cast<uint32_t>(*v);
  // The high half is taken as a signed 16-bit value and the low half as unsigned, with 0xFFFF read
  // as -1. Example: 0x0002FFFF gives {2, -1}, and 0xFFFE0003 gives {-2, 3}.
  return MapAxes{static_cast<int16_t>(u >> 16), (u & 0xFFFF) == 0xFFFF ? -1 : static_cast<int32_t>(u & 0xFFFF)};
}

std::optional<std::string> TrimsetAccess::ReadLabel(const char* name) const {
  return QueryText(code::kLabel, name, 0, OnFail::Message);
}

std::optional<std::wstring> TrimsetAccess::ReadErrorText(const char* name) const {
  const auto ansi = ReadText(code::kErrorText, name, OnFail::Message);
  if (!ansi) return std::nullopt;
  return AnsiToWide(*ansi);
}

std::optional<std::string> TrimsetAccess::ReadTextProperty(int32_t code, const char* name, OnFail onFail) const {
  return ReadText(code, name, onFail);
}

bool TrimsetAccess::Transmit(const char* name) const { return WriteProperty(code::kTransmit, name, code::kTransmitNow); }

std::optional<ValueRange> TrimsetAccess::ReadValueRange(const char* name) const {
  HostReply reply;
  if (host_->Call(number_, code::kValueRange, name, reply.get()) != code::kOk) return std::nullopt;
  // Exactly two int32 words are expected, and a pair whose first exceeds its second is rejected;
  // all failures here are silent.
  if (reply.count() != 8 || !reply.data()) return std::nullopt;
  const auto* words = static_cast<const int32_t*>(reply.data());
  if (words[0] > words[1]) return std::nullopt;
  return ValueRange{words[0], words[1]};
}

namespace {

// 0x40038 asked with `query`: the text back, silently nothing on failure.
std::optional<std::string> FormattedText(const HostLink& host, int32_t number, const char* name, const void* query,
                                         int32_t count) {
  HostReply reply;
  if (host.Query(number, code::kFormatValue, name, query, count, reply) != code::kOk || !reply.IsText()) {
    return std::nullopt;
  }
  return std::string(static_cast<const char*>(reply.data()));
}

}  // namespace

std::optional<std::string> TrimsetAccess::FormatValue(const char* name, int32_t value) const {
  const int32_t query[3] = {0, value, 1};  // indexes (high half, low half), value, 1
  // sizeof query is the byte count handed to the host: 12 bytes here, 8 in FormatSingleValue.
  return FormattedText(*host_, number_, name, query, sizeof query);
}

std::optional<std::string> TrimsetAccess::ReadActionTable(const char* action) const {
  return ReadText(code::kActionTable, action, OnFail::Message);
}

bool TrimsetAccess::ActionKnown(const char* name) const {
  // Any host failure counts as not known, without a message; FunctionKnown below does the same.
  return ReadInt(code::kActionKnown, name, OnFail::Silent).value_or(0) != 0;
}

bool TrimsetAccess::FunctionKnown(const char* name) const {
  return ReadInt(code::kFunctionKnown, name, OnFail::Silent).value_or(0) != 0;
}

bool TrimsetAccess::SetActionState(const char* name, int32_t state) const {
  return WriteProperty(code::kActionState, name, state);
}

bool TrimsetAccess::SetFunctionState(const char* name, int32_t state) const {
  return WriteProperty(code::kFunctionState, name, state);
}

void TrimsetAccess::ActionFinished(const char* name) const {
  HostReply reply;
  // The result is ignored, so a failed finish is neither reported nor returned.
  host_->Call(number_, code::kActionFinished, name, reply.get());
}

bool TrimsetAccess::VetoSave() const { return WriteProperty(code::kVetoSave, "", -3); }

std::optional<int32_t> TrimsetAccess::ReadLevel() const { return ReadInt(code::kInstanceLevel, "", OnFail::Message); }

std::optional<int32_t> TrimsetAccess::ReadMachineState() const {
  return ReadInt(code::kMachineState, "", OnFail::Message);
}

std::optional<uint32_t> TrimsetAccess::ReadClock() const {
  // The signed reply is cast to unsigned, so a count above 0x7FFFFFFF comes back as a large
  // positive number rather than a negative one.
  const auto ms = ReadInt(code::kClock, "", OnFail::Message);
  if (!ms) return std::nullopt;
  return static_cast<uint32_t>(*ms);
}

// A failure shows a message and leaves the cached name unchanged; MachineName below refreshes the
// same cache silently.
bool TrimsetAccess::ReadMachineName() {
  const auto ansi = ReadText(code::kMachineName, "", OnFail::Message);
  if (!ansi) return false;
  machineName_ = AnsiToWide(*ansi);
  return true;
}

std::wstring TrimsetAccess::MachineName() const {
  // On a failed read, the last cached name is returned unchanged.
  if (const auto ansi = ReadText(code::kMachineName, "", OnFail::Silent)) machineName_ = AnsiToWide(*ansi);
  return machineName_;
}

std::optional<int32_t> TrimsetAccess::QueryNumber(int32_t query) const {
  HostReply reply;
  const int32_t result = host_->Query(number_, code::kQueryNumber, "", &query, -1, reply);
  return From(Checked(result, reply, &HostReply::IsInt, OnFail::Message), IntOf);
}

std::optional<std::string> TrimsetAccess::FormatSingleValue(const char* name, int32_t value) const {
  const int32_t query[2] = {0, value};  // a single variable has no indexes
  return FormattedText(*host_, number_, name, query, sizeof query);
}

std::optional<std::string> TrimsetAccess::ReadActionText(const char* name) const {
  return ReadText(code::kActionText, name, OnFail::Silent);
}

}  // namespace sis
