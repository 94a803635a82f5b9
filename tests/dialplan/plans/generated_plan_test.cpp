// SPDX-License-Identifier: Apache-2.0
// The tester over what the generator writes for each model's defaults.
#include <gtest/gtest.h>

#include <functional>

#include "dialplan/checks/check_generation.h"
#include "dialplan/plans/from_generation.h"
#include "dialplan/questions/tester.h"
#include "generate/run.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

// Settings based on a model's defaults run through the generator, are read back as a DialPlan, and
// the plan is then asked where a single outbound or inbound call goes. The fixture keeps one
// configuration per test, and Plan() generates from it anew on each call, so a test must change
// settings before it calls Plan(). Parameterized tests run once per model index, while the plain
// ones build their own configuration for a named model. Tests that question and check the same
// settings hand one generation to both, so the two speak of the same text.
class ModelDefaults : public ::testing::TestWithParam<int> {
 protected:
  Configuration config = DefaultConfiguration(GetParam());

  DialPlan Plan() const { return DialPlanFromGeneration(config, RunGeneration(config)); }

  // Keeps the order of the terminals and drops their names and numbers, so a comparison fails when
  // the same targets ring in another order.
  std::vector<std::string> Rung(const RouteOutcome& route) const {
    std::vector<std::string> rung;
    for (const RoutedTerminal& t : route.terminals) rung.push_back(t.target);
    return rung;
  }

  // The targets an ordinary inbound call should ring on this model. A two-port model tells its
  // ports apart as ph1 and ph2, and any other calls its single port ph.
  std::vector<std::string> Ports() const {
    if (TwoPortModel(config.DeviceModel)) return {"ph1", "ph2"};
    return {"ph"};
  }
};

TEST_P(ModelDefaults, ChecksClean) {
  // Each error becomes a failure of its own, so one run shows them all instead of stopping at the
  // first.
  for (const PlanError& e : CheckGeneration(config, RunGeneration(config)))
    ADD_FAILURE() << e.Text();
}

TEST_P(ModelDefaults, StarStarOneSendsElevenDigitsToSp1WithoutThePrefix) {
  OutboundTest test = TestOutbound(Plan(), "PH1", "**114085551234");
  // The streamed text is evaluated only when the assertion fails, which is exactly when there is
  // an error to dereference.
  ASSERT_FALSE(test.error) << test.error->Text();
  EXPECT_EQ(test.dialed.end, DialEnd::Dialed);
  // The dialed number is what the digit map accepted, with the **1 still in front. The prefix goes
  // only in the route, so the terminal below gets 14085551234.
  EXPECT_EQ(test.dialed.number, "**114085551234");
  ASSERT_EQ(test.route.terminals.size(), 1u);
  EXPECT_EQ(test.route.terminals[0].target, "sp1");
  EXPECT_EQ(test.route.terminals[0].name, "SP1 Service");
  EXPECT_EQ(test.route.terminals[0].number, "14085551234");
}

TEST_P(ModelDefaults, StarStarZeroReachesTheAutoAttendant) {
  OutboundTest test = TestOutbound(Plan(), "PH1", "**0");
  ASSERT_EQ(test.route.terminals.size(), 1u);
  // The rule's own text pins down which rule answered, not just that some rule led to the auto
  // attendant.
  EXPECT_EQ(test.route.ruleText, "{**0:aa}");
  EXPECT_EQ(test.route.terminals[0].target, "aa");
  EXPECT_EQ(test.route.terminals[0].name, "Auto Attendant");
}

TEST_P(ModelDefaults, TrustedCallerReachesTheAutoAttendantOthersRingThePorts) {
  // The flag and the list go together, and both must be set before Plan() generates.
  config.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "5551234567|5559876543";
  DialPlan plan = Plan();
  // Asks with the second number of the list, so the alternative after the bar has to work too.
  InboundTest trusted = TestInbound(plan, "sp1", "5559876543", "4085551234");
  ASSERT_FALSE(trusted.error) << trusted.error->Text();
  EXPECT_EQ(Rung(trusted.route), std::vector<std::string>{"aa"});
  // This caller matches neither listed number and falls through to the rule that rings the phones.
  InboundTest other = TestInbound(plan, "sp1", "5550001111", "4085551234");
  EXPECT_EQ(Rung(other.route), Ports());
}

// The range leaves out kModelCount itself. The device names become test name suffixes, so they
// must be unique and made only of letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(AllModels, ModelDefaults, ::testing::Range(0, kModelCount),
                         [](const auto& info) { return std::string(DeviceNames[info.param]); });

TEST(GeneratedPlanTest, NineOneOneOnObi110GoesToTheLinePort) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  OutboundTest test =
      TestOutbound(DialPlanFromGeneration(config, RunGeneration(config)), "PH1", "911");
  EXPECT_EQ(test.dialed.number, "911");
  EXPECT_EQ(test.route.ruleText, "{911:li}");
  ASSERT_EQ(test.route.terminals.size(), 1u);
  EXPECT_EQ(test.route.terminals[0].name, "PSTN Line");
}

TEST(GeneratedPlanTest, TenDigitsOnObi100GoToThePrimaryLineWithItsOne) {
  // The same ten digits are dialed with the setting on and off. The rule is {(Mpli):pli} both
  // times, so the added 1 does not come from choosing another rule: 4085551234 leaves as
  // 14085551234 or as it was dialed.
  for (int addOne : {1, 0}) {
    SCOPED_TRACE(addOne);
    Configuration config = DefaultConfiguration(Model::OBi100);
    config.trunkFlag(Trunk::SP1, TrunkFlag::TenDigitAddOneEnable) = addOne;
    OutboundTest test =
        TestOutbound(DialPlanFromGeneration(config, RunGeneration(config)), "PH1", "4085551234");
    EXPECT_EQ(test.route.ruleText, "{(Mpli):pli}");
    ASSERT_EQ(test.route.terminals.size(), 1u);
    // The rule names pli, and the tester answers with the trunk that stands behind it for this
    // port.
    EXPECT_EQ(test.route.terminals[0].target, "sp1");
    EXPECT_EQ(test.route.terminals[0].number, addOne ? "14085551234" : "4085551234");
  }
}

TEST(GeneratedPlanTest, ForkTargetOverFourIsRefusedLikeTheGeneratorRefusedIt) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  // With the auto attendant, two phone ports and two listed numbers, five targets ask for a place
  // among four. The last one, sp3(5555678), is the one dropped.
  config.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToAAEnable) = 1;
  config.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::ForkCallsTo) = "sp2(5551234)|sp3(5555678)";
  GenerationWorkspace ws = RunGeneration(config);
  EXPECT_EQ(ws.Warnings, std::vector<std::string>{
                             "InboundCallRoute forks (SP1) exceeds four: sp3(5555678) ignored"});
  InboundTest test =
      TestInbound(DialPlanFromGeneration(config, ws), "sp1", "5550001111", "5552223333");
  // The numbers matter here: aa and the phones receive the number that was called, while sp2
  // receives the one given in its own parentheses.
  std::vector<std::string> rung;
  for (const RoutedTerminal& t : test.route.terminals)
    rung.push_back(t.target + "(" + t.number + ")");
  EXPECT_EQ(rung, (std::vector<std::string>{"aa(5552223333)", "ph1(5552223333)", "ph2(5552223333)",
                                            "sp2(5551234)"}));
  // Dropping a fork is a warning of the generator, not an error in what it wrote, so the check of
  // the same generation stays empty.
  EXPECT_TRUE(CheckGeneration(config, ws).empty());
}

TEST(GeneratedPlanTest, SingleStageDialingPassesACallOnThroughTheChosenTrunk) {
  Configuration config = DefaultConfiguration(Model::OBi100);
  config.singleStage = {1, "SP1", "5551230001|5551230002", "2=123456789"};
  config.trunkFlag(Trunk::SP1, TrunkFlag::ForkCallsToPH1Enable) = 1;
  GenerationWorkspace ws = RunGeneration(config);
  DialPlan plan = DialPlanFromGeneration(config, ws);
  EXPECT_TRUE(CheckGeneration(config, ws).empty());
  // The caller is the second on the list. In *24085551234 the *2 picks sp2, and the remaining
  // 4085551234 goes out with a 1 in front.
  InboundTest through = TestInbound(plan, "sp1", "5551230002", "*24085551234");
  ASSERT_EQ(through.route.terminals.size(), 1u);
  EXPECT_EQ(through.route.terminals[0].target, "sp2");
  EXPECT_EQ(through.route.terminals[0].number, "14085551234");
  // The first peering matched: read alone, it gives the same answer.
  EXPECT_FALSE(through.choices & Choice::PeeringList);
  // With two stars the call lands in the same rule, but through a later peering, so the answer
  // depends on how a list of peerings is read and the choice is recorded.
  InboundTest second = TestInbound(plan, "sp1", "5551230002", "**24085551234");
  EXPECT_EQ(second.route.rule, through.route.rule);
  EXPECT_TRUE(second.choices & Choice::PeeringList);
  // The called number is the one that passed through above. Only the caller differs, so it is the
  // caller list that keeps this call on the phone.
  InboundTest stranger = TestInbound(plan, "sp1", "5559999999", "*24085551234");
  EXPECT_EQ(stranger.route.ruleText, "{ph}");
}

// A plan that cannot be read names the setting to fix, at the byte --check names.
TEST(GeneratedPlanTest, AnUnreadablePlanNamesTheSettingToFixAsTheCheckDoes) {
  // The rules take effect only with their flag on, so both are set together. The cases capture
  // this helper by reference, which holds because it lives as long as the table.
  auto userRules = [](Configuration& c, const char* rules) {
    c.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
    c.trunkString(Trunk::SP1, TrunkString::UserRules) = rules;
  };
  // Each case changes the defaults in one way and says which kind of call runs into the trouble.
  // Positions count from 0 in the text of the named setting, not in the generated map: in "1|(2"
  // the open parenthesis is at 2, and in "9(Msp1)" the reference is at 1.
  const struct {
    const char* what;
    std::function<void(Configuration&)> set;
    bool inbound;
    const char* error;
  } cases[] = {
      {"a primary line whose trunk is not in use",
       [](Configuration& c) { c.portString(0, PortString::PrimaryLine) = "SP3"; }, false,
       "PH1 Primary Line: undefined map 'pli' at 0"},
      {"user rules that refer to their own map", [&](Configuration& c) { userRules(c, "9(Msp1)"); },
       false, "SP1 User Rules: reference loop through map 'sp1' at 1"},
      {"user rules that do not read", [&](Configuration& c) { userRules(c, "1|(2"); }, false,
       "SP1 User Rules: unbalanced parenthesis at 2"},
      {"a To entry that does not read",
       [](Configuration& c) {
         // The position counts from the start of the whole entry, key and equals sign included,
         // which puts the '>' of "2=12>3" at 4.
         c.singleStage = {1, "SP1", "5551230001", "2=12>3"};
       },
       false, "Single Stage Dialing To: unexpected '>' in replacement text at 4"},
      {"trusted callers that do not read",
       [](Configuration& c) {
         c.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
         c.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "555|(1";
       },
       true, "SP1 Trusted Callers: unbalanced parenthesis at 4"},
      {"single stage dialing passing calls to a primary line not in use",
       [](Configuration& c) {
         // The same unusable primary line as in the first case, but met on an inbound call: the
         // undefined map is reported as 'sp3' here and as 'pli' there.
         c.portString(0, PortString::PrimaryLine) = "SP3";
         c.singleStage = {1, "SP1", "5551230001", "2=1"};
       },
       true, "PH1 Primary Line: undefined map 'sp3' at 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Configuration config = DefaultConfiguration(Model::OBi100);
    c.set(config);
    const GenerationWorkspace ws = RunGeneration(config);
    const DialPlan plan = DialPlanFromGeneration(config, ws);
    // The error is taken out of the temporary answer into an optional of its own, so it outlives
    // that answer. The inbound caller is on the single stage lists above, which the last case
    // needs to get as far as the primary line.
    const std::optional<PlanError> error =
        c.inbound ? TestInbound(plan, "sp1", "5551230001", "*24085551234").error
                  : TestOutbound(plan, "PH1", "5551234").error;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), c.error);
    std::vector<std::string> checked;
    for (const PlanError& e : CheckGeneration(config, ws)) checked.push_back(e.Text());
    // The check may report more than this one error, so the text only has to be among its
    // findings.
    EXPECT_NE(std::find(checked.begin(), checked.end(), c.error), checked.end());
  }
}

TEST(GeneratedPlanTest, AutoAttendantDialsWithPh1sPrimaryLine) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  // The auto attendant asks under a dialer name of its own, where a phone port's name would stand.
  OutboundTest test = TestOutbound(DialPlanFromGeneration(config, RunGeneration(config)),
                                   kAutoAttendantDialer, "5551234");
  ASSERT_EQ(test.route.terminals.size(), 1u);
  EXPECT_EQ(test.route.terminals[0].target, "li");
  EXPECT_EQ(test.route.terminals[0].number, "5551234");
}

// SP1's own rules, reached through (Mpli), compete with the rest of its map
// as rules of the phone port's map would.
TEST(GeneratedPlanTest, UserRulesReachedThroughThePrimaryLineCompeteInPlace) {
  // In the first case both rules can take 01144: the first would give 0044, the second turns the 0
  // into 1408555 and keeps 1144, and the second must win. The other two show that *1 and *1# stay
  // apart, each reaching its own rule.
  const struct {
    const char* rules;
    const char* keys;
    const char* number;
  } cases[] = {
      {"<011:00>xx.|<0:1408555>xxxx", "01144", "14085551144"},
      {"*1|<*1#:14085551234>", "*1#", "14085551234"},
      {"*1|<*1#:14085551234>", "*1", "*1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rules) + " " + c.keys);
    Configuration config = DefaultConfiguration(Model::OBi100);
    config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
    config.trunkString(Trunk::SP1, TrunkString::UserRules) = c.rules;
    // The keys carry no trunk prefix, so they reach SP1's rules by way of the primary line.
    OutboundTest test =
        TestOutbound(DialPlanFromGeneration(config, RunGeneration(config)), "PH1", c.keys);
    ASSERT_EQ(test.route.terminals.size(), 1u);
    EXPECT_EQ(test.route.terminals[0].target, "sp1");
    EXPECT_EQ(test.route.terminals[0].number, c.number);
  }
}

}  // namespace
}  // namespace routelark::dialplan
