/*
 * Reads and checks the five-word rev averaging structure. ScaleId joins words 3 and 4 into a
 * variable identifier. CheckStructure judges the layout and whether that identifier names a
 * variable. PilotScale turns a check's status into the value written as the pilot map's scale.
 */
#include "MrgConfig.h"

#include "resource_ids.h"

namespace mrg {

namespace res = vt5mrg::res;

int32_t ScaleId(const sis::WordTable& s) {
  if (s.size() < kStructureWords) return kNoScale;
  // Word 4 is the high half: words 3 = 1 and 4 = 1 give 0x10001.
  return static_cast<int32_t>(static_cast<uint32_t>(s[4]) << 16 | s[3]);
}

CheckResult CheckStructure(const sis::WordTable& s, const std::function<bool(int32_t)>& resolves) {
  // The byte size may count an odd trailing byte.
  if (s.size() != kStructureWords || (s[0] != 10 && s[0] != 11)) return {kStatusUnknown, {res::kUnknownStructure}};
  CheckResult r{kStatusUsable, {}};
  if (s[1] != 1 || s[2] != 2) r.messages.push_back(res::kUnknownTableFormat);
  // Word 3 at 0 chooses none, so word 4 is not looked at and `resolves` is not called: {10, 1, 2,
  // 0, 0xFFFF} is usable.
  if (s[3] != 0 && !resolves(ScaleId(s))) r.messages.push_back(res::kUnknownScaleVariable);
  // Any message turns the status to errors. The messages keep their order: format first, then the
  // scale variable.
  if (!r.messages.empty()) r.status = kStatusErrors;
  return r;
}

int32_t PilotScale(const sis::WordTable& s, int32_t status) {
  // A negative status (unknown or not checked) gives none. A structure with errors still gives its
  // identifier.
  if (status < 0 || s.size() < kStructureWords || s[3] == 0) return kNoScale;
  return ScaleId(s);
}

}  // namespace mrg
