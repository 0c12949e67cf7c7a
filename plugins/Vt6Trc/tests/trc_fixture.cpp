/*
 * Builds the Vt6Trc test Trimset and the session helpers the plugin tests use on it. TrcTrimset
 * ties the opening table TAB_CNFTRC to the permission, both rules texts, the command table and the
 * two reference words by their ids, and records the host answers the plugin will ask for.
 * TrcSession::Build stores that builder, so tests can edit it before Open. Var reads from the
 * builder until the session has opened, then from the session. ItemCalls and LastInt filter the
 * host's recorded calls, and Edit queues the dialog answers that a later Begin of TRC_SET uses.
 */
#include "trc_fixture.h"

#include <cstring>
#include <stdexcept>

namespace trctest {

// Only field 0 is set and every other field is zero, so CommandTable(0x1) is 0x1 followed by
// zeros, the road-only table.
std::vector<uint16_t> CommandTable(uint16_t word1) {
  std::vector<uint16_t> fields(15, 0);
  fields[0] = word1;
  return fields;
}

TrimsetBuilder TrcTrimset(int32_t instance) {
  TrimsetBuilder t(instance);
  t.Machine("BENCH").Query(5, 4);
  t.Constant("VALUSER_LSTSEL", 1).Constant("VALUSER_LSTUTI", 2);
  // The tests index this table from longs[1]: 1 is the permission, 2 the first rules text, 3 the
  // second, 4 the command table, and 5 and 6 the two words.
  t.Longs("TAB_CNFTRC", {kPermissionId, kRules1Id, kRules2Id, kCommandId, kWord5Id, kWord6Id}, kOpeningId);
  // Permission 1 ticks only the road box. The tests clear these attributes to 0 to reach the
  // not-received path.
  t.Value("TRC_PERMIT", 1, kPermissionId).Label("Traction control permission").Attributes(0x80000000u);
  t.Text("TXT_TRC_1", "CN0=1 FNC=F_TRC SUP=A_TRC DAT=TRC_GAIN", kRules1Id);
  t.Text("TXT_TRC_2", "CN0=1 FNC=F_TRC [0x1] DAT=TRC_GAIN [0x6]", kRules2Id);
  t.Words("TAB_CMDTRC", CommandTable(0x1), kCommandId);
  t.Value("TRC_REF_A", 0, kWord5Id);
  t.Value("TRC_REF_B", 0, kWord6Id);
  t.Value("TRC_GAIN", 0x8000).Put(0x40012, sis::host::Datum::Int(1));
  t.Function("F_TRC");
  // The host's answers to the items' state queries.
  t.Put(0x32003, "F_TRC", sis::host::Datum::Int(0)).Put(0x32003, "TRC_GAIN", sis::host::Datum::Int(1));
  t.Action("A_TRC", "TRC_GAIN", "Vt6Trc");
  t.Action("TRC_SET", "TRC_PERMIT", "Vt6Trc");
  // TRC_PERMIT changes come in through VALSETTRC and TAB_CMDTRC changes through LIMSETTRC, the two
  // notices the instance handles.
  t.Plugin("Vt6Trc").Handshake("VT6TRC100").Opens("TAB_CNFTRC")
      .Watches("VALSETTRC", {"TRC_PERMIT"}).Watches("LIMSETTRC", {"TAB_CMDTRC"});
  return t;
}

TrimsetBuilder& TrcSession::Build(int32_t number) {
  instance = number;
  trimset = TrcTrimset(number);
  return trimset;
}

// Once ts is set after opening, variables come from the session. Before that they come from the
// builder, so spoils made before Open change what is opened. An unknown name throws.
sis::host::Variable& TrcSession::Var(const std::string& name) {
  if (ts) return Session::Var(name);
  sis::host::Variable* v = trimset.Find(name);
  if (!v) throw std::logic_error("the Trimset has no variable " + name);
  return *v;
}

// Keeps host order. A call whose input is not an integer is still listed, with data -999.
std::vector<ItemCall> TrcSession::ItemCalls() const {
  std::vector<ItemCall> calls;
  for (const auto& c : host.Calls()) {
    if (c.code < 0x32003 || c.code > 0x32005) continue;
    calls.push_back({c.code, c.name, c.in.IsInt() ? c.in.AsInt() : -999});
  }
  return calls;
}

// Every matching call overwrites value, so the last one wins.
int32_t TrcSession::LastInt(int32_t code, const std::string& name) const {
  int32_t value = -999;
  for (const auto& c : host.Calls()) {
    if (c.code == code && c.name == name && c.in.IsInt()) value = c.in.AsInt();
  }
  return value;
}

// Index i ticks box 1100 + i, so index 0 is road (1100) and index 3 is race 3 (1103). Ok then
// validates the dialog.
void TrcSession::Edit(const std::vector<bool>& boxes) {
  Dialog("Traction control configuration BENCH", [boxes](DialogDriver& d) {
    for (size_t i = 0; i < boxes.size(); ++i) d.Check(1100 + static_cast<int32_t>(i), boxes[i]);
    d.Ok();
  });
}

}  // namespace trctest
