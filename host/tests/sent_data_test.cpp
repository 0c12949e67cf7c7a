// Who frees what a plug-in sends, against the real plug-ins: the framework's
// table (with each plug-in's own codes) and the trial host's own reading of
// the rules agree on every code, every code the plug-ins send is in the table,
// and sessions repeated many times leave the heap where it was (the sanitizer
// build's leak check runs over the same sessions).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "GeaHostCodes.h"
#include "SenHostCodes.h"
#include "live_heap.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/host_link.h"
#include "sis/host/host.h"
#include "sis/host/scripted_ui.h"
#include "sis/host/trimset_json.h"

namespace sis::host {
namespace {

using sis::testing::LiveHeapBytes;

// One plug-in: its own codes as it declares them, and a session that opens,
// uses and closes it on an example Trimset.
struct PlugInCase {
  const char* plugin;
  std::span<const code::SentData> own;
  const char* trimset;
  std::function<void(Host&, ScriptedUi&, int32_t instance)> session;
};

void OpenUseClose(Host& host, int32_t instance, const std::vector<std::string>& actions) {
  host.Open(instance);
  host.Connect(instance);
  for (const auto& action : actions) host.Begin(instance, action);  // dialogs are cancelled
  host.Disconnect(instance);
  host.Save(instance);
  host.Close(instance);
}

const std::vector<PlugInCase>& Cases() {
  static const std::vector<PlugInCase> cases = {
      {"Vt6Cmd", {}, "examples/vt6cmd/auxiliary_outputs.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) {
         OpenUseClose(host, instance, {"AUXCMD2_SET", "AUXMAP2_NORM", "AUXCMD_STANDARD"});
       }},
      {"Vt6Cmd", {}, "examples/vt6cmd/auxiliary_outputs_faults.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) { OpenUseClose(host, instance, {}); }},
      {"Vt6Sen", sen::kOwnSends, "examples/vt6sen/measurement_inputs.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) {
         host.Open(instance);
         host.Override(code::kReadStateFlag, "*", 0, Datum::Int(1));  // the key variable's state flag is set
         host.Call("Vt6Sen", "STASETSEN", instance, "OIL_PRESS_0");
         host.Connect(instance);
         host.Begin(instance, "SEN_SET");
         host.Disconnect(instance);
         host.Save(instance);
         host.Close(instance);
       }},
      {"Vt6Sen", sen::kOwnSends, "examples/vt6sen/measurement_inputs_faults.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) { OpenUseClose(host, instance, {}); }},
      {"Vt6Gea", gea::kOwnSends, "examples/vt6gea/gearbox.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) {
         host.Open(instance);
         host.Call("Vt6Gea", "STASETGEA", instance, "TAB_CNFGEASEQ");
         host.Connect(instance);
         host.Begin(instance, "GEA_SET");
         host.SetValue(instance, "GEAR_LINKED_B_0", Datum::Int(500));  // above its bound: written back
         host.Pump();
         host.Disconnect(instance);
         host.Save(instance);
         host.Close(instance);
       }},
      {"Vt6Gea", gea::kOwnSends, "examples/vt6gea/gearbox_old_format.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) { OpenUseClose(host, instance, {"GEA_SET"}); }},
      {"Vt6Cal", {}, "examples/vt6cal/calibrations.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) {
         OpenUseClose(host, instance, {"TAB_CALPAP_0", "TAB_CALPED_0|TAB_CALTHR_0", "RAC_TUNING"});
       }},
      {"Vt6Cal", {}, "examples/vt6cal/calibrations_faults.trimset.json",
       [](Host& host, ScriptedUi&, int32_t instance) { OpenUseClose(host, instance, {}); }},
      {"Vt7Cnv", {}, "examples/vt7cnv/vt7cnv.trimset.json",
       [](Host& host, ScriptedUi& ui, int32_t instance) {
         const std::pair<const char*, const char*> imports[] = {
             {"IMPORT_INJECTION", "injection.ess"}, {"IMPORT_IGNITION", "ignition.all"},
             {"IMPORT_INJECTORS", "injectors.inj"}, {"IMPORT_COIL_LOAD", "coil_load.bob"},
             {"IMPORT_PHASE", "phase.phs"}};
         for (const auto& [action, file] : imports) {
           UiAnswer answer;
           answer.kind = UiAnswer::Kind::File;
           answer.path = std::string(SOURCE_DIR) + "/examples/vt7cnv/" + file;
           ui.Push(answer);
           host.Begin(instance, action);
           host.Pump();
         }
       }},
  };
  return cases;
}

// Runs a case's session `times` times in one host and returns the codes sent
// with data (when `sent` is given), with what the host did with the blocks.
SentBlocks RunSessions(const PlugInCase& c, int times, std::set<int32_t>* sent = nullptr) {
  HostOptions options;
  options.recordCalls = sent != nullptr;
  Host host(options);
  ScriptedUi ui(host, false);
  auto ts = std::make_unique<Trimset>();
  std::string error;
  EXPECT_TRUE(LoadTrimsetFile(std::string(SOURCE_DIR) + "/" + c.trimset, *ts, error)) << error;
  const int32_t instance = ts->instance;
  host.Attach(std::move(ts));
  EXPECT_TRUE(host.LoadAll(SIS_DEFAULT_PLUGIN_DIR, &error)) << error;
  for (int i = 0; i < times; ++i) {
    c.session(host, ui, instance);
    host.GetTrace().Clear();
    ui.TakeFaults();
  }
  if (sent != nullptr) {
    for (const auto& call : host.Calls()) {
      if (call.plugin == c.plugin && !call.in.Empty()) sent->insert(call.code);
    }
  }
  return host.Sent();
}

// The framework's answer for one plug-in: its own list, then the framework's table.
bool FrameworkHandsOver(const PlugInCase& c, int32_t code) {
  return SentFate(code, c.own) == code::Sent::HandedOver;
}

bool Declared(const PlugInCase& c, int32_t code) {
  for (const auto& e : code::kFrameworkSends)
    if (e.code == code) return true;
  for (const auto& e : c.own)
    if (e.code == code) return true;
  return false;
}

TEST(SentData, FrameworkAndTrialHostAgreeOnEveryDeclaredCode) {
  for (const auto& c : Cases()) {
    for (const auto& e : code::kFrameworkSends)
      EXPECT_EQ(FrameworkHandsOver(c, e.code), HandsOver(e.code)) << c.plugin << std::hex << " 0x" << e.code;
    for (const auto& e : c.own)
      EXPECT_EQ(FrameworkHandsOver(c, e.code), HandsOver(e.code)) << c.plugin << std::hex << " 0x" << e.code;
  }
}

TEST(SentData, EveryCodeAPlugInSendsIsDeclaredAndAgreed) {
  std::map<std::string, std::set<int32_t>> seen;
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.trimset);
    std::set<int32_t> sent;
    RunSessions(c, 1, &sent);
    EXPECT_FALSE(sent.empty());
    for (int32_t code : sent) {
      EXPECT_TRUE(Declared(c, code)) << c.plugin << std::hex << " sends 0x" << code << " without declaring it";
      EXPECT_EQ(FrameworkHandsOver(c, code), HandsOver(code)) << c.plugin << std::hex << " 0x" << code;
    }
    seen[c.plugin].insert(sent.begin(), sent.end());
  }
  // The sessions reach codes whose data stays with Vt6Sen.
  for (int32_t code : {code::kChannelText, code::kAttachStateTexts, code::kSetStateFlag})
    EXPECT_TRUE(seen["Vt6Sen"].count(code)) << std::hex << "0x" << code;
}

// Each plug-in opened, used and closed many times: what the host kept it
// freed, what it left the plug-in freed. A block of 0x40079's 16 texts kept
// per session would be some 900 bytes each time.
TEST(SentData, RepeatedSessionsLeaveTheHeapWhereItWas) {
  constexpr int kSessions = 100;
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.trimset);
    // The first loads of a library settle first (the loader's own records).
    for (int i = 0; i < 3; ++i) RunSessions(c, 2);
    const size_t before = LiveHeapBytes();
    const SentBlocks blocks = RunSessions(c, kSessions);
    const size_t after = LiveHeapBytes();
    EXPECT_LT(after, before + 8192) << after - before << " bytes more after " << kSessions << " sessions";
    EXPECT_GT(blocks.handedOver, 0u);
    if (std::string(c.plugin) == "Vt6Sen") {
      EXPECT_GT(blocks.leftToPlugins, 0u);
    }
  }
}

}  // namespace
}  // namespace sis::host
