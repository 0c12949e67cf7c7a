// Trimset data access: what each operation sends, how it checks the reply,
// what it keeps, what it frees and which message a failure shows.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "live_heap.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/trimset_access.h"
#include "sis/platform/text.h"

namespace sis::testing {
namespace {

// Every operation runs on instance 9, which each sent call is checked against.
class Access : public FrameworkTest {
 protected:
  TrimsetAccess access{link, 9};
};

// Items are comma-joined, so {"A", "B"} gives "A,B"; an empty first item adds no comma, so {"",
// "B"} gives "B".
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

template <class T>
std::string JoinNumbers(const std::vector<T>& items) {
  std::vector<std::string> texts;
  for (T v : items) texts.push_back(std::to_string(v));
  return Join(texts);
}

// The bytes of the text without its terminating NUL.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Chooses which reply shapes an operation is tried with.
enum class Kind { Int, Text, Words, Longs };

// A silent operation shows no box when it fails; every other one shows exactly one.
struct Operation {
  const char* name;
  int32_t code;
  Kind kind;
  bool silent;
  std::string good;     // out-value after the good reply
  std::string untouched;  // out-value after a failure
  // Runs the operation on a preset out-value, returns the result and the out-value.
  std::function<bool(const TrimsetAccess&, std::string&)> run;
};

struct Shape {
  const char* what;
  Reply reply;
  int32_t failure;  // 0: accepted; else the code the message is built from
};

// Each kind has one good reply and some malformed ones; a failure of -1 expects the internal error
// text.
std::vector<Shape> ShapesOf(Kind kind) {
  switch (kind) {
    case Kind::Int:
      return {{"good", Reply::Int(7), 0},
              {"count 4 instead of -1", Reply::RawBytes(4, {7, 0, 0, 0}), -1},
              {"no data", Reply::RawBytes(-1, {}), -1},
              {"failing code", Reply::Fail(code::kTargetError), code::kTargetError}};
    case Kind::Text:
      return {{"good", Reply::Text("Label"), 0},
              {"no NUL", Reply::RawBytes(3, Bytes("abc")), -1},
              {"count 0", Reply::RawBytes(0, {}), -1},
              {"an integer", Reply::Int(7), -1},
              {"failing code", Reply::Fail(code::kTargetError), code::kTargetError}};
    case Kind::Words:
      // A good table's first word is its size in bytes, so Words({0, 1, 2}) reads back as "6,1,2"
      // and a first word of 8 for 6 bytes is refused.
      return {{"good", Reply::Words({0, 1, 2}), 0},
              {"5 bytes", Reply::RawBytes(5, {5, 0, 1, 0, 2}), -1},
              {"first word not the count", Reply::RawBytes(6, {8, 0, 1, 0, 2, 0}), -1},
              {"single value", Reply::Int(7), -1},
              {"failing code", Reply::Fail(code::kTargetError), code::kTargetError}};
    case Kind::Longs:
      // Longs({0, 1}) reads back as "8,1", the first long being the byte count 8.
      return {{"good", Reply::Longs({0, 1}), 0},
              {"6 bytes", Reply::RawBytes(6, {6, 0, 0, 0, 1, 0}), -1},
              {"first long not the count", Reply::RawBytes(8, {16, 0, 0, 0, 1, 0, 0, 0}), -1},
              {"failing code", Reply::Fail(code::kTargetError), code::kTargetError}};
  }
  // This return is reached by no enumerator; it keeps every path of the function returning a
  // value.
  return {};
}

// An operation with one integer result; 4242 stands for "no value".
Operation IntOp(const char* name, int32_t code, bool silent,
                std::function<std::optional<int32_t>(const TrimsetAccess&)> op) {
  // A good reply of 7 gives "7"; a failure leaves "4242".
  return {name, code, Kind::Int, silent, "7", "4242", [op](const TrimsetAccess& a, std::string& out) {
            const auto v = op(a);
            out = std::to_string(v.value_or(4242));
            return v.has_value();
          }};
}

Operation TextOp(const char* name, int32_t code, std::function<std::optional<std::string>(const TrimsetAccess&)> op) {
  // A failure leaves "keep"; text reads are not silent, so a failure also shows its box.
  return {name, code, Kind::Text, false, "Label", "keep", [op](const TrimsetAccess& a, std::string& out) {
            const auto t = op(a);
            out = t.value_or("keep");
            return t.has_value();
          }};
}

// Every operation is tried with every shape of its kind, checking the result, the out-value and
// the boxes shown.
TEST_F(Access, EveryReadChecksItsReplyShapeAndReactsToFailureAsItsCodeSays) {
  const std::vector<Operation> operations = {
      IntOp("ReadConstant", code::kConstant, true,
            [](const TrimsetAccess& a) { return a.ReadConstant("MIN_CMDPREL"); }),
      IntOp("ReadVariableId", code::kVariableId, false,
            [](const TrimsetAccess& a) { return a.ReadVariableId("VAR"); }),
      IntOp("ReadValue", code::kValue, false, [](const TrimsetAccess& a) { return a.ReadValue("VAR"); }),
      IntOp("ValuePresent", code::kValuePresent, false,
            [](const TrimsetAccess& a) { return a.ValuePresent("VAR"); }),
      IntOp("ReadAttributes", code::kAttributes, false,
            [](const TrimsetAccess& a) { return a.ReadAttributes("VAR"); }),
      IntOp("ReadProperty", code::kCategory, false,
            [](const TrimsetAccess& a) { return a.ReadProperty(code::kCategory, "VAR"); }),
      IntOp("ReadLevel", code::kInstanceLevel, false, [](const TrimsetAccess& a) { return a.ReadLevel(); }),
      IntOp("ReadMachineState", code::kMachineState, false,
            [](const TrimsetAccess& a) { return a.ReadMachineState(); }),
      IntOp("ReadClock", code::kClock, false,
            [](const TrimsetAccess& a) -> std::optional<int32_t> {
              const auto ms = a.ReadClock();
              if (!ms) return std::nullopt;
              // The unsigned clock is narrowed so it fits the integer operation; 7 stays 7.
              return static_cast<int32_t>(*ms);
            }),
      {"QueryNumber", code::kQueryNumber, Kind::Int, false, "7", "5",
       [](const TrimsetAccess& a, std::string& out) {
         const auto v = a.QueryNumber(5);
         // The fallback is the sent number, so a failure leaves "5".
         out = std::to_string(v.value_or(5));
         return v.has_value();
       }},
      {"ReadSwitchedOn", code::kSwitchedOn, Kind::Int, false, "on", "off",
       [](const TrimsetAccess& a, std::string& out) {
         const auto on = a.ReadSwitchedOn("MAP");
         out = on.value_or(false) ? "on" : "off";
         return on.has_value();
       }},
      {"ReadAxes", code::kAxes, Kind::Int, false, "0/7", "9/9",
       [](const TrimsetAccess& a, std::string& out) {
         const auto read = a.ReadAxes("MAP");
         const MapAxes axes = read.value_or(MapAxes{9, 9});
         // An integer 7 has a high half of 0 and a low half of 7, giving "0/7".
         out = std::to_string(axes.high) + "/" + std::to_string(axes.low);
         return read.has_value();
       }},
      {"ActionKnown", code::kActionKnown, Kind::Int, true, "", "",
       [](const TrimsetAccess& a, std::string&) { return a.ActionKnown("ACT"); }},
      {"FunctionKnown", code::kFunctionKnown, Kind::Int, true, "", "",
       [](const TrimsetAccess& a, std::string&) { return a.FunctionKnown("FN"); }},
      TextOp("ReadLabel", code::kLabel, [](const TrimsetAccess& a) { return a.ReadLabel("TAB"); }),
      TextOp("ReadActionTable", code::kActionTable,
             [](const TrimsetAccess& a) { return a.ReadActionTable("ACT"); }),
      TextOp("ReadErrorText", code::kErrorText,
             [](const TrimsetAccess& a) -> std::optional<std::string> {
               const auto wide = a.ReadErrorText("TAB");
               if (!wide) return std::nullopt;
               return WideToUtf8(*wide);
             }),
      {"ListVariables", code::kVariableList, Kind::Text, true, "Label", "",
       [](const TrimsetAccess& a, std::string& out) {
         const auto names = a.ListVariables();
         // A good text reply gives the single name "Label", and a failure gives an empty join.
         out = Join(names.value_or(std::vector<std::string>{}));
         return names.has_value();
       }},
      {"ReadWordTable", code::kValue, Kind::Words, false, "6,1,2", "9,9",
       [](const TrimsetAccess& a, std::string& out) {
         const auto t = a.ReadWordTable("TAB");
         out = JoinNumbers(t.value_or(WordTable{9, 9}));
         return t.has_value();
       }},
      {"ReadLongTable", code::kValue, Kind::Longs, false, "8,1", "9,9",
       [](const TrimsetAccess& a, std::string& out) {
         const auto t = a.ReadLongTable("TAB");
         out = JoinNumbers(t.value_or(LongTable{9, 9}));
         return t.has_value();
       }},
  };
  for (const auto& op : operations) {
    for (const auto& shape : ShapesOf(op.kind)) {
      SCOPED_TRACE(std::string(op.name) + ", " + shape.what);
      // Each answer replaces the one set for this code in the shape before.
      host.Answer(op.code, shape.reply);
      ui.events.clear();
      std::string out;
      const bool ok = op.run(access, out);
      EXPECT_EQ(ok, shape.failure == 0);
      EXPECT_EQ(out, shape.failure == 0 ? op.good : op.untouched);
      std::vector<std::string> expected;
      // Only a failure of a non-silent operation shows a box, one per failure.
      if (shape.failure != 0 && !op.silent) {
        expected.push_back(ErrorBox(shape.failure == -1 ? kInternalText : kTargetText));
      }
      EXPECT_EQ(Boxes(), expected);
    }
  }
}

TEST_F(Access, ClockPastTwoToTheThirtyOneReadsUnsigned) {
  host.Answer(code::kClock, Reply::Int(-16));
  // The integer -16 read as unsigned is 0xFFFFFFF0.
  EXPECT_EQ(access.ReadClock(), std::optional<uint32_t>(0xFFFFFFF0u));
}

TEST_F(Access, KnownTestsAreTrueOnlyForANonZeroAnswer) {
  host.Answer(code::kActionKnown, Reply::Int(0));
  host.Answer(code::kFunctionKnown, Reply::Int(0));
  EXPECT_FALSE(access.ActionKnown("ACT"));
  EXPECT_FALSE(access.FunctionKnown("FN"));
  host.Answer(code::kSwitchedOn, Reply::Int(0));
  // A zero answer gives a value of false, not an empty result.
  EXPECT_EQ(access.ReadSwitchedOn("MAP"), std::optional<bool>(false));
}

TEST_F(Access, EachOperationSendsItsCodeNameAndData) {
  struct Case {
    const char* what;
    std::function<void(const TrimsetAccess&)> run;
    int32_t code;
    std::string name;
    int32_t count;
    std::vector<uint8_t> bytes;
  };
  // An integer is expected as its four bytes in memory order.
  auto intBytes = [](int32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  const Case cases[] = {
      {"label asks with the integer 0",
       [](const TrimsetAccess& a) { a.ReadLabel("TAB"); },
       code::kLabel, "TAB", -1, intBytes(0)},
      {"query number",
       [](const TrimsetAccess& a) { a.QueryNumber(5); },
       code::kQueryNumber, "", -1, intBytes(5)},
      {"name of an identifier",
       [](const TrimsetAccess& a) { a.ReadVariableName(77); },
       code::kNameOfId, "", -1, intBytes(77)},
      {"value read sends nothing",
       [](const TrimsetAccess& a) { a.ReadValue("VAR"); },
       code::kValue, "VAR", 0, {}},
      {"word table, word 0 as it stands", [](const TrimsetAccess& a) { a.WriteWordTable({4, 1, 2}, "TAB"); },
       code::kWriteValue, "TAB", 6, {4, 0, 1, 0, 2, 0}},
      {"empty word table", [](const TrimsetAccess& a) { a.WriteWordTable({}, "TAB"); }, code::kWriteValue, "TAB", 0,
       {}},
      {"text with its NUL", [](const TrimsetAccess& a) { a.WriteText("ab", "TXT"); }, code::kWriteValue, "TXT", 3,
       {'a', 'b', 0}},
      {"error mark", [](const TrimsetAccess& a) { a.WriteProperty(code::kErrorMark, "TAB", 1); }, code::kErrorMark,
       "TAB", -1, intBytes(1)},
      {"single value as one integer", [](const TrimsetAccess& a) { a.WriteValue("VAR", 0x8000); },
       code::kWriteValue, "VAR", -1, intBytes(0x8000)},
      {"transmit", [](const TrimsetAccess& a) { a.Transmit("TAB"); }, code::kTransmit, "TAB", -1, intBytes(-1)},
      {"action state", [](const TrimsetAccess& a) { a.SetActionState("ACT", 0); }, code::kActionState, "ACT", -1,
       intBytes(0)},
      {"function state", [](const TrimsetAccess& a) { a.SetFunctionState("FN", 1); }, code::kFunctionState, "FN", -1,
       intBytes(1)},
      {"save veto", [](const TrimsetAccess& a) { a.VetoSave(); }, code::kVetoSave, "", -1, intBytes(-3)},
      {"action finished", [](const TrimsetAccess& a) { a.ActionFinished("ACT"); }, code::kActionFinished, "ACT", 0, {}},
      {"operation without data", [](const TrimsetAccess& a) { a.Operate(code::kMotorOp1, "RCO"); }, code::kMotorOp1,
       "RCO", 0, {}},
  };
  host.Answer(code::kWriteValue, Reply::Ok());
  host.Answer(code::kErrorMark, Reply::Ok());
  host.Answer(code::kTransmit, Reply::Ok());
  host.Answer(code::kActionState, Reply::Ok());
  host.Answer(code::kFunctionState, Reply::Ok());
  host.Answer(code::kActionFinished, Reply::Text("whatever"));  // freed unread
  host.Answer(code::kMotorOp1, Reply::Text("whatever"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.ClearCalls();
    c.run(access);
    ASSERT_FALSE(host.calls.empty());
    // Only the first host call of each operation is checked.
    const HostCall& call = host.calls.front();
    EXPECT_EQ(call.code, c.code);
    EXPECT_EQ(call.name, c.name);
    EXPECT_EQ(call.instance, 9);
    EXPECT_EQ(call.sentCount, c.count);
    EXPECT_EQ(call.sent, c.bytes);
  }
}

// Data handed over is the host's when it answers 0; otherwise the operation
// frees it (the sanitizer build reports a leak or a double free).
TEST_F(Access, HandedOverDataIsFreedWhenTheHostRefusesIt) {
  struct Case {
    const char* what;
    int32_t code;
    std::function<bool(const TrimsetAccess&)> run;
  };
  const Case cases[] = {
      {"word table", code::kWriteValue, [](const TrimsetAccess& a) { return a.WriteWordTable({6, 1, 2}, "TAB"); }},
      {"text", code::kWriteValue, [](const TrimsetAccess& a) { return a.WriteText("text", "TXT"); }},
      {"switch", code::kSwitch, [](const TrimsetAccess& a) { return a.WriteProperty(code::kSwitch, "VAR", 1); }},
      {"transmit", code::kTransmit, [](const TrimsetAccess& a) { return a.Transmit("TAB"); }},
      {"action state", code::kActionState, [](const TrimsetAccess& a) { return a.SetActionState("ACT", 1); }},
      {"function state", code::kFunctionState, [](const TrimsetAccess& a) { return a.SetFunctionState("FN", 1); }},
      {"save veto", code::kVetoSave, [](const TrimsetAccess& a) { return a.VetoSave(); }},
  };
  // A refusal that still carries a reply block.
  Reply refusedWithBlock = Reply::Text("left by the host");
  refusedWithBlock.result = code::kTransferError;
  for (const auto& c : cases) {
    // Each write is tried accepted, refused without data and refused with a block; every refusal
    // shows the transfer error box once.
    for (const auto& [answer, accepted] : {std::pair{Reply::Ok(), true},
                                           std::pair{Reply::Fail(code::kTransferError), false},
                                           std::pair{refusedWithBlock, false}}) {
      SCOPED_TRACE(std::string(c.what) + (accepted ? " accepted" : " refused"));
      host.Answer(c.code, answer);
      ui.events.clear();
      EXPECT_EQ(c.run(access), accepted);
      EXPECT_EQ(Boxes(), accepted ? std::vector<std::string>{} : std::vector<std::string>{ErrorBox(kTransferText)});
    }
  }
}

// Data sent with a code that does not hand it over stays the plug-in's
// whatever the host answers: sending it many times leaves the heap where it
// was. A code handed over and accepted is the host's (the test host frees it;
// freeing it here too is a double free).
TEST_F(Access, DataTheCodeDoesNotHandOverIsFreedWhateverTheAnswer) {
  // Three of the plug-in's own codes whose sent data stays with the plug-in.
  static constexpr code::SentData kOwn[] = {{code::kChannelText, code::Sent::Kept},
                                           {code::kAttachStateTexts, code::Sent::Kept},
                                           {code::kRemoveStateTexts, code::Sent::Kept}};
  link.DeclareOwnCodes(kOwn);
  struct Case {
    const char* what;
    int32_t code;
    std::function<void(const TrimsetAccess&)> run;
  };
  // 300 characters plus their NUL make the 301 bytes sent.
  const std::string texts(300, 'x');
  const Case cases[] = {
      {"text attribute", code::kChannelText,
       [&](const TrimsetAccess& a) { a.SendBytes(code::kChannelText, "W7", texts.c_str(), 301); }},
      {"state texts", code::kAttachStateTexts,
       [&](const TrimsetAccess& a) { a.SendBytes(code::kAttachStateTexts, "KEY", texts.c_str(), 301); }},
      {"one integer", code::kRemoveStateTexts,
       [](const TrimsetAccess& a) { a.WriteProperty(code::kRemoveStateTexts, "KEY", -1); }},
      {"a code in no list", 0x4ABCD, [](const TrimsetAccess& a) { a.WriteProperty(0x4ABCD, "VAR", 1); }},
      {"handed over", code::kErrorMark, [](const TrimsetAccess& a) { a.WriteProperty(code::kErrorMark, "TAB", 1); }},
      {"question", code::kLabel, [](const TrimsetAccess& a) { a.ReadLabel("TAB"); }},
  };
  Reply refusedWithBlock = Reply::Text("left by the host");
  refusedWithBlock.result = code::kTransferError;
  for (const auto& c : cases) {
    for (const auto& answer : {Reply::Ok(), Reply::Text("a reply"), Reply::Fail(code::kTransferError),
                               refusedWithBlock}) {
      // A code that hands data over has no reply: one at the address the host
      // just freed could not be told from the block it keeps.
      if (c.code == code::kErrorMark && answer.result == 0 && answer.shape != Reply::Shape::Empty) continue;
      SCOPED_TRACE(std::string(c.what) + " answered " + std::to_string(answer.result));
      host.Answer(c.code, answer);
      c.run(access);  // once before measuring: the box texts and the call records settle
      host.ClearCalls();
      ui.events.clear();
      const size_t before = LiveHeapBytes();
      for (int i = 0; i < 200; ++i) {
        c.run(access);
        host.ClearCalls();
        ui.events.clear();
      }
      // 200 blocks of 301 bytes kept would be 60,000 bytes.
      const size_t after = LiveHeapBytes();
      EXPECT_LT(after, before + 4096) << after - before << " bytes more";
    }
  }
}

TEST_F(Access, EachCodeSendsDataToTheOwnerItsListSays) {
  // 0x40072 is handed over only once an own list says so.
  static constexpr code::SentData kOwn[] = {{code::kChannelText, code::Sent::Kept}, {0x40072, code::Sent::HandedOver}};
  struct Case {
    int32_t code;
    code::Sent withOwnList;
    code::Sent withoutOwnList;
  } cases[] = {
      {code::kWriteValue, code::Sent::HandedOver, code::Sent::HandedOver},
      {code::kRegister, code::Sent::HandedOver, code::Sent::HandedOver},
      {code::kQueryNumber, code::Sent::Kept, code::Sent::Kept},
      {code::kChannelText, code::Sent::Kept, code::Sent::Kept},
      {0x40072, code::Sent::HandedOver, code::Sent::Kept},  // a plug-in's own code handed over
      {0x4ABCD, code::Sent::Kept, code::Sent::Kept},       // in no list: stays the plug-in's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Without an own list, 0x40072 stays with the plug-in; the host's standard codes keep their
    // fate either way.
    EXPECT_EQ(link.SentFate(c.code), c.withoutOwnList);
    EXPECT_EQ(SentFate(c.code, kOwn), c.withOwnList);
  }
  link.DeclareOwnCodes(kOwn);
  // After the declaration the link answers as the static lookup with the list did.
  for (const auto& c : cases) EXPECT_EQ(link.SentFate(c.code), c.withOwnList) << c.code;
}

TEST_F(Access, VariableNameFallsBackOnTheListOfAllNames) {
  struct Case {
    const char* what;
    Reply byId;
    Reply list;
    int32_t sought;
    const char* found;  // null: not found
  };
  // The name is asked by identifier first; when that fails or its reply has no NUL, the list is
  // walked asking each name's identifier. A list without its final NUL finds nothing, even though
  // C is in it.
  const Case cases[] = {
      {"asked directly", Reply::Text("DIRECT_0"), Reply::Fail(1), 7, "DIRECT_0"},
      {"direct fails, found in the list", Reply::Fail(1), Reply::RawBytes(6, Bytes(std::string("A\0B\0C\0", 6))), 7,
       "C"},
      {"direct reply without NUL", Reply::RawBytes(2, Bytes("XY")), Reply::RawBytes(6, Bytes(std::string("A\0B\0C\0", 6))),
       5, "B"},
      {"not in the list", Reply::Fail(1), Reply::RawBytes(6, Bytes(std::string("A\0B\0C\0", 6))), 99, nullptr},
      {"an unreadable identifier matches nothing", Reply::Fail(1),
       Reply::RawBytes(6, Bytes(std::string("A\0B\0C\0", 6))), -1, nullptr},
      {"list refused", Reply::Fail(1), Reply::Fail(2), 7, nullptr},
      {"list without final NUL", Reply::Fail(1), Reply::RawBytes(5, Bytes(std::string("A\0B\0C", 5))), 7, nullptr},
  };
  // The identifier of A cannot be read, so A matches no sought number, -1 included.
  host.Answer(code::kVariableId, "A", Reply::Fail(code::kDataError));
  host.Answer(code::kVariableId, "B", Reply::Int(5));
  host.Answer(code::kVariableId, "C", Reply::Int(7));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.Answer(code::kNameOfId, c.byId);
    host.Answer(code::kVariableList, c.list);
    ui.events.clear();
    const auto name = access.ReadVariableName(c.sought);
    EXPECT_EQ(name.has_value(), c.found != nullptr);
    EXPECT_EQ(name.value_or("keep"), c.found ? c.found : "keep");
    EXPECT_TRUE(ui.events.empty());  // silent, also in the walk
  }
}

// AttributeClass gives 0 for an unknown variable. Otherwise 0x40000000 alone gives -1 and
// 0x80000000 alone gives 1, other low bits being ignored. With the second argument true, the bit
// 0x08000000 turns a tunable 1 into -1. Both class bits together give 0.
TEST_F(Access, AttributeClassNeedsTheVariableAndMasksItsBits) {
  struct Case {
    const char* what;
    Reply exists;
    Reply bits;
    int32_t first;
    int32_t second;
    size_t boxes;
  };
  const Case cases[] = {
      {"unknown variable", Reply::Fail(1), Reply::Int(0x40000000), 0, 0, 0},
      {"existence reply without data", Reply::RawBytes(-1, {}), Reply::Int(0x40000000), 0, 0, 0},
      {"read only", Reply::Int(3), Reply::Int(0x40000000), -1, -1, 0},
      {"tunable, other bits ignored", Reply::Int(3), Reply::Int(static_cast<int32_t>(0x80000F0Fu)), 1, 1, 0},
      {"tunable with error mark", Reply::Int(3), Reply::Int(static_cast<int32_t>(0x88000000u)), 1, -1, 0},
      {"two classes together", Reply::Int(3), Reply::Int(static_cast<int32_t>(0xC0000000u)), 0, 0, 0},
      {"unreadable bits: 0x20000000 assumed", Reply::Int(3), Reply::Fail(2), 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.Answer(code::kVariableId, c.exists);
    host.Answer(code::kAttributes, c.bits);
    ui.events.clear();
    EXPECT_EQ(access.AttributeClass("TAB", false), c.first);
    EXPECT_EQ(access.AttributeClass("TAB", true), c.second);
    EXPECT_EQ(Boxes().size(), c.boxes);
  }
}

TEST_F(Access, AxesSplitIntoASignedHighHalfAndALowHalfWithFfffAsMinusOne) {
  const struct {
    uint32_t word;
    int32_t high;
    int32_t low;
  } cases[] = {{0x00030005u, 3, 5}, {0xFFFF0005u, -1, 5}, {0x0003FFFFu, 3, -1}, {0x8000FFFEu, -32768, 0xFFFE}};
  for (const auto& c : cases) {
    host.Answer(code::kAxes, Reply::Int(static_cast<int32_t>(c.word)));
    const auto axes = access.ReadAxes("MAP");
    ASSERT_TRUE(axes);
    EXPECT_EQ(axes->high, c.high) << std::hex << c.word;
    EXPECT_EQ(axes->low, c.low) << std::hex << c.word;
  }
}

TEST_F(Access, RawValueIsHandedOverAsItCame) {
  // The count 3 is kept as the host gave it, though only two bytes are compared.
  host.Answer(code::kValue, Reply::RawBytes(3, Bytes("ab")));  // count as given, no NUL check here
  const auto raw = access.ReadRawValue("RULES");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->count(), 3);
  EXPECT_EQ(std::memcmp(raw->data(), "ab", 2), 0);

  // A count of 5 with no data is an internal error; a failing code shows the target error.
  for (const auto& [reply, text] : {std::pair{Reply::RawBytes(5, {}), kInternalText},
                                    std::pair{Reply::Fail(code::kTargetError), kTargetText}}) {
    ui.events.clear();
    host.Answer(code::kValue, reply);
    EXPECT_FALSE(access.ReadRawValue("RULES"));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorBox(text)});
  }
}

TEST_F(Access, MachineNameKeepsTheLastGoodName) {
  // A new access on instance 12 has no stored name, so the default "Machine" is returned.
  TrimsetAccess fresh(link, 12);
  host.Answer(code::kMachineName, Reply::Fail(code::kDataError));
  EXPECT_EQ(fresh.MachineName(), L"Machine");
  EXPECT_TRUE(ui.events.empty());  // asked silently

  // The stored name is read with a message on failure...
  EXPECT_FALSE(fresh.ReadMachineName());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MSGBOX error Machine\nAction canceled\nDll data error"});
  // The name is stored by the good read and returned converted to wide text.
  host.Answer(code::kMachineName, Reply::Text("Bench \xE9t\xE9"));  // ANSI text, shown wide
  EXPECT_TRUE(fresh.ReadMachineName());
  // ... and kept while the host refuses or answers badly.
  for (const Reply& bad : {Reply::Fail(2), Reply::RawBytes(3, Bytes("abc"))}) {
    host.Answer(code::kMachineName, bad);
    EXPECT_EQ(fresh.MachineName(), L"Bench \u00e9t\u00e9");
  }
  host.Answer(code::kMachineName, Reply::Text("Rig"));
  // A later good answer replaces the stored name, and a refusal after it keeps the new one.
  EXPECT_EQ(fresh.MachineName(), L"Rig");
  host.Answer(code::kMachineName, Reply::Fail(2));
  EXPECT_EQ(fresh.MachineName(), L"Rig");
}

}  // namespace
}  // namespace sis::testing
