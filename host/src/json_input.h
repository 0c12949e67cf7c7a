// The JSON side of Trimset and scenario files, private to the trial host so
// that code using the host's headers does not depend on the JSON library.
#ifndef SIS_HOST_JSON_INPUT_H
#define SIS_HOST_JSON_INPUT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sis/host/datum.h"
#include "sis/host/trimset.h"

namespace sis::host {

// Input limits: a file's size, and how deep arrays and objects may nest.
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;
inline constexpr size_t kMaxJsonNesting = 64;

// A regular file of at most kMaxInputBytes; false with "PATH: reason".
bool ReadInputFile(const std::string& path, std::string& text, std::string& error);
// Reads the file and hands its text to `parse(text, error)`; false with
// "PATH: reason" when either fails.
template <class Parse>
bool ParseInputFile(const std::string& path, std::string& error, Parse parse) {
  std::string text;
  if (!ReadInputFile(path, text, error)) return false;
  if (parse(std::string_view(text), error)) return true;
  error = path + ": " + error;
  return false;
}
// Reads a JSON file; false with "PATH: reason" (line and column for syntax).
// A key given twice in one object and nesting deeper than kMaxJsonNesting are
// refused like syntax errors.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Parses JSON text; false with one line (line and column for syntax).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// What every JSON input is checked for beyond the library's own reader: a key
// given twice in one object (the last one would silently win) and nesting
// deeper than kMaxJsonNesting (handling such a value recursively would
// overflow the stack). Fed the parser's events, it keeps where the parser is,
// for the error line.
class JsonChecks {
 public:
  // A value starts (scalar or not).
  void Value() {
    if (depth_ > 0 && !levels_[depth_ - 1].object) ++levels_[depth_ - 1].index;
  }
  // An array or object opens; false when too deep.
  bool Open(bool object);
  void Close() { --depth_; }
  // False when the innermost object already has `key`.
  bool Key(const std::string& key);
  template <class Exception>
  void ParseError(std::size_t offset, const std::string& token, const Exception& ex) {
    offset_ = offset;
    token_ = token;
    id_ = ex.id;
    what_ = ex.what();
  }
  // The reason of a failed parse of `text`, one line.
  std::string Why(std::string_view text) const;

 private:
  // One open array or object. Levels are kept once closed so that the next
  // one at that depth reuses their storage.
  struct Level {
    bool object = false;
    size_t index = 0;  // arrays: elements so far
    std::string key;   // objects: the latest key
    // Keys so far: compared one by one while few, then through a hash set.
    std::vector<std::string> keys;
    std::unordered_set<std::string> manyKeys;

    void Open(bool isObject);
    bool AddKey(const std::string& k);
  };

  bool Refuse(std::string why);
  std::string Path(bool atKey) const;

  std::vector<Level> levels_;
  size_t depth_ = 0;  // levels open
  std::string refusal_;
  size_t offset_ = 0;
  std::string token_;
  int id_ = 0;
  std::string what_;
};

// Parses `text`, passing the events of what passes JsonChecks on to `builder`
// (the library's SAX interface, each call returning true); false with one
// line as ParseJsonText.
template <class Builder>
bool ParseJsonEvents(std::string_view text, Builder& builder, std::string& error);

// A short rendering of a value for an error line (never the whole value).
std::string Excerpt(const nlohmann::json& j);
std::string ExcerptKey(std::string_view key);

bool ParseTrimset(const nlohmann::json& j, Trimset& out, std::string& error);

// The entries of a Trimset's "variables" list, converted one at a time as they
// come (from a document tree, or from a reader that streams the list) and
// added to the Trimset at the end, once the highest explicit identifier, above
// which the others are assigned, is known.
class VariableEntries {
 public:
  // The next entry. After one that fails, the others only have their
  // identifiers noted.
  void Add(const nlohmann::json& entry);
  // Moves the variables, then their props, into `ts` (once); false with the
  // error of the first failing entry, in the list's order.
  bool AddTo(Trimset& ts, std::string& error);

 private:
  std::vector<Variable> variables_;
  std::vector<std::pair<size_t, nlohmann::json>> props_;  // entry index, "props"
  size_t count_ = 0;                                      // entries so far
  int32_t maxId_ = 0;
  bool failed_ = false;
  std::string error_;
};
// ParseTrimset with the "variables" list already converted into `variables`
// (j's own "variables" is then a placeholder, its key alone counting).
bool ParseTrimset(const nlohmann::json& j, VariableEntries& variables, Trimset& out, std::string& error);

nlohmann::json TrimsetToJson(const Trimset& trimset);
// A variable's value as a Trimset file writes it: {"value": ..} or, for a
// table whose word 0 is not its byte length, {"table": [..]}.
nlohmann::json ValueToJson(const Variable& variable);

// Pieces shared with the scenario reader. `where` names the entry in errors.
// An integer: a JSON number or a string "0x..", "-0x.." or decimal, in [lo, hi].
bool ParseInt(const nlohmann::json& j, int64_t lo, int64_t hi, const std::string& where, int64_t& out,
              std::string& error);
bool ParseInt32(const nlohmann::json& j, const std::string& where, int32_t& out, std::string& error);
// A UTF-8 JSON string turned into Windows-1252 bytes.
bool ParseText(const nlohmann::json& j, const std::string& where, std::string& out, std::string& error);
// A Windows-1252 text as files hold it: UTF-8, the five bytes the code page
// leaves unassigned as the C1 code points of the same value. ParseText reads
// it back (and a text variable's value also NUL bytes, as "\u0000").
std::string AnsiToFileText(std::string_view ansi);
// A buffer content: an integer, or {"text"|"names"|"words"|"table"|"longs"|"ints"|"bytes"|"none"}.
bool ParseDatum(const nlohmann::json& j, const std::string& where, Datum& out, std::string& error);
// A variable's value in the form its kind takes in a Trimset file.
bool ParseValue(const nlohmann::json& j, Kind kind, const std::string& where, Variable& var, std::string& error);

// The library's SAX interface: each event goes through JsonChecks, then to
// `Builder`.
template <class Builder>
class CheckedEvents {
 public:
  using json = nlohmann::json;
  explicit CheckedEvents(Builder& to) : to_(to) {}

  bool null() { return checks_.Value(), to_.null(); }
  bool boolean(bool v) { return checks_.Value(), to_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return checks_.Value(), to_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return checks_.Value(), to_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const std::string& s) { return checks_.Value(), to_.number_float(v, s); }
  bool string(std::string& v) { return checks_.Value(), to_.string(v); }
  bool binary(json::binary_t& v) { return checks_.Value(), to_.binary(v); }
  bool start_object(std::size_t n) { return checks_.Open(true) && to_.start_object(n); }
  bool end_object() { return checks_.Close(), to_.end_object(); }
  bool start_array(std::size_t n) { return checks_.Open(false) && to_.start_array(n); }
  bool end_array() { return checks_.Close(), to_.end_array(); }
  bool key(std::string& k) { return checks_.Key(k) && to_.key(k); }
  template <class Exception>
  bool parse_error(std::size_t offset, const std::string& token, const Exception& ex) {
    checks_.ParseError(offset, token, ex);
    return false;
  }

  const JsonChecks& Checks() const { return checks_; }

 private:
  JsonChecks checks_;
  Builder& to_;
};

template <class Builder>
bool ParseJsonEvents(std::string_view text, Builder& builder, std::string& error) {
  CheckedEvents<Builder> events(builder);
  if (nlohmann::json::sax_parse(text.begin(), text.end(), &events)) return true;
  error = events.Checks().Why(text);
  return false;
}

}  // namespace sis::host

#endif
