// libFuzzer target: the Trimset data access operations against a host whose
// every answer comes from the input, whatever its shape: wrong counts, texts
// without their NUL, tables whose length word lies, integers without data.
//   input: steps, each an operation byte, then the replies to the calls the
//          operation makes, each: result byte, shape byte, then its data
//   shape % 4: 0 a block of `length` bytes (length byte first), 1 an integer
//              (count -1, four bytes), 2 any count without data, 3 nothing
//              left in the buffer
// A read that succeeds must hold what its shape promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework_bench.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/trimset_access.h"

namespace {

using sis::testing::Reply;
namespace code = sis::code;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  std::vector<uint8_t> Bytes(size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The next reply of the input; once it is used up, every call fails.
Reply NextReply(Input& in) {
  if (in.Empty()) return Reply::Fail(code::kDataError);
  static const int32_t kResults[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, -1};
  const int32_t result = kResults[in.Byte() % 10];
  Reply reply;
  switch (in.Byte() % 4) {
    case 0: {
      auto bytes = in.Bytes(in.Byte());
      const auto count = static_cast<int32_t>(bytes.size());
      reply = Reply::RawBytes(count, std::move(bytes));
      break;
    }
    case 1: reply = Reply::Int(in.Int()); break;
    case 2: reply = Reply::RawBytes(in.Int(), {}); break;
    default: break;
  }
  reply.result = result;
  return reply;
}

template <class Table>
void CheckTable(const std::optional<Table>& table, size_t element) {
  if (table && (table->empty() || static_cast<size_t>(static_cast<uint32_t>((*table)[0])) != table->size() * element)) {
    std::abort();
  }
}

using Operation = std::function<void(sis::TrimsetAccess&)>;

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      [](auto& a) { (void)a.ReadConstant("K"); },
      [](auto& a) { (void)a.VariableExists("V"); },
      [](auto& a) { (void)a.ReadVariableId("V"); },
      [](auto& a) { (void)a.ReadVariableName(7); },
      [](auto& a) { (void)a.ListVariables(); },
      [](auto& a) { (void)a.ReadValue("V"); },
      [](auto& a) { CheckTable(a.ReadWordTable("T"), 2); },
      [](auto& a) { CheckTable(a.ReadLongTable("T"), 4); },
      [](auto& a) {
        const auto raw = a.ReadRawValue("T");
        if (raw && !raw->HasData()) std::abort();
      },
      [](auto& a) { (void)a.ValuePresent("V"); },
      [](auto& a) { (void)a.ReadAttributes("V"); },
      [](auto& a) { (void)a.AttributeClass("V", true); },
      [](auto& a) { (void)a.ReadProperty(code::kCategory, "V"); },
      [](auto& a) { (void)a.ReadSwitchedOn("V"); },
      [](auto& a) { (void)a.ReadAxes("M"); },
      [](auto& a) { (void)a.ReadLabel("V"); },
      [](auto& a) { (void)a.QueryText(code::kChannelUse, "V", 0); },
      [](auto& a) { (void)a.QueryInt(code::kBreakpointValue, "V", 3); },
      [](auto& a) { (void)a.ReadErrorText("V"); },
      [](auto& a) { (void)a.ReadTextProperty(code::kComment, "V"); },
      [](auto& a) {
        const auto range = a.ReadValueRange("V");
        if (range && range->low > range->high) std::abort();
      },
      [](auto& a) { (void)a.FormatValue("V", 12); },
      [](auto& a) { (void)a.FormatSingleValue("V", 12); },
      [](auto& a) {
        const int32_t question[3] = {1, 2, 3};
        (void)a.QueryBytesText(code::kFormatValue, "V", question, sizeof question);
      },
      [](auto& a) {
        const int32_t question[2] = {1, 2};
        (void)a.QueryBytesInt(code::kEditMap, "M", question, sizeof question);
      },
      [](auto& a) { (void)a.ReadLines(code::kReadTitleLines, "V"); },
      [](auto& a) { CheckTable(a.ReadWordTableWith(code::kMapOwnTable, "M"), 2); },
      [](auto& a) { (void)a.ReadActionTable("ACT"); },
      [](auto& a) { (void)a.ReadActionText("ACT"); },
      [](auto& a) { (void)a.ActionKnown("ACT"); },
      [](auto& a) { (void)a.ReadLevel(); },
      [](auto& a) { (void)a.ReadMachineState(); },
      [](auto& a) { (void)a.ReadClock(); },
      [](auto& a) { (void)a.ReadMachineName(); },
      [](auto& a) { (void)a.MachineName(); },
      [](auto& a) { (void)a.QueryNumber(5); },
      [](auto& a) { (void)a.WriteWordTable(sis::WordTable{6, 1, 2}, "T"); },
      [](auto& a) { (void)a.WriteText("text", "V"); },
      [](auto& a) { (void)a.WriteLines(code::kWriteTitleLines, "V", {"a", "", "b"}); },
      [](auto& a) { (void)a.WriteProperty(code::kSwitch, "V", 1); },
      [](auto& a) { (void)a.Transmit("V"); },
      [](auto& a) { a.ActionFinished("ACT"); },
      [](auto& a) { a.ShowTableError("T", 0); },
  };
  return ops;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* bench = new sis::fuzz::FrameworkBench();
  Input in(data, size);
  bench->host.hook = [&in](const sis::testing::HostCall&, Reply& reply) {
    reply = NextReply(in);
    return true;
  };
  sis::TrimsetAccess access(bench->link, 9);
  const auto& ops = Operations();
  while (!in.Empty()) ops[in.Byte() % ops.size()](access);
  bench->host.hook = nullptr;
  bench->host.ClearCalls();
  return 0;
}
