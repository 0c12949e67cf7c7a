// Code that uses the trial host through its public headers (a plug-in's
// tests) needs no JSON library: the headers must not bring one in.
#include "sis/host/datum.h"
#include "sis/host/host.h"
#include "sis/host/plugin.h"
#include "sis/host/scenario.h"
#include "sis/host/scripted_ui.h"
#include "sis/host/session_report.h"
#include "sis/host/trace.h"
#include "sis/host/trimset.h"
#include "sis/host/trimset_json.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a public header of the trial host includes nlohmann/json.hpp"
#endif

#include <gtest/gtest.h>

namespace sis::host {
namespace {

// A Trimset and a scenario both come in as JSON text.
TEST(PublicHeaders, TrimsetAndScenarioFromText) {
  Trimset ts;
  std::string error;
  ASSERT_TRUE(ParseTrimsetText(R"({"instance": 3, "variables": [{"name": "A", "value": 7}]})", ts, error)) << error;
  EXPECT_EQ(ts.instance, 3);
  EXPECT_EQ(ts.Find("A")->value, 7);
  ScenarioRunner runner;
  EXPECT_TRUE(runner.LoadText(R"({"trimset": {}, "steps": [{"do": "expect", "values": {}}]})", ".", error)) << error;
  EXPECT_FALSE(runner.LoadText(R"({"trimset": {}, "steps": [{"do": "nope"}]})", ".", error));
  EXPECT_EQ(error, "step 1 (nope): unknown step");
}

}  // namespace
}  // namespace sis::host
