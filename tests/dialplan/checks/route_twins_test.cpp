// SPDX-License-Identifier: Apache-2.0
// Patterns of as many steps share what they stand at where they go on
// alike: each rule is still reached by its own numbers alone.
#include <gtest/gtest.h>

#include "dialplan/engine/route_reach.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {
namespace {

struct TwinCase {
  const char* map;
  const char* route;
  std::vector<bool> reached;  // per rule of the route
};

const TwinCase kTwinCases[] = {
    // Alike up to the last key, which differs.
    {"(1xx5|1xx7)", "{(1xx5):sp1},{(1xx6):sp2},{(1xx7):sp3}", {true, false, true}},
    // Alike after a first key that differs, through equal referenced maps.
    {"(**1(Msp1)|**2(Msp2))", "{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2}", {true, true}},
    {"(**1(Msp1))", "{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2}", {true, false}},
    {"(**2(Msp2))", "{(<**1:>(Msp1)):sp1},{(<**2:>(Msp2)):sp2}", {false, true}},
    // Maps of as many steps that differ deep inside.
    {"(**2(Msp3))", "{(<**2:>(Msp2)):sp2},{(<**2:>(Msp3)):sp3}", {false, true}},
    {"(**2(Msp2))", "{(<**2:>(Msp3)):sp3},{(<**2:>(Msp2)):sp2}", {false, true}},
};

TEST(RouteTwinsTest, EachRuleReachedByItsOwnNumbers) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(1408xxxxxxx|911)";
  plan.digitMaps["sp2"] = "(1408xxxxxxx|911)";
  plan.digitMaps["sp3"] = "(1409xxxxxxx|912)";
  const LabelResolver resolve = ResolverFor(plan, nullptr);
  for (const TwinCase& c : kTwinCases) {
    SCOPED_TRACE(std::string(c.map) + " " + c.route);
    const CompiledMap map = CompileDigitMap(c.map, resolve);
    const CompiledOutboundRoute route = CompileOutboundRoute(c.route, resolve);
    ASSERT_FALSE(map.error);
    ASSERT_FALSE(route.error);
    const RouteReach reach = AnalyseRouteReach(map, {}, route, {});
    ASSERT_TRUE(reach.analysed);
    std::vector<bool> reached;
    for (const RouteRuleReach& rule : reach.rules) reached.push_back(rule.reached);
    EXPECT_EQ(reached, c.reached);
  }
}

}  // namespace
}  // namespace routelark::dialplan
