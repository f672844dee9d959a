// SPDX-License-Identifier: MIT
// The product flows and the feature table, each case in a fresh process.
#include <lindqar/environment.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "tests/environment/fresh_process.h"
#include "tests/support/fixtures.h"

namespace {

using lindqar::test::InFreshProcess;
using lindqar::test::ScopedEnv;

using Value = std::optional<std::string>;

// "ZAV_VERSION" and the two switch variables, set for the life of the object.
struct FlowVariables {
  // An empty optional makes its variable unset, while an empty string sets it to empty text, so a
  // case can tell the two apart.
  FlowVariables(const Value& release, const Value& traqSwitch, const Value& vySwitch)
      : version("ZAV_VERSION", release), traq("VEKT_TRAQ_FLOW", traqSwitch), vy("VEKT_VY_FLOW", vySwitch) {}
  // The guards end together with the object, so it must outlive the questions that are to see
  // these values.
  ScopedEnv version, traq, vy;
};

// The environment a flow question is asked in, and the four answers expected.
struct FlowCase {
  const char* name;
  Value version;     // "ZAV_VERSION"
  Value traqSwitch;  // "VEKT_TRAQ_FLOW"
  Value vySwitch;    // "VEKT_VY_FLOW"
  // More than one answer may be true: a switch adds its flow to the one the release selects, as in
  // "7.9.3KELV" with the TRAQ switch at "0", which expects both KELV and TRAQ.
  bool kelv, traq, vy, oxl;
};

// In the three variable columns {} stands for unset and "" for set but empty. The last four
// columns are the expected KELV, TRAQ, VY and OXL answers, in that order.
const FlowCase kFlowCases[] = {
    // Every release string of the flow table, each selecting its flow alone.
    {"2007KELV", "2007KELV", {}, {}, true, false, false, false},
    {"2007.5KELV", "2007.5KELV", {}, {}, true, false, false, false},
    {"2007.7KELV", "2007.7KELV", {}, {}, true, false, false, false},
    {"2007.9KELV", "2007.9KELV", {}, {}, true, false, false, false},
    {"7.9KELV", "7.9KELV", {}, {}, true, false, false, false},
    {"7.9.1KELV", "7.9.1KELV", {}, {}, true, false, false, false},
    {"7.9.2KELV", "7.9.2KELV", {}, {}, true, false, false, false},
    {"7.9.3KELV", "7.9.3KELV", {}, {}, true, false, false, false},
    {"9.3TRAQ", "9.3TRAQ", {}, {}, false, true, false, false},
    {"9.3.1TRAQ", "9.3.1TRAQ", {}, {}, false, true, false, false},
    {"1.0VY", "1.0VY", {}, {}, false, false, true, false},
    {"2007.9OXL", "2007.9OXL", {}, {}, false, false, false, true},
    {"2007.10OXL", "2007.10OXL", {}, {}, false, false, false, true},
    {"7.9OXL", "7.9OXL", {}, {}, false, false, false, true},
    {"7.9.1OXL", "7.9.1OXL", {}, {}, false, false, false, true},
    {"7.9.2OXL", "7.9.2OXL", {}, {}, false, false, false, true},
    {"7.9.3OXL", "7.9.3OXL", {}, {}, false, false, false, true},
    // Whole texts, byte for byte: nothing close to a listed string selects a flow.
    {"unset", {}, {}, {}, false, false, false, false},
    {"empty", "", {}, {}, false, false, false, false},
    {"other case", "7.9.3kelv", {}, {}, false, false, false, false},
    {"trailing blank", "7.9.3KELV ", {}, {}, false, false, false, false},
    {"leading blank", " 9.3TRAQ", {}, {}, false, false, false, false},
    {"unlisted version", "7.9.4KELV", {}, {}, false, false, false, false},
    {"unlisted OXL release", "2007OXL", {}, {}, false, false, false, false},
    {"unlisted VY release", "1.1VY", {}, {}, false, false, false, false},
    // A switch variable turns its flow on whatever it holds and whatever the release is.
    {"TRAQ switch 0 beside KELV", "7.9.3KELV", "0", {}, true, true, false, false},
    {"TRAQ switch without release", {}, "0", {}, false, true, false, false},
    {"VY switch beside OXL", "7.9OXL", {}, "no", false, false, true, true},
    {"both switches", {}, "1", "1", false, true, true, false},
    {"empty switches count as unset", "1.0VY", "", "", false, false, true, false},
};

// Each row needs its own process because a flow keeps its first answer: in a shared process the
// first row's answers would be handed to all later rows.
TEST(Flows, ReleaseStringsAndSwitchesSelectTheFlowsOfTheTable) {
  for (const FlowCase& c : kFlowCases) {
    SCOPED_TRACE(c.name);
    // The reference to the row is valid because the body runs inside this call, in a child that
    // has repeated the loop up to this row.
    InFreshProcess([&c] {
      // The variables must be in place before the first question below, since that call fixes the
      // answer.
      FlowVariables variables(c.version, c.traqSwitch, c.vySwitch);
      EXPECT_EQ(lindqar::qevIsFlowKELV(), c.kelv);
      EXPECT_EQ(lindqar::qevIsFlowTRAQ(), c.traq);
      EXPECT_EQ(lindqar::qevIsFlowVY(), c.vy);
      EXPECT_EQ(lindqar::qevIsFlowOXL(), c.oxl);
    });
  }
}

// Changes the environment between calls in one process, so an answer that were read again would
// differ from the kept one.
TEST(Flows, EachAnswerIsFixedByItsFirstCall) {
  InFreshProcess([] {
    // Both switches are unset first, so that a value inherited from the caller's environment
    // cannot turn a flow on.
    ScopedEnv traq("VEKT_TRAQ_FLOW", std::nullopt);
    ScopedEnv vy("VEKT_VY_FLOW", std::nullopt);
    {
      ScopedEnv version("ZAV_VERSION", std::nullopt);
      // Nothing selects a flow here, so these first calls fix KELV and TRAQ at false.
      EXPECT_FALSE(lindqar::qevIsFlowKELV());
      EXPECT_FALSE(lindqar::qevIsFlowTRAQ());
    }
    {
      // KELV and TRAQ keep their first answer; VY and OXL are asked for the first time.
      ScopedEnv version("ZAV_VERSION", std::string("7.9.3KELV"));
      ScopedEnv traqOn("VEKT_TRAQ_FLOW", std::string("1"));
      // A first call in this environment would give true for both KELV and TRAQ; false shows that
      // the earlier answers were kept.
      EXPECT_FALSE(lindqar::qevIsFlowKELV());
      EXPECT_FALSE(lindqar::qevIsFlowTRAQ());
      EXPECT_FALSE(lindqar::qevIsFlowOXL());
    }
    ScopedEnv version("ZAV_VERSION", std::string("1.0VY"));
    // This is the first VY question in the process, so it reads the release that is set now and
    // becomes true.
    EXPECT_TRUE(lindqar::qevIsFlowVY());
    EXPECT_FALSE(lindqar::qevIsFlowOXL());
    {
      // A true answer is just as fixed.
      ScopedEnv gone("ZAV_VERSION", std::nullopt);
      // With the release and the VY switch both unset, a new reading would give false.
      EXPECT_TRUE(lindqar::qevIsFlowVY());
    }
  });
}

// The feature table: what the TRAQ and the VY flow lack (true) by feature number.
struct FeatureRow {
  int feature;
  bool traqLacks, vyLacks;
};
// TRAQ has only features 2 and 3, VY only 1 and 10 to 13. Numbers outside the table's range count
// as lacking in both; -13 lacks although 13 is present in VY, so the sign matters.
const FeatureRow kFeatureTable[] = {
    {0, true, true},       {1, true, false},  {2, false, true},  {3, false, true},  {4, true, true},
    {5, true, true},       {6, true, true},   {7, true, true},   {8, true, true},   {9, true, true},
    {10, true, false},     {11, true, false}, {12, true, false}, {13, true, false}, {14, true, true},
    {15, true, true},      {100, true, true}, {-1, true, true},  {-13, true, true}, {INT_MAX, true, true},
    {INT_MIN, true, true},
};

// None is for cases where neither TRAQ nor VY runs; nothing is then reported as lacking.
enum class Column { Traq, Vy, None };

struct FeatureCase {
  const char* name;
  Value version, traqSwitch, vySwitch;
  Column column;
};

// With both switches on, the TRAQ column is expected: feature 2 is then supported although VY
// lacks it, and feature 1 is lacking although VY has it.
const FeatureCase kFeatureCases[] = {
    {"TRAQ by release", "9.3TRAQ", {}, {}, Column::Traq},
    {"TRAQ by switch", {}, "yes", {}, Column::Traq},
    {"VY by release", "1.0VY", {}, {}, Column::Vy},
    {"VY by switch", {}, {}, "yes", Column::Vy},
    {"TRAQ decides when both run", {}, "1", "1", Column::Traq},
    {"KELV is not consulted", "7.9.3KELV", {}, {}, Column::None},
    {"OXL is not consulted", "2007.10OXL", {}, {}, Column::None},
    {"no flow", {}, {}, {}, Column::None},
};

TEST(Features, TheRunningFlowLacksWhatTheTableSays) {
  for (const FeatureCase& c : kFeatureCases) {
    SCOPED_TRACE(c.name);
    InFreshProcess([&c] {
      FlowVariables variables(c.version, c.traqSwitch, c.vySwitch);
      // The mode is off in a new process. It has to be, because in CTE mode each row would be
      // answered with false.
      EXPECT_FALSE(lindqar::qevIsCTEMode());
      for (const FeatureRow& row : kFeatureTable) {
        SCOPED_TRACE(row.feature);
        // For feature 10 this gives true under "9.3TRAQ", false under "1.0VY", and false under
        // "7.9.3KELV", which has no column.
        const bool expected = c.column == Column::Traq ? row.traqLacks : c.column == Column::Vy ? row.vyLacks : false;
        EXPECT_EQ(lindqar::qevIsFlowNotSupportFeature(row.feature), expected);
      }
    });
  }
}

TEST(Features, CteModeSupportsEverythingWithoutAskingTheFlows) {
  InFreshProcess([] {
    ScopedEnv version("ZAV_VERSION", std::nullopt);
    ScopedEnv vy("VEKT_VY_FLOW", std::nullopt);
    lindqar::qevSetCTEMode(true);
    EXPECT_TRUE(lindqar::qevIsCTEMode());
    EXPECT_FALSE(lindqar::qevIsFlowNotSupportFeature(0));
    {
      // The call above ran no flow test, so the TRAQ answer is still to be read.
      ScopedEnv traq("VEKT_TRAQ_FLOW", std::string("1"));
      // The TRAQ switch is on now, yet rows that TRAQ lacks, such as 0 and 1, must still come out
      // as supported.
      for (const FeatureRow& row : kFeatureTable) {
        SCOPED_TRACE(row.feature);
        EXPECT_FALSE(lindqar::qevIsFlowNotSupportFeature(row.feature));
      }
      // Had an earlier feature question asked for the TRAQ flow while its switch was unset, the
      // answer would be fixed at false here.
      EXPECT_TRUE(lindqar::qevIsFlowTRAQ());
    }
    // Unlike the flow answers, the mode can be changed at any time and takes effect on the next
    // question.
    lindqar::qevSetCTEMode(false);
    EXPECT_FALSE(lindqar::qevIsCTEMode());
    // The switch guard has ended, but the TRAQ answer stays true, so the TRAQ column applies:
    // feature 0 is lacking and feature 2 is not.
    EXPECT_TRUE(lindqar::qevIsFlowNotSupportFeature(0));
    EXPECT_FALSE(lindqar::qevIsFlowNotSupportFeature(2));
  });
}

TEST(Features, AskingFillsTheTraqAnswerThenTheVyAnswer) {
  InFreshProcess([] {
    ScopedEnv version("ZAV_VERSION", std::nullopt);
    {
      ScopedEnv traq("VEKT_TRAQ_FLOW", std::nullopt);
      ScopedEnv vy("VEKT_VY_FLOW", std::nullopt);
      // TRAQ is not running, so the question goes on to VY; this one call fixes both answers at
      // false.
      EXPECT_FALSE(lindqar::qevIsFlowNotSupportFeature(0));
    }
    ScopedEnv traq("VEKT_TRAQ_FLOW", std::string("1"));
    ScopedEnv vy("VEKT_VY_FLOW", std::string("1"));
    // Both switches are on, so a first call here would give true; false shows that the feature
    // question had already read the two flows.
    EXPECT_FALSE(lindqar::qevIsFlowTRAQ());
    EXPECT_FALSE(lindqar::qevIsFlowVY());
    EXPECT_FALSE(lindqar::qevIsFlowNotSupportFeature(0));
  });
}

}  // namespace
