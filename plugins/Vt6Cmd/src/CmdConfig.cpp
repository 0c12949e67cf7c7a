/*
 * Holds the auxiliary outputs' code catalogue and the checks that need no host. The command
 * configuration table is a 5-long header followed by 12-long records, one per output. RecordAt
 * reads the modes, six family bitmasks and twin index from a record, and AllowedCodes turns the
 * masks into the codes that output may take. RecordValid and TwinsPointBack vet records when they
 * are read. CheckOutputTable then judges one 12-word output table against its record, in this
 * order: shape, structure words, code, pilot-map axes, parameter limits by family, piloting mode,
 * and last the pair rules against an already valid twin.
 */
#include "CmdConfig.h"

#include <algorithm>
#include <bit>

#include "resource_ids.h"

namespace vt6cmd {
namespace {

using F = ParamFamily;

// Families of codes by mask: base code, the bits a record may allow.
struct MaskFamily {
  uint16_t base;
  uint32_t allowedBits;
};
// The order matches OutputRecord::masks, and bit b of a mask allows code base + b; for example
// 0x1183 sets bits 0, 1, 7, 8 and 12, which gives 0x2800, 0x2801, 0x2807, 0x2808 and 0x280C.
constexpr MaskFamily kMaskFamilies[6] = {
    {0x1000, 0x13}, {0x1800, 0x1}, {0x2000, 0x85}, {0x2800, 0x1183}, {0x3000, 0x3}, {0x3800, 0x1},
};

// The low word fills bits 0-15 and the high word bits 16-31, so (0x0005, 0x0001) gives 0x00010005.
uint32_t Combine(uint16_t low, uint16_t high) { return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16); }

}  // namespace

const std::vector<CodeInfo>& AllCodes() {
  // The list is built once on first call, and FindCode returns pointers into it. A twinCode of 1
  // requires the partner to be unused, while the throttle pair names each other.
  static const std::vector<CodeInfo> codes = {
      {0x0001, res::kNotUsed, 0, false, 0x8001, 0, F::None},
      {0x1000, res::kOnOffFixed, 0, false, 0x8001, 0, F::None},
      {0x1001, res::kOnOffProgrammable, 0, true, 0x8001, 0, F::None},
      {0x1004, res::kOvershootsAlarm, 0, false, 0x8001, 0, F::None},
      {0x1800, res::kOnOffTwinPositive, res::kOnOffTwinNegative, true, 0x8001, 1, F::None},
      {0x2000, res::kPwmProgrammable, 0, true, 0x8001, 0, F::Pwm},
      {0x2002, res::kCamshaftPwm, 0, false, 0x8001, 0, F::Pwm},
      {0x2007, res::kTurboPressurePwm, 0, false, 0x8001, 0, F::Pwm},
      {0x2800, res::kPwmTwinPositive, res::kPwmTwinNegative, true, 0x8001, 1, F::Pwm},
      {0x2801, res::kValveTwinPositive, res::kValveTwinNegative, true, 0x0001, 1, F::Valve},
      {0x2807, res::kTickOverValveTwinPositive, res::kTickOverValveTwinNegative, false, 0x0001, 1, F::Valve},
      {0x2808, res::kThrottleSynchronousPositive, res::kThrottleSynchronousNegative, false, 0x0800, 0x280C, F::Pwm},
      {0x280C, res::kThrottleAsynchronousNegative, 0, false, 0x0800, 0x2808, F::Pwm},
      {0x3000, res::kAngularProgrammable, 0, true, 0x8001, 0, F::Angular},
      {0x3001, res::kRevcounter, 0, false, 0x8001, 0, F::Angular},
      {0x3800, res::kAngularTwinPositive, res::kAngularTwinNegative, true, 0x8001, 1, F::Angular},
  };
  return codes;
}

const CodeInfo* FindCode(uint16_t code) {
  for (const CodeInfo& info : AllCodes()) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

bool IsTwinPositive(uint16_t code) {
  switch (code) {
    // These are exactly the catalogue codes that carry a negativeText.
    case 0x1800: case 0x2800: case 0x2801: case 0x2807: case 0x2808: case 0x3800: return true;
    default: return false;
  }
}

bool MayRepeat(uint16_t code) {
  switch (code) {
    case 0x0001: case 0x1000: case 0x1001: case 0x1800: case 0x2000: case 0x2800: case 0x2801: case 0x3000:
    case 0x3800:
      return true;
    default:
      return false;
  }
}

// Signed limits are cast to unsigned; with the defaults a Pwm code gets {10, 10000}, and an
// unknown code or the None family gets {0, 0}, so only parameter 0 passes.
std::pair<uint32_t, uint32_t> ParameterLimits(uint16_t code, const Limits& l) {
  const CodeInfo* info = FindCode(code);
  auto pair = [](int32_t lo, int32_t hi) { return std::make_pair(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi)); };
  switch (info ? info->family : F::None) {
    case F::Pwm: return pair(l.minPRel, l.maxPRel);
    case F::Valve: return pair(l.minPPit, l.maxPPit);
    case F::Angular: return pair(l.minARel, l.maxARel);
    case F::None: break;
  }
  return {0, 0};
}

bool RecordValid(const OutputRecord& r, size_t outputs) {
  // Modes may hold only 0x800 and 0x8000, never both together; 0 is accepted.
  if ((r.modes & ~0x8800u) != 0 || r.modes == 0x8800u) return false;
  for (size_t f = 0; f < 6; ++f) {
    if ((r.masks[f] & ~kMaskFamilies[f].allowedBits) != 0) return false;
  }
  // Only the range of the twin index is checked here; whether the partner names this output back
  // is left to TwinsPointBack.
  return r.twin == kNoTwin || r.twin < outputs;
}

bool TwinsPointBack(const std::vector<OutputRecord>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    const uint32_t j = records[i].twin;
    if (j != kNoTwin && (j >= records.size() || records[j].twin != i)) return false;
  }
  return true;
}

std::optional<size_t> OutputCount(const sis::LongTable& config) {
  // The table needs at least one whole record after the header: 29 longs gives 2 outputs, while 30
  // gives nullopt.
  if (config.size() < cnf::kHeaderWords + cnf::kRecordWords ||
      (config.size() - cnf::kHeaderWords) % cnf::kRecordWords != 0) {
    return std::nullopt;
  }
  const size_t count = (config.size() - cnf::kHeaderWords) / cnf::kRecordWords;
  if (count > cnf::kMaxOutputs) return std::nullopt;
  return count;
}

OutputRecord RecordAt(const sis::LongTable& config, size_t i) {
  // The record's first four words (table, maps, text) are skipped; only r4 to r11 are read.
  const int32_t* r = &config.at(cnf::kHeaderWords + cnf::kRecordWords * i);
  OutputRecord record;
  record.modes = static_cast<uint32_t>(r[4]);
  for (size_t m = 0; m < 6; ++m) record.masks[m] = static_cast<uint32_t>(r[5 + m]);
  record.twin = static_cast<uint32_t>(r[11]);
  return record;
}

std::vector<uint16_t> AllowedCodes(const OutputRecord& r) {
  // Code 1 goes in first, so an output whose masks are all zero can still be "not used"; the sort
  // keeps the ascending order whatever the masks hold.
  std::vector<uint16_t> codes{kNotUsedCode};
  for (size_t f = 0; f < 6; ++f) {
    for (int b = 0; b < 32; ++b) {
      if (r.masks[f] & (1u << b)) codes.push_back(static_cast<uint16_t>(kMaskFamilies[f].base + b));
    }
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

bool CodeAllowed(const OutputRecord& r, uint16_t code) {
  const auto codes = AllowedCodes(r);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

sis::WordTable DefaultOutputTable() {
  // Words 1 to 3 get the structure values 2, 5 and 7 that CheckOutputTable demands, and the code
  // is set to 1, which every record allows.
  sis::WordTable t = sis::MakeWordTable(kTableWords);
  t[1] = 2;
  t[2] = 5;
  t[3] = 7;
  t[word::kCode] = kNotUsedCode;
  return t;
}

bool TableShapeValid(const sis::WordTable& t) { return t.size() == kTableWords && t[0] == 2 * kTableWords; }

int32_t LineAxis(const sis::WordTable& t) {
  // A low word of 0 means no axis and returns -1, whatever the high word holds.
  return t[word::kLineLow] == 0 ? -1 : static_cast<int32_t>(Combine(t[word::kLineLow], t[word::kLineHigh]));
}

int32_t ColumnAxis(const sis::WordTable& t) {
  return t[word::kColumnLow] == 0 ? -1 : static_cast<int32_t>(Combine(t[word::kColumnLow], t[word::kColumnHigh]));
}

void SetLineAxis(sis::WordTable& t, int32_t id) {
  // A negative id is written as 0 in both words, so LineAxis and ColumnAxis read -1 back.
  const auto u = static_cast<uint32_t>(id < 0 ? 0 : id);
  t[word::kLineLow] = static_cast<uint16_t>(u & 0xFFFF);
  t[word::kLineHigh] = static_cast<uint16_t>(u >> 16);
}

void SetColumnAxis(sis::WordTable& t, int32_t id) {
  const auto u = static_cast<uint32_t>(id < 0 ? 0 : id);
  t[word::kColumnLow] = static_cast<uint16_t>(u & 0xFFFF);
  t[word::kColumnHigh] = static_cast<uint16_t>(u >> 16);
}

// This uses the same mode rules as CheckOutputTable. With record modes 0x8000, code 0x2000 yields
// {0, 0x8000}; with record modes 0x800, code 0x2808 (property 0x0800) yields {0x800}.
std::vector<uint16_t> AcceptedModes(const OutputRecord& r, uint16_t code) {
  const CodeInfo* info = FindCode(code);
  const uint16_t property = info ? info->modeProperty : 0;
  std::vector<uint16_t> modes;
  for (uint16_t m : {uint16_t{0}, kModePushPullSync, kModePushPull}) {
    if ((m & ~r.modes) != 0) continue;
    if ((property & kModePushPullSync) && m == 0) continue;
    if ((r.modes & kModePushPullSync) && !(m & kModePushPullSync)) continue;
    modes.push_back(m);
  }
  return modes;
}

// A twin-positive code accepts a partner that is unused or has its own twinCode, and the same
// holds in the other direction. A throttle negative side needs the positive throttle with an equal
// parameter; for example, 0x2808 with partner 1 passes.
bool TwinsFit(uint16_t own, uint16_t ownParameter, const TwinView& j) {
  const CodeInfo* ownInfo = FindCode(own);
  const CodeInfo* jInfo = FindCode(j.code);
  if (IsTwinPositive(own) && j.code != kNotUsedCode && (!ownInfo || j.code != ownInfo->twinCode)) return false;
  if (IsTwinPositive(j.code) && own != kNotUsedCode && (!jInfo || own != jInfo->twinCode)) return false;
  if (own == kThrottleNegative) return j.code == kThrottlePositive && j.parameter == ownParameter;
  if (j.code == kThrottleNegative) return own == kThrottlePositive && j.parameter == ownParameter;
  return true;
}

CheckResult CheckOutputTable(const OutputRecord& r, const sis::WordTable& t, const Limits& limits, bool hasMaps,
                             const std::function<bool(int32_t)>& idKnown, const TwinView* twin) {
  CheckResult result;
  // A failure records the message and sets status to 0, but the check goes on unless the caller
  // returns.
  auto fail = [&result](int32_t message) {
    result.messages.push_back(message);
    result.status = 0;
  };
  // A wrong size or length word is the only case that gives status -1, and it returns before any
  // other check.
  if (!TableShapeValid(t)) {
    result.messages.push_back(res::kTableUnknown);
    result.status = -1;
    return result;
  }
  if (t[1] != 2 || t[2] != 5 || t[3] != 7) fail(res::kStructureUnknown);
  const uint16_t code = t[word::kCode];
  if (!CodeAllowed(r, code)) {
    fail(res::kCodeNotAllowed);
    return result;
  }
  const CodeInfo* info = FindCode(code);
  // Axes are checked only for pilot-map codes on outputs that have maps, and a zero low word
  // counts as no axis.
  if (info && info->pilotMap && hasMaps) {
    if (t[word::kLineLow] != 0 && !idKnown(LineAxis(t))) fail(res::kLineAxisUnknown);
    if (t[word::kColumnLow] != 0 && !idKnown(ColumnAxis(t))) fail(res::kColumnAxisUnknown);
  }
  const auto [low, high] = ParameterLimits(code, limits);
  if (t[word::kParameter] < low || t[word::kParameter] > high) fail(res::kParameterOutOfLimits);

  // Piloting modes. Every failure here marks the output in error: an output
  // left with its previous status would pass the save with a mode the ECU
  // cannot drive.
  const uint32_t m = t[word::kMode] & ~uint32_t{kModeInverted};
  if ((m & ~r.modes) != 0) {
    fail(res::kModeUnknown);
    return result;
  }
  if (std::popcount(m) > 1) {
    fail(res::kModesTogether);
    return result;
  }
  // A code whose property includes 0x800 cannot be driven with mode 0; this failure is noted and
  // the check goes on.
  if ((info->modeProperty & kModePushPullSync) && !(m & (kModePushPullSync | kModePushPull))) fail(res::kModeDoesNotFit);
  if ((r.modes & kModePushPullSync) && !(m & kModePushPullSync)) {
    fail(res::kModeUnknown);
    return result;
  }
  // The pair rules run only when everything else passed and a valid partner was supplied.
  if (result.status == 1 && twin && !TwinsFit(code, t[word::kParameter], *twin)) fail(res::kTwinCannotWork);
  return result;
}

}  // namespace vt6cmd
