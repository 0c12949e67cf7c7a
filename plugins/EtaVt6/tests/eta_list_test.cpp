// The tuning data list: which variables are candidates (a table of
// variables, each failing one step), maps before single values, columns.
#include <string>
#include <vector>

#include "eta_fixture.h"

namespace etavt6::testing {
namespace {

constexpr int32_t kTuningState = 0x40028;
constexpr int32_t kComment = 0x40041;

// A variable that passes every step of the candidate test; `id` has 1 as its
// high half.
sis::testkit::VariableRef Candidate(TrimsetBuilder& b, const std::string& name, int32_t id, bool map = false) {
  auto ref = map ? b.Map(name, sis::testkit::LineMap({1, 2}), id) : b.Value(name, 0, id);
  ref.Label(name + " label").State2(1).Put(kTuningState, Datum::Int(1)).Put(kComment, Datum::Text(name + " comment"));
  return ref;
}

class EtaList : public ::testing::Test, public Session {};

TEST_F(EtaList, ListsTheCandidatesMapsFirst) {
  TrimsetBuilder b = EtaTrimset();
  Candidate(b, "VAL_A", 0x10001);
  Candidate(b, "MAP_A", 0x10002, true);
  // Each fails one step; the steps after it are never asked (no answer is
  // declared for them, which would show a host error).
  b.Words("TAB_A", {1}, 0x10003).Label("table").State2(1);
  b.Text("TXT_A", "text", 0x10004).State2(1);
  b.Value("VAL_NOT_LISTED", 0, 0x10005)->listable = 0;
  b.Value("VAL_NOT_PICKABLE", 0, 0x10006)->pickable = 0;
  b.Value("VAL_STATE2_OFF", 0, 0x10007);
  b.Value("VAL_STATE3_OFF", 0, 0x10008).State2(1).Put(kTuningState, Datum::Int(0));
  Candidate(b, "VAL_OTHER_HIGH", 0x20009);
  Candidate(b, "VAL_LOW_ONLY", 0x0000A);
  Candidate(b, "VAL_B", 0x1000B);
  Candidate(b, "MAP_B", 0x1000C, true);

  std::vector<std::string> rows;
  std::vector<std::string> headings;
  Dialog("Tuning configuration Bench", [&](DialogDriver& d) {
    rows = ListRows(d, res::kLstList);
    const sis::Control* list = d.Item(res::kLstList);
    for (int32_t c = 0; list && c < list->ColumnCount(); ++c) headings.push_back(std::to_string(list->ColumnWidth(c)));
    d.Ok();
  });
  Open(b);
  ASSERT_TRUE(Begin("LST_SHOW"));
  Pump();
  EXPECT_EQ(rows, (std::vector<std::string>{"Map|MAP_A label|MAP_A comment", "Map|MAP_B label|MAP_B comment",
                                            "Variable|VAL_A label|VAL_A comment",
                                            "Variable|VAL_B label|VAL_B comment"}));
  EXPECT_EQ(headings, (std::vector<std::string>{"70", "250", "2000"}));
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_TRUE(Finished("LST_SHOW"));
}

TEST_F(EtaList, AnUnreadableCommentLeavesTheRowOut) {
  TrimsetBuilder b = EtaTrimset();
  Candidate(b, "VAL_A", 0x10001);
  b.Value("VAL_B", 0, 0x10002).Label("B").State2(1).Put(kTuningState, Datum::Int(1));
  std::vector<std::string> rows;
  Dialog("Tuning configuration", [&](DialogDriver& d) {
    rows = ListRows(d, res::kLstList);
    d.Ok();
  });
  Open(b);
  ASSERT_TRUE(Begin("LST_SHOW"));
  EXPECT_EQ(rows, std::vector<std::string>{"Variable|VAL_A label|VAL_A comment"});
  EXPECT_EQ(Boxes(), std::vector<std::string>{"error: Bench\nAction canceled\nDll data error"});
}

}  // namespace
}  // namespace etavt6::testing
