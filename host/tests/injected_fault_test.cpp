// Malformed replies stay inside what the host allocated, and fault words read
// back as they are printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "sis/host/injected_fault.h"

namespace sis::host {
namespace {

using K = InjectedFault::Kind;

// Each row fills a well-formed reply into an empty buffer, applies one malformation and checks the
// count, whether data is null and the leading bytes. For example, Words {6, 1, 2} with
// WrongFirstWord keeps count 6 but reads 8 first, and Longs {8, 1} reads 12 first.
TEST(InjectedFault, MalformsEachShapeAsNamed) {
  struct Case {
    Datum reply;
    ReplyShape shape;
    K kind;
    int32_t count;           // after
    bool nullData;
    std::string bytes;       // the block's first `count` bytes after, when not null
  };
  const Case cases[] = {
      {Datum::Int(7), ReplyShape::Int, K::WrongCount, 4, false, std::string("\x07\0\0\0", 4)},
      {Datum::Int(7), ReplyShape::Int, K::NullData, -1, true, ""},
      {Datum::Text("ab"), ReplyShape::Text, K::WrongCount, 2, false, "ab"},
      {Datum::Text("ab"), ReplyShape::Text, K::MissingNul, 3, false, "abX"},
      {Datum::Text(""), ReplyShape::Text, K::WrongCount, 2, false, std::string("\0\0", 2)},
      {Datum::Words({6, 1, 2}), ReplyShape::Words, K::WrongFirstWord, 6, false, std::string("\x08\0\x01\0\x02\0", 6)},
      {Datum::Words({6, 1, 2}), ReplyShape::Words, K::WrongCount, 5, false, std::string("\x06\0\x01\0\x02", 5)},
      {Datum::Longs({8, 1}), ReplyShape::Longs, K::WrongFirstWord, 8, false, std::string("\x0c\0\0\0\x01\0\0\0", 8)},
      {Datum::Words({6, 1, 2}), ReplyShape::Words, K::NullData, 6, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ShapeName(c.shape)) + " " + DescribeFault({1, c.kind, 0}));
    EXPECT_EQ(ClassifyReply(c.reply, false), c.shape);
    HostBuffer io{0, nullptr};
    c.reply.Fill(io);
    Malform(c.kind, c.shape, io);
    EXPECT_EQ(io.count, c.count);
    EXPECT_EQ(io.data == nullptr, c.nullData);
    if (io.data != nullptr) {
      // Only c.bytes.size() bytes are compared, because the MissingNul row leaves "abX" with no
      // terminator to stop at.
      EXPECT_EQ(std::string(static_cast<const char*>(io.data), c.bytes.size()), c.bytes);
    }
    std::free(io.data);
  }
}

// Here the block is the plug-in's own stack integer. WrongCount is the only malformation offered,
// and a NullData request leaves the pointer as it was, so that block is neither replaced nor lost.
TEST(InjectedFault, AnIntegerWrittenInPlaceKeepsThePluginsBlock) {
  int32_t own = 5;
  HostBuffer io{-1, &own};
  EXPECT_EQ(MalformationsFor(ReplyShape::IntInPlace), std::vector<K>{K::WrongCount});
  Malform(K::NullData, ReplyShape::IntInPlace, io);
  EXPECT_EQ(io.data, &own);
}

TEST(InjectedFault, CommandLineFormsReadBackAndBadOnesAreRefused) {
  for (const InjectedFault& f : {InjectedFault{3, K::Result, -1}, InjectedFault{12, K::NullData, 0},
                                 InjectedFault{1, K::WrongFirstWord, 0}, InjectedFault{7, K::MissingNul, 0}}) {
    InjectedFault back;
    ASSERT_TRUE(ParseFaultText(FaultText(f), back)) << FaultText(f);
    EXPECT_EQ(back, f);
  }
  // Refused forms include an index of 0 or one that is not a number, a result with no value or
  // with value 0, a value after a kind other than result, and an unknown kind.
  for (const char* bad : {"", "3", "0:null-data", "x:result:1", "3:result", "3:result:0", "3:null-data:2", "3:other"}) {
    InjectedFault f;
    EXPECT_FALSE(ParseFaultText(bad, f)) << bad;
  }
}

}  // namespace
}  // namespace sis::host
