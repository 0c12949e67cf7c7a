/*
 * Builds the Vt7Lim test Trimset: a configuration table, a limiter table, the LIM_SET action and
 * the plug-in's verbs. LimSession keeps that builder so a test can replace the limiter table's
 * fields before Open hands the builder to the host.
 */
#include "lim_fixture.h"

#include <stdexcept>

namespace limtest {

// 14 fields are words 1 to 14, so the full table is 15 words, or 30 bytes.
std::vector<uint16_t> CleanFields() {
  return {3, 12000, 6000, 6500, 7000, 200, 300, 2000, 1000, 150, 50, 400, 500, 600};
}

// Word 0 is the byte count including itself: 14 fields + 1 = 15 words → 30.
std::vector<uint16_t> WithSize(const std::vector<uint16_t>& fields) {
  std::vector<uint16_t> t{0};
  t.insert(t.end(), fields.begin(), fields.end());
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

TrimsetBuilder LimTrimset(int32_t instance, int32_t supported) {
  TrimsetBuilder t(instance);
  t.Machine("BENCH");
  t.Longs("TAB_CNFLIM", {kTableId, supported}, kConfigId);
  t.Words(kTable, CleanFields(), kTableId).Label("RPM limiter");
  t.Action("LIM_SET", kTable, "Vt7Lim");
  t.Plugin("Vt7Lim").Handshake("VT7LIM100").Opens("TAB_CNFLIM").Watches("VALSETLIM", {kTable});
  return t;
}

TrimsetBuilder& LimSession::Build(int32_t number, int32_t supported) {
  instance = number;
  trimset = LimTrimset(number, supported);
  return trimset;
}

// Throws when Build has not run first, because the builder then holds no limiter table.
void LimSession::Fields(const std::vector<uint16_t>& fields) {
  sis::host::Variable* v = trimset.Find(kTable);
  if (!v) throw std::logic_error("no limiter table");
  v->words = WithSize(fields);
}

}  // namespace limtest
