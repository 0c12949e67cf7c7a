// The configuration check, the table rebuilt from frames and the dialogs'
// decisions, without a host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "XcanConfig.h"
#include "XcanEditSession.h"
#include "resource_ids.h"
#include "sis/testkit/session.h"

namespace xcantest {
namespace {

namespace res = vt6xcan::res;
using sis::testkit::CaseName;
using xcan::XcanEditSession;

// Same sizing as the fixture's WithSize: word 0 is twice the word count, {0, 0} gives {6, 0, 0}.
std::vector<uint16_t> Table(const std::vector<uint16_t>& fields) {
  std::vector<uint16_t> t{0};
  t.insert(t.end(), fields.begin(), fields.end());
  t[0] = static_cast<uint16_t>(t.size() * 2);
  return t;
}

// Variables 0x10001 and 0x10002 may be emitted; nothing else resolves.
bool Known(uint32_t reference) { return reference == 0x10001 || reference == 0x10002; }

// Two frames at most (the cases with three frames refuse the third) and all eight bus bits of
// 0xFF00 allowed.
const xcan::Limits kLimits{6, 2, 0xFF00};

// --- The check -------------------------------------------------------------------------

struct CheckCase {
  std::string what;
  // Word 1 is the list count, then the list entries, the bus word and the frames: period,
  // identifier, flags, value count and four words per value.
  std::vector<uint16_t> fields;  // from word 1
  int32_t general;
  // One list for each frame the check reached; a frame after a structural fault is not examined.
  std::vector<std::vector<int32_t>> frames;  // messages per frame examined
  // 1 is kStatusValid; these cases give 0 when only values are refused and -1 when the table
  // cannot be read.
  int32_t status;
  xcan::Limits limits = kLimits;
};

// Flags 0x4000 mark emission and 0x8000 a 29-bit frame; the low 13 bits carry the identifier's
// high half, so 0xE000 with low word 0 means 0x20000000, above 0x1FFFFFFF. A byte word is high <<
// 8 | low, with 0xFF for no byte. A reference is its low then high half (1, 2 is 0x20001, refused
// by Known). The check accepts two values on one byte, which the edit validation refuses.
const std::vector<CheckCase> kCheckCases = {
    {"bus not activated and no frame", {0, 0}, 0, {}, 1},
    {"single word", {}, res::kUnknownConfiguration, {}, -1},
    {"list past the end", {3, 0}, res::kUnknownConfiguration, {}, -1},
    {"two bus types", {0, 0x8800}, res::kManyBuses, {}, -1},
    {"bus bit outside the allowed", {0, 0x0080}, res::kUnknownConfiguration, {}, -1},
    {"bus type not allowed by the opening", {0, 0x4000}, res::kUnknownConfiguration, {}, -1, {6, 2, 0x2000}},
    {"plain speed and a protocol frame", {0, 0x2000, 10, 0x7FF, 0x4000, 0}, 0, {{}}, 1},
    {"fewer than four words left", {0, 0x2000, 10, 0x100, 0x4000}, 0, {{res::kUnknownConfiguration}}, -1},
    {"reception frame stops the check",
     {0, 0x2000, 10, 0x100, 0x0000, 0, 5, 0x100, 0x4000, 0},
     0, {{res::kReception}}, -1},
    {"11-bit identifier 0x006", {0, 0x2000, 10, 0x006, 0x4000, 0}, 0, {{res::kIdentifierFault}}, -1},
    {"11-bit identifier 0x800", {0, 0x2000, 10, 0x800, 0x4000, 0}, 0, {{res::kIdentifierFault}}, -1},
    {"29-bit identifier 0x800", {0, 0x2000, 10, 0x800, 0xC000, 0}, 0, {{}}, 1},
    {"29-bit identifier above 0x1FFFFFFF", {0, 0x2000, 10, 0, 0xE000, 0}, 0, {{res::kIdentifierFault}}, -1},
    {"period 5 and an unknown variable",
     {1, 7, 0x2000, 5, 0x100, 0x4000, 1, 9, 1, 0, 0x0100},
     0, {{res::kPeriodFault, res::kVariableFault}}, 0},
    {"variable of another category is as unknown",
     {1, 7, 0x2000, 10, 0x100, 0x4000, 1, 1, 2, 0, 0x0100},
     0, {{res::kVariableFault}}, 0},
    {"a frame above the maximum",
     {0, 0x2000, 10, 0x100, 0x4000, 0, 10, 0x101, 0x4000, 0, 10, 0x102, 0x4000, 0},
     0, {{}, {}, {res::kTooManyFrames}}, 0},
    {"nine values", {0, 0x2000, 10, 0x100, 0x4000, 9}, 0, {{res::kUnknownConfiguration}}, -1},
    {"values past the end", {0, 0x2000, 10, 0x100, 0x4000, 1, 0, 0xFFFF}, 0, {{res::kUnknownConfiguration}}, -1},
    {"position entry not before its record",
     {1, 9, 0x2000, 10, 0x100, 0x4000, 1, 1, 1, 0, 0x0100},
     0, {{res::kUnknownConfiguration}}, -1},
    {"variable without a position entry",
     {0, 0x2000, 10, 0x100, 0x4000, 1, 1, 1, 0, 0x0100},
     0, {{res::kUnknownConfiguration}}, -1},
    {"position entry left over", {1, 4, 0x2000, 10, 0x100, 0x4000, 0}, res::kUnknownConfiguration, {{}}, -1},
    {"value type 4", {0, 0x2000, 10, 0x100, 0x4000, 1, 0, 4, 0, 0x0100}, 0, {{res::kValueType}}, 0},
    {"constant with a low half",
     {1, 7, 0x2000, 10, 0x100, 0x4000, 1, 1, 0xFFFF, 0, 0x0100},
     0, {{res::kValueType}}, 0},
    {"byte position 8", {0, 0x2000, 10, 0x100, 0x4000, 1, 0, 0xFFFF, 0, 0x0008}, 0, {{res::kBytePosition}}, -1},
    {"two values on byte 3 and one on none",
     {0, 0x2000, 10, 0x100, 0xC000, 3, 0, 0xFFFF, 1, 0xFF03, 0, 0xFFFF, 2, 0xFF03, 0, 0xFFFF, 3, 0xFFFF},
     0, {{}}, 1},
};

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, Case) {
  const CheckCase& c = GetParam();
  // Known stands for the emittable-variable test; r.general holds faults of the whole table,
  // r.frames each frame's.
  const xcan::CheckResult r = xcan::Check(Table(c.fields), c.limits, Known);
  EXPECT_EQ(r.general, c.general);
  std::vector<std::vector<int32_t>> frames;
  for (const auto& f : r.frames) frames.push_back(f.messages);
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ(r.Status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Xcan, CheckTable, ::testing::ValuesIn(kCheckCases), CaseName());

TEST(XcanCheck, ReportsIdentifiersAsFound) {
  // 0xD8FF is 0xC000 (emission and 29-bit) plus the high half 0x18FF, so the identifier reads
  // 0x18FF0010.
  const auto r = xcan::Check(Table({0, 0x2000, 10, 0x0010, 0xD8FF, 0, 10, 0x300, 0x4000, 0}), kLimits, Known);
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_TRUE(r.frames[0].extended);
  EXPECT_EQ(r.frames[0].identifier, 0x18FF0010u);
  EXPECT_FALSE(r.frames[1].extended);
  EXPECT_EQ(r.frames[1].identifier, 0x300u);
}

// --- The table rebuilt -----------------------------------------------------------------

TEST(XcanBuild, PositionListAndEmissionBitAreRecomputed) {
  xcan::Configuration c;
  c.bus = 0x4000;
  xcan::Frame standard{20, 0x100, false, {}};
  // A variable record has reference, constant and bytes; with {false, ref, 0, low, high}, the
  // first value takes bytes 0 and 1.
  standard.values.push_back({false, 0x10001, 0, 0, 1});
  standard.values.push_back({true, 0, 500, 2, 3});
  xcan::Frame extended{100, 0x18FF0010, true, {}};
  extended.values.push_back({false, 0x20000, 0, 7, 0xFF});  // low half 0: no position entry
  extended.values.push_back({false, 0x10002, 0, 4, 5});
  c.frames = {standard, extended};
  const auto t = xcan::Build(c);
  // A constant is written as halves 0, 0xFFFF followed by its value (500); the list holds 8 and
  // 24, one less than the record starts at words 9 and 25.
  EXPECT_EQ(t, Table({2, 8, 24, 0x4000,
                      20, 0x100, 0x4000, 2, 1, 1, 0, 0x0100, 0, 0xFFFF, 500, 0x0302,
                      100, 0x0010, 0xD8FF, 2, 0, 2, 0, 0xFF07, 2, 1, 0, 0x0504}));
  // What is built passes the check and reads back the same.
  EXPECT_TRUE(xcan::Check(t, kLimits, [](uint32_t) { return true; }).usable);
  // Parsing the built table and building it again gives the same words.
  EXPECT_EQ(xcan::Build(xcan::Parse(t)), t);
}

TEST(XcanBuild, EmptyConfigurationIsValid) {
  // An empty configuration is a byte size of 6, no list entries and bus 0.
  EXPECT_EQ(xcan::EmptyConfiguration(), (std::vector<uint16_t>{6, 0, 0}));
  EXPECT_EQ(xcan::Build(xcan::Configuration{}), xcan::EmptyConfiguration());
  EXPECT_EQ(xcan::Check(xcan::EmptyConfiguration(), kLimits, Known).Status(), xcan::kStatusValid);
}

// --- The dialogs' decisions --------------------------------------------------------------

TEST(XcanEdit, NumbersAsTyped) {
  EXPECT_EQ(xcan::ParseHex(L"7ff"), 0x7FFu);
  EXPECT_EQ(xcan::ParseHex(L" 0x1FFFFFFF "), 0x1FFFFFFFu);
  // Any non-hexadecimal character refuses the whole text; an empty text and a bare "0x" give no
  // number.
  EXPECT_EQ(xcan::ParseHex(L"12G"), std::nullopt);
  EXPECT_EQ(xcan::ParseHex(L""), std::nullopt);
  EXPECT_EQ(xcan::ParseHex(L"0x"), std::nullopt);
  // Nine hexadecimal digits exceed 32 bits and are refused.
  EXPECT_EQ(xcan::ParseHex(L"100000000"), std::nullopt);
  // 65536 parses; the 65535 limit on constants is applied later by Validate.
  EXPECT_EQ(xcan::ParseDecimal(L"65536"), 65536u);
  EXPECT_EQ(xcan::ParseDecimal(L"-1"), std::nullopt);
  EXPECT_EQ(xcan::ParseDecimal(L"99999999999"), std::nullopt);
}

TEST(XcanEdit, BusTypesOffered) {
  // Allows 500 kbits (0x2000) and three protocol types.
  const xcan::Limits some{6, 2, 0x2000 | 0x0100 | 0x8000 | 0x0400};
  XcanEditSession s(Table({0, 0x8000}), some, Known);
  // The editor: table order; the selector: protocol order.
  EXPECT_EQ(s.EditorBuses(), (std::vector<uint16_t>{0, 0x2000, 0x8000, 0x0400, 0x0100}));
  EXPECT_FALSE(s.SelectorLocked());
  EXPECT_EQ(s.SelectorBuses(), (std::vector<uint16_t>{0, 0x8000, 0x0400, 0x0100}));
  XcanEditSession plain(Table({0, 0x2000}), some, Known);
  EXPECT_TRUE(plain.SelectorLocked());
  // At a plain speed the selector offers only that speed and locks.
  EXPECT_EQ(plain.SelectorBuses(), (std::vector<uint16_t>{0x2000}));
  // The selector changes the bus word only.
  plain.SetBus(0x8000);
  EXPECT_EQ(plain.BusTable(), Table({0, 0x8000}));
}

TEST(XcanEdit, ValuesAndTheirBytes) {
  XcanEditSession s(Table({0, 0}), kLimits, Known);
  const size_t f = s.InsertFrame(0);
  // The fifth insertion adds nothing: a standard frame takes four values.
  for (int i = 0; i < 5; ++i) s.InsertValue(f, 0);
  // A standard frame: four values at most, in bytes 2k and 2k + 1.
  ASSERT_EQ(s.Frames()[f].values.size(), 4u);
  EXPECT_FALSE(s.CanInsertValue(f));
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(s.Frames()[f].values[k].low, 2 * k);
    EXPECT_EQ(s.Frames()[f].values[k].high, 2 * k + 1);
  }
  // After deletion the remaining standard values are placed again from byte 0.
  s.DeleteValue(f, 0);
  EXPECT_EQ(s.Frames()[f].values[0].low, 0);
  // A 29-bit frame: up to eight, each new one on the first free bytes.
  s.SetExtended(f, true);
  // Bytes used are now 0, 2, 3, 4, 5, so the next value takes low 1 and high 6, the first free
  // ones.
  s.Frames()[f].values[0].high = 0xFF;
  const size_t k = s.InsertValue(f, 2);
  EXPECT_EQ(k, 3u);
  EXPECT_EQ(s.Frames()[f].values[k].low, 1);
  EXPECT_EQ(s.Frames()[f].values[k].high, 6);
  while (s.CanInsertValue(f)) s.InsertValue(f, 0);
  EXPECT_EQ(s.Frames()[f].values.size(), 8u);
  // Back to 11-bit: the values beyond the fourth lose their bytes and the validation refuses them.
  s.SetExtended(f, false);
  EXPECT_EQ(s.Frames()[f].values[7].low, 0xFF);
  EXPECT_EQ(s.Validate().message, res::kUnknownError);
}

struct ValidationCase {
  std::string what;
  std::function<void(XcanEditSession&)> edit;
  int32_t message;
  // Index of the frame named by a refusal.
  size_t frame;
};

// Two standard frames 0x100 and 0x101 of one constant each, at 500 kbits.
XcanEditSession TwoFrames() {
  XcanEditSession s(Table({0, 0x2000}), kLimits, Known);
  // The second frame is inserted after frame 0, so it becomes frame 1.
  s.InsertValue(s.InsertFrame(0), 0);
  s.InsertValue(s.InsertFrame(0), 0);
  return s;
}

// Text that is not hexadecimal gets the range message; a third frame is refused on frame 2, the
// new one. The Quolite reservation leaves 0x304 free, and a 29-bit 0x300 under extended Quorex
// passes, while 11-bit 0x303 and 0x30F are refused under Quorex and extended Quolite.
const std::vector<ValidationCase> kValidationCases = {
    {"as inserted", [](XcanEditSession&) {}, 0, 0},
    {"11-bit identifier 6", [](XcanEditSession& s) { s.Frames()[1].identifier = L"6"; }, res::kStandardRange, 1},
    {"11-bit identifier 800", [](XcanEditSession& s) { s.Frames()[0].identifier = L"800"; }, res::kStandardRange, 0},
    {"identifier not hexadecimal", [](XcanEditSession& s) { s.Frames()[0].identifier = L"1G"; }, res::kStandardRange, 0},
    {"29-bit identifier 20000000",
     [](XcanEditSession& s) {
       s.SetExtended(0, true);
       s.Frames()[0].identifier = L"20000000";
     },
     res::kExtendedRange, 0},
    {"29-bit identifier 1FFFFFFF",
     [](XcanEditSession& s) {
       s.SetExtended(0, true);
       s.Frames()[0].identifier = L"1FFFFFFF";
     },
     0, 0},
    {"period 9", [](XcanEditSession& s) { s.Frames()[1].period = L"9"; }, res::kPeriodRange, 1},
    {"period 60001", [](XcanEditSession& s) { s.Frames()[0].period = L"60001"; }, res::kPeriodRange, 0},
    {"two values on byte 3",
     [](XcanEditSession& s) {
       s.SetExtended(0, true);
       s.InsertValue(0, 0);
       s.Frames()[0].values[0] = {true, 0, L"1", 3, 0xFF};
       s.Frames()[0].values[1] = {true, 0, L"2", 0xFF, 3};
     },
     res::kSameByte, 0},
    {"a value on no byte",
     [](XcanEditSession& s) {
       s.SetExtended(0, true);
       s.Frames()[0].values[0].low = 0xFF;
       s.Frames()[0].values[0].high = 0xFF;
     },
     res::kNoPosition, 0},
    {"constant 65536", [](XcanEditSession& s) { s.Frames()[1].values[0].number = L"65536"; }, res::kConstantRange, 1},
    {"constant 65535", [](XcanEditSession& s) { s.Frames()[1].values[0].number = L"65535"; }, 0, 0},
    {"variable not chosen", [](XcanEditSession& s) { s.Frames()[0].values[0].constant = false; }, res::kUnknownError, 0},
    {"variable that cannot be emitted",
     [](XcanEditSession& s) { s.Frames()[0].values[0] = {false, 0x10009, L"0", 0, 1}; },
     res::kUnknownError, 0},
    {"three frames for two", [](XcanEditSession& s) { s.InsertFrame(1); }, res::kTooManyFramesEdit, 2},
    {"Quorex type and frame 0x303",
     [](XcanEditSession& s) {
       s.SetBus(0x8000);
       s.Frames()[1].identifier = L"303";
     },
     res::kReservedQuorex, 1},
    {"Quolite type and frame 0x304",
     [](XcanEditSession& s) {
       s.SetBus(0x0200);
       s.Frames()[1].identifier = L"304";
     },
     0, 0},
    {"extended Quolite type and frame 0x30F",
     [](XcanEditSession& s) {
       s.SetBus(0x0100);
       s.Frames()[0].identifier = L"30F";
     },
     res::kReservedExtended, 0},
    {"extended Quorex type and a 29-bit frame 0x300",
     [](XcanEditSession& s) {
       s.SetBus(0x0400);
       s.SetExtended(0, true);
       s.Frames()[0].identifier = L"300";
     },
     0, 0},
};

class ValidationTable : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidationTable, Case) {
  const ValidationCase& c = GetParam();
  XcanEditSession s = TwoFrames();
  c.edit(s);
  const auto verdict = s.Validate();
  EXPECT_EQ(verdict.message, c.message);
  // On success the rebuilt table must also pass the full check as valid, not just the edit
  // validation.
  if (c.message != 0) {
    EXPECT_EQ(verdict.frame, c.frame);
  } else {
    EXPECT_EQ(xcan::Check(s.Table(), kLimits, Known).Status(), xcan::kStatusValid);
  }
}

INSTANTIATE_TEST_SUITE_P(Xcan, ValidationTable, ::testing::ValuesIn(kValidationCases), CaseName());

TEST(XcanEdit, SelectorRefusesAReservedIdentifier) {
  // A table with bus 0 and one 11-bit frame 0x301 without values.
  XcanEditSession s(Table({0, 0, 10, 0x301, 0x4000, 0}), kLimits, Known);
  s.SetBus(0x0200);
  // Quolite refuses 0x301 with the same message as Quorex; not activated accepts it.
  EXPECT_EQ(s.ValidateBus().message, res::kReservedQuorex);
  s.SetBus(0);
  EXPECT_EQ(s.ValidateBus().message, 0);
}

}  // namespace
}  // namespace xcantest
