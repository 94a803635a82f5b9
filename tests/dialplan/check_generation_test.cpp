// Faults in typed settings are reported against the setting, with the
// position inside the typed text.
#include <gtest/gtest.h>

#include <functional>

#include "dialplan/check_generation.h"
#include "generate/run.h"
#include "model/defaults.h"

namespace routelark::dialplan {
namespace {

// Puts typed settings with known faults into a default OBi100 configuration, generates the plan
// from it and compares the error texts that come back with an expected list. Each table row
// carries a function that edits the configuration and the texts it should lead to; an empty list
// means that no fault may be reported. A separate test empties the primary line on an OBi200 and
// expects the generated maps and routes to be named instead.
struct Case {
  const char* what;
  std::function<void(Configuration&)> set;
  std::vector<std::string> errors;
};

void UserRules(Configuration& c, int trunk, const char* rules) {
  c.trunkFlag(trunk, TrunkFlag::UserRulesEnable) = 1;
  c.trunkString(trunk, TrunkString::UserRules) = rules;
}

// Positions count from 0 in the text as typed. In "011xx.|(1|2" the first rule and its bar fill 0
// to 6, so the open parenthesis is reported at 7.
const Case kCases[] = {
    {"user rules", [](Configuration& c) { UserRules(c, Trunk::SP2, "011xx.|(1|2"); },
     {"SP2 User Rules: unbalanced parenthesis at 7"}},
    {"user rules that name an unknown map",
     [](Configuration& c) { UserRules(c, Trunk::SP1, "**5(Msp5)"); },
     {"SP1 User Rules: undefined map 'sp5' at 3"}},
    {"user rules that name their own map",
     [](Configuration& c) { UserRules(c, Trunk::SP1, "911|9(Msp1)"); },
     {"SP1 User Rules: reference loop through map 'sp1' at 5"}},
    {"user rules of an unused trunk are not in the plan",
     [](Configuration& c) { UserRules(c, Trunk::SP4, "(("); }, {}},
    {"trusted callers",
     [](Configuration& c) {
       c.trunkFlag(Trunk::SP1, TrunkFlag::TrustedCallersEnable) = 1;
       // The empty entry between the two bars still takes up room: ten digits fill 0 to 9, the
       // bars 10 and 11, and 555 fills 12 to 14, so the colon is at 15.
       c.trunkString(Trunk::SP1, TrunkString::TrustedCallers) = "5551234567||555:123";
     },
     {"SP1 Trusted Callers: unknown element ':' at 15"}},
    {"fork destinations",
     [](Configuration& c) {
       c.trunkFlag(Trunk::SP2, TrunkFlag::ForkCallsToEnable) = 1;
       c.trunkString(Trunk::SP2, TrunkString::ForkCallsTo) = "sp1(5551234)|sp9(1)";
     },
     {"SP2 Fork Calls To: unknown terminal 'sp9' at 13"}},
    {"a fork destination the generator refused is not checked",
     [](Configuration& c) {
       // With both flags on, the row expects no error, although sp9 at 14 is the kind of name that
       // the row above reports.
       for (int f : {TrunkFlag::ForkCallsToEnable, TrunkFlag::ForkCallsToAAEnable}) {
         c.trunkFlag(Trunk::SP2, f) = 1;
       }
       c.trunkString(Trunk::SP2, TrunkString::ForkCallsTo) = "sp1(1)|sp1(2)|sp9(3)";
     },
     {}},
    {"single stage dialing From",
     [](Configuration& c) { c.singleStage = {1, "SP1", "5551230001|555%", "2=123456789"}; },
     {"Single Stage Dialing From: unknown element '%' at 14"}},
    {"single stage dialing To",
     [](Configuration& c) { c.singleStage = {1, "SP1", "5551230001", "3=1|2=12'3"}; },
     {"Single Stage Dialing To: unexpected ''' in replacement text at 8"}},
    {"single stage dialing without a To map",
     [](Configuration& c) { c.singleStage = {1, "SP1", "5551230001", ""}; },
     {"PH1 Digit Map: undefined map 'p2p' at 6",
      "Auto Attendant Digit Map: undefined map 'p2p' at 6"}},
    {"OBiTALK From entries of nine characters",
     [](Configuration& c) { c.singleStage = {1, "OBiTALK", "12345678)|123", ""}; },
     {"Single Stage Dialing From: unbalanced parenthesis at 8"}},
};

TEST(CheckGenerationTest, BlamesTheTypedSetting) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Configuration config = DefaultConfiguration(Model::OBi100);
    c.set(config);
    std::vector<std::string> texts;
    for (const PlanError& e : CheckGeneration(config, RunGeneration(config))) texts.push_back(e.Text());
    // The lists must agree in order and in count, so an extra error fails the row too.
    EXPECT_EQ(texts, c.errors);
  }
}

TEST(CheckGenerationTest, GeneratedObjectsAreNamedWhenNoSettingIsToBlame) {
  Configuration config = DefaultConfiguration(Model::OBi200);
  // One empty setting gives four errors: the missing 'pli' is reported in the digit map and in the
  // route, for the phone port and again for the auto attendant.
  config.portString(0, PortString::PrimaryLine) = "";
  std::vector<std::string> texts;
  for (const PlanError& e : CheckGeneration(config, RunGeneration(config))) texts.push_back(e.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "PH1 Digit Map: undefined map 'pli' at 9",
                       "PH1 Outbound Call Route: undefined map 'pli' at 10",
                       "Auto Attendant Digit Map: undefined map 'pli' at 9",
                       "Auto Attendant Outbound Call Route: undefined map 'pli' at 10",
                   }));
}

}  // namespace
}  // namespace routelark::dialplan
