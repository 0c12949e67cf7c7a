/*
 * Produces the display texts for the auxiliary outputs. For each call it finds the output that
 * owns a map identifier in the configuration, read live every time. It then formats the raw value
 * according to that output's status and code. Second maps and display variables are first traced
 * back to their output, then formatted like that output's pilot map. The motor texts depend only
 * on the configuration's motorFlag. Identifiers that match no output give a blank field.
 */
#include "CmdDisplayTexts.h"

#include <cstdio>

#include "CmdTexts.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/platform/module.h"

namespace vt6cmd {
namespace {

// Eight spaces, the width of the %8 formats below, so an unmatched identifier fills the same field
// width with nothing.
std::string Blanks() { return std::string(8, ' '); }

}  // namespace

// The first match wins. Outputs without a pilot map name are skipped, whatever map identifiers
// they still hold.
int32_t CCmdDisplayTexts::FindOutputByMap(int32_t id, bool second) const {
  const auto& outputs = config_.outputs;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    if (o.HasMaps() && (second ? o.secondMapId : o.pilotMapId) == id) return static_cast<int32_t>(i);
  }
  return -1;
}

// A display variable that is not a second map itself leads to one through its
// map properties: a map whose line scale reference is -1 names it by its
// alternate line scale (its line scale when the selector reads 0), one whose
// column scale reference is -1 by its (alternate) column scale.
int32_t CCmdDisplayTexts::SecondMapOfVariable(int32_t id) const {
  const auto name = ts_.ReadVariableName(id);
  if (!name) return -1;
  const char* n = name->c_str();
  const auto kind = ts_.ReadProperty(sis::code::kKind, n);
  if (!kind || *kind != sis::code::kKindMap) return -1;
  const auto axes = ts_.ReadAxes(n);
  if (!axes) return -1;
  int32_t alternate = 0, plain = 0;
  // A missing name, kind, axes or selector ends with -1, as does a map with neither reference at
  // -1. When both references are -1, the line scale is taken because high is tested first.
  if (axes->high == -1) {
    alternate = sis::code::kReadAltLineScale;
    plain = sis::code::kReadLineScale;
  } else if (axes->low == -1) {
    alternate = sis::code::kReadAltColumnScale;
    plain = sis::code::kReadColumnScale;
  } else {
    return -1;
  }
  const auto selector = ts_.ReadProperty(sis::code::kScaleSelector, n);
  if (!selector) return -1;
  // A nonzero selector picks the alternate property. The value read is matched against the
  // outputs' second-map identifiers.
  const auto second = ts_.ReadProperty(*selector != 0 ? alternate : plain, n);
  return second ? FindOutputByMap(*second, true) : -1;
}

std::string CCmdDisplayTexts::AuxValue(int32_t identifier, int32_t value, int32_t isSigned) const {
  const int32_t i = FindOutputByMap(identifier, false);
  if (i < 0) return Blanks();
  const Output& o = config_.outputs[static_cast<size_t>(i)];
  char buffer[32];
  const auto u = static_cast<uint32_t>(value);
  if (isSigned != 0) {
    // A signed value is offset by 0x8000 and shown with an explicit sign, whatever the output's
    // status. Examples: 0x8005 shows "+5" and 0x7FFB shows "-5".
    std::snprintf(buffer, sizeof buffer, "%+8d", static_cast<int32_t>(static_cast<int64_t>(u) - 0x8000));
    return buffer;
  }
  // An output that is not valid shows the raw unsigned number, e.g. 300 as "     300".
  if (o.status != 1) {
    std::snprintf(buffer, sizeof buffer, "%8u", u);
    return buffer;
  }
  // For a valid output, codes above 6175 take the fractional form, and any value above 0x8000 is
  // an error. Lower codes accept only 0 (off) and 1 (on).
  if (o.table[word::kCode] > 6175) {
    if (u > 0x8000) return sis::LoadStringAnsi(res::kError);
    return Fraction(u, 15, 6);
  }
  if (u == 0) return sis::LoadStringAnsi(res::kOff);
  if (u == 1) return sis::LoadStringAnsi(res::kOn);
  return sis::LoadStringAnsi(res::kError);
}

std::string CCmdDisplayTexts::AuxVariable(int32_t identifier, int32_t value, int32_t isSigned) const {
  int32_t i = FindOutputByMap(identifier, true);
  // The identifier is tried first as a second map itself, then through a display variable's map
  // properties. The value is then formatted with the same output's pilot map identifier.
  if (i < 0) i = SecondMapOfVariable(identifier);
  if (i < 0) return Blanks();
  return AuxValue(config_.outputs[static_cast<size_t>(i)].pilotMapId, value, isSigned);
}

std::string CCmdDisplayTexts::MotorRegulation(int32_t value, int32_t isSigned) const {
  const auto u = static_cast<uint32_t>(value);
  // When motorFlag is set, it fixes the scale for every value, ignoring isSigned. Otherwise
  // isSigned chooses between the unsigned and the signed form.
  if (config_.motorFlag) return SignedFraction(u, 0x4000, 14, 5);
  if (isSigned == 0) return Fraction(u, 15, 6);
  return SignedFraction(u, 0x8000, 15, 5);
}

std::string CCmdDisplayTexts::MotorPid(int32_t value) const {
  // motorFlag changes only the last argument given to SignedFraction.
  return SignedFraction(static_cast<uint32_t>(value), 0x8000, 15, 5, config_.motorFlag ? 2 : 1);
}

}  // namespace vt6cmd
