/*
 * Checks the self-learning tables and works out the values of the dependency rules. CheckIdle and
 * CheckLearning collect fault string numbers as report lines, with a heading in front when there
 * is any fault. WiredMeasurements turns the compiled inputs table into the set of key identifiers.
 * RuleValues tests each rule's first condition against that set and against the status CheckIdle
 * produced.
 */
#include "AprChecks.h"

#include <algorithm>

#include "AprConfiguration.h"
#include "AprMaps.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/compiled_inputs.h"

namespace apr {

namespace res = vt6apr::res;

bool DataTableValid(const sis::WordTable& data) {
  return data.size() == data::kWords && (data[0] == 2 * data::kWords || data[0] == 2 * data::kWords + 1);
}

CheckOutcome CheckIdle(bool absent, int32_t status, const sis::WordTable& data, const sis::WordTable& injection,
                       const sis::WordTable& quality) {
  CheckOutcome out;
  if (absent) return out;
  out.checked = true;
  status = kUsable;
  std::vector<int32_t> faults;
  if (!DataTableValid(data)) {
    faults.push_back(res::kDataUnknown);
    // A malformed data table outranks a map fault: the map checks below keep kDataMalformed. Only
    // this case sets error mark 1.
    status = kDataMalformed;
    out.dataMark = 1;
  }
  if (!MapWellFormed(injection)) {
    faults.push_back(res::kInjectionUnknown);
    if (status != kDataMalformed) status = kFaulty;
  }
  if (!QualityMapValid(quality)) {
    faults.push_back(res::kQualityUnknown);
    if (status != kDataMalformed) status = kFaulty;
  }
  out.status = status;
  // Without a fault the mark is cleared to 0. With a map fault alone, dataMark stays empty and no
  // mark is sent.
  if (faults.empty()) {
    out.dataMark = 0;
  } else {
    // The heading comes first, then the faults in the order data, injection, quality.
    out.lines.push_back(res::kLearningImpossible);
    out.lines.insert(out.lines.end(), faults.begin(), faults.end());
  }
  return out;
}

std::vector<int32_t> CheckLearning(bool learning, const sis::WordTable& injection, const sis::WordTable& quality) {
  std::vector<int32_t> faults;
  const bool injectionOk = MapWellFormed(injection);
  // During learning the quality map only has to be well formed; CheckIdle asks QualityMapValid of
  // it instead. Compatibility counts only while `learning`, and kLearningStopped heads the list
  // only when some fault was found.
  const bool qualityOk = MapWellFormed(quality);
  if (!injectionOk) faults.push_back(res::kInjectionUnknown);
  if (!qualityOk) faults.push_back(res::kQualityUnknown);
  if (learning && !MapsCompatible(injection, quality)) faults.push_back(res::kMapsIncompatible);
  if (!faults.empty()) faults.insert(faults.begin(), res::kLearningStopped);
  return faults;
}

std::vector<int32_t> RuleValues(const std::vector<sis::Rule>& rules, int32_t status, const std::set<int32_t>& wired) {
  std::vector<int32_t> values;
  // The chain is seeded by whether any rule names a host function, and each rule then passes its
  // result on. One failing rule makes every later rule 0. Example: keys A, B, C with wired {A, C}
  // and a function present give 1, 0, 0.
  bool previous = std::any_of(rules.begin(), rules.end(), [](const sis::Rule& r) { return !r.functions.empty(); });
  for (const sis::Rule& rule : rules) {
    // A rule without conditions tests key 0.
    const int32_t key = rule.conditions.empty() ? 0 : rule.conditions[0];
    const bool holds = previous && status != kDataMalformed && wired.count(key) != 0;
    values.push_back(holds ? 1 : 0);
    previous = holds;
  }
  return values;
}

std::set<int32_t> WiredMeasurements(const sis::WordTable& compiled, std::optional<int32_t> attributes) {
  std::set<int32_t> wired;
  // Nothing is wired unless the attributes exist, their class is tunable and the table is well
  // shaped.
  if (!attributes ||
      (static_cast<uint32_t>(*attributes) & sis::code::kAttributeClassMask) != sis::code::kClassTunable) {
    return wired;
  }
  if (!sis::inputs::CompiledShapeOk(compiled)) return wired;
  constexpr uint32_t kCountingClasses = 0x3C;
  // Records start at word 1 and take kRecordWords each; a trailing partial record is not read. The
  // key is word r as the low half and word r + 1 as the high half.
  for (size_t r = 1; r + sis::inputs::kRecordWords <= compiled.size(); r += sis::inputs::kRecordWords) {
    const uint32_t channel = compiled[r + sis::inputs::kChannelWord];
    if ((sis::inputs::ChannelClass(channel) & kCountingClasses) == 0) continue;
    wired.insert(static_cast<int32_t>(compiled[r] | (static_cast<uint32_t>(compiled[r + 1]) << 16)));
  }
  return wired;
}

}  // namespace apr
