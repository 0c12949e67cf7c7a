/*
 * Checks the Trimset JSON reader and saver on hand-written inputs. It covers the values a file
 * yields, the error line for bad input, how free variable identifiers are chosen, and how
 * SaveTrimsetFile treats its target path. ParseTrimsetText streams the variables list and is
 * compared with ParseJsonText followed by ParseTrimset on the whole tree, which must fail with the
 * same line. The SaveTarget fixture gives each case a fresh folder named after the test and a
 * small Trimset with instance 2, by which a finished save is recognised.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sis/host/trimset_json.h"

#include "json_input.h"

namespace sis::host {
namespace {

TEST(TrimsetFile, ReadsEveryKindWithComputedLengthWords) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(R"({
    "instance": 9,
    "host": {"version": "0x50001", "machine": "Bänk", "queries": {"5": 4}},
    "constants": {"K": "0x10"},
    "variables": [
      {"name": "S", "value": "-0x2"},
      {"name": "W", "kind": "words", "value": [1, "0xFFFF", -1], "attributes": "0x88000000"},
      {"name": "R", "kind": "words", "table": [99, 1]},
      {"name": "L", "kind": "longs", "value": [70000]},
      {"name": "M", "kind": "map", "value": {"x": [10, 20], "y": [1, 2, 3], "values": [[1, 2, 3], [4, 5, 6]]}},
      {"name": "T", "kind": "text", "value": "é€", "id": 5}
    ]})", ts, error)) << error;
  EXPECT_EQ(ts.instance, 9);
  EXPECT_EQ(ts.facts.version, 0x50001);
  // Text is held as Windows-1252 bytes: ä becomes 0xE4.
  EXPECT_EQ(ts.facts.machine, "B\xE4nk");
  EXPECT_EQ(ts.facts.queries.at(5), 4);
  EXPECT_EQ(*ts.Constant("K"), 16);
  EXPECT_EQ(ts.Find("S")->value, -2);
  // Words tables gain a leading length word counted in bytes: three written values plus that word
  // make four words, so 8 bytes. Both -1 and "0xFFFF" become 0xFFFF.
  EXPECT_EQ(ts.Find("W")->words, (std::vector<uint16_t>{8, 1, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(ts.Find("W")->attributes, 0x88000000u);
  EXPECT_EQ(ts.Find("R")->words, (std::vector<uint16_t>{99, 1}));  // kept as written
  // Longs get the same length word: two 4-byte entries give 8.
  EXPECT_EQ(ts.Find("L")->longs, (std::vector<int32_t>{8, 70000}));
  const auto& m = ts.Find("M")->words;
  // A map is laid out as 9 header words, then x, then y, then the values row by row: 2 + 3 + 6
  // here. The first word is the total size in bytes (20 words, so 40), and words 1 and 2 hold the
  // x and y counts.
  ASSERT_EQ(m.size(), 9u + 2 + 3 + 6);
  EXPECT_EQ(m[0], m.size() * 2);
  EXPECT_EQ(m[1], 2);
  EXPECT_EQ(m[2], 3);
  // With no header in the file, the last header word reads 0xFFFF.
  EXPECT_EQ(m[8], 0xFFFF);
  EXPECT_EQ(m[9], 10);
  EXPECT_EQ(m.back(), 6);
  // é and € become 0xE9 and 0x80.
  EXPECT_EQ(ts.Find("T")->text, "\xE9\x80");
  // Explicit identifiers are kept; the others get free ones.
  EXPECT_EQ(ts.FindId(5)->name, "T");
  // S had no id, so it receives a free one rather than T's 5.
  EXPECT_NE(ts.Find("S")->id, 5);
}

TEST(TrimsetFile, BadInputNamesThePlace) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"variables": [{"name": "A", "kind": "words", "value": [1, 65536]}]})",
       "variables[0].value[1]: 65536 does not fit a 16-bit word"},
      {R"({"variables": [{"name": "A", "value": "0x1FFFFFFFF"}]})", "variables[0].value: \"0x1FFFFFFFF\" does not fit"},
      {R"({"variables": [{"name": "A", "value": "12x"}]})", "is not a number"},
      {R"({"variables": [{"name": "A", "kind": "blob"}]})", "variables[0].kind: expected value, words"},
      {R"({"variables": [{"name": "A", "vlaue": 1}]})", "variables[0]: unknown key \"vlaue\""},
      {R"({"variables": [{"name": "A"}, {"name": "A"}]})", "variables[1]: variable A is declared twice"},
      {R"({"variables": [{"name": "A", "id": 3}, {"name": "B", "id": 3}]})", "takes identifier 3 of A"},
      {R"({"variables": [{"name": "M", "kind": "map", "value": {"x": [1], "y": [1, 2], "values": [[1]]}}]})",
       "variables[0].value.values[0]: expected 2 values"},
      {R"({"variables": [{"name": "T", "kind": "text", "value": "日本"}]})", "does not fit Windows-1252"},
      {R"({"actions": [{"name": "X", "plugin": "Nope"}]})", "names plug-in Nope, which is not listed"},
      {R"({"plugins": [{"name": "P", "textExports": {"X": "delete"}}]})", "expected \"free\" or \"delete[]\""},
      {R"({"variables": [1, )", "JSON parse error at line 1, column"},
  };
  // Matching is by substring, so only each message's place and gist are pinned, not its full
  // wording.
  for (const auto& c : cases) {
    Trimset ts;
    std::string error;
    EXPECT_FALSE(ParseTrimsetText(c.text, ts, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

// Variables are converted as the reader reaches them, yet the verdict is the
// whole file's: a JSON error anywhere comes first, then the sections in their
// fixed order whatever their order in the file, then the list's entries in
// turn, their props last. Reading the document tree first gives the same line.
TEST(TrimsetFile, VerdictIsTheWholeFilesWhereverTheBadVariable) {
  // 70 nested arrays, beyond the reader's 64-level limit. The expected message shortens the long
  // path with "...".
  const std::string deep = std::string(70, '[') + "1" + std::string(70, ']');
  // Each input has exactly one right error. A JSON syntax error wins over an earlier bad name, and
  // duplicate keys and deep nesting count as JSON errors. Unknown top-level or host keys come
  // before variables, variables before actions, and props errors only after every entry is read.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"variables": [{"name": 1}]]})",
       "JSON parse error at line 1, column 28: syntax error while parsing object - unexpected ']'; expected '}'"},
      {R"({"variables": [{"name": 1}, {"name": "B", "name": "C"}]})", "JSON variables[1]: key \"name\" given twice"},
      {R"({"variables": [], "variables": []})", "JSON top level: key \"variables\" given twice"},
      {R"({"variables": [{"name": "A", "kind": "words", "value": )" + deep + "}]}",
       "JSON variables[0].value[0][0][0][0][0][0][0][0][0][0][0...0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: "
       "nested deeper than 64 levels"},
      {R"({"variables": [{"name": 1}], "zz": 1})", "Trimset: unknown key \"zz\""},
      {R"({"variables": [{"name": 1}], "host": {"x": 1}})", "host: unknown key \"x\""},
      {R"({"actions": 1, "variables": [{"name": 1}]})", "variables[0].name: expected a text, got 1"},
      {R"({"variables": [{"name": "A"}, {"name": "A"}, {"name": 1}]})", "variables[1]: variable A is declared twice"},
      {R"({"variables": [{"name": "A", "props": 3}, {"name": 1}]})", "variables[1].name: expected a text, got 1"},
      {R"({"variables": [{"name": "A", "props": 3}, {"name": "B", "props": {"x": 1}}]})",
       "variables[0].props: expected {\"0xCODE\": reply}"},
      {R"({"variables": [3]})", "variables[0]: expected an object"},
      {R"({"variables": {"name": "A"}})", "variables: expected a list"},
      {R"([{"variables": [{"name": "A"}]}])", "Trimset: expected an object"},
      {R"({"host": {"variables": [1]}})", "host: unknown key \"variables\""},
  };
  for (const auto& c : cases) {
    Trimset ts;
    std::string error;
    EXPECT_FALSE(ParseTrimsetText(c.text, ts, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    nlohmann::json tree;
    std::string treeError;
    // For text that is not valid JSON, ParseJsonText's own error is the tree route's answer.
    // Otherwise ParseTrimset must also fail, and either way the line must equal the streaming
    // reader's.
    if (ParseJsonText(c.text, tree, treeError)) {
      EXPECT_FALSE(ParseTrimset(tree, ts, treeError));
    }
    EXPECT_EQ(treeError, c.error) << c.text;
  }
}

TEST(TrimsetFile, MissingIdentifiersGoAboveTheWholeListsHighest) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(
      R"({"variables": [{"name": "A"}, {"name": "B", "id": 7}, {"name": "C"}, {"name": "D", "id": 3}]})", ts, error))
      << error;
  // The highest given identifier is 7, so A and C take 8 and 9 in list order, even though A comes
  // before the entry that sets 7.
  EXPECT_EQ(ts.Find("A")->id, 8);
  EXPECT_EQ(ts.Find("B")->id, 7);
  EXPECT_EQ(ts.Find("C")->id, 9);
  EXPECT_EQ(ts.Find("D")->id, 3);
}

// The identifiers above the highest given run out at the largest 32-bit one.
TEST(TrimsetFile, IdentifiersToGiveRunOutCleanly) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(R"({"variables": [{"name": "A", "id": 2147483646}, {"name": "B"}]})", ts, error))
      << error;
  // B takes the last value, 2147483647. In the second file C finds none left and the error names
  // its place.
  EXPECT_EQ(ts.Find("B")->id, 2147483647);
  Trimset full;
  EXPECT_FALSE(ParseTrimsetText(
      R"({"variables": [{"name": "A", "id": 2147483646}, {"name": "B"}, {"name": "C"}]})", full, error));
  EXPECT_EQ(error, "variables[2]: no identifier left to give (give it an \"id\")");
}

// Only the top level's "variables" is the list of variables.
TEST(TrimsetFile, NestedKeyNamedVariablesIsAnOrdinaryKey) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(R"({"plugins": [{"name": "P", "watch": {"variables": ["A"]}}],
                                   "constants": {"variables": 4}, "variables": [{"name": "A"}]})",
                               ts, error))
      << error;
  ASSERT_EQ(ts.plugins.size(), 1u);
  ASSERT_EQ(ts.plugins[0].watches.size(), 1u);
  // Inside a plug-in's watch, "variables" is just a verb, and inside constants just a constant
  // name.
  EXPECT_EQ(ts.plugins[0].watches[0].verb, "variables");
  EXPECT_EQ(ts.plugins[0].watches[0].variable, "A");
  EXPECT_EQ(*ts.Constant("variables"), 4);
  ASSERT_EQ(ts.Variables().size(), 1u);
  EXPECT_EQ(ts.Variables()[0].name, "A");
}

TEST(TrimsetFile, UnreadableFileIsOneLine) {
  Trimset ts;
  std::string error;
  EXPECT_FALSE(LoadTrimsetFile("/nonexistent/t.json", ts, error));
  // The message joins the path, "cannot read" and the system's error text.
  EXPECT_EQ(error, "/nonexistent/t.json: cannot read: No such file or directory");
}

TEST(TrimsetFile, SavedFileReadsBackTheSame) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(R"({
    "instance": 8,
    "variables": [
      {"name": "W", "kind": "words", "value": [1, 2], "label": "Ä label", "errorState": 1},
      {"name": "B", "kind": "words", "table": [3, 1]},
      {"name": "M", "kind": "map", "value": {"header": [1,2,3,4,5,6], "x": [1], "y": [2], "values": [[3]]},
       "props": {"0x40047": "0x00010002"}},
      {"name": "T", "kind": "text", "value": "x"}],
    "actions": [{"name": "ACT", "table": "W", "plugin": "P", "begin": "AUXSETP"}],
    "functions": ["F"],
    "plugins": [{"name": "P", "open": ["W"], "watch": {"VALSETP": ["W", "B"]}, "textExports": {"A": "delete[]"},
                 "verbs": {"RUN": "RUNTIMP", "SAV": ""}}],
    "store": [{"code": "0x30010", "name": "ACT", "reply": {"text": "Act"}},
              {"code": "0x40062", "name": "M", "reply": 7, "recorded": true}]})",
                               ts, error))
      << error;
  const std::string path = ::testing::TempDir() + "/sis_host_trimset_roundtrip.json";
  ASSERT_TRUE(SaveTrimsetFile(ts, path, error)) << error;
  Trimset back;
  ASSERT_TRUE(LoadTrimsetFile(path, back, error)) << error;
  // The whole saved forms are compared first, then single fields are spot-checked.
  EXPECT_EQ(TrimsetToJson(back), TrimsetToJson(ts));
  EXPECT_EQ(back.Find("B")->words, (std::vector<uint16_t>{3, 1}));
  // The prop written "0x00010002" is a store entry with code 0x40047 under M, and it loads as an
  // Int.
  EXPECT_EQ(back.Entry(0x40047, "M")->datum, Datum::Int(0x00010002));
  EXPECT_TRUE(back.Entry(0x40062, "M")->recorded);
  // The file gives P no "suffix", yet after loading one is set; it matches the common ending of
  // "AUXSETP" and "VALSETP" used with P.
  EXPECT_EQ(back.plugins[0].suffix, "SETP");
  EXPECT_EQ(back.plugins[0].TextFree("A"), FreeStyle::DeleteArray);
  EXPECT_EQ(back.plugins[0].Verb("RUN"), "RUNTIMP");
  // An explicitly empty verb stays empty, while a verb not listed, such as CLS, is built from its
  // name plus the suffix.
  EXPECT_EQ(back.plugins[0].Verb("SAV"), "");
  EXPECT_EQ(back.plugins[0].Verb("CLS"), "CLSSETP");
  // B is watched once, by P's VALSETP watch.
  EXPECT_EQ(back.Watchers("B").size(), 1u);
  std::remove(path.c_str());
}

// A save updates its target in place of a temporary of its own: a planted
// temporary, a link, a special file, the target's permissions and a second
// save at the same moment each stay as they should.
class SaveTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the test and emptied first, so leftovers from an earlier run
    // cannot affect the checks.
    dir = ::testing::TempDir() + "/sis_host_save_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(ParseTrimsetText(R"({"instance": 2, "variables": [{"name": "A", "value": 5}]})", ts, error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool SavedTrimset(const std::string& path) {
    Trimset back;
    std::string error;
    // Instance 2 comes from SetUp's Trimset, so true means the file holds a complete, loadable
    // save of it.
    return LoadTrimsetFile(path, back, error) && back.instance == 2;
  }
  std::string dir;
  Trimset ts;
};

TEST_F(SaveTarget, PlantedTemporaryAndLinks) {
  namespace fs = std::filesystem;
  const std::string out = dir + "/out.json", victim = dir + "/victim.txt", real = dir + "/real.json";
  std::ofstream(victim) << "keep";
  // A link to victim sits at out.json.tmp; after the save, victim must still read "keep".
  fs::create_symlink(victim, out + ".tmp");  // a link where a fixed temporary name would be
  std::string error;
  ASSERT_TRUE(SaveTrimsetFile(ts, out, error)) << error;
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_TRUE(SavedTrimset(out));

  std::ofstream(real) << "old";
  const std::string link = dir + "/link.json";
  // The link's target is relative and resolves against the link's folder. The save must update
  // real.json and leave the link a link.
  fs::create_symlink("real.json", link);
  ASSERT_TRUE(SaveTrimsetFile(ts, link, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));  // still a link, its file updated
  EXPECT_TRUE(SavedTrimset(real));

  // A link to a file that does not exist is refused with an error rather than followed.
  fs::create_symlink("nowhere.json", dir + "/dangling.json");
  EXPECT_FALSE(SaveTrimsetFile(ts, dir + "/dangling.json", error));
  EXPECT_NE(error.find("cannot follow the link"), std::string::npos) << error;
  // Only what the saves wrote is left in the folder: no temporaries.
  size_t files = 0;
  // Counts names starting with '.'. The planted out.json.tmp and the links do not, so any count
  // above zero is a leftover temporary.
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.path().filename().string().starts_with(".");
  EXPECT_EQ(files, 0u);
}

TEST_F(SaveTarget, SpecialFilesAreRefusedAndPermissionsKept) {
  namespace fs = std::filesystem;
  const std::string fifo = dir + "/pipe", folder = dir + "/folder", secret = dir + "/secret.json";
  // The pipe must be refused with an exact message and stay a pipe; a folder gets its own message.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  std::string error;
  EXPECT_FALSE(SaveTrimsetFile(ts, fifo, error));
  EXPECT_EQ(error, fifo + ": not a regular file: not replaced");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_FALSE(SaveTrimsetFile(ts, folder, error));
  EXPECT_EQ(error, folder + ": is a folder, not a file");

  std::ofstream(secret) << "old";
  // Owner read and write only. After the save, the permission bits masked by perms::all must still
  // be exactly these.
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(SaveTrimsetFile(ts, secret, error)) << error;
  EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(SavedTrimset(secret));
}

TEST_F(SaveTarget, TwoSavesAtOnceLeaveOneWholeFile) {
  const std::string out = dir + "/shared.json";
  std::atomic<int> failures{0};
  // Two threads each save 50 times to the same path. No save may fail, and the file left at the
  // end must load as a whole Trimset.
  auto saver = [&] {
    for (int i = 0; i < 50; ++i) {
      std::string error;
      if (!SaveTrimsetFile(ts, out, error)) ++failures;
    }
  };
  std::thread a(saver), b(saver);
  a.join();
  b.join();
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(SavedTrimset(out));
}

}  // namespace
}  // namespace sis::host
