/*
 * Calls the host through its ACTIONDLL entry point and checks the shape of its replies. Send and
 * Query copy the outgoing bytes into a HostAllocate block, call the host, then free blocks
 * according to the result and the code's fate. On success a HandedOver code leaves the sent block
 * to the host; otherwise the block is released here. Query keeps a new reply block in the
 * HostReply, while Send releases it.
 */
#include "sis/framework/host_link.h"

#include <dlfcn.h>

#include <cstring>

#include "sis/abi/host_codes.h"

namespace sis {

bool HostReply::IsText() const {
  // Text must end with a null character within the count.
  return buffer_.data && buffer_.count > 0 && static_cast<const char*>(buffer_.data)[buffer_.count - 1] == '\0';
}

bool HostReply::IsWords() const {
  // Word and long replies carry their own count in their first element; e.g. a count of 6 needs a
  // first word of 6.
  if (!buffer_.data || buffer_.count < 1 || buffer_.count % 2 != 0) return false;
  uint16_t first;
  std::memcpy(&first, buffer_.data, sizeof first);
  return first == buffer_.count;
}

bool HostReply::IsLongs() const {
  if (!buffer_.data || buffer_.count < 1 || buffer_.count % 4 != 0) return false;
  int32_t first;
  std::memcpy(&first, buffer_.data, sizeof first);
  return first == buffer_.count;
}

// Looks the entry point up among the already-loaded images; when it is absent, each Call returns
// kInternalError.
void HostLink::Bind() { entry_ = reinterpret_cast<ActionDllFn>(dlsym(RTLD_DEFAULT, "ACTIONDLL")); }

int32_t HostLink::Call(int32_t instance, int32_t code, const char* name, HostBuffer* io) const {
  if (!entry_) return code::kInternalError;
  return entry_(instance, code, name ? name : "", io);
}

// The plug-in's own codes are searched first, so they override the framework's; unknown codes
// count as Kept.
code::Sent SentFate(int32_t code, std::span<const code::SentData> own) {
  for (const auto& entry : own) {
    if (entry.code == code) return entry.sent;
  }
  for (const auto& entry : code::kFrameworkSends) {
    if (entry.code == code) return entry.sent;
  }
  return code::Sent::Kept;
}

namespace {

// A copy from the shared heap of what is sent; an empty value goes as {0, null}.
bool CopyToSend(const void* bytes, int32_t count, HostBuffer& io) {
  // A negative count means one int32, as SendInt passes -1; the count itself goes to the host
  // unchanged.
  const size_t size = count < 0 ? sizeof(int32_t) : static_cast<size_t>(count);
  void* sent = size ? HostAllocate(size) : nullptr;
  if (size && !sent) return false;
  if (size) std::memcpy(sent, bytes, size);
  io = {count, sent};
  return true;
}

}  // namespace

int32_t HostLink::Send(int32_t instance, int32_t code, const char* name, const void* bytes, int32_t count) const {
  HostBuffer io{0, nullptr};
  if (!CopyToSend(bytes, count, io)) return code::kInternalError;
  void* const sent = io.data;
  const int32_t result = Call(instance, code, name, &io);
  if (io.data != sent) HostRelease(io.data);  // anything else the host left is ours
  if (result != code::kOk || SentFate(code) != code::Sent::HandedOver) HostRelease(sent);
  return result;
}

int32_t HostLink::SendInt(int32_t instance, int32_t code, const char* name, int32_t value) const {
  return Send(instance, code, name, &value, -1);
}

int32_t HostLink::Query(int32_t instance, int32_t code, const char* name, const void* bytes, int32_t count,
                        HostReply& reply) const {
  // The reply's own buffer carries the outgoing bytes in and the answer out.
  HostBuffer* io = reply.get();
  if (!CopyToSend(bytes, count, *io)) return code::kInternalError;
  void* const sent = io->data;
  const int32_t result = Call(instance, code, name, io);
  const bool kept = result == code::kOk && SentFate(code) == code::Sent::HandedOver;
  if (io->data != sent) {
    if (!kept) HostRelease(sent);  // the reply came in a new block
  } else if (kept) {
    *io = {0, nullptr};  // the host has it: no reply
  }
  return result;
}

}  // namespace sis
