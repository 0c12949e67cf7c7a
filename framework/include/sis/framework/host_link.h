// The plug-in's line to the host: the ACTIONDLL entry, bound once at library
// start, and the buffer ownership rules around each call.
#ifndef SIS_FRAMEWORK_HOST_LINK_H
#define SIS_FRAMEWORK_HOST_LINK_H

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "sis/abi/host_abi.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/host_memory.h"

namespace sis {

// The one owner of bytes the host allocated: whatever the host left in the
// buffer is freed when this goes out of scope.
// Movable, so a reply can be returned to a caller as it came (rules texts).
class HostReply {
 public:
  HostReply() = default;
  ~HostReply() { HostRelease(buffer_.data); }
  HostReply(const HostReply&) = delete;
  HostReply& operator=(const HostReply&) = delete;
  HostReply(HostReply&& other) noexcept : buffer_(other.buffer_) { other.buffer_ = {0, nullptr}; }
  HostReply& operator=(HostReply&& other) noexcept {
    if (this != &other) {
      HostRelease(buffer_.data);
      buffer_ = other.buffer_;
      other.buffer_ = {0, nullptr};
    }
    return *this;
  }
  HostBuffer* get() { return &buffer_; }
  const HostBuffer& buffer() const { return buffer_; }
  int32_t count() const { return buffer_.count; }
  const void* data() const { return buffer_.data; }

  bool HasData() const { return buffer_.data != nullptr; }
  bool IsInt() const { return buffer_.count == -1 && buffer_.data; }
  int32_t Int() const { return *static_cast<const int32_t*>(buffer_.data); }
  bool IsText() const;
  bool IsWords() const;
  bool IsLongs() const;

 private:
  HostBuffer buffer_{0, nullptr};
};

// What becomes of data sent with `code`: the plug-in's own list first, then
// the framework's table; a code in neither keeps its data with the plug-in.
code::Sent SentFate(int32_t code, std::span<const code::SentData> own = {});

// The only caller of ACTIONDLL in a plug-in; plug-in code reaches the host
// through TrimsetAccess.
class HostLink {
 public:
  // Looks ACTIONDLL up in the host process; it stays empty when absent.
  void Bind();
  bool Bound() const { return entry_ != nullptr; }
  // The plug-in's own codes that send data (a static list).
  void DeclareOwnCodes(std::span<const code::SentData> own) { own_ = own; }
  std::span<const code::SentData> OwnCodes() const { return own_; }
  code::Sent SentFate(int32_t code) const { return sis::SentFate(code, own_); }
  // One call; -1 (host internal error) without an entry.
  int32_t Call(int32_t instance, int32_t code, const char* name, HostBuffer* io) const;
  // Sends a malloc'd copy of `bytes`. The copy is freed after the call unless
  // the code hands data over and the host answered 0; anything else the host
  // leaves in the buffer is freed too.
  int32_t Send(int32_t instance, int32_t code, const char* name, const void* bytes, int32_t count) const;
  int32_t SendInt(int32_t instance, int32_t code, const char* name, int32_t value) const;
  // Sends a question (kept as Send keeps it) and leaves the reply, in the same
  // or a new block, in `reply`.
  int32_t Query(int32_t instance, int32_t code, const char* name, const void* bytes, int32_t count,
                HostReply& reply) const;

 private:
  ActionDllFn entry_ = nullptr;
  std::span<const code::SentData> own_;
};

}  // namespace sis

#endif
