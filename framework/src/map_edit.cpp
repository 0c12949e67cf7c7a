/*
 * Sends the host an edit-map request whose payload packs a map's line and column scales, then
 * reads back whether it was accepted. QueryBytesInt turns a host query into one integer, or
 * nullopt on failure.
 */
#include "sis/framework/map_edit.h"

#include <cstring>

#include "sis/abi/host_codes.h"

namespace sis {

int64_t MapEditPayload(int32_t line, int32_t column) {
  return static_cast<int64_t>(column) * (int64_t{1} << 32) + static_cast<int64_t>(line);
}

bool EditMapWithScales(const TrimsetAccess& trimset, const char* map, int32_t line, int32_t column) {
  const int64_t payload = MapEditPayload(line, column);
  unsigned char bytes[sizeof payload];
  std::memcpy(bytes, &payload, sizeof payload);
  const auto accepted = trimset.QueryBytesInt(code::kEditMap, map, bytes, static_cast<int32_t>(sizeof bytes));
  return accepted.value_or(0) != 0;
}

bool HostAcceptsMap(const TrimsetAccess& trimset, const char* map) {
  const auto line = trimset.ReadProperty(code::kReadLineScale, map);
  if (!line) return false;
  const auto column = trimset.ReadProperty(code::kReadColumnScale, map);
  // If either scale cannot be read, no request is sent and the map counts as not accepted.
  if (!column) return false;
  return EditMapWithScales(trimset, map, *line, *column);
}

std::optional<int32_t> TrimsetAccess::QueryBytesInt(int32_t code, const char* name, const void* bytes, int32_t count,
                                                    OnFail onFail) const {
  HostReply reply;
  const int32_t result = host_->Query(number_, code, name, bytes, count, reply);
  if (result != code::kOk) return Fail(result, onFail), std::nullopt;
  if (!reply.IsInt()) return Fail(code::kInternalError, onFail), std::nullopt;
  return reply.Int();
}

}  // namespace sis
