/*
 * Sorts a plug-in's reply by the shape of its bytes, lists the malformations that suit each shape,
 * and applies one of them to a HostBuffer in place. It also writes a fault as text of the form
 * "AT:word" or "AT:result:N" and parses that text back. ClassifyReply picks the shape and
 * MalformationsFor gives the kinds to try for it. Malform then changes the count or replaces the
 * data, freeing the old block with std::free, except for an IntInPlace reply. FaultText and
 * ParseFaultText both use the word column of kKindNames, while DescribeFault uses its text column.
 */
#include "sis/host/injected_fault.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace sis::host {
namespace {

// Each kind has two names: `word` appears in fault text and is matched when parsing, and `text`
// appears in descriptions.
struct KindName {
  InjectedFault::Kind kind;
  const char* word;
  const char* text;
};
constexpr KindName kKindNames[] = {
    {InjectedFault::Kind::Result, "result", "result"},
    {InjectedFault::Kind::WrongCount, "wrong-count", "wrong count"},
    {InjectedFault::Kind::MissingNul, "missing-nul", "text without its NUL"},
    {InjectedFault::Kind::WrongFirstWord, "wrong-first-word", "word 0 not equal to the count"},
    {InjectedFault::Kind::NullData, "null-data", "null data"},
};

const KindName& NameOf(InjectedFault::Kind kind) {
  for (const auto& k : kKindNames)
    if (k.kind == kind) return k;
  // A kind missing from the table falls back to the first entry, Result.
  return kKindNames[0];
}

// A new block of exactly `size` bytes (at least one), the first `copy` taken
// from `from`: a reader that trusts a lying count runs off its end.
void* ExactBlock(const void* from, size_t copy, size_t size) {
  // calloc zero-fills, so any bytes past `copy` are zero. For example, copy 1 with size 2 gives
  // the first byte followed by one zero byte.
  void* p = std::calloc(size == 0 ? 1 : size, 1);
  if (from != nullptr && copy != 0) std::memcpy(p, from, copy < size ? copy : size);
  return p;
}

// The whole text must be the number: "12x" stops short of `end` and is refused, and so is empty
// text.
bool ParseInt(std::string_view text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* ShapeName(ReplyShape shape) {
  switch (shape) {
    case ReplyShape::None: return "none";
    case ReplyShape::IntInPlace: return "int (in place)";
    case ReplyShape::Int: return "int";
    case ReplyShape::Text: return "text";
    case ReplyShape::Words: return "words";
    case ReplyShape::Longs: return "longs";
    case ReplyShape::Bytes: return "bytes";
  }
  return "?";
}

// Checks run in a fixed order. For example, 8 bytes with count 8 whose first int32 is 8 are Longs.
// 6 bytes whose first uint16 is 6 are Words. "ab\0" is Text. A count that differs from the byte
// length gives Bytes.
ReplyShape ClassifyReply(const Datum& reply, bool inPlace) {
  if (reply.Empty() || reply.bytes.empty()) return ReplyShape::None;
  if (reply.IsInt()) return inPlace ? ReplyShape::IntInPlace : ReplyShape::Int;
  const size_t n = reply.bytes.size();
  if (reply.count < 0 || static_cast<size_t>(reply.count) != n) return ReplyShape::Bytes;
  if (n >= 4 && n % 4 == 0) {
    int32_t first = 0;
    std::memcpy(&first, reply.bytes.data(), 4);
    if (static_cast<size_t>(first) == n && first > 0) return ReplyShape::Longs;
  }
  if (n >= 2 && n % 2 == 0) {
    uint16_t first = 0;
    std::memcpy(&first, reply.bytes.data(), 2);
    if (first == n) return ReplyShape::Words;
  }
  if (reply.bytes.back() == 0) return ReplyShape::Text;
  return ReplyShape::Bytes;
}

const std::vector<int32_t>& FailureResults() {
  static const std::vector<int32_t> kResults{1, 2, 3, 4, 5, -1};
  return kResults;
}

std::vector<InjectedFault::Kind> MalformationsFor(ReplyShape shape) {
  using K = InjectedFault::Kind;
  switch (shape) {
    case ReplyShape::None: return {};
    // The block is the plug-in's own: it keeps its pointer.
    case ReplyShape::IntInPlace: return {K::WrongCount};
    case ReplyShape::Int: return {K::WrongCount, K::NullData};
    case ReplyShape::Text: return {K::WrongCount, K::MissingNul, K::NullData};
    case ReplyShape::Words:
    case ReplyShape::Longs: return {K::WrongCount, K::WrongFirstWord, K::NullData};
    case ReplyShape::Bytes: return {K::WrongCount, K::NullData};
  }
  return {};
}

void Malform(InjectedFault::Kind kind, ReplyShape shape, HostBuffer& io) {
  using K = InjectedFault::Kind;
  // A negative count is treated as zero bytes.
  const size_t n = io.count > 0 ? static_cast<size_t>(io.count) : 0;
  switch (kind) {
    case K::Result: return;
    case K::WrongCount:
      if (shape == ReplyShape::IntInPlace || shape == ReplyShape::Int) {
        io.count = 4;  // four bytes, no longer "one integer"
      } else if (n >= 2) {
        io.count = static_cast<int32_t>(n - 1);  // one byte short: no NUL, an odd table
      } else {
        // With fewer than two bytes the count cannot shrink, so it grows instead: n=1 gives a
        // 2-byte block holding the old byte and a zero.
        void* p = ExactBlock(io.data, n, n + 1);
        std::free(io.data);
        io.data = p;
        io.count = static_cast<int32_t>(n + 1);
      }
      return;
    case K::MissingNul: {
      if (n == 0 || io.data == nullptr) return;
      // The copy is exactly n bytes, so once the last byte becomes 'X' no NUL follows anywhere in
      // the block.
      void* p = ExactBlock(io.data, n, n);
      static_cast<char*>(p)[n - 1] = 'X';
      std::free(io.data);
      io.data = p;
      return;
    }
    case K::WrongFirstWord: {
      if (n < 2 || io.data == nullptr) return;
      void* p = ExactBlock(io.data, n, n);
      if (shape == ReplyShape::Longs && n >= 4) {
        // Word 0 now claims more bytes than exist. For Longs with n=8 it claims 12; for other
        // shapes a 16-bit word claims n+2.
        const int32_t more = static_cast<int32_t>(n + 4);
        std::memcpy(p, &more, 4);
      } else {
        const uint16_t more = static_cast<uint16_t>(n + 2);
        std::memcpy(p, &more, 2);
      }
      std::free(io.data);
      io.data = p;
      return;
    }
    case K::NullData:
      if (shape == ReplyShape::IntInPlace) return;  // not ours to free
      // The count is left unchanged while the data goes null.
      std::free(io.data);
      io.data = nullptr;
      return;
  }
}

std::string DescribeFault(const InjectedFault& fault) {
  // Gives, for example, "result -1" or "text without its NUL".
  if (fault.kind == InjectedFault::Kind::Result) return "result " + std::to_string(fault.result);
  return NameOf(fault.kind).text;
}

std::string FaultText(const InjectedFault& fault) {
  // Gives, for example, "3:result:-1" or "2:missing-nul".
  std::string text = std::to_string(fault.at) + ":" + NameOf(fault.kind).word;
  if (fault.kind == InjectedFault::Kind::Result) text += ":" + std::to_string(fault.result);
  return text;
}

// `fault` is assigned only on success. AT must be at least 1, and the kind word must match
// exactly. A result kind needs a nonzero int32 after a second colon; other kinds refuse anything
// after the word.
bool ParseFaultText(std::string_view text, InjectedFault& fault) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  long long at = 0;
  if (!ParseInt(text.substr(0, colon), at) || at < 1) return false;
  std::string_view rest = text.substr(colon + 1);
  std::string_view kindText = rest.substr(0, rest.find(':'));
  InjectedFault f;
  f.at = static_cast<size_t>(at);
  bool known = false;
  for (const auto& k : kKindNames) {
    if (kindText == k.word) {
      f.kind = k.kind;
      known = true;
    }
  }
  if (!known) return false;
  if (f.kind == InjectedFault::Kind::Result) {
    // "1:result" with no number after it is refused.
    if (kindText.size() == rest.size()) return false;
    long long result = 0;
    if (!ParseInt(rest.substr(kindText.size() + 1), result) || result == 0 || result < INT32_MIN || result > INT32_MAX)
      return false;
    f.result = static_cast<int32_t>(result);
  } else if (kindText.size() != rest.size()) {
    return false;
  }
  fault = f;
  return true;
}

}  // namespace sis::host
