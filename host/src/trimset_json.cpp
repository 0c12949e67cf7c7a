/*
 * Reads a Trimset from JSON and writes it back in a form that reads to the same content. Each
 * parser takes a `where` path such as "variables[2].name" and, on the first problem, sets `error`
 * to "where: why" and returns false, so parsing stops there. Variable entries are gathered first
 * by VariableEntries, which also finds the highest identifier, and ParseTrimset then takes
 * instance, host, constants, variables, actions, functions, plugins and store in that order. Texts
 * are Windows-1252 in memory and UTF-8 in files, with the five unassigned bytes kept as their C1
 * code points both ways. SaveTrimsetFile writes the JSON to a temporary file beside the target and
 * renames it over the target.
 */
#include "sis/host/trimset_json.h"

#include "json_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unordered_map>

#include "sis/platform/text.h"

namespace sis::host {

using nlohmann::json;

namespace {

// Always returns false, so a caller can return its result directly.
bool Fail(std::string& error, const std::string& where, const std::string& why) {
  error = where + ": " + why;
  return false;
}

// Rejects keys outside `allowed`, so that a misspelt key is reported, not ignored.
bool OnlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where, std::string& error) {
  // A non-object is refused outright; otherwise the first key outside `allowed`, in the object's
  // iteration order, is named in the error.
  if (!j.is_object()) return Fail(error, where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) return Fail(error, where, "unknown key \"" + ExcerptKey(it.key()) + "\"");
  }
  return true;
}

// At("store", 3) gives "store[3]".
std::string At(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }
// Dot("plugins[0]", "name") gives "plugins[0].name"; with an empty `where` the key stands alone.
std::string Dot(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// Runs `parse` without building the entry's path, and again with it only when
// it fails, so that the error names the place: large files stay fast.
const std::string kNowhere;
// The first run passes an empty path; only when it fails is the path built and the parse run
// again, so that the error from the second run names the place. `parse` must give the same result
// both times, and false is returned whatever the second run gives.
template <typename Parse, typename MakeWhere>
bool Lazy(Parse parse, MakeWhere makeWhere) {
  if (parse(kNowhere)) return true;
  parse(makeWhere());
  return false;
}

// Accepts -32768 to 0xFFFF; negative values are kept as their 16-bit two's complement, so -1 is
// stored as 0xFFFF.
bool ParseWords(const json& j, const std::string& where, std::vector<uint16_t>& out, std::string& error) {
  if (!j.is_array()) return Fail(error, where, "expected a list of 16-bit words");
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    int64_t v = 0;
    if (!Lazy([&](const std::string& w) { return ParseInt(j[i], -32768, 0xFFFF, w, v, error); },
              [&] { return At(where, i); })) {
      // Only ParseInt's range error is reworded; "not a number" and "expected a number" pass
      // through as they are.
      if (error.find("does not fit") != std::string::npos) error = At(where, i) + ": " + Excerpt(j[i]) + " does not fit a 16-bit word";
      return false;
    }
    out.push_back(static_cast<uint16_t>(v));
  }
  return true;
}

// Each element goes through ParseInt32, so values from INT32_MIN up to UINT32_MAX are accepted.
bool ParseLongs(const json& j, const std::string& where, std::vector<int32_t>& out, std::string& error) {
  if (!j.is_array()) return Fail(error, where, "expected a list of 32-bit words");
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    int32_t v = 0;
    if (!Lazy([&](const std::string& w) { return ParseInt32(j[i], w, v, error); }, [&] { return At(where, i); }))
      return false;
    out.push_back(v);
  }
  return true;
}

// A raw table as given, word 0 included, which is why an empty list is refused.
bool ParseTable16(const json& j, const std::string& where, std::vector<uint16_t>& out, std::string& error) {
  if (!ParseWords(j, where, out, error)) return false;
  if (out.empty()) return Fail(error, where, "a table needs word 0");
  return true;
}

// The header is optional and must have exactly 6 words when present. "values" needs one line per x
// breakpoint and one value per y breakpoint in each line: with 3 x and 4 y breakpoints, 3 lines of
// 4 values. BuildMap assembles the table.
bool ParseMap(const json& j, const std::string& where, std::vector<uint16_t>& out, std::string& error) {
  if (!OnlyKeys(j, {"header", "x", "y", "values"}, where, error)) return false;
  MapParts parts;
  if (j.contains("header")) {
    std::vector<uint16_t> h;
    if (!ParseWords(j["header"], Dot(where, "header"), h, error)) return false;
    if (h.size() != 6) return Fail(error, Dot(where, "header"), "a map header has 6 words (words 3 to 8)");
    std::copy(h.begin(), h.end(), parts.header);
  }
  if (!j.contains("x") || !j.contains("y") || !j.contains("values"))
    return Fail(error, where, "a map needs \"x\", \"y\" and \"values\"");
  if (!ParseWords(j["x"], Dot(where, "x"), parts.x, error) || !ParseWords(j["y"], Dot(where, "y"), parts.y, error))
    return false;
  const json& values = j["values"];
  const std::string vw = Dot(where, "values");
  if (!values.is_array() || values.size() != parts.x.size())
    return Fail(error, vw, "expected " + std::to_string(parts.x.size()) + " lines, one per x breakpoint");
  for (size_t i = 0; i < values.size(); ++i) {
    std::vector<uint16_t> line;
    if (!ParseWords(values[i], At(vw, i), line, error)) return false;
    if (line.size() != parts.y.size())
      return Fail(error, At(vw, i), "expected " + std::to_string(parts.y.size()) + " values, one per y breakpoint");
    parts.values.push_back(std::move(line));
  }
  out = BuildMap(parts);
  return true;
}

// A 32-bit code or bit set as a hex string; negative values as their two's
// complement, which reads back to the same value.
std::string Hex(uint32_t v) {
  // "0x" and at most 8 hex digits fit the 16 bytes: -1 is written "0xFFFFFFFF", which ParseInt32
  // reads back as -1.
  char tmp[16];
  std::snprintf(tmp, sizeof tmp, "0x%X", static_cast<unsigned>(v));
  return tmp;
}

// Copies the half-open range [first, last).
json WordsJson(const uint16_t* first, const uint16_t* last) {
  json a = json::array();
  for (const uint16_t* p = first; p != last; ++p) a.push_back(*p);
  return a;
}


// A reply in the form that reads back to the same bytes and count: a number,
// a text, a word table, names, else the bytes.
json DatumToJson(const Datum& d) {
  // Tries the forms in a fixed order and takes the first that fits: none, integer, text without
  // NUL, word table, names, 32-bit integers, and raw bytes last.
  if (d.Empty()) return json{{"none", true}};
  if (d.IsInt()) return d.AsInt();
  std::string text;
  if (d.AsText(text)) {
    // A text holding a NUL byte goes on to the later forms.
    if (std::memchr(text.data(), 0, text.size()) == nullptr) return json{{"text", AnsiToFileText(text)}};
  }
  std::vector<uint16_t> w;
  if (d.AsWords(w)) return json{{"table", WordsJson(w.data(), w.data() + w.size())}};
  // Names: NUL-ended texts, none empty (else raw 32-bit integers, which
  // often end with zero bytes, read better).
  if (d.AsText(text) && !text.empty() && text.front() != '\0' && text.back() != '\0' &&
      text.find(std::string_view("\0\0", 2)) == std::string::npos) {
    // "AB", NUL, "CD" gives ["AB", "CD"]; the condition above rules out a NUL at either end or two
    // in a row, so no name is empty.
    json names = json::array();
    for (size_t start = 0;;) {
      const size_t end = text.find('\0', start);
      names.push_back(AnsiToFileText(text.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return json{{"names", names}};
  }
  // Only when the count is a positive multiple of 4 and equals the byte count: 8 bytes with count
  // 8 become two integers, copied in the host's byte order.
  if (d.count > 0 && d.count % 4 == 0 && d.bytes.size() == static_cast<size_t>(d.count)) {
    std::vector<int32_t> ints(d.bytes.size() / 4);
    std::memcpy(ints.data(), d.bytes.data(), d.bytes.size());
    return json{{"ints", ints}};
  }
  // What a plug-in handed over with fewer bytes than its count promises is
  // answered zero-filled: the file holds those zeros.
  const size_t promised = d.count == -1 ? 4 : d.count > 0 ? static_cast<size_t>(d.count) : 0;
  // A count of -1 stands for 4 bytes, and zero or other negative counts for none. Two bytes with
  // count -1 are written as 4 bytes with "count": -1, since the padded length no longer equals the
  // count.
  json bytes = json::array();
  for (uint8_t b : d.bytes) bytes.push_back(b);
  for (size_t i = d.bytes.size(); i < promised; ++i) bytes.push_back(0);
  json out{{"bytes", bytes}};
  if (d.count != static_cast<int32_t>(bytes.size())) out["count"] = d.count;
  return out;
}

}  // namespace

// Takes a JSON integer or a text in decimal or 0x hex with an optional sign: "0xFFFF" gives 65535
// and "-0x10" gives -16. Fractions, booleans and other types are refused. An unsigned value is
// checked against `hi` before it is converted, so values past INT64_MAX cannot wrap.
bool ParseInt(const json& j, int64_t lo, int64_t hi, const std::string& where, int64_t& out, std::string& error) {
  int64_t v = 0;
  if (j.is_number_integer()) {
    v = j.get<int64_t>();
  } else if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(hi)) return Fail(error, where, Excerpt(j) + " does not fit");
    v = static_cast<int64_t>(j.get<uint64_t>());
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    size_t pos = 0;
    bool neg = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) neg = s[pos++] == '-';
    int base = 10;
    if (s.size() > pos + 1 && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
      base = 16;
      pos += 2;
    }
    // No more than 16 digits follow the sign and prefix, so `u` cannot overflow 64 bits while it
    // is built.
    if (pos >= s.size() || s.size() - pos > 16) return Fail(error, where, Excerpt(j) + " is not a number");
    uint64_t u = 0;
    for (; pos < s.size(); ++pos) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[pos])));
      // Any character other than a digit or a to f maps to 99, which every base refuses.
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
      if (digit >= base) return Fail(error, where, Excerpt(j) + " is not a number");
      u = u * base + digit;
    }
    // 2^40 lies well above UINT32_MAX and keeps the negation within int64_t; the range check below
    // decides.
    if (u > (1ull << 40)) return Fail(error, where, Excerpt(j) + " does not fit");
    v = neg ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
  } else {
    return Fail(error, where, "expected a number, got " + Excerpt(j));
  }
  if (v < lo || v > hi) return Fail(error, where, Excerpt(j) + " does not fit");
  out = v;
  return true;
}

// Values above INT32_MAX wrap to their two's complement: 0xFFFFFFFF gives -1 and 0x80000000 gives
// INT32_MIN.
bool ParseInt32(const json& j, const std::string& where, int32_t& out, std::string& error) {
  int64_t v = 0;
  if (!ParseInt(j, INT32_MIN, UINT32_MAX, where, v, error)) {
    // Only a range error gets the suffix.
    if (error.ends_with("does not fit")) error += " a 32-bit integer";
    return false;
  }
  out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

namespace {

// The five bytes Windows-1252 leaves unassigned travel in files as the C1
// code points of the same value (U+0081..), as Windows itself maps them, so
// that any text a plug-in wrote is saved and read back unchanged.
bool Unassigned(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// UTF-8 to Windows-1252 as Utf8ToAnsiStrict, also taking the unassigned
// bytes' code points and, when `nul` allows, NUL.
bool FileTextToAnsi(const std::string& utf8, std::string& out, bool nul) {
  // The strict conversion is tried first; only when it fails is the text split around NUL bytes
  // (when `nul` allows them) and around the two-byte sequences for the unassigned bytes. Each run
  // between them is converted strictly, and each special sequence is replaced by its single byte.
  if (sis::Utf8ToAnsiStrict(utf8, out)) return true;
  std::string result, piece;
  const size_t n = utf8.size();
  for (size_t start = 0, i = 0;;) {
    // In well-formed UTF-8, 0xC2 only starts a sequence: a match is aligned.
    size_t special = 0;
    if (i < n) {
      // A NUL is matched only when `nul` is set.
      if (nul && utf8[i] == '\0')
        special = 1;
      else if (i + 1 < n && utf8[i] == '\xC2' && Unassigned(static_cast<unsigned char>(utf8[i + 1])))
        special = 2;
      // When `i` reaches the end, `special` stays 0, the last run is converted and the loop ends.
      if (special == 0) {
        ++i;
        continue;
      }
    }
    if (!sis::Utf8ToAnsiStrict(std::string_view(utf8).substr(start, i - start), piece)) return false;
    result += piece;
    if (special == 0) break;
    // For a NUL this is the NUL itself; for 0xC2 followed by a byte in 0x80 to 0xBF, the second
    // byte equals the code point and therefore the Windows-1252 byte.
    result += utf8[i + special - 1];
    i += special;
    start = i;
  }
  out = std::move(result);
  return true;
}

}  // namespace

// The inverse of FileTextToAnsi: the runs between unassigned bytes go through AnsiToUtf8, and each
// unassigned byte is written as 0xC2 followed by itself.
std::string AnsiToFileText(std::string_view ansi) {
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i < ansi.size(); ++i) {
    if (!Unassigned(static_cast<unsigned char>(ansi[i]))) continue;
    out += sis::AnsiToUtf8(ansi.substr(start, i - start));
    out += '\xC2';
    out += ansi[i];
    start = i + 1;
  }
  out += sis::AnsiToUtf8(ansi.substr(start));
  return out;
}

// NUL bytes are refused here; ParseValueText accepts them.
bool ParseText(const json& j, const std::string& where, std::string& out, std::string& error) {
  if (!j.is_string()) return Fail(error, where, "expected a text, got " + Excerpt(j));
  if (!FileTextToAnsi(j.get_ref<const std::string&>(), out, false))
    return Fail(error, where, Excerpt(j) + " does not fit Windows-1252");
  return true;
}

namespace {

// A text variable's value, which may also hold NUL bytes (a plug-in may write them).
bool ParseValueText(const json& j, const std::string& where, std::string& out, std::string& error) {
  if (!j.is_string()) return Fail(error, where, "expected a text, got " + Excerpt(j));
  if (!FileTextToAnsi(j.get_ref<const std::string&>(), out, true))
    return Fail(error, where, Excerpt(j) + " does not fit Windows-1252");
  return true;
}

}  // namespace

// A bare value is read as a 32-bit integer. An object gives exactly one form, with an optional
// "count". "words" and "longs" are lists of fields from which WordTable and LongTable build a
// table, while "table" and "ints" are taken as given.
bool ParseDatum(const json& j, const std::string& where, Datum& out, std::string& error) {
  if (!j.is_object()) {
    int32_t v = 0;
    if (!ParseInt32(j, where, v, error)) return false;
    out = Datum::Int(v);
    return true;
  }
  if (!OnlyKeys(j, {"int", "text", "names", "words", "table", "longs", "ints", "bytes", "none", "count"}, where, error))
    return false;
  size_t forms = 0;
  // "count" is not a form, so {"count": 4} on its own is refused.
  for (const char* k : {"int", "text", "names", "words", "table", "longs", "ints", "bytes", "none"}) forms += j.contains(k);
  if (forms != 1) return Fail(error, where, "give exactly one of int, text, names, words, table, longs, ints, bytes, none");
  std::vector<uint16_t> w;
  std::vector<int32_t> l;
  std::string t;
  if (j.contains("int")) {
    int32_t v = 0;
    if (!ParseInt32(j["int"], Dot(where, "int"), v, error)) return false;
    out = Datum::Int(v);
  } else if (j.contains("text")) {
    if (!ParseText(j["text"], Dot(where, "text"), t, error)) return false;
    out = Datum::Text(t);
  } else if (j.contains("names")) {
    const json& n = j["names"];
    if (!n.is_array()) return Fail(error, Dot(where, "names"), "expected a list of texts");
    std::vector<std::string> names;
    for (size_t i = 0; i < n.size(); ++i) {
      if (!ParseText(n[i], At(Dot(where, "names"), i), t, error)) return false;
      names.push_back(t);
    }
    out = Datum::Names(names);
  } else if (j.contains("words")) {
    if (!ParseWords(j["words"], Dot(where, "words"), w, error)) return false;
    out = Datum::Words(WordTable(w));
  } else if (j.contains("table")) {
    if (!ParseTable16(j["table"], Dot(where, "table"), w, error)) return false;
    out = Datum::Words(w);
  } else if (j.contains("longs")) {
    if (!ParseLongs(j["longs"], Dot(where, "longs"), l, error)) return false;
    out = Datum::Longs(LongTable(l));
  } else if (j.contains("ints")) {
    if (!ParseLongs(j["ints"], Dot(where, "ints"), l, error)) return false;
    out = Datum::Longs(l);
  } else if (j.contains("bytes")) {
    const json& b = j["bytes"];
    if (!b.is_array()) return Fail(error, Dot(where, "bytes"), "expected a list of bytes");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < b.size(); ++i) {
      int64_t v = 0;
      if (!ParseInt(b[i], 0, 255, At(Dot(where, "bytes"), i), v, error)) return false;
      bytes.push_back(static_cast<uint8_t>(v));
    }
    // Raw bytes start with a count equal to their number.
    out = Datum::Raw(static_cast<int32_t>(bytes.size()), bytes.data(), bytes.size());
  } else {
    out = Datum{};
  }
  // A count may not promise more bytes than the reply holds: 2 bytes with count 4 fail with "4
  // promises 4 bytes, the reply holds 2", while zero or a negative count other than -1 promises
  // none and always passes.
  if (j.contains("count")) {
    int32_t c = 0;
    if (!ParseInt32(j["count"], Dot(where, "count"), c, error)) return false;
    // The plug-in reads `count` bytes (4 for -1) from what the host hands
    // over: a count may say less than the bytes given, never more.
    const size_t promised = c == -1 ? 4 : c > 0 ? static_cast<size_t>(c) : 0;
    if (promised > out.bytes.size())
      return Fail(error, Dot(where, "count"),
                  std::to_string(c) + " promises " + std::to_string(promised) + " bytes, the reply holds " +
                      std::to_string(out.bytes.size()));
    out.count = c;
  }
  return true;
}

// Parses a "value" by the variable's kind: Words and Longs take lists of fields built into tables,
// Map takes the object form, and Text may hold NUL bytes. A kind outside the switch gives false
// without an error text.
bool ParseValue(const json& j, Kind kind, const std::string& where, Variable& var, std::string& error) {
  switch (kind) {
    case Kind::Value: return ParseInt32(j, where, var.value, error);
    case Kind::Words: {
      std::vector<uint16_t> fields;
      if (!ParseWords(j, where, fields, error)) return false;
      var.words = WordTable(fields);
      return true;
    }
    case Kind::Longs: {
      std::vector<int32_t> fields;
      if (!ParseLongs(j, where, fields, error)) return false;
      var.longs = LongTable(fields);
      return true;
    }
    case Kind::Map: return ParseMap(j, where, var.words, error);
    case Kind::Text: return ParseValueText(j, where, var.text, error);
  }
  return false;
}

namespace {

// "kind" is read before "value" and "table" because both are parsed by the kind. "value" and
// "table" exclude each other. Without either, Words, Map and Longs get a table built from no
// fields. "id" must be between 0 and INT32_MAX, and "props" is accepted here but read by
// VariableEntries.
bool ParseVariable(const json& j, const std::string& where, Variable& var, std::string& error) {
  if (!OnlyKeys(j,
                {"name", "id", "kind", "value", "table", "kindCode", "attributes", "label", "present", "on", "errorMark",
                 "errorState", "errorText", "pickable", "listable", "category", "state1", "state2", "props"},
                where, error))
    return false;
  if (!j.contains("name")) return Fail(error, where, "a variable needs a \"name\"");
  if (!Lazy([&](const std::string& w) { return ParseText(j["name"], w, var.name, error); },
            [&] { return Dot(where, "name"); }))
    return false;
  if (var.name.empty()) return Fail(error, Dot(where, "name"), "empty name");
  if (j.contains("id")) {
    int64_t id = 0;
    if (!ParseInt(j["id"], 0, INT32_MAX, Dot(where, "id"), id, error)) return false;
    var.id = static_cast<int32_t>(id);
  }
  if (j.contains("kind")) {
    if (!j["kind"].is_string() || !ParseKind(j["kind"].get<std::string>(), var.kind))
      return Fail(error, Dot(where, "kind"), "expected value, words, longs, map or text, got " + Excerpt(j["kind"]));
  }
  if (j.contains("value") && j.contains("table")) return Fail(error, where, "give \"value\" or \"table\", not both");
  if (j.contains("value")) {
    if (!Lazy([&](const std::string& w) { return ParseValue(j["value"], var.kind, w, var, error); },
              [&] { return Dot(where, "value"); }))
      return false;
  } else if (j.contains("table")) {
    // A Map given as "table" is kept as raw words, as a Words table is; a Longs table must hold
    // word 0; Value and Text variables have no table.
    if (var.kind == Kind::Words || var.kind == Kind::Map) {
      if (!ParseTable16(j["table"], Dot(where, "table"), var.words, error)) return false;
    } else if (var.kind == Kind::Longs) {
      if (!ParseLongs(j["table"], Dot(where, "table"), var.longs, error)) return false;
      if (var.longs.empty()) return Fail(error, Dot(where, "table"), "a table needs word 0");
    } else {
      return Fail(error, Dot(where, "table"), std::string("a ") + KindName(var.kind) + " variable has no table");
    }
  } else if (var.kind == Kind::Words || var.kind == Kind::Map) {
    var.words = WordTable({});
  } else if (var.kind == Kind::Longs) {
    var.longs = LongTable({});
  }
  struct IntField {
    const char* key;
    int32_t* field;
  };
  // attributes is unsigned and goes through an int32_t, so "0xFFFFFFFF" parses to -1 and is stored
  // back as 0xFFFFFFFF.
  int32_t attributes = static_cast<int32_t>(var.attributes);
  for (const IntField& f : {IntField{"kindCode", &var.kindCode}, IntField{"attributes", &attributes},
                            IntField{"present", &var.present}, IntField{"on", &var.switchedOn},
                            IntField{"errorMark", &var.errorMark}, IntField{"errorState", &var.errorState},
                            IntField{"pickable", &var.pickable}, IntField{"listable", &var.listable},
                            IntField{"category", &var.category}, IntField{"state1", &var.state1},
                            IntField{"state2", &var.state2}}) {
    if (j.contains(f.key) && !Lazy([&](const std::string& w) { return ParseInt32(j[f.key], w, *f.field, error); },
                                   [&] { return Dot(where, f.key); }))
      return false;
  }
  var.attributes = static_cast<uint32_t>(attributes);
  if (j.contains("label") && !Lazy([&](const std::string& w) { return ParseText(j["label"], w, var.label, error); },
                                   [&] { return Dot(where, "label"); }))
    return false;
  if (j.contains("errorText") && !ParseText(j["errorText"], Dot(where, "errorText"), var.errorText, error)) return false;
  return true;
}

// The library name is kept as written rather than converted, and it may not be empty or contain
// '/'. "handshake" is read before the suffix because the default suffix comes from
// HandshakeExport: drop its last 3 characters, then "SET" followed by the last 3 of what remains,
// so "ABCDEFXYZ" gives "SETDEF".
bool ParsePlugin(const json& j, const std::string& where, PluginEntry& p, std::string& error) {
  if (!OnlyKeys(j, {"name", "suffix", "handshake", "open", "watch", "textExports", "verbs"}, where, error)) return false;
  if (!j.contains("name") || !j["name"].is_string()) return Fail(error, where, "a plug-in needs a \"name\"");
  p.name = j["name"].get<std::string>();
  if (p.name.empty() || p.name.find('/') != std::string::npos) return Fail(error, Dot(where, "name"), "not a library name");
  if (j.contains("handshake") && !ParseText(j["handshake"], Dot(where, "handshake"), p.handshake, error)) return false;
  if (j.contains("suffix")) {
    if (!ParseText(j["suffix"], Dot(where, "suffix"), p.suffix, error)) return false;
  } else {
    const std::string tag = p.HandshakeExport().substr(0, p.HandshakeExport().size() - 3);
    p.suffix = "SET" + tag.substr(tag.size() > 3 ? tag.size() - 3 : 0);
  }
  if (j.contains("open")) {
    const json& o = j["open"];
    if (!o.is_array()) return Fail(error, Dot(where, "open"), "expected a list of table names");
    for (size_t i = 0; i < o.size(); ++i) {
      std::string t;
      if (!ParseText(o[i], At(Dot(where, "open"), i), t, error)) return false;
      p.open.push_back(t);
    }
  }
  if (j.contains("watch")) {
    const json& w = j["watch"];
    const std::string ww = Dot(where, "watch");
    if (!w.is_object()) return Fail(error, ww, "expected {\"VERB\": [variable names]}");
    // Each verb key holds a list of variable names; each name becomes a Watch entry of its own,
    // carrying the verb key as written.
    for (auto it = w.begin(); it != w.end(); ++it) {
      if (!it.value().is_array()) return Fail(error, ww + "." + ExcerptKey(it.key()), "expected a list of variable names");
      for (size_t i = 0; i < it.value().size(); ++i) {
        Watch watch;
        watch.verb = it.key();
        if (!ParseText(it.value()[i], At(ww + "." + ExcerptKey(it.key()), i), watch.variable, error)) return false;
        p.watches.push_back(watch);
      }
    }
  }
  if (j.contains("textExports")) {
    const json& t = j["textExports"];
    if (!t.is_object()) return Fail(error, Dot(where, "textExports"), "expected {\"EXPORT\": \"free\" or \"delete[]\"}");
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string style = it.value().is_string() ? it.value().get<std::string>() : "";
      if (style != "free" && style != "delete[]")
        return Fail(error, Dot(where, "textExports") + "." + ExcerptKey(it.key()), "expected \"free\" or \"delete[]\"");
      // Only "free" and "delete[]" are accepted; anything else, a non-text value included, fails.
      p.textExports[it.key()] = style == "free" ? FreeStyle::Free : FreeStyle::DeleteArray;
    }
  }
  if (j.contains("verbs")) {
    const json& v = j["verbs"];
    const std::string vw = Dot(where, "verbs");
    if (!v.is_object()) return Fail(error, vw, "expected {\"PREFIX\": \"VERB\" or \"\"}");
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!ParseText(it.value(), vw + "." + ExcerptKey(it.key()), p.verbs[it.key()], error)) return false;
    }
  }
  return true;
}

// Each query key is a number written as text and goes through ParseInt32, so "16" and "0x10" both
// name query 16, and the key read last wins.
bool ParseHost(const json& j, HostFacts& f, std::string& error) {
  const std::string where = "host";
  if (!OnlyKeys(j, {"version", "level", "machine", "state", "connected", "queries"}, where, error)) return false;
  if (j.contains("version") && !ParseInt32(j["version"], "host.version", f.version, error)) return false;
  if (j.contains("level") && !ParseInt32(j["level"], "host.level", f.level, error)) return false;
  if (j.contains("state") && !ParseInt32(j["state"], "host.state", f.state, error)) return false;
  if (j.contains("machine") && !ParseText(j["machine"], "host.machine", f.machine, error)) return false;
  if (j.contains("connected")) {
    if (!j["connected"].is_boolean()) return Fail(error, "host.connected", "expected true or false");
    f.connected = j["connected"].get<bool>();
  }
  if (j.contains("queries")) {
    if (!j["queries"].is_object()) return Fail(error, "host.queries", "expected {\"number\": answer}");
    for (auto it = j["queries"].begin(); it != j["queries"].end(); ++it) {
      int32_t n = 0, v = 0;
      const std::string w = "host.queries." + ExcerptKey(it.key());
      if (!ParseInt32(json(it.key()), w, n, error) || !ParseInt32(it.value(), w, v, error)) return false;
      f.queries[n] = v;
    }
  }
  return true;
}

}  // namespace

// Called once per entry, in order. maxId_ is taken from every entry with an integer "id", even
// after a failure; a "0x..." text id is not counted. After the first failure later entries are
// only counted, so `index` stays the entry's position and, up to the failure, also its place in
// variables_, which props_ relies on.
void VariableEntries::Add(const json& entry) {
  const size_t index = count_++;
  if (entry.is_object()) {
    auto id = entry.find("id");
    if (id != entry.end() && id->is_number_integer())
      maxId_ = std::max<int64_t>(maxId_, std::min<int64_t>(id->get<int64_t>(), INT32_MAX - 1));
  }
  if (failed_) return;
  Variable var;
  if (!Lazy([&](const std::string& w) { return ParseVariable(entry, w, var, error_); },
            [&] { return At("variables", index); })) {
    failed_ = true;
    return;
  }
  variables_.push_back(std::move(var));
  if (auto props = entry.find("props"); props != entry.end()) props_.emplace_back(index, *props);
}

// Variables without an id are numbered upward from the highest one in the file: with a highest id
// of 7, two such entries get 8 and 9. The variables parsed before a failure are added first, so an
// AddVariable error among them is reported ahead of the later parse error. Props are read last and
// put in the store under the variable's name, each key read as a 32-bit code.
bool VariableEntries::AddTo(Trimset& ts, std::string& error) {
  ts.Reserve(variables_.size());
  for (size_t i = 0; i < variables_.size(); ++i) {
    Variable& var = variables_[i];
    if (var.id < 0) {
      // Identifiers are given above the highest one in the file; past the
      // largest 32-bit identifier there is none left to give.
      if (maxId_ == INT32_MAX) return Fail(error, At("variables", i), "no identifier left to give (give it an \"id\")");
      var.id = ++maxId_;
    }
    std::string why;
    if (!ts.AddVariable(std::move(var), &why)) return Fail(error, At("variables", i), why);
  }
  if (failed_) {
    error = error_;
    return false;
  }
  // Props are replies declared in the store under the variable's name.
  for (const auto& [i, props] : props_) {
    const std::string where = At("variables", i) + ".props";
    if (!props.is_object()) return Fail(error, where, "expected {\"0xCODE\": reply}");
    for (auto it = props.begin(); it != props.end(); ++it) {
      int32_t code = 0;
      Datum d;
      if (!ParseInt32(json(it.key()), where, code, error) || !ParseDatum(it.value(), where + "." + ExcerptKey(it.key()), d, error))
        return false;
      ts.Put(code, ts.Variables()[i].name, std::move(d));
    }
  }
  return true;
}

// A "variables" that is not a list gathers nothing here and is reported by the overload below.
bool ParseTrimset(const json& j, Trimset& out, std::string& error) {
  VariableEntries variables;
  if (j.is_object()) {
    if (auto list = j.find("variables"); list != j.end() && list->is_array())
      for (const json& entry : *list) variables.Add(entry);
  }
  return ParseTrimset(j, variables, out, error);
}

// The sections are read in a fixed order; instance must lie between 0 and 1023. The check that
// each action's plug-in is listed comes after both lists, so an action may name a plug-in listed
// later.
bool ParseTrimset(const json& j, VariableEntries& variables, Trimset& out, std::string& error) {
  if (!OnlyKeys(j, {"instance", "host", "constants", "variables", "actions", "functions", "plugins", "store"}, "Trimset",
                error))
    return false;
  Trimset ts;
  if (j.contains("instance")) {
    int64_t n = 0;
    if (!ParseInt(j["instance"], 0, 1023, "instance", n, error)) return false;
    ts.instance = static_cast<int32_t>(n);
  }
  if (j.contains("host") && !ParseHost(j["host"], ts.facts, error)) return false;
  if (j.contains("constants")) {
    if (!j["constants"].is_object()) return Fail(error, "constants", "expected {\"NAME\": value}");
    for (auto it = j["constants"].begin(); it != j["constants"].end(); ++it) {
      int32_t v = 0;
      if (!ParseInt32(it.value(), "constants." + ExcerptKey(it.key()), v, error)) return false;
      std::string name;
      // A constant's name is its key, converted from UTF-8 like any other text.
      if (!ParseText(json(it.key()), "constants", name, error)) return false;
      ts.SetConstant(name, v);
    }
  }
  if (j.contains("variables")) {
    if (!j["variables"].is_array()) return Fail(error, "variables", "expected a list");
    if (!variables.AddTo(ts, error)) return false;
  }
  if (j.contains("actions")) {
    const json& acts = j["actions"];
    if (!acts.is_array()) return Fail(error, "actions", "expected a list");
    for (size_t i = 0; i < acts.size(); ++i) {
      const std::string where = At("actions", i);
      const json& a = acts[i];
      if (!OnlyKeys(a, {"name", "table", "plugin", "begin", "finished", "error", "reset", "available", "endsAtReset"}, where,
                    error))
        return false;
      Action act;
      if (!a.contains("name")) return Fail(error, where, "an action needs a \"name\"");
      if (!ParseText(a["name"], Dot(where, "name"), act.name, error)) return false;
      struct TextField {
        const char* key;
        std::string* field;
      };
      for (const TextField& f : {TextField{"table", &act.table}, TextField{"plugin", &act.plugin},
                                 TextField{"begin", &act.begin}, TextField{"finished", &act.finished},
                                 TextField{"error", &act.error}, TextField{"reset", &act.reset}}) {
        if (a.contains(f.key) && !ParseText(a[f.key], Dot(where, f.key), *f.field, error)) return false;
      }
      if (a.contains("available") && !ParseInt32(a["available"], Dot(where, "available"), act.available, error))
        return false;
      if (a.contains("endsAtReset")) {
        if (!a["endsAtReset"].is_boolean()) return Fail(error, Dot(where, "endsAtReset"), "expected true or false");
        act.endsAtReset = a["endsAtReset"].get<bool>();
      }
      // AddAction refuses a second action of the same name.
      if (!ts.AddAction(act)) return Fail(error, where, "action " + act.name + " is declared twice");
    }
  }
  if (j.contains("functions")) {
    const json& fns = j["functions"];
    if (!fns.is_array()) return Fail(error, "functions", "expected a list");
    for (size_t i = 0; i < fns.size(); ++i) {
      const std::string where = At("functions", i);
      HostFunction f;
      // A function is either its name alone or an object with a name and "available".
      if (fns[i].is_string()) {
        if (!ParseText(fns[i], where, f.name, error)) return false;
      } else {
        if (!OnlyKeys(fns[i], {"name", "available"}, where, error)) return false;
        // A missing name and a bad one give the same message, which replaces ParseText's error.
        if (!fns[i].contains("name") || !ParseText(fns[i]["name"], Dot(where, "name"), f.name, error))
          return Fail(error, where, "a function needs a \"name\"");
        if (fns[i].contains("available") && !ParseInt32(fns[i]["available"], Dot(where, "available"), f.available, error))
          return false;
      }
      if (!ts.AddFunction(f)) return Fail(error, where, "function " + f.name + " is declared twice");
    }
  }
  if (j.contains("plugins")) {
    const json& ps = j["plugins"];
    if (!ps.is_array()) return Fail(error, "plugins", "expected a list");
    for (size_t i = 0; i < ps.size(); ++i) {
      PluginEntry p;
      if (!ParsePlugin(ps[i], At("plugins", i), p, error)) return false;
      if (ts.Plugin(p.name) != nullptr) return Fail(error, At("plugins", i), "plug-in " + p.name + " is listed twice");
      ts.plugins.push_back(std::move(p));
    }
  }
  for (const auto& a : ts.Actions()) {
    if (!a.plugin.empty() && ts.Plugin(a.plugin) == nullptr)
      return Fail(error, "actions", "action " + a.name + " names plug-in " + a.plugin + ", which is not listed");
  }
  if (j.contains("store")) {
    const json& st = j["store"];
    if (!st.is_array()) return Fail(error, "store", "expected a list");
    for (size_t i = 0; i < st.size(); ++i) {
      const std::string where = At("store", i);
      if (!OnlyKeys(st[i], {"code", "name", "reply", "recorded"}, where, error)) return false;
      int32_t code = 0;
      std::string name;
      Datum d;
      if (!st[i].contains("code")) return Fail(error, where, "an entry needs a \"code\"");
      if (!ParseInt32(st[i]["code"], Dot(where, "code"), code, error)) return false;
      if (st[i].contains("name") && !ParseText(st[i]["name"], Dot(where, "name"), name, error)) return false;
      if (!st[i].contains("reply")) return Fail(error, where, "an entry needs a \"reply\"");
      if (!ParseDatum(st[i]["reply"], Dot(where, "reply"), d, error)) return false;
      // Only a JSON true marks an entry as recorded; the text "true" does not.
      const bool recorded = st[i].contains("recorded") && st[i]["recorded"] == true;
      ts.Put(code, name, std::move(d), recorded);
    }
  }
  out = std::move(ts);
  return true;
}

// A Words or Longs table whose word 0 equals its size in bytes (2 per word, 4 per long) is written
// as "value" without word 0: words {6, 10, 20} give [10, 20]. Any other table is written whole as
// "table", and a map that SplitMap cannot split likewise.
json ValueToJson(const Variable& v) {
  json o = json::object();
  MapParts parts;
  switch (v.kind) {
    case Kind::Value: o["value"] = v.value; break;
    case Kind::Text: o["value"] = AnsiToFileText(v.text); break;
    case Kind::Words:
      if (!v.words.empty() && v.words[0] == v.words.size() * 2)
        o["value"] = WordsJson(v.words.data() + 1, v.words.data() + v.words.size());
      else
        o["table"] = WordsJson(v.words.data(), v.words.data() + v.words.size());
      break;
    case Kind::Map:
      if (SplitMap(v.words, parts)) {
        json values = json::array();
        for (const auto& line : parts.values) values.push_back(WordsJson(line.data(), line.data() + line.size()));
        o["value"] = json{{"header", WordsJson(parts.header, parts.header + 6)},
                          {"x", WordsJson(parts.x.data(), parts.x.data() + parts.x.size())},
                          {"y", WordsJson(parts.y.data(), parts.y.data() + parts.y.size())},
                          {"values", values}};
      } else {
        o["table"] = WordsJson(v.words.data(), v.words.data() + v.words.size());
      }
      break;
    case Kind::Longs:
      if (!v.longs.empty() && v.longs[0] == static_cast<int32_t>(v.longs.size() * 4))
        o["value"] = std::vector<int32_t>(v.longs.begin() + 1, v.longs.end());
      else
        o["table"] = v.longs;
      break;
  }
  return o;
}

// Every section is written even when it is empty; the host version is written as hex and query
// numbers as decimal keys.
json TrimsetToJson(const Trimset& ts) {
  json j;
  j["instance"] = ts.instance;
  json host{{"version", Hex(static_cast<uint32_t>(ts.facts.version))},
            {"level", ts.facts.level},
            {"machine", AnsiToFileText(ts.facts.machine)},
            {"state", ts.facts.state},
            {"connected", ts.facts.connected}};
  if (!ts.facts.queries.empty()) {
    json q = json::object();
    for (const auto& [n, v] : ts.facts.queries) q[std::to_string(n)] = v;
    host["queries"] = q;
  }
  j["host"] = host;
  json constants = json::object();
  for (const auto& [name, v] : ts.Constants()) constants[AnsiToFileText(name)] = v;
  j["constants"] = constants;

  // Declared entries named after a variable are its props; recorded ones
  // stay in the store, where they carry their mark.
  std::unordered_map<std::string_view, json> props;
  json store = json::array();
  for (const Trimset::StoreEntry* e : ts.StoreEntries()) {
    // A declared entry whose name is a variable's becomes one of that variable's props, keyed by
    // its code in hex; recorded entries and all others stay in the store list.
    if (!e->recorded && ts.Find(e->name) != nullptr) {
      props[e->name][Hex(static_cast<uint32_t>(e->code))] = DatumToJson(e->datum);
      continue;
    }
    json o{{"code", Hex(static_cast<uint32_t>(e->code))}, {"name", AnsiToFileText(e->name)}, {"reply", DatumToJson(e->datum)}};
    if (e->recorded) o["recorded"] = true;
    store.push_back(std::move(o));
  }

  // A default-constructed Variable supplies the values a field must differ from to be written.
  const Variable defaults;
  json vars = json::array();
  for (const Variable& v : ts.Variables()) {
    json o;
    o["name"] = AnsiToFileText(v.name);
    // The id is always written, so identifiers survive a save and reload.
    o["id"] = v.id;
    o["kind"] = KindName(v.kind);
    o.update(ValueToJson(v));
    if (v.kindCode != defaults.kindCode) o["kindCode"] = v.kindCode;
    if (v.attributes != defaults.attributes) o["attributes"] = Hex(v.attributes);
    if (!v.label.empty()) o["label"] = AnsiToFileText(v.label);
    struct IntField {
      const char* key;
      int32_t value, fallback;
    };
    for (const IntField& f : {IntField{"present", v.present, defaults.present}, IntField{"on", v.switchedOn, defaults.switchedOn},
                              IntField{"errorMark", v.errorMark, defaults.errorMark},
                              IntField{"errorState", v.errorState, defaults.errorState},
                              IntField{"pickable", v.pickable, defaults.pickable},
                              IntField{"listable", v.listable, defaults.listable},
                              IntField{"category", v.category, defaults.category},
                              IntField{"state1", v.state1, defaults.state1}, IntField{"state2", v.state2, defaults.state2}}) {
      if (f.value != f.fallback) o[f.key] = f.value;
    }
    if (!v.errorText.empty()) o["errorText"] = AnsiToFileText(v.errorText);
    if (auto p = props.find(v.name); p != props.end()) o["props"] = std::move(p->second);
    vars.push_back(std::move(o));
  }
  j["variables"] = std::move(vars);

  json actions = json::array();
  for (const Action& a : ts.Actions()) {
    // "available" is always written; empty text fields are left out.
    json o{{"name", AnsiToFileText(a.name)}, {"available", a.available}};
    for (auto [key, value] : {std::pair{"table", &a.table}, std::pair{"plugin", &a.plugin}, std::pair{"begin", &a.begin},
                              std::pair{"finished", &a.finished}, std::pair{"error", &a.error}, std::pair{"reset", &a.reset}})
      if (!value->empty()) o[key] = AnsiToFileText(*value);
    if (a.endsAtReset) o["endsAtReset"] = true;
    actions.push_back(std::move(o));
  }
  j["actions"] = std::move(actions);
  json functions = json::array();
  for (const HostFunction& f : ts.Functions()) functions.push_back({{"name", AnsiToFileText(f.name)}, {"available", f.available}});
  j["functions"] = std::move(functions);

  // Library, verb and export names are read as written (UTF-8); the others
  // are Windows-1252 texts.
  json plugins = json::array();
  for (const PluginEntry& p : ts.plugins) {
    // The library name is written as stored, not converted, matching ParsePlugin.
    json o{{"name", p.name}, {"suffix", AnsiToFileText(p.suffix)}};
    if (!p.handshake.empty()) o["handshake"] = AnsiToFileText(p.handshake);
    json open = json::array();
    for (const auto& t : p.open) open.push_back(AnsiToFileText(t));
    o["open"] = open;
    if (!p.watches.empty()) {
      json w = json::object();
      // Watch entries sharing a verb are grouped back into one list, in their original order.
      for (const Watch& watch : p.watches) w[watch.verb].push_back(AnsiToFileText(watch.variable));
      o["watch"] = w;
    }
    if (!p.textExports.empty()) {
      json t = json::object();
      for (const auto& [name, style] : p.textExports) t[name] = style == FreeStyle::Free ? "free" : "delete[]";
      o["textExports"] = t;
    }
    if (!p.verbs.empty()) {
      json v = json::object();
      for (const auto& [prefix, verb] : p.verbs) v[prefix] = AnsiToFileText(verb);
      o["verbs"] = v;
    }
    plugins.push_back(std::move(o));
  }
  j["plugins"] = std::move(plugins);
  j["store"] = std::move(store);
  return j;
}

namespace {

// The file a save updates: the target itself, or the file a symbolic link
// leads to (the link stays a link). False with a reason.
bool SaveTarget(const std::string& path, std::string& target, struct stat& st, bool& exists, std::string& error) {
  // lstat shows whether the path itself is a link; realpath then resolves it, so the save replaces
  // the file it leads to. A missing target is allowed, while other stat failures, folders and
  // anything but a regular file are refused.
  target = path;
  struct stat link {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return Fail(error, path, std::string("cannot follow the link: ") + std::strerror(errno));
    target = real;
    std::free(real);
  }
  exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(error, path, std::string("cannot write: ") + std::strerror(errno));
  if (exists && S_ISDIR(st.st_mode)) return Fail(error, path, "is a folder, not a file");
  if (exists && !S_ISREG(st.st_mode)) return Fail(error, path, "not a regular file: not replaced");
  return true;
}

// Repeats partial writes and retries after EINTR; a write of zero bytes counts as failure, so the
// loop cannot spin.
bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The directory is the part before the last '/', "/" when that slash is the first character and
// "." when there is none; the temporary name starts with a dot and joins the base name, the
// process id and a counter.
bool SaveTrimsetFile(const Trimset& ts, const std::string& path, std::string& error) {
  std::string target;
  struct stat st {};
  bool exists = false;
  if (!SaveTarget(path, target, st, exists, error)) return false;
  // Written to a temporary file of its own, created exclusively beside the
  // target, then renamed over it: a failed write leaves the previous file
  // whole, two saves at once never share a temporary, and nothing planted
  // under a temporary's name is followed.
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The counter is atomic, so threads of one process get different names, and the process id
  // separates processes.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  // Up to 100 names are tried: EEXIST moves on to the next counter value, any other error fails at
  // once.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = dir + "/." + base + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
    // O_EXCL makes open fail instead of reusing an existing file, and O_NOFOLLOW stops a link at
    // that name from being followed; the 0666 mode is reduced by the umask.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Fail(error, path, std::string("cannot write: ") + std::strerror(errno));
  }
  if (fd < 0) return Fail(error, path, "cannot write: no free temporary name");
  // Closes and deletes the temporary so that a failed save leaves nothing behind.
  auto abandon = [&](const std::string& why) {
    close(fd);
    unlink(temporary.c_str());
    return Fail(error, path, "cannot write: " + why);
  };
  // An existing file keeps its permissions (and, where allowed, its owner).
  if (exists) {
    // Only the permission bits, 07777, are copied; a failed fchown is ignored.
    if (fchmod(fd, st.st_mode & 07777) != 0) return abandon(std::strerror(errno));
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Not permitted for another user's file: it becomes the writer's, as any new file.
    }
  }
  // fsync puts the data on disk before the rename makes it the target.
  if (!WriteAll(fd, TrimsetToJson(ts).dump(2) + "\n") || fsync(fd) != 0) return abandon(std::strerror(errno));
  // The descriptor is already closed here, so the temporary is removed directly rather than
  // through `abandon`.
  if (close(fd) != 0) {
    const std::string why = std::strerror(errno);
    unlink(temporary.c_str());
    return Fail(error, path, "cannot write: " + why);
  }
  // rename replaces the target in one step, so a reader sees either the old file or the new one.
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    unlink(temporary.c_str());
    return Fail(error, path, "cannot write: " + why);
  }
  return true;
}

}  // namespace sis::host
