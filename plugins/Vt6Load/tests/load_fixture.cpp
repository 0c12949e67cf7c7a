/*
 * Builds the Trimset that the Vt6Load tests open and lets a live session rewrite its compiled
 * commands table. LoadTrimset assembles the whole Trimset: the load table naming the compiled
 * commands, switch and channel tables, the four state values, two maps tied to their display
 * scales, the display and base variables with their title, help and format replies, the switch
 * sources and targets, and the plugin's verbs and watched names. LoadSetup supplies the two mode
 * words, the state values, the codes in use and both base values. SetCodes reuses CompiledFields,
 * so live changes match what opening read.
 */
#include "load_fixture.h"

#include "sis/abi/host_codes.h"

namespace loadtest {

namespace code = sis::code;

// Each code becomes three words: the code, then 1 and 0. For example, {0x1001, 0x2007} gives
// {0x1001, 1, 0, 0x2007, 1, 0}, and no codes give an empty table.
std::vector<uint16_t> CompiledFields(const std::vector<uint16_t>& codes) {
  std::vector<uint16_t> fields;
  for (const uint16_t c : codes) fields.insert(fields.end(), {c, 1, 0});
  return fields;
}

namespace {

// A base variable with its title and help lines and its display format.
void Base(TrimsetBuilder& b, const std::string& name, int32_t value, int32_t id, const std::string& shown) {
  // The title reply holds two names, so tests can check that both lines are copied with their NUL
  // separators. The format reply is a fixed text, whatever value is asked.
  b.Value(name, value, id)
      .Put(code::kReadTitleLines, Datum::Names({name + " title", "second line"}))
      .Put(code::kReadHelpLines, Datum::Names({name + " help"}))
      .Put(code::kFormatValue, Datum::Text(shown));
}

}  // namespace

TrimsetBuilder LoadTrimset(const LoadSetup& s) {
  TrimsetBuilder b(8);
  // The load table's three longs follow the order compiled, switch, channel. Reading-failure cases
  // replace this table to change its length or name an absent item.
  b.Longs(kTable, {kCompiledId, kSwitchId, kChannelId}, kLoadId);
  b.Words("TAB_CMPCMD", CompiledFields(s.codes), kCompiledId);
  // Five longs per switch entry: source A, source B, target and two codes. The expected targets
  // come from SwitchesFollowTheCodesInUse; for example, with only 0x2007 in use, entry 1 takes
  // SRC_B (222) and entry 4 keeps SRC_A (111).
  b.Longs("TAB_SWTLOA",
          {kSourceA, kSourceB, kTarget1, 0x2007, 0,    // B while 0x2007 is in use
           kSourceA, kSourceB, kTarget2, 0, 0x3001,    // B while 0x3001 is not in use
           kSourceA, kSourceB, kTarget3, 0, 0,         // always A
           kSourceA, kSourceB, kTarget4, 0x3001, 0x2007},
          kSwitchId);
  // Four state identifiers, then one map identifier and mode word per channel, so a table with an
  // odd count after the states is rejected.
  b.Longs("TAB_CHNLOA", {kStaId, kBngId, kTmbId, kRalId, kMapA, static_cast<int32_t>(s.modeA), kMapB,
                         static_cast<int32_t>(s.modeB)},
          kChannelId);
  b.Value("ETAT_STA", s.sta, kStaId);
  b.Value("ETAT_BNG", s.bng, kBngId);
  b.Value("ETAT_TMB", s.tmb, kTmbId);
  b.Value("ETAT_RAL", s.ral, kRalId);

  MapParts a;
  a.x = {0, 50, 100};
  a.y = {10, 20};
  a.values = {{1, 2}, {3, 4}, {5, 6}};
  // The line scale of map A is display A L and its column scale is display A H; map B is tied the
  // same way to displays B L and B H.
  b.Map("MAP_LOAD_A", a, kMapA).Put(code::kReadLineScale, Datum::Int(kDisplayAL)).Put(code::kReadColumnScale, Datum::Int(kDisplayAH));
  MapParts m;
  m.x = {10, 20};
  m.y = {0, 40};
  m.values = {{1, 2}, {3, 4}};
  b.Map("MAP_LOAD_B", m, kMapB).Put(code::kReadLineScale, Datum::Int(kDisplayBL)).Put(code::kReadColumnScale, Datum::Int(kDisplayBH));

  b.Value("DSPL_LOAD_A", 0, kDisplayAL);
  b.Value("DSPH_LOAD_A", 0, kDisplayAH);
  b.Value("DSPL_LOAD_B", 0, kDisplayBL);
  b.Value("DSPH_LOAD_B", 0, kDisplayBH);
  Base(b, "LOAD_A", s.baseA, kBaseA, "  30 %");
  Base(b, "LOAD_B", s.baseB, kBaseB, "  30 kPa");

  Base(b, "SRC_A", 111, kSourceA, "     111");
  Base(b, "SRC_B", 222, kSourceB, "     222");
  // The targets start at 0, so any value seen in them was written by a switch copy.
  for (int i = 0; i < 4; ++i) b.Value("TGT_" + std::to_string(i + 1), 0, kTarget1 + i);

  // Each Watches entry makes a change to one of the listed names call that verb; VALDATLOA covers
  // both bases and both switch sources.
  b.Plugin("Vt6Load")
      .Handshake("VT6LOA100")
      .Verb("SAV", "")
      .Opens(kTable)
      .Watches("VALCMDLOA", {"TAB_CMPCMD"})
      .Watches("VALSTALOA", {"ETAT_STA"})
      .Watches("VALBNGLOA", {"ETAT_BNG"})
      .Watches("VALTMBLOA", {"ETAT_TMB"})
      .Watches("VALRALLOA", {"ETAT_RAL"})
      .Watches("VALMAPLOA", {"MAP_LOAD_A", "MAP_LOAD_B"})
      .Watches("VALDATLOA", {"LOAD_A", "LOAD_B", "SRC_A", "SRC_B"});
  return b;
}

bool LoadSession::SetCodes(const std::vector<uint16_t>& codes) {
  // Wraps the same three-word fields in a word table, so a test changes the codes in use the way
  // the host's Set would.
  return Set("TAB_CMPCMD", Datum::Words(sis::host::WordTable(CompiledFields(codes))));
}

}  // namespace loadtest
