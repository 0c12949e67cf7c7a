// The JSON side of Trimset and scenario files, private to the trial host so
// that code using the host's headers does not depend on the JSON library.
#ifndef SIS_HOST_JSON_INPUT_H
#define SIS_HOST_JSON_INPUT_H

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sis/host/datum.h"
#include "sis/host/trimset.h"

namespace sis::host {

// Input limits: a file's size, and how deep arrays and objects may nest.
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;
inline constexpr size_t kMaxJsonNesting = 64;

// A regular file of at most kMaxInputBytes; false with "PATH: reason".
bool ReadInputFile(const std::string& path, std::string& text, std::string& error);
// Reads a JSON file; false with "PATH: reason" (line and column for syntax).
// A key given twice in one object and nesting deeper than kMaxJsonNesting are
// refused like syntax errors.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Parses JSON text; false with one line (line and column for syntax).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// A short rendering of a value for an error line (never the whole value).
std::string Excerpt(const nlohmann::json& j);
std::string ExcerptKey(std::string_view key);

bool ParseTrimset(const nlohmann::json& j, Trimset& out, std::string& error);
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

}  // namespace sis::host

#endif
