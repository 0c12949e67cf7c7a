/*
 * Asks the host whether a map's scales are accepted, by sending a key built from the column and
 * line scales with the accept-map code.
 */
#include "sis/framework/map_acceptance.h"

#include <cstring>

#include "sis/abi/host_codes.h"

namespace sis {

std::optional<int32_t> TrimsetAccess::QueryBytesInt(int32_t code, const char* name, const void* bytes, int32_t count,
                                                    OnFail onFail) const {
  HostReply reply;
  const int32_t result = host_->Query(number_, code, name, bytes, count, reply);
  // A failed call is reported by Fail as onFail says, and a reply that is not one int counts as an
  // internal error.
  if (result != code::kOk) return Fail(result, onFail), std::nullopt;
  if (!reply.IsInt()) return Fail(code::kInternalError, onFail), std::nullopt;
  return reply.Int();
}

bool HostAcceptsMap(const TrimsetAccess& trimset, const char* map) {
  const auto vertical = trimset.ReadProperty(code::kReadLineScale, map);
  if (!vertical) return false;
  const auto horizontal = trimset.ReadProperty(code::kReadColumnScale, map);
  if (!horizontal) return false;
  const int64_t key = MapAcceptanceKey(*horizontal, *vertical);
  unsigned char bytes[sizeof key];
  std::memcpy(bytes, &key, sizeof key);
  const auto answer = trimset.QueryBytesInt(code::kAcceptMap, map, bytes, static_cast<int32_t>(sizeof key));
  // A failed read or a failed query counts as refusal.
  return answer && *answer != 0;
}

}  // namespace sis
