// The trialhost command end to end (check, save, run, bad input) and the
// scripted user-interface backend, with the fake plug-in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sis/host/scenario.h"
#include "sis/host/session_report.h"
#include "sis/host/trimset_json.h"

#include "scenario_steps.h"

namespace sis::host {
namespace {

// Files of one test are its own: ctest runs the tests side by side.
std::string WriteFile(const std::string& name, const std::string& text) {
  // Each path is TempDir plus "/sis_host_", the suite name, "_", the test name, "_" and the given
  // name. Writing "ok.json" in TrialhostCheck.PrintsOneSectionPerFunctionAndTheVerdictLast
  // therefore lands in a file named after that test only. A second call with the same name in the
  // same test overwrites the first file.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = ::testing::TempDir() + "/sis_host_" + info->test_suite_name() + "_" + info->name() + "_" + name;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is returned and a child process reads it.
  std::ofstream(path) << text;
  return path;
}

// Builds the text of a Trimset with a given instance and a constants object, which must itself be
// JSON object text, such as "{}" or {"FAKE_VETO": 1}. It always holds the words variable TAB_FAKE
// = [1, 2], the actions FAKE_EDIT (on TAB_FAKE) and FAKE_OTHER (on TAB_NONE), and the plug-in
// FakePlg, which opens TAB_FAKE. The tests steer the fake plug-in only through the constants.
std::string Trimset(int instance, const std::string& constants) {
  return R"({"instance": )" + std::to_string(instance) + R"(, "constants": )" + constants + R"(,
    "variables": [{"name": "TAB_FAKE", "kind": "words", "value": [1, 2]}],
    "actions": [{"name": "FAKE_EDIT", "table": "TAB_FAKE", "plugin": "FakePlg"},
                {"name": "FAKE_OTHER", "table": "TAB_NONE", "plugin": "FakePlg"}],
    "plugins": [{"name": "FakePlg", "open": ["TAB_FAKE"]}]})";
}

// code is the trialhost exit status, or -1 when the process did not exit normally.
struct Result {
  int code;
  std::string output;  // standard output and error together
};

// The command goes through the shell with stderr redirected into the pipe, so warnings and results
// arrive in one string in the order they were written. The loop reads until end of file, and
// pclose then waits for the child.
Result RunTrialhost(const std::string& args) {
  const std::string command = std::string(TRIALHOST) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Result r{-1, ""};
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  // A process killed by a signal gives -1, which never equals the 0, 1 or 2 the tests expect, so a
  // crash always fails the check.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Starts with a space so it can be appended directly after a path.
const std::string kPlugins = std::string(" --plugins ") + FAKE_PLUGIN_DIR;

// One section per function: its report rows and message lines indented under
// their heading, the save messages marked as such, the verdict last; the
// headings in the host language.
TEST(TrialhostCheck, PrintsOneSectionPerFunctionAndTheVerdictLast) {
  // FAKE_REPORT makes the function fill a report and FAKE_VETO makes it refuse the save; a vetoed
  // check exits 1.
  const auto path = WriteFile("check.json", Trimset(1, R"({"FAKE_REPORT": 1, "FAKE_VETO": 1})"));
  const struct {
    std::string lang;
    std::string expected;
  } cases[] = {
      {"en",
       "== FakePlg TAB_FAKE\n"
       "   Report \"Fake errors\"\n"
       "      first fault\n"
       "      second fault \u00e9\n"
       "   At save, error message\n"
       "      BENCH\n"
       "      This Trimset cannot be saved\n"
       "   Save vetoed by this function\n"
       "\n"
       "== Save: vetoed by FakePlg\n"},
      {"fr",
       "== FakePlg TAB_FAKE\n"
       "   Rapport \u00ab\u00a0Fake errors\u00a0\u00bb\n"
       "      first fault\n"
       "      second fault \u00e9\n"
       "   \u00c0 la sauvegarde, message d'erreur\n"
       "      BENCH\n"
       "      This Trimset cannot be saved\n"
       "   Sauvegarde refus\u00e9e par cette fonction\n"
       "\n"
       "== Sauvegarde\u00a0: refus\u00e9e par FakePlg\n"},
  };
  // The same Trimset is checked once per host language; only the wording of the headings and
  // verdict differs between the expected texts.
  for (const auto& c : cases) {
    const Result r = RunTrialhost("check " + path + kPlugins + " --lang " + c.lang);
    EXPECT_EQ(r.code, 1) << r.output;
    // The fake plug-in has no French satellite: the warning about it goes to stderr.
    const size_t start = r.output.find("== FakePlg");
    ASSERT_NE(start, std::string::npos) << r.output;
    EXPECT_EQ(r.output.substr(start), c.expected) << c.lang;
  }
  // A function that shows nothing says so; a clean save is allowed.
  Result r = RunTrialhost("check " + WriteFile("ok.json", Trimset(1, "{}")) + kPlugins);
  // With no constants the plug-in reports nothing and does not veto, so the check exits 0 and
  // prints nothing beyond the section and the verdict.
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output, "== FakePlg TAB_FAKE\n   No fault reported\n\n== Save: allowed\n");
  // --trace adds lines starting with "> " for each export called, here SAVSETPLG with instance 1
  // and the table name.
  r = RunTrialhost("check " + WriteFile("ok.json", Trimset(1, "{}")) + kPlugins + " --trace");
  EXPECT_NE(r.output.find("> FakePlg SAVSETPLG(1, \"TAB_FAKE\")"), std::string::npos) << r.output;
}

// What an unanswered code returns is chosen by the command, or by the scenario.
TEST(TrialhostCheck, UnansweredResultIsConfigurable) {
  // Trace text of the unanswered FAKE_MIGRATE constant lookup; what follows "-> " is the value the
  // host returned for it.
  const std::string line = "0x20050 Constant, \"FAKE_MIGRATE\") empty -> ";
  Result r = RunTrialhost("check " + WriteFile("t.json", Trimset(1, "{}")) + kPlugins + " --trace --unanswered 4");
  EXPECT_EQ(r.code, 0) << r.output;
  // --unanswered 4 makes the trace end in "-> 4 empty".
  EXPECT_NE(r.output.find(line + "4 empty"), std::string::npos) << r.output;
  // The scenario sets unanswered to 3 and expects the trace to end in "-> 3". The \\\" in the C++
  // text becomes \" in the JSON, which is a quote inside the expected string.
  const std::string scenario = WriteFile("s.json", R"({"unanswered": 3, "trimset": )" + Trimset(1, "{}") +
                                                       R"(, "steps": [{"do": "open"}, {"do": "expect", "trace": [")" +
                                                       "0x20050 Constant, \\\"FAKE_MIGRATE\\\") empty -> 3" + R"("]}]})");
  r = RunTrialhost("run " + scenario + kPlugins);
  EXPECT_EQ(r.code, 0) << r.output;
  // A command-line --unanswered 2 takes precedence over the scenario's 3, so the trace shows 2,
  // the expectation fails, and the run exits 1.
  r = RunTrialhost("run " + scenario + kPlugins + " --unanswered 2");
  EXPECT_EQ(r.code, 1) << r.output;
}

TEST(TrialhostSave, WritesThePlugInsWritesUnlessVetoed) {
  // WriteFile is used only to get this test's own path; the file is removed so the save itself
  // must create it.
  const std::string out = WriteFile("saved.json", "");
  std::remove(out.c_str());
  // With FAKE_MIGRATE the plug-in rewrites TAB_FAKE during the save: [1, 2] is read back as {6,
  // 0x99, 2}.
  Result r = RunTrialhost("save " + WriteFile("mig.json", Trimset(1, R"({"FAKE_MIGRATE": 1})")) + " " + out + kPlugins);
  ASSERT_EQ(r.code, 0) << r.output;
  sis::host::Trimset saved;
  std::string error;
  ASSERT_TRUE(LoadTrimsetFile(out, saved, error)) << error;
  EXPECT_EQ(saved.Find("TAB_FAKE")->words, (std::vector<uint16_t>{6, 0x99, 2}));
  // The output is removed again so the vetoed save can be checked to write nothing at all.
  std::remove(out.c_str());
  r = RunTrialhost("save " + WriteFile("veto.json", Trimset(1, R"({"FAKE_VETO": 1})")) + " " + out + kPlugins);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("not written"), std::string::npos);
  EXPECT_FALSE(std::ifstream(out).good());
}

// Every case must exit 2 and print a message containing the expected text. The input ranges from
// files that do not exist to malformed Trimsets, malformed scenario steps and bad options.
TEST(TrialhostInput, BadInputIsOneClearLine) {
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"check /nonexistent.json", "trialhost: /nonexistent.json: cannot read: No such file or directory\n"},
      {"check " + WriteFile("syntax.json", "{\n  \"instance\": 1,\n  oops\n}"), "JSON parse error at line 3, column 3"},
      {"check " + WriteFile("fit.json", R"({"variables": [{"name": "W", "kind": "words", "value": [70000]}]})"),
       "variables[0].value[0]: 70000 does not fit a 16-bit word"},
      {"check " + WriteFile("nolib.json", R"({"plugins": [{"name": "Absent"}]})") + kPlugins,
       std::string("trialhost: missing library ") + FAKE_PLUGIN_DIR + "/Absent.so\n"},
      {"check " + WriteFile("x.json", "{}") + " --lang de", "--lang"},
      {"save " + WriteFile("y.json", "{}") + " /nonexistent/out.json" + kPlugins,
       "trialhost: /nonexistent/out.json: cannot write: No such file or directory\n"},
      {"", "A subcommand is required"},
      {"run " + WriteFile("badstep.json", R"({"trimset": {}, "steps": [{"do": "open"}, {"do": "frobnicate"}]})"),
       "step 2 (frobnicate): unknown step"},
      {"run " + WriteFile("badref.json", R"({"trimset": "missing.json"})"), "missing.json: cannot read"},
      {"run " + WriteFile("nested.json", R"({"trimset": {}, "steps": [{"do": "dialog", "actions": [{"do": "advance"}]}]})"),
       "step 1 (dialog): actions: step 1 (advance): needs \"ms\""},
      // A misspelt key, a value of the wrong type and an unknown plug-in are bad input, not a crash or a silent pass.
      {"run " + WriteFile("key.json", R"({"trimset": {}, "steps": [{"do": "file", "expext": "Import", "path": "a"}]})"),
       "step 1 (file): unknown key \"expext\""},
      {"run " + WriteFile("key2.json", R"({"trimset": {}, "steps": [{"do": "advance", "ms": 1, "ticks": 2}]})"),
       "step 1 (advance): unknown key \"ticks\""},
      {"run " + WriteFile("failtype.json", R"({"trimset": {}, "steps": [{"do": "fail_reset", "fail": "yes"}]})"),
       "step 1 (fail_reset).fail: expected true or false"},
      {"run " + WriteFile("answer.json", R"({"trimset": {}, "steps": [{"do": "box", "answer": 1}]})"),
       "step 1 (box): answer: expected ok, yes or no"},
      {"run " + WriteFile("plugin.json", R"({"trimset": {}, "steps": [{"do": "call", "plugin": "Nope", "export": "RUNSETNOP"}]})"),
       "step 1 (call): no plug-in Nope in the Trimset"},
  };
  for (const auto& c : cases) {
    const Result r = RunTrialhost(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    // The text "Aborted" must never appear, so a bad-input case can never pass by crashing.
    EXPECT_EQ(r.output.find("Aborted"), std::string::npos);
  }
  // Asking for help is not an error and exits 0.
  EXPECT_EQ(RunTrialhost("run --help").code, 0);
}

// Input the host cannot take (numbers out of range, values nested without
// end, duplicate or over-long keys, files that are not files or have no end)
// is one short line and exit code 2, never an abort or a stack overflow.
TEST(TrialhostInput, UnreadableInputIsOneShortLine) {
  // 100000 nested arrays around a single 1, to check that nesting depth is refused without
  // recursing until the stack runs out.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += '[';
  deep += '1';
  for (int i = 0; i < 100000; ++i) deep += ']';
  std::string boxes = R"({"do": "open"})";
  // Each pass wraps the previous step as the only action of a box step, giving 1000 levels of
  // nested steps.
  for (int i = 0; i < 1000; ++i) boxes = R"({"do": "box", "actions": [)" + boxes + "]}";
  // 1 << 20 = 1048576 'k' characters, used both as a key and as a text value to check that
  // messages are cut short.
  const std::string longKey(1 << 20, 'k');
  const std::string folder = ::testing::TempDir();
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"check " + WriteFile("big.json", R"({"instance": 1e999})"), "JSON number 1e999 out of range at line 1, column 18"},
      {"run " + WriteFile("bigrun.json", R"({"trimset": {"instance": -1e999}})"), "JSON number -1e999 out of range"},
      {"run " + WriteFile("bigstep.json", R"({"trimset": {}, "steps": [{"do": "advance", "ms": 1e400}]})"),
       "JSON number 1e400 out of range"},
      {"check " + WriteFile("deep.json", R"({"instance": )" + deep + "}"), "instance[0]"},
      {"check " + WriteFile("deep2.json", R"({"instance": [[[[1]]]]})"), "instance: expected a number, got [[[...]]]"},
      {"run " + WriteFile("boxes.json", R"({"trimset": {}, "steps": [)" + boxes + "]}"), "nested deeper than 64 levels"},
      {"check " + WriteFile("twice.json", R"({"instance": 1, "host": {"level": 1, "level": 2}})"),
       "JSON host: key \"level\" given twice"},
      {"check " + WriteFile("twice2.json", R"({"variables": [{"name": "A"}, {"name": "B", "name": "C"}]})"),
       "JSON variables[1]: key \"name\" given twice"},
      {"check " + WriteFile("longkey.json", "{\"" + longKey + "\": 1}"), "unknown key \"kkkkkkkk"},
      {"check " + WriteFile("longtext.json", R"({"instance": ")" + longKey + "\"}"), "instance: \"kkkk"},
      {"check /dev/zero", "trialhost: /dev/zero: not a regular file\n"},
      {"run " + WriteFile("zero.json", R"({"trimset": "/dev/zero"})"), "/dev/zero: not a regular file\n"},
      {"check " + folder, "is a folder, not a file\n"},
  };
  for (const auto& c : cases) {
    const Result r = RunTrialhost(c.args);
    // The args are cut to 200 characters and the output to 500 in the failure messages, so a
    // failing case cannot flood the test log with the long inputs.
    const std::string shown = c.args.substr(0, 200);
    EXPECT_EQ(r.code, 2) << shown << "\n" << r.output.substr(0, 500);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << shown << "\n" << r.output.substr(0, 500);
    // Exactly one newline, in under 300 bytes, holds even for the megabyte key and the 100000-deep
    // arrays.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << shown << "\n" << r.output.substr(0, 500);
    EXPECT_LT(r.output.size(), 300u) << shown << "\n" << r.output.substr(0, 500);
  }
}

// Libraries are checked before the loader maps them: a plug-in or its
// satellite cut short is bad input (one line), never a crash; a folder that
// cannot be read says why instead of calling the library missing.
TEST(TrialhostLibraries, DamagedLibrariesAreBadInput) {
  namespace fs = std::filesystem;
  const std::string dir = ::testing::TempDir() + "/sis_host_damaged";
  fs::remove_all(dir);
  // The whole built fake plug-in is read into memory so damaged copies of it can be written.
  std::ifstream in(std::string(FAKE_PLUGIN_DIR) + "/FakePlg.so", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string trimset = WriteFile("t.json", Trimset(1, "{}"));
  // Three cut lengths are tried: 1024 bytes, half the file, and all but its last byte.
  for (size_t length : {size_t{1024}, whole.size() / 2, whole.size() - 1}) {
    // With "FakePlg.so" the second write overwrites the whole copy with the cut one. With
    // "FakePlgFRA.so" the whole plug-in stays intact and its French satellite is a cut copy of it.
    for (const char* cut : {"FakePlg.so", "FakePlgFRA.so"}) {
      fs::create_directories(dir);
      std::ofstream(dir + "/FakePlg.so", std::ios::binary) << whole;
      std::ofstream(dir + "/" + cut, std::ios::binary) << whole.substr(0, length);
      const Result r = RunTrialhost("check " + trimset + " --lang fr --plugins " + dir);
      EXPECT_EQ(r.code, 2) << cut << " " << length << "\n" << r.output;
      // rfind(…, 0) == 0 tests that the output starts with the message.
      EXPECT_EQ(r.output.rfind("trialhost: cannot load " + dir + "/" + cut + ": cut short", 0), 0u) << r.output;
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
      // The folder is removed after each case so no file from one case is seen in the next.
      fs::remove_all(dir);
    }
  }
  // A plain file is given as the plug-in folder, so the library path under it fails with "Not a
  // directory".
  const std::string notAFolder = WriteFile("plain.txt", "");
  const Result r = RunTrialhost("check " + trimset + " --plugins " + notAFolder);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.output, "trialhost: cannot read library " + notAFolder + "/FakePlg.so: Not a directory\n");
}

// Under --lang fr a plug-in whose French satellite is missing, or is another
// plug-in's, keeps its English texts and says so on stderr; the host's own
// words are French.
TEST(TrialhostLibraries, SatelliteProblemsAreWarnings) {
  namespace fs = std::filesystem;
  // The test folder holds only links to Vt6Cmd.so and the platform library, so under --lang fr its
  // French satellite is missing.
  const std::string plugins = SIS_DEFAULT_PLUGIN_DIR, dir = ::testing::TempDir() + "/sis_host_satellite";
  const std::string trimset = std::string(SOURCE_DIR) + "/examples/vt6cmd/auxiliary_outputs_faults.trimset.json";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_symlink(plugins + "/Vt6Cmd.so", dir + "/Vt6Cmd.so");
  fs::create_symlink(plugins + "/libsisplatform.so", dir + "/libsisplatform.so");
  // The English run supplies the expected exit code; a missing satellite must not change it.
  const Result english = RunTrialhost("check " + trimset + " --plugins " + dir);
  const std::string report = "   Rapport \u00ab\u00a0Auxiliary outputs configuration errors VALTOR 6 BENCH\u00a0\u00bb\n";
  const std::string verdict = "== Sauvegarde\u00a0: refus\u00e9e par Vt6Cmd\n";
  Result r = RunTrialhost("check " + trimset + " --lang fr --plugins " + dir);
  EXPECT_EQ(r.code, english.code);
  EXPECT_EQ(r.output.rfind("trialhost: warning: Vt6Cmd: no French satellite " + dir +
                               "/Vt6CmdFRA.so; its texts stay in English\n== Vt6Cmd TAB_CNFCMD\n" + report,
                           0),
            0u)
      << r.output;
  // std::min guards the substring when the output is shorter than the verdict.
  EXPECT_EQ(r.output.substr(r.output.size() - std::min(r.output.size(), verdict.size())), verdict) << r.output;
  // Another plug-in's satellite copied under Vt6Cmd's satellite name is refused, and the same
  // English fallback applies.
  fs::copy_file(plugins + "/Vt6SenFRA.so", dir + "/Vt6CmdFRA.so");
  r = RunTrialhost("check " + trimset + " --lang fr --plugins " + dir);
  EXPECT_EQ(r.output.rfind("trialhost: warning: Vt6Cmd: French satellite " + dir +
                               "/Vt6CmdFRA.so refused (damaged, or not this plug-in's); its texts stay in English\n"
                               "== Vt6Cmd TAB_CNFCMD\n" + report,
                           0),
            0u)
      << r.output;
  fs::remove_all(dir);
}

// How a plug-in's test drives boxes: a strict scripted backend on the host.
TEST(ScriptedUiInATest, UnansweredBoxesReachTheFaultHandler) {
  Host host;
  // The ui's constructor is given the host and true; faults it raises are collected instead of
  // ending the test.
  ScriptedUi ui(host, true);
  std::vector<std::string> faults;
  ui.SetFaultHandler([&](const std::string& fault) { faults.push_back(fault); });
  auto ts = std::make_unique<sis::host::Trimset>();
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(Trimset(8, R"({"FAKE_ASK": 1})"), *ts, error)) << error;
  // The Trimset must be attached before LoadAll, which loads the libraries of the plug-ins it
  // names.
  host.Attach(std::move(ts));
  ASSERT_TRUE(host.LoadAll(FAKE_PLUGIN_DIR, &error)) << error;
  host.Open(8);
  // With FAKE_ASK the action asks a box question first; with no pushed answer the plug-in receives
  // No, so nothing is sent.
  host.Begin(8, "FAKE_EDIT");  // nothing answers the question: No, and a fault
  EXPECT_EQ(faults, std::vector<std::string>{"ui: no answer for box question \"BENCH\\nEdit the table?\""});
  EXPECT_TRUE(host.Transmissions().empty());
  UiAnswer yes;
  yes.button = "yes";
  // An answer pushed before Begin is used by the next box, so the second Begin raises no new fault
  // and sends one transmission.
  ui.Push(yes);
  host.Begin(8, "FAKE_EDIT");
  EXPECT_EQ(faults.size(), 1u);
  EXPECT_EQ(host.Transmissions().size(), 1u);
  // Both questions are recorded, the unanswered one included, which makes the second question
  // index 1.
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[1].plugin, "FakePlg");
  EXPECT_EQ(ui.Messages()[1].text, "BENCH\nEdit the table?");
}

// Scenarios run in process: the runner with the user-interface steps.
class Scenario : public ::testing::Test {
 protected:
  // Writes the scenario to this test's file and loads it with the user-interface steps attached,
  // so Load already parses them. A load failure returns 2, like the command's bad-input exit code,
  // with the error text kept in output.
  int RunScenario(const std::string& json, int32_t language = 0) {
    const std::string path = WriteFile("scenario.json", json);
    runner.SetExtension(&ui);
    std::string error;
    if (!runner.Load(path, error)) {
      output = error;
      return 2;
    }
    RunSettings settings;
    settings.pluginDir = FAKE_PLUGIN_DIR;
    settings.language = language;
    std::ostringstream out;
    // Run returns the scenario's result code; its printed lines and any error are joined into
    // output for the checks that follow.
    const int rc = runner.Run(settings, out, error);
    output = out.str() + error;
    return rc;
  }
  // Gives the "trimset" member of a scenario, always with instance 8.
  std::string Machine(const std::string& constants) { return "\"trimset\": " + Trimset(8, constants); }
  // ui and runner belong to the fixture, so a test that runs two scenarios reuses them, and
  // LastHost refers to the latest run.
  UiScenario ui;
  ScenarioRunner runner;
  std::string output;
};

TEST_F(Scenario, AnsweredSessionMeetsItsExpectations) {
  // The answer for each box step is queued before the begin that shows the box. "no" leaves
  // TAB_FAKE untransmitted, a failed transmission leads to ERRSETPLG, and the vetoed save shows a
  // box before it is refused.
  EXPECT_EQ(RunScenario("{" + Machine(R"({"FAKE_ASK": 1, "FAKE_VETO": 1})") + R"J(, "steps": [
    {"do": "open"},
    {"do": "box", "answer": "yes", "expect": "Edit the table?", "actions": [{"do": "advance", "ms": 100}]},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "trace": ["ui: box question \"BENCH\\nEdit the table?\"", "> FakePlg TIMSETPLG(8, \"FAKE_EDIT\")",
                               "ui: answer yes",
                               "> FakePlg FEMSETPLG(8, \"TAB_FAKE\")", "> FakePlg RSTSETPLG"],
     "values": {"TAB_FAKE": [2, 2]}, "transmitted": ["TAB_FAKE"], "running": null},
    {"do": "box", "answer": "no"},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "absent": ["Transmit"], "values": {"TAB_FAKE": [2, 2]}},
    {"do": "fail_transmission", "name": "TAB_FAKE", "text": "Timeout"},
    {"do": "box", "answer": "yes"},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "trace": ["> FakePlg ERRSETPLG(8, \"TAB_FAKE\")"]},
    {"do": "box", "expect": "cannot be saved"},
    {"do": "save", "expect": "vetoed"},
    {"do": "expect", "vetoed": ["FakePlg"]},
    {"do": "box", "expect": "cannot be saved"},
    {"do": "save", "vetoed": ["FakePlg"]}
  ]})J"),
            0)
      << output;
  // The 16 steps are the top-level ones; the advance inside the first box's actions is not
  // counted.
  EXPECT_NE(output.find("scenario: 16 steps, 0 failed"), std::string::npos) << output;
}

TEST_F(Scenario, FailuresArePrintedAsDiffs) {
  // Steps 3 to 6 each expect something that differs from the session, and the box answer given
  // last is never asked for, so the scenario exits 1.
  EXPECT_EQ(RunScenario("{" + Machine(R"({"FAKE_ASK": 1})") + R"J(, "steps": [
    {"do": "open"},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "values": {"TAB_FAKE": [5, 2]}, "resets": 1},
    {"do": "expect", "trace": ["> FakePlg NOSUCHVERB"]},
    {"do": "save", "expect": "vetoed"},
    {"do": "save", "vetoed": ["FakePlg"]},
    {"do": "box", "answer": "ok"}
  ]})J"),
            1);
  // A failing step can print more than one diff (step 3 prints two). The unanswered box of step 2
  // and the unused final answer are reported as ui faults.
  for (const char* part : {
           "FAIL ui: no answer for box question \"BENCH\\nEdit the table?\"",
           "FAIL step 3 (expect): value of TAB_FAKE\n  - expected: [5,2]\n  + actual:   [1,2]",
           "FAIL step 3 (expect): machine resets\n  - expected: 1\n  + actual:   0",
           "FAIL step 4 (expect): trace: not found in order: \"> FakePlg NOSUCHVERB\"",
           "FAIL step 5 (save): save\n  - expected: vetoed\n  + actual:   allowed",
           "FAIL step 6 (save): vetoes\n  - expected: [\"FakePlg\"]\n  + actual:   []",
           "FAIL ui: 1 answer(s) never used",
       }) {
    EXPECT_NE(output.find(part), std::string::npos) << "missing: " << part << "\n--- output:\n" << output;
  }
}

TEST_F(Scenario, AnAnswerForAnotherKindOfWindowIsAFault) {
  // The queued answer is for a dialog, but the action shows a box first; the box gets no answer,
  // and the fault names the kind of window the next answer was for.
  EXPECT_EQ(RunScenario("{" + Machine(R"({"FAKE_ASK": 1})") + R"J(, "steps": [
    {"do": "open"},
    {"do": "dialog", "actions": ["ok"]},
    {"do": "begin", "action": "FAKE_EDIT"}
  ]})J"),
            1);
  EXPECT_NE(output.find("FAIL ui: no answer for box question \"BENCH\\nEdit the table?\" (next answer is for a dialog)"),
            std::string::npos)
      << output;
}

// The file dialog's title is checked like a box's text; an expected text
// may be given per host language. Host events may come while it is shown.
TEST_F(Scenario, FileDialogTitleIsChecked) {
  // An expected title may be a single text or an object giving one text per host language.
  const std::string perLanguage = R"({"en": "Fake import", "fr": "Import factice"})";
  struct Case {
    std::string expect;
    int32_t language;
    int code;
  } cases[] = {
      {R"("Fake import")", 1033, 0},
      {R"("Other import")", 1033, 1},
      {perLanguage, 1033, 0},
      {perLanguage, 1036, 1},
      {R"({"en": "Fake import"})", 1033, 2},
  };
  for (const auto& c : cases) {
    const int rc = RunScenario("{" + Machine(R"({"FAKE_FILE": 1})") + R"J(, "steps": [
      {"do": "open"},
      {"do": "file", "expect": )J" + c.expect + R"J(, "path": "any.fak", "actions": [{"do": "advance", "ms": 100}]},
      {"do": "begin", "action": "FAKE_EDIT"},
      {"do": "expect", "trace": ["ui: file dialog \"Fake import BENCH\"", "> FakePlg TIMSETPLG(8, \"FAKE_EDIT\")",
                                 "ui: file any.fak", "> FakePlg FEMSETPLG"]}
    ]})J",
                               c.language);
    EXPECT_EQ(rc, c.code) << c.expect << " " << c.language << "\n" << output;
    // The text looked for depends on the expected code: a title mismatch, a load error, or a clean
    // run.
    const char* message = c.code == 1 ? "FAIL ui: file dialog \"Fake import BENCH\" is not \""
                          : c.code == 2 ? "expect: expected a text or"
                                        : "0 failed";
    EXPECT_NE(output.find(message), std::string::npos) << output;
  }
}

// A second action of the same plug-in begun while the first one's dialog is
// shown (refused here at once) runs beside it: each gets its own reports and reset.
TEST_F(Scenario, TwoActionsOfOnePlugInRunSideBySide) {
  // While FAKE_EDIT's dialog is shown, FAKE_OTHER is begun and refused at once. The trace checks
  // that it finishes and is reset before the dialog's "ok" lets FAKE_EDIT send TAB_FAKE = [7, 2]
  // and reset in turn.
  EXPECT_EQ(RunScenario("{" + Machine(R"({"FAKE_DIALOG": 1})") + R"J(, "steps": [
    {"do": "open"},
    {"do": "dialog", "actions": ["type 1002 7", "check 1003 1", {"do": "begin", "action": "FAKE_OTHER"},
                                {"do": "expect", "running": "FAKE_EDIT"}, "ok"]},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "trace": ["> FakePlg DEBSETPLG(8, \"FAKE_OTHER\")", "ActionFinished, \"FAKE_OTHER\"", "ui: ok",
                               "< FakePlg DEBSETPLG", "host: reset \"FAKE_OTHER\"", "host: \"TAB_FAKE\" sent",
                               "> FakePlg FEMSETPLG(8, \"TAB_FAKE\")", "ActionFinished, \"FAKE_EDIT\"",
                               "> FakePlg RSTSETPLG(8, \"FAKE_EDIT\")"],
     "absent": ["no action waiting"], "values": {"TAB_FAKE": [7, 2]}, "running": null}
  ]})J"),
            0)
      << output;
}

TEST_F(Scenario, DialogScriptsDriveControlsAndHostEvents) {
  // "type 1002 7" puts 7 in the first word of TAB_FAKE. The second dialog's "click 999" is
  // refused, so the dialog is cancelled after its script, TAB_FAKE keeps [7, 2], and 2 of the 7
  // steps fail.
  EXPECT_EQ(RunScenario("{" + Machine(R"({"FAKE_DIALOG": 1})") + R"J(, "steps": [
    {"do": "open"},
    {"do": "dialog", "expect": "Fake edit", "actions": ["type 1002 7", "check 1003 1", {"do": "advance", "ms": 100}, "ok"]},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "trace": ["ui: dialog 2000 \"Fake edit BENCH\"", "ui: type 1002 7",
                               "> FakePlg TIMSETPLG(8, \"FAKE_EDIT\")", "ui: ok", "< FakePlg DEBSETPLG",
                               "> FakePlg FEMSETPLG(8, \"TAB_FAKE\")"],
     "values": {"TAB_FAKE": [7, 2]}},
    {"do": "dialog", "expect": "2000", "actions": ["click 999"]},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "values": {"TAB_FAKE": [7, 2]}, "running": null}
  ]})J"),
            1);
  EXPECT_NE(output.find("FAIL ui: dialog 2000 \"Fake edit BENCH\" refused \"click 999\""), std::string::npos) << output;
  EXPECT_NE(output.find("FAIL ui: dialog 2000 \"Fake edit BENCH\" is still open after its script; cancelled"),
            std::string::npos);
  EXPECT_NE(output.find("scenario: 7 steps, 2 failed"), std::string::npos) << output;
}

// Call and text steps reach only the plug-in's own exports: not a C library
// function the loader would also find, not the handshake.
TEST_F(Scenario, CallsReachOnlyThePlugInsOwnExports) {
  // Each call names something the plug-in does not offer as a verb: C library functions, the
  // handshake, and ACTIONDLL, which the validate tests below look for in a replay's trace. All
  // four steps fail, and the run exits 1.
  EXPECT_EQ(RunScenario("{" + Machine("{}") + R"J(, "steps": [
    {"do": "call", "plugin": "FakePlg", "export": "exit"},
    {"do": "call", "plugin": "FakePlg", "export": "FAKEPLG100"},
    {"do": "text", "plugin": "FakePlg", "export": "getenv"},
    {"do": "call", "plugin": "FakePlg", "export": "ACTIONDLL"}
  ]})J"),
            1)
      << output;
  for (const char* part : {"FAIL step 1 (call): FakePlg has no export exit",
                           "FAIL step 2 (call): FakePlg FAKEPLG100 is the handshake, not a verb",
                           "FAIL step 3 (text): FakePlg has no export getenv",
                           "FAIL step 4 (call): FakePlg has no export ACTIONDLL", "4 steps, 4 failed"})
    EXPECT_NE(output.find(part), std::string::npos) << part << "\n" << output;
}

// Bounds of a session: an advance of more timer periods than the limit is
// refused before anything runs; dialogs re-entering the host stop at the
// call depth limit instead of overflowing the stack.
TEST_F(Scenario, AdvanceAndReentryAreBounded) {
  // With a timer period of 1 ms, 2147483647 ms would be 2147483647 timer periods, above the limit
  // of 10000, so loading refuses it with exit 2.
  EXPECT_EQ(RunScenario(R"({"timerPeriod": 1, )" + Machine("{}") +
                        R"(, "steps": [{"do": "advance", "ms": 2147483647}]})"),
            2);
  EXPECT_NE(output.find("step 1 (advance).ms: 2147483647 ms is 2147483647 timer periods of 1 ms, more than the 10000"),
            std::string::npos)
      << output;
  std::string steps = R"({"do": "open"})";
  // Each dialog step begins FAKE_EDIT again while its own dialog is shown, so the begins nest
  // inside one another until the call depth limit of 32 stops them.
  for (int i = 0; i < 1000; ++i) steps += R"(, {"do": "dialog", "actions": [{"do": "begin", "action": "FAKE_EDIT"}]})";
  EXPECT_EQ(RunScenario("{" + Machine(R"({"FAKE_DIALOG": 1})") + R"(, "steps": [)" + steps +
                        R"(, {"do": "begin", "action": "FAKE_EDIT"}]})"),
            1);
  EXPECT_NE(output.find("exports nested 32 deep, the limit: FakePlg DEBSETPLG not called"), std::string::npos);
}

// A long session keeps only the trace its expectations still look at, and
// no call records.
TEST_F(Scenario, LongSessionsStayFlat) {
  std::string steps = R"({"do": "open"})";
  // 300 rounds of dialog, begin and expect, each with a trace expectation, to see that the kept
  // trace does not grow with the session.
  for (int i = 0; i < 300; ++i) {
    steps += R"(, {"do": "dialog", "actions": ["type 1002 7", "ok"]}, {"do": "begin", "action": "FAKE_EDIT"},
                  {"do": "expect", "trace": ["< FakePlg DEBSETPLG"]})";
  }
  ASSERT_EQ(RunScenario("{" + Machine(R"({"FAKE_DIALOG": 1})") + R"(, "steps": [)" + steps + "]}"), 0) << output;
  const Trace& trace = runner.LastHost()->GetTrace();
  // Size counts every trace line ever written and First is the index of the oldest one kept, so
  // Size - First is the number still kept.
  EXPECT_GT(trace.Size(), 3000u);
  EXPECT_LT(trace.Size() - trace.First(), 100u);
  EXPECT_TRUE(runner.LastHost()->Calls().empty());
  // Without expectations on the trace nothing is kept.
  ASSERT_EQ(RunScenario("{" + Machine(R"({"FAKE_DIALOG": 1})") + R"(, "steps": [{"do": "open"},
    {"do": "dialog", "actions": ["ok"]}, {"do": "begin", "action": "FAKE_EDIT"}, {"do": "expect", "running": null}]})"),
            0)
      << output;
  // With no trace expectation, First reaches Size: no line is kept.
  EXPECT_EQ(runner.LastHost()->GetTrace().First(), runner.LastHost()->GetTrace().Size());
}

// --- validate ------------------------------------------------------------------

TEST(Validate, ASoundPluginPassesEveryBattery) {
  const auto path = WriteFile("t.json", Trimset(8, R"({"FAKE_VETO": 1, "FAKE_DIALOG": 1})"));
  // --max-runs 120 and --seed 7 bound the runs and fix their random choices, and two jobs run them
  // side by side.
  const Result r = RunTrialhost("validate FakePlg --trimset " + path + kPlugins + " --jobs 2 --max-runs 120 --seed 7");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("PASS FakePlg clean: 1 run"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("PASS FakePlg host faults:"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("PASS FakePlg hostile arguments: 9 runs"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" passed, 0 failed\n"), std::string::npos) << r.output;
}

// Each flaw is found, named with the fault that showed it, and the printed
// command replays exactly that failing run.
TEST(Validate, FindsEachFlawAndReplaysIt) {
  struct Case {
    int flaw;
    std::string found;
    bool sanitizerOnly;
  };
#if defined(__SANITIZE_ADDRESS__)
  // The flaw cases depend on whether the sanitizer is built in; with it, flaw 2 is reported by the
  // sanitizer rather than as a crash.
  const bool sanitized = true;
#else
  const bool sanitized = false;
#endif
  // Under the sanitizers the null reply is reported before it crashes.
  const Case cases[] = {
      {1, "begun and never answered with 0x30003", false},
      {2, sanitized ? "sanitizer: " : "crash: ", false},
      {3, "sanitizer: ", true},
  };
  for (const Case& c : cases) {
    // Flaw 3 is expected to show only under the sanitizer, so it is skipped without one.
    if (c.sanitizerOnly && !sanitized) continue;
    SCOPED_TRACE("flaw " + std::to_string(c.flaw));
    const auto path = WriteFile("t" + std::to_string(c.flaw) + ".json",
                                Trimset(8, R"({"FAKE_VETO": 1, "FAKE_FLAW": )" + std::to_string(c.flaw) + "}"));
    const Result r = RunTrialhost("validate FakePlg --trimset " + path + kPlugins + " --only-failed --jobs 2");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(r.output.find("PASS"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.found), std::string::npos) << r.output;
    // "  replay: " is 10 characters long, so the command starts 10 past its position and runs to
    // the end of that line.
    const size_t at = r.output.find("  replay: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    std::string replay = r.output.substr(at + 10, r.output.find('\n', at) - at - 10);
    // The replay keeps only the text from " validate " on, since RunTrialhost puts its own program
    // path in front.
    replay = replay.substr(replay.find(" validate "));
    const Result again = RunTrialhost(replay);
    EXPECT_EQ(again.code, 1) << again.output;
    EXPECT_NE(again.output.find(c.found), std::string::npos) << again.output;
    // The replayed run must print the failing run's trace, which contains the ACTIONDLL call.
    EXPECT_NE(again.output.find("ACTIONDLL("), std::string::npos) << "the replay is traced";
  }
}

TEST(Validate, RefusesBadArguments) {
  const auto path = WriteFile("t.json", Trimset(8, "{}"));
  // An unknown plug-in and two malformed --replay values must each exit 2.
  for (const std::string& args : {"validate NoSuch --trimset " + path, "validate FakePlg --trimset " + path + " --replay fault:0:null-data",
                                  "validate FakePlg --trimset " + path + " --replay hostile:nothing"}) {
    const Result r = RunTrialhost(args + kPlugins);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
  }
}

// A window step acts on a modeless window shown now: none shown fails the
// scenario, a step without its script is bad input.
TEST_F(Scenario, AWindowStepNeedsAShownWindowAndAScript) {
  // The script answers a window that is never shown, so the step fails and the scenario exits 1.
  EXPECT_EQ(RunScenario("{" + Machine("{}") + R"J(, "steps": [
    {"do": "open"},
    {"do": "window", "expect": "Fake tuning", "actions": ["ok"]}
  ]})J"),
            1);
  EXPECT_NE(output.find("no window \"Fake tuning\" shown"), std::string::npos) << output;
  // A window step without "actions" is refused at load, which exits 2.
  EXPECT_EQ(RunScenario("{" + Machine("{}") + R"J(, "steps": [{"do": "window", "expect": "Fake tuning"}]})J"), 2);
  EXPECT_NE(output.find("needs \"actions\""), std::string::npos) << output;
}

// A trace text given per host language is looked for in the language the
// scenario runs in: present in one, absent in the other.
TEST_F(Scenario, TraceTextsPerLanguage) {
  // A per-language trace text is looked for in the run's language only, and the absent list names
  // the other language's text.
  const std::string scenario = "{" + Machine(R"({"FAKE_ASK": 1})") + R"J(, "steps": [
    {"do": "open"},
    {"do": "box", "answer": "no"},
    {"do": "begin", "action": "FAKE_EDIT"},
    {"do": "expect", "trace": [{"en": "Edit the table?", "fr": "Modifier la table ?"}],
                     "absent": [{"en": "Modifier la table ?", "fr": "Edit the table?"}]}
  ]})J";
  EXPECT_EQ(RunScenario(scenario, 1033), 0) << output;
  // Under the second language code the first language's trace text is expected and not found, so
  // the run exits 1.
  EXPECT_EQ(RunScenario(scenario, 1036), 1) << output;
  EXPECT_NE(output.find("not found in order: \"Modifier la table ?\""), std::string::npos) << output;
}

}  // namespace
}  // namespace sis::host
