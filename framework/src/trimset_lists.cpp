// Trimset access with texts of several lines and questions of several words:
// title and help lines, and display texts asked with a value.
#include <cstring>

#include "sis/abi/host_codes.h"
#include "sis/framework/trimset_access.h"

namespace sis {

namespace {

// The texts of a reply, NUL-separated, within its count (a last text without
// its NUL ends at the count).
std::vector<std::string> SplitLines(const HostReply& reply) {
  // Each text runs from p to the next NUL or to the count; "A\0B\0C\0" with count 6 and "A\0B\0C"
  // with count 5 both give A, B, C, and count 0 gives an empty list.
  std::vector<std::string> lines;
  const char* p = static_cast<const char*>(reply.data());
  const char* end = p + reply.count();
  while (p < end) {
    // The search is bounded by the bytes left, so a last text without its NUL is never read past
    // the count.
    const void* nul = std::memchr(p, '\0', static_cast<size_t>(end - p));
    const char* stop = nul ? static_cast<const char*>(nul) : end;
    lines.emplace_back(p, stop);
    // Stepping past the NUL starts the next text; a NUL that is the last byte makes p equal end,
    // so no empty text is added after it.
    p = stop + 1;
  }
  return lines;
}

}  // namespace

// Unlike ReadLines, this sends the given bytes with the question and keeps only the first text of
// the reply.
std::optional<std::string> TrimsetAccess::QueryBytesText(int32_t code, const char* name, const void* bytes,
                                                         int32_t count, OnFail onFail) const {
  HostReply reply;
  const int32_t result = host_->Query(number_, code, name, bytes, count, reply);
  if (result != code::kOk) return Fail(result, onFail), std::nullopt;
  // A single integer reply, or a reply of zero bytes, is no text and is reported as an internal
  // error.
  if (!reply.HasData() || reply.count() < 1) return Fail(code::kInternalError, onFail), std::nullopt;
  const char* text = static_cast<const char*>(reply.data());
  const void* nul = std::memchr(text, '\0', static_cast<size_t>(reply.count()));
  return std::string(text, nul ? static_cast<const char*>(nul) : text + reply.count());
}

std::optional<std::vector<std::string>> TrimsetAccess::ReadLines(int32_t code, const char* name, OnFail onFail) const {
  HostReply reply;
  const int32_t result = host_->Call(number_, code, name, reply.get());
  if (result != code::kOk) return Fail(result, onFail), std::nullopt;
  // Count 0 is accepted and gives an empty list; only a missing block or a negative count fails.
  if (!reply.HasData() || reply.count() < 0) return Fail(code::kInternalError, onFail), std::nullopt;
  return SplitLines(reply);
}

std::optional<WordTable> TrimsetAccess::ReadWordTableWith(int32_t code, const char* name, OnFail onFail) const {
  const auto reply = CallFor(code, name, &HostReply::IsWords, onFail);
  if (!reply) return std::nullopt;
  // The count is in bytes, so count 6 gives three words; an odd last byte is dropped.
  WordTable table(static_cast<size_t>(reply->count()) / 2);
  std::memcpy(table.data(), reply->data(), table.size() * 2);
  return table;
}

// Each line is sent followed by its NUL: {"a", "bc"} gives "a\0bc\0", 5 bytes.
bool TrimsetAccess::WriteLines(int32_t code, const char* name, const std::vector<std::string>& lines,
                               OnFail onFail) const {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes.push_back('\0');
  }
  // An empty list is sent as one NUL with count 1, the same bytes as a list holding one empty
  // line.
  if (bytes.empty()) bytes.push_back('\0');
  return SendBytes(code, name, bytes.data(), static_cast<int32_t>(bytes.size()), onFail);
}

}  // namespace sis
