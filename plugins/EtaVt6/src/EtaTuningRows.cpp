#include "EtaTuningRows.h"

#include <string>
#include <utility>
#include <vector>

#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"

namespace eta {
namespace {

namespace code = sis::code;

// Identifiers of the tunable data have 1 as their high half.
constexpr uint32_t kTunableIdHigh = 0x10000;

// A variable of the list: its kind (0 value, 2 map) when every test passes.
// The tests stop at the first failing one; a host failure shows its error.
std::optional<int32_t> CandidateKind(const sis::TrimsetAccess& trimset, const char* name) {
  const auto kind = trimset.ReadProperty(code::kKind, name);
  if (!kind || (*kind != code::kKindValue && *kind != code::kKindMap)) return std::nullopt;
  for (const int32_t property : {code::kListable, code::kPickable, code::kState2, code::kTuningState}) {
    const auto value = trimset.ReadProperty(property, name);
    if (!value || *value == 0) return std::nullopt;
  }
  const auto id = trimset.ReadVariableId(name);
  if (!id || (static_cast<uint32_t>(*id) & 0xFFFF0000u) != kTunableIdHigh) return std::nullopt;
  return kind;
}

}  // namespace

Rows TuningRows(const sis::TrimsetAccess& trimset) {
  std::vector<std::pair<std::string, int32_t>> candidates;
  for (const auto& name : trimset.ListVariables().value_or(std::vector<std::string>{})) {
    if (const auto kind = CandidateKind(trimset, name.c_str())) candidates.emplace_back(name, *kind);
  }
  Rows rows;
  // Maps first, then single values, each in host order. A row whose label
  // or comment cannot be read is left out after the host error.
  for (const auto& [kind, type] : {std::pair{code::kKindMap, etavt6::res::kMap},
                                   std::pair{code::kKindValue, etavt6::res::kVariable}}) {
    for (const auto& [name, candidateKind] : candidates) {
      if (candidateKind != kind) continue;
      const auto label = trimset.ReadLabel(name.c_str());
      if (!label) continue;
      const auto comment = trimset.ReadTextProperty(code::kComment, name.c_str());
      if (!comment) continue;
      rows.push_back({sis::LoadString(type), sis::AnsiToWide(*label), sis::AnsiToWide(*comment)});
    }
  }
  return rows;
}

}  // namespace eta
