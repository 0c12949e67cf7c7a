// Reading the JSON of Trimset and scenario files, within the host's input
// limits (docs/trimset-format.md, "Limits").
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "json_input.h"

namespace sis::host {

using nlohmann::json;

namespace {

// Bytes an excerpt or key keeps before "..." is appended.
constexpr size_t kExcerptLength = 40;

// Cuts a UTF-8 text to about `length` bytes, on a character boundary.
std::string Cut(std::string_view text, size_t length) {
  if (text.size() <= length) return std::string(text);
  // Steps back over UTF-8 continuation bytes (10xxxxxx) so a multi-byte character is not split. If
  // text[40] is the second byte of a character, the cut falls before that character's first byte.
  size_t n = length;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n)) + "...";
}

// A bounded rendering: nested values stop at a few levels, long ones are cut
// without rendering them whole.
void Render(const json& j, std::string& out, int depth) {
  // Output may run somewhat past the limit before this check stops it; Excerpt's final Cut trims
  // the result.
  if (out.size() > kExcerptLength) return;
  if (j.is_object() || j.is_array()) {
    const bool object = j.is_object();
    // Excerpt starts at depth 2, so the top level and its children are shown, and non-empty
    // containers nested deeper become "{...}" or "[...]". Empty containers render as {} or [] at
    // any depth.
    if (depth == 0 && !j.empty()) {
      out += object ? "{...}" : "[...]";
      return;
    }
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= kExcerptLength; ++it) {
      if (!first) out += ',';
      first = false;
      // Keys are cut before they are dumped. The replace handler substitutes invalid UTF-8 instead
      // of throwing.
      if (object) out += json(Cut(it.key(), kExcerptLength)).dump(-1, ' ', false, json::error_handler_t::replace) + ':';
      Render(it.value(), out, depth - 1);
    }
    out += object ? '}' : ']';
  } else if (j.is_string()) {
    out +=
        json(Cut(j.get_ref<const std::string&>(), kExcerptLength)).dump(-1, ' ', false, json::error_handler_t::replace);
  } else {
    out += j.dump();
  }
}

}  // namespace

std::string Excerpt(const json& j) {
  std::string out;
  Render(j, out, 2);
  return Cut(out, kExcerptLength);
}

std::string ExcerptKey(std::string_view key) { return Cut(key, kExcerptLength); }

// Resets a stored level, keeping its allocated storage, for the next container at this depth.
void JsonChecks::Level::Open(bool isObject) {
  object = isObject;
  index = 0;
  key.clear();
  keys.clear();
  manyKeys.clear();
}

// The first 16 keys are compared linearly. When the 16th is added, all of them are copied into the
// hash set, and later keys are checked only there. Returns false for a duplicate.
bool JsonChecks::Level::AddKey(const std::string& k) {
  static constexpr size_t kFew = 16;
  if (keys.size() < kFew) {
    for (const auto& seen : keys)
      if (seen == k) return false;
    keys.push_back(k);
    if (keys.size() == kFew) manyKeys.insert(keys.begin(), keys.end());
    return true;
  }
  return manyKeys.insert(k).second;
}

bool JsonChecks::Open(bool object) {
  // Value() runs first so that the new container counts as an element of an enclosing array. Up to
  // 64 levels are accepted; opening the 65th is refused.
  Value();
  if (depth_ >= kMaxJsonNesting)
    return Refuse(Path(true) + ": nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  if (depth_ == levels_.size()) levels_.emplace_back();
  levels_[depth_++].Open(object);
  return true;
}

bool JsonChecks::Key(const std::string& key) {
  // The library sends key events only inside an open object, so depth_ is at least 1 here.
  Level& level = levels_[depth_ - 1];
  if (!level.AddKey(key)) return Refuse(Path(false) + ": key \"" + ExcerptKey(key) + "\" given twice");
  level.key = key;
  return true;
}

// Once refusal_ is set, Why reports it instead of the parser's message.
bool JsonChecks::Refuse(std::string why) {
  refusal_ = std::move(why);
  return false;
}

// Where the parser is: "variables[3].value"; long paths keep both ends.
// `atKey`: the innermost object's latest key included.
std::string JsonChecks::Path(bool atKey) const {
  std::string path;
  for (size_t d = 0; d < depth_; ++d) {
    const Level& level = levels_[d];
    // For a duplicate key, the innermost object's previous key is not part of the location, so it
    // is skipped.
    if (d + 1 == depth_ && level.object && !atKey) break;
    if (level.object) path += (path.empty() ? "" : ".") + ExcerptKey(level.key);
    else if (level.index > 0) path += "[" + std::to_string(level.index - 1) + "]";
  }
  if (path.empty()) return "top level";
  // A path over 120 bytes keeps its first 50 bytes, "...", and its last 50.
  return path.size() > 120 ? path.substr(0, 50) + "..." + path.substr(path.size() - 50) : path;
}

std::string JsonChecks::Why(std::string_view text) const {
  if (!refusal_.empty()) return "JSON " + refusal_;
  // Line and column of the offset where the parser stopped.
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset_ && i < text.size(); ++i)
    if (text[i] == '\n') ++line, lineStart = i + 1;
  const std::string at = "line " + std::to_string(line) + ", column " + std::to_string(offset_ - lineStart);
  // In the JSON library, ids from 400 are out_of_range errors, and 406 is a number too large to
  // store.
  if (id_ == 406) return "JSON number " + Cut(token_, kExcerptLength) + " out of range at " + at;
  if (id_ >= 400) return "JSON value out of range at " + at;
  // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
  const size_t from = what_.find("parse error");
  return "JSON " + Cut(from == std::string::npos ? what_ : what_.substr(from), 200);
}

bool ParseJsonText(std::string_view text, json& out, std::string& error) {
  json value;
  // The DOM builder is created with exceptions off. `out` is assigned only after a successful
  // parse.
  nlohmann::detail::json_sax_dom_parser<json> builder(value, false);
  if (!ParseJsonEvents(text, builder, error)) return false;
  out = std::move(value);
  return true;
}

bool ReadInputFile(const std::string& path, std::string& text, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  // Not blocking: a named pipe is refused below instead of waited for.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot read: ") + std::strerror(errno));
  // Closes the descriptor on every return path below.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(std::string("cannot read: ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
  // Pipes, devices and sockets all fail this test.
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  // kMaxInputBytes is 64 << 20, which gives "64 MiB".
  const std::string limit = std::to_string(kMaxInputBytes >> 20) + " MiB";
  if (static_cast<uint64_t>(st.st_size) > kMaxInputBytes)
    return fail("larger than " + limit + ", the most a file may hold");
  text.clear();
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried; the loop ends when read returns 0.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) break;
    // A file that grows while it is read still stops at the limit.
    if (text.size() + static_cast<size_t>(n) > kMaxInputBytes)
      return fail("larger than " + limit + ", the most a file may hold");
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
  // The syntax reason from ParseJsonText gets the "PATH: " prefix inside ParseInputFile.
  return ParseInputFile(path, error,
                        [&](std::string_view text, std::string& why) { return ParseJsonText(text, out, why); });
}

}  // namespace sis::host
