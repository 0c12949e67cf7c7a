// ACTIONDLL answered directly: reply shapes, ownership of handed-over data,
// failures of what the Trimset does not answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sis/abi/host_codes.h"
#include "sis/host/host.h"
#include "sis/host/trimset_json.h"

extern "C" int32_t ACTIONDLL(int32_t instance, int32_t code, const char* name, HostBuffer* io);

namespace sis::host {
namespace {

constexpr const char* kTrimset = R"({
  "instance": 1,
  "host": {"level": 4, "machine": "BENCH", "queries": {"5": 3}},
  "constants": {"K": 42},
  "variables": [
    {"name": "S", "id": 10, "value": 7},
    {"name": "W", "id": 11, "kind": "words", "value": [1, 2], "label": "Words", "attributes": "0x40000000"},
    {"name": "L", "id": 12, "kind": "longs", "value": [5]},
    {"name": "M", "id": 13, "kind": "map", "value": {"x": [1], "y": [2], "values": [[3]]},
     "props": {"0x40047": "0x0001FFFF"}},
    {"name": "T", "id": 14, "kind": "text", "value": "abc"}
  ],
  "actions": [{"name": "ACT", "table": "W", "available": 0}],
  "functions": ["F"],
  "store": [{"code": "0x30010", "name": "ACT", "reply": {"text": "Action"}}]
})";

int32_t* NewInt(int32_t v) {
  auto* p = static_cast<int32_t*>(std::malloc(4));
  *p = v;
  return p;
}

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    auto ts = std::make_unique<Trimset>();
    std::string error;
    ASSERT_TRUE(ParseTrimsetText(kTrimset, *ts, error)) << error;
    trimset = &host.Attach(std::move(ts));
  }
  // One call; what comes back is copied and freed as a plug-in would: the
  // reply, and what it sent when the reply came in a new block.
  int32_t Ask(int32_t code, const char* name, Datum& out, HostBuffer in = {0, nullptr}, int32_t instance = 1) {
    HostBuffer b = in;
    const int32_t r = ACTIONDLL(instance, code, name, &b);
    out = Datum::FromBuffer(b);
    if (in.data != nullptr && b.data != nullptr && b.data != in.data) std::free(in.data);
    std::free(b.data);
    return r;
  }
  Host host;
  Trimset* trimset = nullptr;
};

// A reply whose count promises more bytes than it holds: refused when read
// from a file or scenario; given by a program, the block handed over still
// holds every byte the count promises.
TEST_F(Dispatch, ReplyNeverPromisesMoreThanItHolds) {
  struct Case {
    const char* reply;
    const char* error;  // null: accepted
  } cases[] = {
      {R"({"bytes": [65], "count": 4096})", "store[0].reply.count: 4096 promises 4096 bytes, the reply holds 1"},
      {R"({"bytes": [1, 2], "count": -1})", "store[0].reply.count: -1 promises 4 bytes, the reply holds 2"},
      {R"({"none": true, "count": 8})", "store[0].reply.count: 8 promises 8 bytes, the reply holds 0"},
      {R"({"bytes": [1, 2, 3], "count": 2})", nullptr},
      {R"({"ints": [7], "count": -1})", nullptr},
      {R"({"bytes": [], "count": -5})", nullptr},
  };
  for (const auto& c : cases) {
    Trimset ts;
    std::string error;
    const bool ok = ParseTrimsetText(std::string(R"({"store": [{"code": "0x30099", "name": "X", "reply": )") + c.reply + "}]}",
                                     ts, error);
    EXPECT_EQ(ok, c.error == nullptr) << c.reply;
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error);
    }
  }
  host.Override(0x30099, "*", 0, Datum::Raw(4096, "A", 1));
  HostBuffer b{0, nullptr};
  ASSERT_EQ(ACTIONDLL(1, 0x30099, "X", &b), 0);
  ASSERT_EQ(b.count, 4096);
  const auto* bytes = static_cast<const unsigned char*>(b.data);
  EXPECT_EQ(bytes[0], 'A');
  EXPECT_EQ(bytes[4095], 0);  // read as the plug-in would: within the block
  std::free(b.data);
}

TEST_F(Dispatch, ReadsReplyInTheirShapes) {
  std::vector<uint16_t> map = trimset->Find("M")->words;
  struct Case {
    int32_t code;
    const char* name;
    Datum reply;
  } cases[] = {
      {code::kHostVersion, "", Datum::Int(0x60000)},
      {code::kHostLanguage, "", Datum::Int(1033)},
      {code::kInstanceLevel, "", Datum::Int(4)},
      {code::kMachineState, "", Datum::Int(-1)},  // a file has no machine
      {code::kMachineName, "", Datum::Text("BENCH")},
      {0x10023, "", Datum::Int(0)},
      {code::kVariableList, "", Datum::Names({"S", "W", "L", "M", "T"})},
      {code::kConstant, "K", Datum::Int(42)},
      {code::kActionKnown, "ACT", Datum::Int(1)},
      {code::kActionKnown, "NOPE", Datum::Int(0)},
      {code::kActionTable, "ACT", Datum::Text("W")},
      {code::kFunctionKnown, "F", Datum::Int(1)},
      {code::kVariableId, "W", Datum::Int(11)},
      {code::kKind, "S", Datum::Int(0)},
      {code::kKind, "M", Datum::Int(2)},
      {code::kAttributes, "W", Datum::Int(0x40000000)},
      {code::kValuePresent, "W", Datum::Int(1)},
      {code::kValue, "S", Datum::Int(7)},
      {code::kValue, "W", Datum::Words({6, 1, 2})},
      {code::kValue, "L", Datum::Longs({8, 5})},
      {code::kValue, "M", Datum::Words(map)},
      {code::kValue, "T", Datum::Text("abc")},
      {code::kErrorState, "W", Datum::Int(0)},
      {code::kErrorText, "W", Datum::Text("")},
      {code::kLabel, "W", Datum::Text("Words")},
      {code::kAxes, "M", Datum::Int(0x0001FFFF)},
      {0x30010, "ACT", Datum::Text("Action")},
  };
  for (const auto& c : cases) {
    Datum out;
    EXPECT_EQ(Ask(c.code, c.name, out), 0) << CodeName(c.code) << " " << c.name;
    EXPECT_EQ(out, c.reply) << CodeName(c.code) << " " << c.name << ": " << Describe(out);
  }
}

TEST_F(Dispatch, QueriesAnswerInTheBufferTheyCameIn) {
  // The number's own buffer carries the answer; the plug-in frees it.
  int32_t* number = NewInt(5);
  HostBuffer b{-1, number};
  ASSERT_EQ(ACTIONDLL(1, code::kQueryNumber, "", &b), 0);
  EXPECT_EQ(b.data, number);
  EXPECT_EQ(*number, 3);
  std::free(b.data);
  // Text answers come in a new block; the integer sent stays the plug-in's.
  Datum out;
  EXPECT_EQ(Ask(code::kNameOfId, "", out, {-1, NewInt(12)}), 0);
  EXPECT_EQ(out, Datum::Text("L"));
  EXPECT_EQ(Ask(code::kLabel, "T", out, {-1, NewInt(0)}), 0);
  EXPECT_EQ(out, Datum::Text("T"));  // no label: the name
  // Unknown: the integer sent stays the plug-in's.
  EXPECT_EQ(Ask(code::kNameOfId, "", out, {-1, NewInt(99)}), 1);
  EXPECT_EQ(out, Datum::Int(99));
  EXPECT_EQ(Ask(code::kQueryNumber, "", out, {-1, NewInt(6)}), 1);
}

TEST_F(Dispatch, HandedOverDataIsKeptOnlyOnSuccess) {
  std::vector<uint16_t> table{8, 4, 5, 6};
  auto* words = static_cast<uint16_t*>(std::malloc(8));
  std::memcpy(words, table.data(), 8);
  HostBuffer b{8, words};
  ASSERT_EQ(ACTIONDLL(1, code::kWriteValue, "W", &b), 0);
  EXPECT_EQ(b.data, nullptr);  // kept: nothing left to free
  EXPECT_EQ(trimset->Find("W")->words, table);

  struct Bad {
    const char* name;
    Datum sent;
  } bad[] = {
      {"W", Datum::Words({9, 1})},      // word 0 is not the byte count
      {"W", Datum::Raw(5, "abcde", 5)}, // odd byte count
      {"S", Datum::Words({4, 1})},      // a table into a single value
      {"T", Datum::Raw(3, "abc", 3)},   // text without its NUL
      {"M", Datum::Words({20, 1, 1, 0, 0, 0, 0, 0, 0xFFFF, 1})},  // 1 x 1 map without its value
      {"NOPE", Datum::Int(1)},
  };
  for (const auto& c : bad) {
    HostBuffer in{c.sent.count, c.sent.Allocate()};
    Datum left;
    EXPECT_EQ(Ask(code::kWriteValue, c.name, left, in), 1) << c.name << " " << Describe(c.sent);
    EXPECT_EQ(left, c.sent) << "the data stays the plug-in's";
  }
  EXPECT_EQ(trimset->Find("W")->words, table);

  Datum out;
  EXPECT_EQ(Ask(code::kWriteValue, "S", out, {-1, NewInt(-5)}), 0);
  EXPECT_EQ(trimset->Find("S")->value, -5);
  EXPECT_EQ(Ask(code::kErrorMark, "W", out, {-1, NewInt(1)}), 0);
  EXPECT_EQ(trimset->Find("W")->errorMark, 1);
  EXPECT_EQ(Ask(code::kSwitch, "W", out, {-1, NewInt(0)}), 0);
  EXPECT_EQ(Ask(code::kSwitchedOn, "W", out), 0);
  EXPECT_EQ(out, Datum::Int(0));
  EXPECT_EQ(Ask(code::kActionState, "ACT", out, {-1, NewInt(1)}), 0);
  EXPECT_EQ(trimset->FindAction("ACT")->available, 1);
  EXPECT_EQ(Ask(code::kFunctionState, "F", out, {-1, NewInt(0)}), 0);
  EXPECT_EQ(trimset->FindFunction("F")->available, 0);
  EXPECT_EQ(Ask(code::kActionState, "NOPE", out, {-1, NewInt(0)}), 1);
}

// Only a code that hands data over leaves it with the host on success; any
// other code's data is read and left in the buffer, the plug-in's to free
// (the host freeing it would free it twice against a plug-in that frees what
// it owns). Neither shows as a reply in the trace.
TEST_F(Dispatch, OnlyHandedOverDataIsKept) {
  struct Case {
    int32_t code;
    const char* name;
    Datum sent;
    bool handedOver;
    const char* traced;
  } cases[] = {
      {code::kWriteValue, "S", Datum::Int(3), true, "ACTIONDLL(1, 0x40032 WriteValue, \"S\") int 3 (0x3) -> 0 empty"},
      {0x40062, "M", Datum::Int(13), true, "ACTIONDLL(1, 0x40062 Code, \"M\") int 13 (0xD) -> 0 empty"},
      {code::kErrorMark, "W", Datum::Int(1), true, "ACTIONDLL(1, 0x40006 ErrorMark, \"W\") int 1 (0x1) -> 0 empty"},
      {0x40042, "W", Datum::Text("Analog input 1"), false,
       "ACTIONDLL(1, 0x40042 Code, \"W\") text \"Analog input 1\" -> 0 empty"},
      {0x40079, "S", Datum::Names({"Short", "Open"}), false,
       "ACTIONDLL(1, 0x40079 Code, \"S\") text \"Short\\0Open\" -> 0 empty"},
      {0x40036, "S", Datum::Int(1), false, "ACTIONDLL(1, 0x40036 Code, \"S\") int 1 (0x1) -> 0 empty"},
      {0x4007A, "S", Datum::Int(-1), false, "ACTIONDLL(1, 0x4007A Code, \"S\") int -1 (0xFFFFFFFF) -> 0 empty"},
  };
  size_t handedOver = 0, left = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.traced);
    HostBuffer b{c.sent.count, c.sent.Allocate()};
    void* const sent = b.data;
    ASSERT_EQ(ACTIONDLL(1, c.code, c.name, &b), 0);
    (c.handedOver ? handedOver : left) += 1;
    if (c.handedOver) {
      EXPECT_EQ(b.data, nullptr);
    } else {
      EXPECT_EQ(b.data, sent);
      EXPECT_EQ(b.count, c.sent.count);
      std::free(sent);  // the plug-in's
    }
    EXPECT_TRUE(host.GetTrace().Contains(c.traced)) << host.GetTrace().Text();
    EXPECT_EQ(host.Sent().handedOver, handedOver);
    EXPECT_EQ(host.Sent().leftToPlugins, left);
  }
  EXPECT_EQ(trimset->Entry(0x40042, "W")->datum, Datum::Text("Analog input 1"));
  EXPECT_EQ(host.Calls().back().out, Datum{});
}

TEST_F(Dispatch, OtherCodesAreRecordedAndReadBack) {
  Datum out;
  EXPECT_EQ(Ask(0x40062, "M", out, {-1, NewInt(13)}), 0);
  EXPECT_EQ(Ask(0x40062, "M", out, {-1, NewInt(14)}), 0);  // a second write replaces the first
  EXPECT_EQ(Ask(0x40062, "M", out), 0);
  EXPECT_EQ(out, Datum::Int(14));
  EXPECT_EQ(Ask(0x32002, "ANY", out, {4, std::malloc(4)}), 0);
  EXPECT_TRUE(trimset->Entry(0x32002, "ANY")->recorded);
}

TEST_F(Dispatch, UnansweredCodesFailWithTheConfiguredResultAndATraceLine) {
  Datum out;
  EXPECT_EQ(Ask(0x40061, "W", out), 1);
  EXPECT_EQ(Ask(code::kValue, "NOPE", out), 1);
  EXPECT_EQ(Ask(code::kConstant, "NOPE", out), 1);
  EXPECT_EQ(Ask(code::kInstanceLevel, "", out, {0, nullptr}, 3), 1);  // no Trimset there
  host.Options().failure = 3;
  EXPECT_EQ(Ask(0x40061, "W", out), 3);
  EXPECT_TRUE(out.Empty());
  EXPECT_EQ(host.GetTrace().Count("unanswered:"), 5u);
  EXPECT_TRUE(host.GetTrace().Contains("unanswered: unknown variable \"NOPE\""));
  EXPECT_TRUE(host.GetTrace().Contains("ACTIONDLL(1, 0x40030 Value, \"NOPE\") empty -> 1 empty"));
}

TEST_F(Dispatch, QuestionsWithoutAStoredAnswerAreUnansweredAndLeaveTheirDataToThePlugIn) {
  Datum out;
  // Both on a known variable and on the store: never recorded as a write, so
  // the plug-in frees what it sent (a double free under the sanitizers otherwise).
  EXPECT_EQ(Ask(0x40041, "W", out, {-1, NewInt(0)}), 1);
  EXPECT_EQ(Ask(0x40038, "S", out, {-1, NewInt(5)}), 1);
  EXPECT_EQ(Ask(0x40041, "CHANNEL_ITEM", out, {-1, NewInt(0)}), 1);
  EXPECT_EQ(trimset->Entry(0x40041, "W"), nullptr);
  EXPECT_EQ(host.GetTrace().Count("unanswered:"), 3u);
}

TEST_F(Dispatch, OverridesInjectFailuresAndBadShapes) {
  Datum out;
  host.Override(code::kMachineName, "*", 2);
  EXPECT_EQ(Ask(code::kMachineName, "", out), 2);
  host.Override(code::kValue, "W", 0, Datum::Raw(5, "\5\0\1\0\2", 5));
  EXPECT_EQ(Ask(code::kValue, "W", out), 0);
  EXPECT_EQ(out.count, 5);
  EXPECT_EQ(Ask(code::kValue, "S", out), 0);  // other names answer as usual
  EXPECT_EQ(out, Datum::Int(7));
  host.ClearOverrides();
  EXPECT_EQ(Ask(code::kMachineName, "", out), 0);
}

TEST_F(Dispatch, TransmissionNeedsAConnectedMachine) {
  Datum out;
  EXPECT_EQ(Ask(code::kTransmit, "W", out, {-1, NewInt(-1)}), 1);  // instance 1 is a file
  EXPECT_EQ(out, Datum::Int(-1));
  auto machine = std::make_unique<Trimset>(*trimset);
  machine->instance = 8;
  host.Attach(std::move(machine));
  EXPECT_EQ(Ask(code::kMachineState, "", out, {0, nullptr}, 8), 0);
  EXPECT_EQ(out, Datum::Int(0));
  EXPECT_EQ(Ask(code::kTransmit, "W", out, {-1, NewInt(-1)}, 8), 0);
  EXPECT_EQ(Ask(code::kTransmit, "VSYS_RSTMAC", out, {-1, NewInt(-1)}, 8), 0);
  EXPECT_EQ(host.MachineResets(8), 1);
  host.FailMachineReset(8, true);
  EXPECT_EQ(Ask(code::kTransmit, "VSYS_RSTMAC", out, {-1, NewInt(-1)}, 8), code::kTransferError);
  ASSERT_EQ(host.Transmissions().size(), 1u);
  EXPECT_EQ(host.Transmissions()[0].variable, "W");
}

}  // namespace
}  // namespace sis::host

namespace sis::host {
namespace {

// The trace and the record of calls only look on: the same calls get the
// same answers whether lines are kept, printed or neither, and calls recorded
// or not; a trace nobody keeps nor prints holds nothing, a printed one prints
// what a kept one holds.
TEST_F(Dispatch, AnswersDoNotDependOnWhoLooksAtTheCalls) {
  struct Looker {
    const char* what;
    bool keep, echo, record;
  };
  const Looker lookers[] = {
      {"kept and recorded", true, false, true},
      {"nobody", false, false, false},
      {"printed only", false, true, false},
      {"recorded only", false, false, true},
  };
  struct Answer {
    int32_t result;
    Datum reply;
    bool operator==(const Answer&) const = default;
  };
  auto askAll = [this] {
    std::vector<Answer> answers;
    Datum out;
    for (const char* name : {"S", "W", "M", "T", "NOPE"}) {
      const int32_t r = Ask(code::kValue, name, out);
      answers.push_back({r, out});
    }
    const int32_t label = Ask(code::kLabel, "W", out);
    answers.push_back({label, out});
    const int32_t write = Ask(code::kWriteValue, "S", out, {-1, NewInt(7)});
    answers.push_back({write, out});
    return answers;
  };
  std::vector<Answer> expected;
  std::string keptText;
  for (const Looker& l : lookers) {
    SCOPED_TRACE(l.what);
    host.GetTrace().Clear();
    host.GetTrace().Keep(l.keep);
    std::ostringstream printed;
    host.GetTrace().Echo(l.echo ? &printed : nullptr);
    host.Options().recordCalls = l.record;
    const size_t recordedBefore = host.Calls().size();
    const std::vector<Answer> answers = askAll();
    if (expected.empty()) {
      expected = answers;
      keptText = host.GetTrace().Text();
      ASSERT_FALSE(keptText.empty());
    }
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(host.GetTrace().Size() != host.GetTrace().First(), l.keep);
    if (l.echo) {
      EXPECT_EQ(printed.str(), keptText);
    }
    EXPECT_EQ(host.Calls().size() - recordedBefore, l.record ? answers.size() : 0u);
    if (l.record) {
      EXPECT_EQ(host.Calls().back().in, Datum::Int(7));
    }
  }
  host.GetTrace().Echo(nullptr);
}

}  // namespace
}  // namespace sis::host
