// The import's own path (file read into a reused buffer, check and conversion
// straight into the table) against the plain check and conversion.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CnvFileReader.h"
#include "CnvMapConvert.h"
#include "CnvMapFile.h"

namespace vt7cnv {
namespace {

// A file of `kind`: x (and y) breakpoints from `first`, step `step`, values varied.
std::vector<uint8_t> MapBytes(MapKind kind, size_t x, size_t y, int step = 7) {
  // The header is two zero bytes and the x count, then a y count byte for two-axis kinds; words
  // follow low byte first.
  std::vector<uint8_t> b = {0, 0, static_cast<uint8_t>(x)};
  auto word = [&b](size_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  if (kind != MapKind::InjectorsCorrection) b.push_back(static_cast<uint8_t>(y));
  // Breakpoints 100, 107, 114 for step 7; a negative step gives decreasing ones, e.g. -7 gives
  // 100, 93, 86.
  for (size_t i = 0; i < x; ++i) word(static_cast<size_t>(100 + step * static_cast<int>(i)));
  if (kind == MapKind::InjectorsCorrection) {
    // i = 0 gives 65000 and i = 1 gives 105503 & 0xFFFF = 39967, so values span the whole word.
    for (size_t i = 0; i < x; ++i) word((i * 40503 + 65000) & 0xFFFF);
    return b;
  }
  // y breakpoints 50, 53, 56 always increase, so only the x step can make a file bad.
  for (size_t i = 0; i < y; ++i) word(50 + 3 * i);
  for (size_t i = 0; i < x * y; ++i) {
    // Ignition values are single bytes: i = 1 gives 287, stored as 31.
    if (kind == MapKind::Ignition) b.push_back(static_cast<uint8_t>(i * 37 + 250));
    else word((i * 40503 + 65000) & 0xFFFF);
  }
  return b;
}

constexpr MapKind kKinds[] = {MapKind::Injection, MapKind::Ignition, MapKind::InjectorsCorrection, MapKind::CoilLoad,
                              MapKind::InjectionPhase};

TEST(MapImport, GivesTheWordsOfTheCheckAndConversionForEveryKindAndSize) {
  struct Size {
    size_t x, y;
  };
  // 179 x 179 and 255 x 126 both stay under the size that 255 x 255 exceeds in the refusal test.
  const Size sizes[] = {{1, 1}, {2, 3}, {179, 179}, {255, 126}, {255, 1}, {1, 255}};
  // A table reused from a larger and from a smaller import.
  sis::WordTable reused(40000, 0xAAAA), small(3, 0x5555);
  for (MapKind kind : kKinds) {
    for (const Size& s : sizes) {
      // Injectors correction has a single axis, so its y is always 1.
      const size_t y = kind == MapKind::InjectorsCorrection ? 1 : s.y;
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", " << s.x << " x " << y);
      const std::vector<uint8_t> bytes = MapBytes(kind, s.x, y);
      MapFile file;
      ASSERT_TRUE(CheckMapFile(kind, bytes.data(), bytes.size(), file));
      // The plain check and conversion give the reference table the import must match.
      const sis::WordTable expected = ConvertMap(kind, file);
      // Both a larger stale table (40000 words) and a smaller one must end equal to the reference,
      // so the import must resize either way.
      for (sis::WordTable* table : {&reused, &small}) {
        ASSERT_TRUE(ImportMap(kind, bytes.data(), bytes.size(), *table));
        EXPECT_EQ(*table, expected);
      }
      // small starts every case at 3 words again, while reused keeps what the last import left.
      small.assign(3, 0x5555);
    }
  }
}

TEST(MapImport, RefusesWhatTheCheckRefusesAndLeavesTheTableAlone) {
  struct Case {
    const char* what;
    MapKind kind;
    std::vector<uint8_t> bytes;
  };
  // The x words start at byte 4, after the four header bytes; byte 6 is the low byte of the second
  // x.
  std::vector<uint8_t> decreasingX = MapBytes(MapKind::Injection, 3, 2);
  decreasingX[6] = 0xFF;  // second x breakpoint above the third
  std::vector<uint8_t> equalY = MapBytes(MapKind::CoilLoad, 2, 3, 7);
  // The second y word (bytes 10 and 11) is copied from the first (bytes 8 and 9), giving 50 and
  // 50.
  equalY[10] = equalY[8], equalY[11] = equalY[9];
  std::vector<uint8_t> decreasingOneAxis = MapBytes(MapKind::InjectorsCorrection, 3, 1, -7);
  std::vector<uint8_t> emptyAxis = MapBytes(MapKind::Injection, 0, 4);
  std::vector<uint8_t> longer = MapBytes(MapKind::Ignition, 4, 4);
  longer.push_back(0);
  std::vector<uint8_t> shorter = MapBytes(MapKind::InjectionPhase, 4, 4);
  shorter.pop_back();
  // The 255 x 255 file uses step 1, so its breakpoints increase and only its size is refused.
  const Case cases[] = {
      {"x not increasing", MapKind::Injection, decreasingX},
      {"y breakpoints equal", MapKind::CoilLoad, equalY},
      {"one axis decreasing", MapKind::InjectorsCorrection, decreasingOneAxis},
      {"empty axis", MapKind::Injection, emptyAxis},
      {"one byte too many", MapKind::Ignition, longer},
      {"one byte short", MapKind::InjectionPhase, shorter},
      {"too large for a table", MapKind::Injection, MapBytes(MapKind::Injection, 255, 255, 1)},
      {"header only", MapKind::Injection, {0, 0, 1}},
      {"empty", MapKind::Ignition, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFile file;
    EXPECT_FALSE(CheckMapFile(c.kind, c.bytes.data(), c.bytes.size(), file));
    sis::WordTable table = {1, 2, 3};
    EXPECT_FALSE(ImportMap(c.kind, c.bytes.data(), c.bytes.size(), table));
    // A refused import must leave the table exactly as it was.
    EXPECT_EQ(table, (sis::WordTable{1, 2, 3}));
  }
}

TEST(MapImport, CoilLoadAnglesMatchTheSixtyFourBitArithmeticForEveryValue) {
  for (uint32_t v = 0; v <= 0xFFFF; ++v) {
    // The product needs 64 bits: 65535 * 100 * 65536 is above 2^32. v = 720 gives 65536, which
    // wraps to 0.
    const auto expected = static_cast<uint16_t>((uint64_t{v} * 100 * 65536 / 72000) & 0xFFFF);
    ASSERT_EQ(ConvertValue(MapKind::CoilLoad, static_cast<uint16_t>(v)), expected) << v;
  }
}

class ReadFile : public ::testing::Test {
 protected:
  // The file is named by the process id and removed when each test ends.
  ~ReadFile() override { std::remove(path_.c_str()); }
  const std::string& Write(size_t size) {
    std::ofstream out(path_, std::ios::binary);
    // Byte i holds i * 13 truncated, so a misplaced byte shows.
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 13));
    return path_;
  }
  std::string path_ = "/tmp/vt7cnv_read_" + std::to_string(::getpid());
};

TEST_F(ReadFile, ReadsTheFileIntoAReusedBufferUpToOneByteOverTheLimit) {
  struct Case {
    size_t size, limit, read;
  };
  // At most limit + 1 bytes are read: 5000 bytes with limit 100 give 101, the extra byte marking a
  // file over its limit.
  const Case cases[] = {{0, 100, 0}, {10, 100, 10}, {100, 100, 100}, {101, 100, 101}, {5000, 100, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Write(c.size);
    // Buffers of 0 and 20000 bytes of 0xEE must both end at the read size, with no stale bytes
    // left.
    for (size_t before : {size_t{0}, size_t{20000}}) {
      std::vector<uint8_t> bytes(before, 0xEE);
      ASSERT_TRUE(ReadWholeFile(path_, c.limit, bytes));
      ASSERT_EQ(bytes.size(), c.read);
      for (size_t i = 0; i < c.read; ++i) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 13)) << i;
    }
  }
}

TEST_F(ReadFile, AFileLongerThanItsStatedSizeIsReadToItsEnd) {
  // Files of /proc state no size: the buffer grows as they are read.
  std::ifstream in("/proc/self/maps", std::ios::binary);
  ASSERT_TRUE(in);
  std::vector<uint8_t> bytes;
  // A limit of 1 MiB leaves room for the whole maps file.
  ASSERT_TRUE(ReadWholeFile("/proc/self/maps", 1 << 20, bytes));
  EXPECT_GT(bytes.size(), 100u);
}

TEST_F(ReadFile, RefusesWhatIsNotARegularFile) {
  std::vector<uint8_t> bytes;
  // A directory and a missing path are both refused.
  EXPECT_FALSE(ReadWholeFile("/tmp", 100, bytes));
  EXPECT_FALSE(ReadWholeFile(path_ + ".missing", 100, bytes));
}

}  // namespace
}  // namespace vt7cnv
