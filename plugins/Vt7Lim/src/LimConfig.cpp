/*
 * Pure checks of the limiter configuration: the supported targets word, the older 12-word form and
 * its upgrade, and the status and message of the 15-word table.
 */
#include "LimConfig.h"

#include "resource_ids.h"

namespace lim {

namespace res = vt7lim::res;

bool SupportedTargetsValid(uint16_t supported) {
  // The mask 0x7FFC keeps bits 2 to 14, so 0x8001 passes while 0x8000 fails, having no target.
  return (supported & 0x7FFC) == 0 && (supported & kTargets) != 0;
}

bool IsOldForm(const sis::WordTable& t) { return t.size() == kOldTableWords && t[0] == kOldTableWords * 2; }

sis::WordTable Upgraded(sis::WordTable t) {
  t.resize(kTableWords, 0);
  t[0] = kTableWords * 2;
  return t;
}

CheckResult CheckTable(const sis::WordTable& t, uint16_t supported) {
  if (t.size() != kTableWords || t[0] != kTableWords * 2) return {kStatusUnknown, res::kUnknownTable};
  const uint16_t target = t[kTarget];
  // A target bit the ECU lacks, such as gradual rise when unsupported, is an unknown type.
  if ((target & ~supported) != 0) return {kStatusErrors, res::kUnknownType};
  if ((target & kTargets) != 0) return {kStatusUsable, 0};
  return {kStatusErrors, res::kTargetError};
}

}  // namespace lim
