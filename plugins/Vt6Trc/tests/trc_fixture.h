// Vt6Trc's Trimset, built with the test kit: the opening table, a valid
// permission (road only), a valid command table (word 1 = 0x1), a first rules
// text making one function, one action and one variable available, a second
// rules text with two items and their state words, and a session on it.
#ifndef VT6TRC_TEST_FIXTURE_H
#define VT6TRC_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sis/testkit/session.h"
#include "sis/testkit/trimset_builder.h"

namespace trctest {

using sis::testkit::DialogDriver;
using sis::testkit::TrimsetBuilder;

enum Id : int32_t {
  kOpeningId = 0x1000, kPermissionId, kRules1Id, kRules2Id, kCommandId, kWord5Id, kWord6Id,
};

// A command table of 16 words with `word1`.
std::vector<uint16_t> CommandTable(uint16_t word1);

TrimsetBuilder TrcTrimset(int32_t instance = 8);

// One call of the second rules text's items: code, item, the integer sent.
struct ItemCall {
  int32_t code;
  std::string item;
  int32_t data;
  bool operator==(const ItemCall&) const = default;
};

class TrcSession : public sis::testkit::Session {
 public:
  explicit TrcSession(sis::testkit::SessionOptions options = {}) : Session(options) {}
  TrimsetBuilder& Build(int32_t instance = 8);
  void Open() { Session::Open(trimset); }
  sis::host::Variable& Var(const std::string& name);
  // The calls with codes 0x32003 to 0x32005 since the session started.
  std::vector<ItemCall> ItemCalls() const;
  // The integer the last call with `code` and `name` sent; -999 when none.
  int32_t LastInt(int32_t code, const std::string& name) const;
  // Runs the exchange: the dialog ticks `boxes` (road, race 1, race 2, race 3) and validates.
  void Edit(const std::vector<bool>& boxes);

  TrimsetBuilder trimset;
};

class TrcTest : public ::testing::Test, public TrcSession {};

class TrcFrenchTest : public ::testing::Test, public TrcSession {
 public:
  TrcFrenchTest() : TrcSession(sis::testkit::SessionOptions{.language = 1036}) {}
};

}  // namespace trctest

#endif
