// Save and load are inverse: a saved Trimset loads back field for field, and
// saving it again gives the same bytes. Checked over the example Trimsets,
// over files using every key and reply form, and over Trimsets holding what
// plug-ins may write at run time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "sis/host/trimset_json.h"

#include "json_input.h"

namespace sis::host {
namespace {

using nlohmann::json;

// Compares two Trimsets part by part, so a failure names what differs. Variables and store entries
// are matched by position, so loading must keep their order. Each mismatching store entry is
// printed with its code in hex, its name and both datums.
void ExpectSame(const Trimset& a, const Trimset& b) {
  EXPECT_EQ(a.instance, b.instance);
  EXPECT_TRUE(a.facts == b.facts);
  EXPECT_TRUE(a.plugins == b.plugins);
  EXPECT_EQ(a.Constants(), b.Constants());
  EXPECT_TRUE(a.Actions() == b.Actions());
  EXPECT_TRUE(a.Functions() == b.Functions());
  ASSERT_EQ(a.Variables().size(), b.Variables().size());
  for (size_t i = 0; i < a.Variables().size(); ++i)
    EXPECT_TRUE(a.Variables()[i] == b.Variables()[i]) << "variable " << a.Variables()[i].name;
  // StoreEntries gives pointers, dereferenced below, so the two lists are checked for equal length
  // before any index is used.
  const auto sa = a.StoreEntries(), sb = b.StoreEntries();
  ASSERT_EQ(sa.size(), sb.size());
  for (size_t i = 0; i < sa.size(); ++i)
    EXPECT_TRUE(*sa[i] == *sb[i]) << "store entry " << std::hex << sa[i]->code << " " << sa[i]->name << ": "
                                  << Describe(sa[i]->datum) << " / " << Describe(sb[i]->datum);
}

// Reads in binary mode so the byte comparison after the second save sees every byte as written,
// line endings included.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file name of this test's own: ctest runs the cases in parallel processes.
std::string TempFile(const std::string& what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised suites and cases carry '/' in their names, such as Examples/ExampleRoundTrip,
  // which would otherwise become folders under the temporary directory.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return ::testing::TempDir() + "/sis_host_" + name + "_" + std::to_string(::getpid()) + "_" + what + ".json";
}

// Saves, loads back and compares; saves the loaded Trimset and compares bytes.
void ExpectRoundTrip(const Trimset& ts) {
  // The first file holds the save of the given Trimset and the second the save of what loaded from
  // it.
  const std::string first = TempFile("1");
  const std::string second = TempFile("2");
  std::string error;
  ASSERT_TRUE(SaveTrimsetFile(ts, first, error)) << error;
  Trimset back;
  ASSERT_TRUE(LoadTrimsetFile(first, back, error)) << error;
  // The field comparison catches data lost on load; the byte comparison below catches a save whose
  // form still shifts after one pass even when all fields agree.
  ExpectSame(ts, back);
  ASSERT_TRUE(SaveTrimsetFile(back, second, error)) << error;
  EXPECT_EQ(Read(first), Read(second));
  // Removal happens only after every ASSERT above has passed; an earlier failure returns and
  // leaves both files in the temporary folder.
  std::filesystem::remove(first);
  std::filesystem::remove(second);
}

// --- every example Trimset ---------------------------------------------------

std::vector<std::string> ExampleTrimsets() {
  // Collects every file below the source tree's examples folder whose path ends in .trimset.json;
  // SOURCE_DIR comes from the build.
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(SOURCE_DIR) + "/examples"))
    if (e.path().string().ends_with(".trimset.json")) out.push_back(e.path().string());
  // Directory iteration order is unspecified, so sorting fixes the order and names of the
  // generated cases from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

class ExampleRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleRoundTrip, LoadsBackTheSameAndKeepsItsProps) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(LoadTrimsetFile(GetParam(), ts, error)) << error;
  ExpectRoundTrip(ts);
  // Props stay where the file has them, under their variable, with the same codes.
  json original, saved = TrimsetToJson(ts);
  ASSERT_TRUE(ReadJsonFile(GetParam(), original, error)) << error;
  // Variables are paired by index, which relies on the saver writing them in the order the file
  // lists them.
  for (size_t i = 0; i < original["variables"].size(); ++i) {
    const json& o = original["variables"][i];
    std::set<int32_t> wanted, got;
    const json& s = saved["variables"][i];
    // One pass over both objects: codes from the file go into wanted and codes from the save into
    // got.
    for (const json* from : {&o, &s}) {
      // A variable with no props adds nothing, so a file without props must also save without
      // them.
      if (!from->contains("props")) continue;
      for (auto it = (*from)["props"].begin(); it != (*from)["props"].end(); ++it) {
        int32_t code = 0;
        // Keys are parsed into numbers, so the sets hold codes rather than their written text.
        ASSERT_TRUE(ParseInt32(json(it.key()), "", code, error));
        (from == &o ? wanted : got).insert(code);
      }
    }
    EXPECT_EQ(wanted, got) << o["name"];
  }
}

// The loader streams the variables list; the document tree read at once
// gives the same Trimset.
TEST_P(ExampleRoundTrip, LoadsAsItsDocumentTree) {
  Trimset streamed, fromTree;
  std::string error;
  json tree;
  // LoadTrimsetFile takes the streaming route, and ReadJsonFile followed by ParseTrimset takes the
  // whole-tree route. The two Trimsets must be equal field by field.
  ASSERT_TRUE(LoadTrimsetFile(GetParam(), streamed, error)) << error;
  ASSERT_TRUE(ReadJsonFile(GetParam(), tree, error)) << error;
  ASSERT_TRUE(ParseTrimset(tree, fromTree, error)) << error;
  ExpectSame(streamed, fromTree);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRoundTrip, ::testing::ValuesIn(ExampleTrimsets()),
                         [](const auto& param) {
                           // Case names may hold only letters, digits and underscores. Calling
                           // stem() twice strips ".json" and then ".trimset", so a file
                           // foo-bar.trimset.json gives the name foo_bar.
                           std::string name = std::filesystem::path(param.param).stem().stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A missing or moved examples folder would leave the parameterised suite with no cases and so no
// failures; asking for at least five files catches that.
TEST(ExampleRoundTripList, FindsTheExamples) { EXPECT_GE(ExampleTrimsets().size(), 5u); }

// --- files using every key and reply form ------------------------------------

json Counting(size_t n, int64_t step) {
  json a = json::array();
  // Each value is i*step modulo 65536, so every element fits a 16-bit word. For example,
  // Counting(40000, 7) holds 70000 - 65536 = 4464 at index 10000.
  for (size_t i = 0; i < n; ++i) a.push_back(static_cast<int64_t>(i) * step % 65536);
  return a;
}

// One generated input: a case name and the JSON to parse. PrintTo makes gtest show the name
// instead of dumping the whole tree.
struct FileCase {
  const char* name;
  json trimset;
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<FileCase> FileCases() {
  json bigMapValues = json::array();
  // 100 rows of 100 values, matching the 100-entry x and y axes of the large map below; row i
  // counts in steps of i+1.
  for (int i = 0; i < 100; ++i) bigMapValues.push_back(Counting(100, i + 1));
  json longs = json::array();
  // Values start at -1000000000 and rise by 104729 to 1094475271 at i = 19999. The longs table
  // therefore spans negatives and positives, and every step stays within int32.
  for (int i = 0; i < 20000; ++i) longs.push_back(i * 104729 - 1000000000);
  // Order matters: NormalisedAndInPlace takes FileCases()[1] as the EveryKey case.
  return {
      {"Empty", json::object()},
      {"EveryKey", json::parse(R"({
        "instance": 12,
        "host": {"version": "0x50001", "level": 3, "machine": "Bänk €1", "state": 2, "connected": false,
                 "queries": {"5": 4, "-3": "0xFFFFFFFF"}},
        "constants": {"K": "0x10", "NÉGATIF": -7},
        "variables": [
          {"name": "V", "id": 7, "kind": "value", "value": "-0x2", "kindCode": 9, "attributes": "0x88000001",
           "label": "Étiquette", "present": 0, "on": 0, "errorMark": 1, "errorState": 2, "errorText": "Défaut œ",
           "pickable": 0, "listable": 0, "category": 4, "state1": 5, "state2": 6,
           "props": {"0x40047": "0x00650066", "0x40026": {"ints": [-5, 10000]}, "-1": 3}},
          {"name": "W", "kind": "words", "value": [1, "0xFFFF", -1]},
          {"name": "WB", "kind": "words", "table": [99, 1]},
          {"name": "L", "kind": "longs", "value": [70000, -1]},
          {"name": "LB", "kind": "longs", "table": [3]},
          {"name": "M", "kind": "map", "value": {"header": [1, 2, 3, 4, 5, 6], "x": [10, 20], "y": [1, 2, 3],
                                                 "values": [[1, 2, 3], [4, 5, 6]]}},
          {"name": "MB", "kind": "map", "table": [4, 2]},
          {"name": "T", "kind": "text", "value": "Grüße € „quoted“ ‰ Ÿ \u0081\u008D\u008F\u0090\u009D"},
          {"name": "TN", "kind": "text", "value": "a\u0000b"},
          {"name": "TE", "kind": "text", "value": ""}
        ],
        "actions": [{"name": "ACT", "table": "W", "plugin": "P", "begin": "B", "finished": "F", "error": "E",
                     "reset": "R", "available": 0, "endsAtReset": true},
                    {"name": "HOSTACT"}],
        "functions": ["F1", {"name": "F2", "available": 0}],
        "plugins": [{"name": "P", "handshake": "PX100", "suffix": "SETPX", "open": ["W", "M"],
                     "watch": {"VALSETPX": ["V", "W"], "MAPSETPX": ["M"]},
                     "textExports": {"A": "delete[]", "B": "free"}},
                    {"name": "Q"}],
        "store": [
          {"code": "0x30010", "name": "ACT", "reply": {"text": "Äct"}},
          {"code": "0x1", "reply": 5},
          {"code": "0x2", "name": "int", "reply": {"int": -1}},
          {"code": "0x2", "name": "names", "reply": {"names": ["a", "Ç", "c"]}},
          {"code": "0x2", "name": "no names", "reply": {"names": []}},
          {"code": "0x2", "name": "words", "reply": {"words": [1, 2, 3]}},
          {"code": "0x2", "name": "table", "reply": {"table": [7, 1, 2]}},
          {"code": "0x2", "name": "longs", "reply": {"longs": [70000]}},
          {"code": "0x2", "name": "ints", "reply": {"ints": [0, 10000]}},
          {"code": "0x2", "name": "bytes", "reply": {"bytes": [0, 0, 1]}},
          {"code": "0x2", "name": "none", "reply": {"none": true}},
          {"code": "0x2", "name": "short count", "reply": {"text": "abc", "count": 2}},
          {"code": "0x2", "name": "int count", "reply": {"int": 5, "count": 4}},
          {"code": "0x2", "name": "negative count", "reply": {"bytes": [1, 2], "count": -7}},
          {"code": "0x2", "name": "words count", "reply": {"words": [1], "count": 3}},
          {"code": "0x80000000", "name": "V", "reply": 1, "recorded": true},
          {"code": "0x3", "name": "V", "reply": {"text": "declared in the store"}}
        ]})")},
      {"EmptyTables", json::parse(R"({"variables": [
          {"name": "W", "kind": "words", "value": []}, {"name": "L", "kind": "longs", "value": []},
          {"name": "M", "kind": "map", "value": {"x": [], "y": [], "values": []}},
          {"name": "M0", "kind": "map"}, {"name": "W0", "kind": "words"}, {"name": "T0", "kind": "text"}],
        "store": [{"code": 1, "reply": {"words": []}}, {"code": 2, "reply": {"longs": []}},
                  {"code": 3, "reply": {"bytes": []}}, {"code": 4, "reply": {"text": ""}}]})")},
      {"LargeTables", json{{"variables",
                            {{{"name", "W"}, {"kind", "words"}, {"value", Counting(40000, 7)}},
                             {{"name", "L"}, {"kind", "longs"}, {"value", longs}},
                             {{"name", "M"},
                              {"kind", "map"},
                              {"value", {{"x", Counting(100, 1)}, {"y", Counting(100, 3)}, {"values", bigMapValues}}}}}},
                           {"store", {{{"code", 5}, {"reply", {{"table", Counting(30000, 11)}}}}}}}},
  };
}

class FileRoundTrip : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileRoundTrip, LoadsBackTheSame) {
  Trimset ts;
  std::string error;
  // Generated cases start from a JSON tree, so ParseTrimset is the way in; ExpectRoundTrip then
  // covers saving to a file and loading it back.
  ASSERT_TRUE(ParseTrimset(GetParam().trimset, ts, error)) << error;
  ExpectRoundTrip(ts);
}

INSTANTIATE_TEST_SUITE_P(Generated, FileRoundTrip, ::testing::ValuesIn(FileCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// What the file normalises, and what it keeps where it was written.
TEST(TrimsetSaveForm, NormalisedAndInPlace) {
  Trimset ts;
  std::string error;
  // Index 1 is EveryKey; reordering FileCases would point this at another input.
  ASSERT_TRUE(ParseTrimset(FileCases()[1].trimset, ts, error)) << error;
  const json saved = TrimsetToJson(ts);
  // Variable V, first in EveryKey's list.
  const json& v = saved["variables"][0];
  EXPECT_EQ(v["value"], -2);                  // numbers as numbers
  EXPECT_EQ(v["attributes"], "0x88000001");  // bit sets and codes as hex
  // The prop written "0x00650066" comes back as its number 6619238, the key "-1" is written as the
  // 32-bit pattern 0xFFFFFFFF, and the store entry with code 0x3 named V now appears under V's
  // props.
  EXPECT_EQ(v["props"], json::parse(R"({"0x40047": 6619238, "0x40026": {"ints": [-5, 10000]}, "0xFFFFFFFF": 3,
                                          "0x3": {"text": "declared in the store"}})"));
  // Index 7 is T and index 8 is TN in EveryKey's list. The C1 code points and the embedded NUL
  // must come back unchanged.
  EXPECT_EQ(saved["variables"][7]["value"], "Grüße € „quoted“ ‰ Ÿ \u0081\u008D\u008F\u0090\u009D");
  EXPECT_EQ(saved["variables"][8]["value"], std::string("a\0b", 3));
  // Recorded entries stay in the store with their mark.
  bool recorded = false;
  // The recorded entry with code 0x80000000 named V stays in the store, unlike the unrecorded 0x3
  // entry, which moved into V's props above.
  for (const json& e : saved["store"]) recorded = recorded || (e["name"] == "V" && e["recorded"] == true);
  EXPECT_TRUE(recorded);
  // Query keys keep their written form "-3", while the value "0xFFFFFFFF" is saved as the number
  // -1.
  EXPECT_EQ(saved["host"]["queries"]["-3"], -1);
}

// --- what plug-ins may write at run time -------------------------------------

// Datums as plug-ins hand them over: any count, any bytes. A fixed seed: the
// same cases every run.
TEST(RunTimeRoundTrip, AnyWrittenDatumAndText) {
  Trimset ts;
  std::string every;
  // Bytes 1 to 255. The zero byte is added below through std::string's length constructor, because
  // a plain literal would end at its first NUL.
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  Variable text;
  text.name = "TXT";
  text.kind = Kind::Text;
  text.text = every + std::string("\0x\0", 3);
  ASSERT_TRUE(ts.AddVariable(text));
  Variable words;
  words.name = "W";
  words.kind = Kind::Words;
  // The leading 8 is the length word in bytes for four words, as the reader computes it in
  // trimset_test.
  ASSERT_TRUE(words.Assign(Datum::Words({8, 1, 2, 3})));
  ASSERT_TRUE(ts.AddVariable(words));
  // The entry's name is the 255-byte string itself, so names must survive control bytes and
  // upper-range bytes just as datums do.
  ts.Put(0x40042, every, Datum::Text(every), true);  // a name with every byte
  std::mt19937 random(33);
  for (int i = 0; i < 400; ++i) {
    // Buffer sizes run from 0 to 23 bytes.
    std::vector<uint8_t> bytes(random() % 24);
    // Each byte is zero one time in four. Otherwise it is the buffer's own size one time in eight,
    // and any value the rest of the time.
    for (auto& b : bytes) b = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random() % 8 == 0 ? bytes.size() : random());
    // About a third of buffers of two or more bytes begin with their size and then a zero byte,
    // the form a leading length word takes.
    if (bytes.size() >= 2 && random() % 3 == 0) bytes[0] = static_cast<uint8_t>(bytes.size()), bytes[1] = 0;
    // About a third end in a zero byte, like NUL-terminated text.
    if (!bytes.empty() && random() % 3 == 0) bytes.back() = 0;
    // One buffer in five gets count -1 with exactly four bytes, the form that
    // ShortBuffersAreSavedZeroFilled shows loading back as an Int.
    const int32_t count = random() % 5 == 0 ? -1 : static_cast<int32_t>(bytes.size());
    if (count == -1) bytes.resize(4);
    // Separate code ranges per loop keep every entry apart. Odd i attach to TXT and even i to the
    // empty name, and the W entries pass false as the last argument.
    ts.Put(0x50000 + i, i % 2 ? "TXT" : "", Datum::Raw(count, bytes.data(), bytes.size()), true);
    ts.Put(0x60000 + i, "W", Datum::Raw(count, bytes.data(), bytes.size()), false);
  }
  ExpectRoundTrip(ts);
}

// A plug-in that hands over fewer bytes than its count is answered zero-filled;
// the saved file holds those zeros.
TEST(RunTimeRoundTrip, ShortBuffersAreSavedZeroFilled) {
  Trimset ts;
  // Count 5 with one byte given: the loaded datum is 07 followed by four zero bytes.
  ts.Put(1, "a", Datum::Raw(5, "\x07", 1), true);
  // Count -1 with no bytes loads back as Int(0).
  ts.Put(2, "b", Datum::Raw(-1, nullptr, 0), true);
  const std::string path = TempFile("short");
  std::string error;
  ASSERT_TRUE(SaveTrimsetFile(ts, path, error)) << error;
  Trimset back;
  ASSERT_TRUE(LoadTrimsetFile(path, back, error)) << error;
  EXPECT_EQ(back.Entry(1, "a")->datum, Datum::Raw(5, "\x07\0\0\0\0", 5));
  EXPECT_EQ(back.Entry(2, "b")->datum, Datum::Int(0));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace sis::host
