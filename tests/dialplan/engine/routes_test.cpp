// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "dialplan/checks/check.h"
#include "dialplan/engine/threads.h"
#include "dialplan/questions/tester.h"

namespace routelark::dialplan {
namespace {

// A small OBi110-like plan: SP1 adds a 1 to 10-digit numbers, LINE takes
// service codes and 7-digit numbers and is PH1's primary line.
DialPlan SmallPlan() {
  DialPlan plan;
  // A 10-digit number gets the 1 and an 11-digit one passes as it is, so 4085551234 and
  // 14085551234 both come out as 14085551234.
  plan.digitMaps["sp1"] = "(<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx)";
  // 411 is also the start of a 7-digit number; the zero-second timer S0 lets it end at its third
  // key.
  plan.digitMaps["li"] = "([2-9]11S0|[2-9]xxxxxx)";
  plan.digitMaps["tsc"] = "(5551230001)";
  // The last field is the primary line, which gives (Mpli) and the terminal pli their meaning. The
  // route sees the number after the digit map has rewritten it, so its patterns strip the **
  // prefixes that the map keeps.
  plan.dialers.push_back({"PH1", "(911|**0|**1(Msp1)|**8(Mli)|(Mpli))",
                          "{911:li},{**0:aa},{(<**1:>(Msp1)):sp1},{(<**8:>(Mli)):li},{(Mpli):pli}",
                          "li"});
  plan.dialers.push_back(
      {"Auto Attendant", "(<00:$1>|0|(Mpli))", "{0:ph1,ph2},{(Mpli):pli}", "li"});
  // Three rules tried in order: by caller alone, by caller and called number together, and a last
  // one without a peering that takes what is left. Its sp2 terminal brings a number of its own
  // instead of the called one.
  plan.inboundRoutes.push_back(
      {"sp1",
       "{(5551234567|5559876543):aa},{(Mtsc)>(<*1:>(Msp1)),(Mtsc)>(<**1:>(Msp1)):sp1},"
       "{aa,ph1,sp2(5551234)}"});
  // One rule with no terminals: a call matches it and rings nothing, which is not the same as
  // matching no rule.
  plan.inboundRoutes.push_back({"li", "{}"});
  return plan;
}

struct OutCase {
  const char* keys;
  const char* dialer;
  // Counted from 0 in the order the route writes its rules.
  int rule;
  const char* target;
  const char* name;
  // The number after both rewrites. For **14085551234 the digit map keeps **1 and adds a 1, giving
  // **114085551234; the route then strips **1 and 14085551234 is left.
  const char* number;
};

// The first two ** rows differ in keys but reach the same number, as SP1's map adds a 1 only to 10
// digits. **0 stays whole because its rule strips nothing. The last two rows go through pli and
// must show the line it stands for.
const OutCase kOutbound[] = {
    {"911", "PH1", 0, "li", "PSTN Line", "911"},
    {"**0", "PH1", 1, "aa", "Auto Attendant", "**0"},
    {"**14085551234", "PH1", 2, "sp1", "SP1 Service", "14085551234"},
    {"**114085551234", "PH1", 2, "sp1", "SP1 Service", "14085551234"},
    {"**85551234", "PH1", 3, "li", "PSTN Line", "5551234"},
    {"5551234", "PH1", 4, "li", "PSTN Line", "5551234"},
    {"411", "PH1", 4, "li", "PSTN Line", "411"},
};

TEST(RoutesTest, OutboundCallsReachTheirTerminal) {
  const DialPlan plan = SmallPlan();
  for (const OutCase& c : kOutbound) {
    SCOPED_TRACE(c.keys);
    OutboundTest test = TestOutbound(plan, c.dialer, c.keys);
    ASSERT_FALSE(test.error);
    ASSERT_EQ(test.dialed.end, DialEnd::Dialed);
    ASSERT_TRUE(test.route.matched);
    EXPECT_EQ(test.route.rule, c.rule);
    // Stops the test here if the count is off, since the lines below index the first terminal.
    ASSERT_EQ(test.route.terminals.size(), 1u);
    EXPECT_EQ(test.route.terminals[0].target, c.target);
    EXPECT_EQ(test.route.terminals[0].name, c.name);
    EXPECT_EQ(test.route.terminals[0].number, c.number);
  }
}

// Of two ways of a pattern that match the number alike, the first written
// rewrites it; the answer rests on that only where the later writes another.
// The later of two ways that meet goes on from the key where they part:
// keys before and after it count alike whichever way is kept.
TEST(RoutesTest, EqualWaysOfAPatternMarkTheChoiceOnlyWhereTheyDiffer) {
  const DialPlan plan = SmallPlan();
  const struct {
    const char* route;
    const char* number;
    const char* rewritten;  // "": the route does not match
    // Whether the answer depends on taking the first way. On 12, <1:a>x writes a2 and x<2:b>
    // writes 1b, so it does; 1x and x2 both write 12, so it does not.
    bool rests;
  } cases[] = {
      {"{((<1:a>x|x<2:b>)):sp1}", "12", "a2", true},
      {"{((<1:a>x|<1:a>x)):sp1}", "12", "a2", false},
      {"{((1x|x2)):sp1}", "12", "12", false},
      {"{(<**1:>(Msp1)):sp1}", "**114085551234", "14085551234", false},
      {"{((Msp1)):sp1}", "4085551234", "14085551234", false},
      // Ways that part after the first keys.
      {"{((<1:a>x|x<2:b>)x):sp1}", "123", "a23", true},
      {"{(9(<1:a>x|x<2:b>)x):sp1}", "9123", "9a23", true},
      {"{(99(<1:a>x|x<2:b>)xx):sp1}", "991234", "99a234", true},
      {"{(99(<1:a>x|<1:a>x)xx):sp1}", "991234", "99a234", false},
      {"{(99(<1:a>x|x<2:b>)xx):sp1}", "99123", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " " + c.number);
    const CompiledOutboundRoute route = CompileOutboundRoute(c.route, ResolverFor(plan, nullptr));
    ASSERT_FALSE(route.error);
    const RouteOutcome out = RouteOutbound(route, c.number, "");
    EXPECT_EQ(out.matched, *c.rewritten != '\0');
    // An unmatched route has no number or choices worth comparing. The 99123 case ends here: its
    // pattern needs six keys and gets five.
    if (!out.matched) continue;
    EXPECT_EQ(out.number, c.rewritten);
    EXPECT_EQ((out.choices & Choice::FirstOfEqualRules) != 0, c.rests);
  }
}

// A pattern of many ways drops the threads that can no longer end with
// the number's last key. The match, and whether the later of two equal
// ways writes another number, are those of following every thread to the
// end under each reading.
TEST(RoutesTest, ManyWaysMatchAsIfEveryThreadWereFollowed) {
  DialPlan plan = SmallPlan();
  // Nine of the ways differ only in their last key, so the number's last key rules out most of
  // them. After **1, 4085551230 ends in 0 and fits none of the nine; only the 10-digit way takes
  // it, giving 14085551230.
  plan.digitMaps["big"] =
      "(<99>xx.1|<99>xx.2|<99>xx.3|<99>xx.4|<99>xx.5|<99>xx.6|<99>xx.7|<99>xx.8|<99>xx.9|"
      "[2-9]11S0|<1408>[2-9]xxxxxx|<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx)";
  // In the first pattern 12343 needs a way ending in 3, which the list lacks, so 1x.3 wins and the
  // a and b ways must leave no mark. The second list has x.3, so a2343 and b2343 both match and
  // the choice counts.
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      // Lost ways meet and differ; the one that matches meets none.
      {"{((<1:a>|<1:b>)(x.0|x.1|x.2|x.4|x.5|x.6|x.7|x.8|x.9)|1x.3):sp1}", {"12343"}},
      // The ways that can still match meet and differ.
      {"{((<1:a>|<1:b>)(x.0|x.1|x.2|x.4|x.5|x.6|x.7|x.8|x.9|x.3)):sp1}", {"12343", "1234"}},
      {"{(<**1:>(Mbig)):sp1}", {"**14085551234", "**14085551230", "**15551234", "**1611", "**1"}},
      {"{((Mbig)|<7:>xxxx.):sp1}", {"74085551230", "4085551230"}},
  };
  // One scratch serves all the matches below, so what an earlier match leaves in it must not
  // change a later result.
  ThreadScratch scratch;
  for (const auto& [text, numbers] : cases) {
    const CompiledOutboundRoute route = CompileOutboundRoute(text, ResolverFor(plan, nullptr));
    ASSERT_FALSE(route.error);
    // Each route here is a single rule with a single pattern, so this program is the whole of what
    // RouteOutbound matches below.
    const Program& program = route.rules[0]->callees.programs[0];
    for (const char* number : numbers) {
      SCOPED_TRACE(std::string(text) + " " + number);
      // Two separate runs, one keeping the first of equal ways and one the later, are the
      // reference for MatchReadings, which gives both readings from one call.
      const std::optional<Thread> first = MatchWhole(program, number, false, scratch);
      const std::optional<Thread> later = MatchWhole(program, number, true, scratch);
      const WholeReadings readings = MatchReadings(program, number, scratch);
      ASSERT_EQ(readings.first.has_value(), first.has_value());
      const RouteOutcome out = RouteOutbound(route, number, "");
      ASSERT_EQ(out.matched, first.has_value());
      if (!first) continue;
      EXPECT_EQ(readings.first->number, first->number);
      EXPECT_EQ(readings.first->place, first->place);
      EXPECT_EQ(readings.first->choices, first->choices);
      ASSERT_TRUE(later);
      // A missing later reading is accepted only when the later way writes the same number as the
      // first. One that is given must be right even if the two numbers are equal.
      if (readings.later || later->number != first->number) {
        ASSERT_TRUE(readings.later);
        EXPECT_EQ(*readings.later, later->number);
      }
      EXPECT_EQ(out.number, first->number.Text());
      EXPECT_EQ((out.choices & Choice::FirstOfEqualRules) != 0, later->number != first->number);
    }
  }
}

// Routes that took over one another's rules and share a memo try each such
// rule on a number once, and route as without it.
TEST(RoutesTest, SharedRulesRouteANumberOnce) {
  const DialPlan plan = SmallPlan();
  const LabelResolver resolve = ResolverFor(plan, nullptr);
  const CompiledOutboundRoute first =
      CompileOutboundRoute("{911:li},{(<**1:>(Msp1)):sp1},{(<#:>):ph2},{(Msp1):sp1}", resolve);
  // Differs from the first route only in the terminal of its # rule. Passing the first route lets
  // this one take over the rules that are alike.
  const CompiledOutboundRoute second = CompileOutboundRoute(
      "{911:li},{(<**1:>(Msp1)):sp1},{(<#:>):ph1},{(Msp1):sp1}", resolve, nullptr, &first);
  ASSERT_FALSE(first.error || second.error);
  // Compares the rule pointers, not their contents: the rule after the one that differs must still
  // be taken over, or the memo would have less to share.
  ASSERT_EQ(second.rules[3], first.rules[3]);
  // One number for each of the four rules, and 5, which none takes. # matters most: it must ring
  // ph2 by the first route and ph1 by the second, so a remembered answer must not cross over.
  for (const char* number : {"911", "**14085551234", "#", "4085551234", "5"}) {
    SCOPED_TRACE(number);
    // A new memo for each number. The first route fills it and the second then meets the shared
    // rules already tried.
    RouteMemo memo;
    for (const CompiledOutboundRoute* route : {&first, &second}) {
      const RouteOutcome alone = RouteOutbound(*route, number, "li");
      const RouteOutcome shared = RouteOutbound(*route, number, "li", &memo);
      EXPECT_EQ(shared.matched, alone.matched);
      EXPECT_EQ(shared.rule, alone.rule);
      EXPECT_EQ(shared.number, alone.number);
      EXPECT_EQ(shared.pattern, alone.pattern);
      EXPECT_EQ(shared.choices, alone.choices);
      ASSERT_EQ(shared.terminals.size(), alone.terminals.size());
      for (std::size_t t = 0; t < alone.terminals.size(); ++t) {
        EXPECT_EQ(shared.terminals[t].target, alone.terminals[t].target);
      }
    }
    // Each rule is tried once, those the routes share included.
    for (std::size_t i = 0; i < memo.tried.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(memo.tried[i].rule, memo.tried[j].rule);
    }
  }
}

TEST(RoutesTest, PrimaryLineTerminalKeepsItsToken) {
  OutboundTest test = TestOutbound(SmallPlan(), "PH1", "5551234");
  // The rule text keeps its braces and the pattern does not. The token stays pli as written,
  // although the target is the resolved line.
  EXPECT_EQ(test.route.ruleText, "{(Mpli):pli}");
  EXPECT_EQ(test.route.pattern, "(Mpli)");
  EXPECT_EQ(test.route.terminals[0].token, "pli");
}

TEST(RoutesTest, NumberThatNoRuleTakesIsNotRouted) {
  DialPlan plan = SmallPlan();
  // The digit map still takes 5551234, so dialing ends well and only the routing fails.
  plan.dialers[0].outboundRoute = "{911:li}";
  OutboundTest test = TestOutbound(plan, "PH1", "5551234");
  EXPECT_EQ(test.dialed.end, DialEnd::Dialed);
  EXPECT_FALSE(test.route.matched);
  EXPECT_TRUE(test.route.terminals.empty());
}

TEST(RoutesTest, AutoAttendantOperatorRingsBothPorts) {
  OutboundTest test = TestOutbound(SmallPlan(), "Auto Attendant", "0");
  ASSERT_EQ(test.route.terminals.size(), 2u);
  EXPECT_EQ(test.route.terminals[0].target, "ph1");
  EXPECT_EQ(test.route.terminals[1].target, "ph2");
  EXPECT_TRUE(test.choices & Choice::SeveralTerminals);
  // 00 writes $1, which stands for the caller. An outbound test is given no caller, so the result
  // names the placeholder and marks the choice.
  OutboundTest caller = TestOutbound(SmallPlan(), "Auto Attendant", "00");
  EXPECT_EQ(ShowNumber(caller.dialed.number), "$1 (the caller)");
  EXPECT_TRUE(caller.choices & Choice::CallerNumber);
}

struct InCase {
  const char* trunk;
  const char* caller;
  const char* called;
  int rule;
  std::vector<std::string> rung;  // target(number)
  bool peeringList;               // matched by a peering after the first
};

// For *14085551234 the first peering strips *1 and SP1's map adds a 1. **114085551234 fails that
// peering and matches the second, hence the mark. The same caller dialing 5550000 fits neither and
// falls to the last rule. The first row's caller is second within one pattern, which does not
// count as a later peering.
const InCase kInbound[] = {
    {"sp1", "5559876543", "5550000", 0, {"aa(5550000)"}, false},
    {"sp1", "5551230001", "*14085551234", 1, {"sp1(14085551234)"}, false},
    {"sp1", "5551230001", "**114085551234", 1, {"sp1(14085551234)"}, true},
    {"sp1", "5551230001", "5550000", 2, {"aa(5550000)", "ph1(5550000)", "sp2(5551234)"}, false},
    {"sp1", "5550000000", "5550000", 2, {"aa(5550000)", "ph1(5550000)", "sp2(5551234)"}, false},
    {"li", "5550000000", "5550000", 0, {}, false},
};

TEST(RoutesTest, InboundCallsRingTheirTerminals) {
  const DialPlan plan = SmallPlan();
  for (const InCase& c : kInbound) {
    SCOPED_TRACE(std::string(c.trunk) + " " + c.caller + " " + c.called);
    InboundTest test = TestInbound(plan, c.trunk, c.caller, c.called);
    ASSERT_FALSE(test.error);
    ASSERT_TRUE(test.route.matched);
    EXPECT_EQ(test.route.rule, c.rule);
    std::vector<std::string> rung;
    for (const RoutedTerminal& t : test.route.terminals)
      rung.push_back(t.target + "(" + t.number + ")");
    EXPECT_EQ(rung, c.rung);
    EXPECT_EQ((test.choices & Choice::PeeringList) != 0, c.peeringList);
  }
}

TEST(RoutesTest, UnreadableTextsAreNamed) {
  DialPlan plan = SmallPlan();
  // 911 would match without sp2, yet the whole map is refused. Position 8 is the parenthesis
  // opening (Msp2), counted from 0.
  plan.dialers[0].digitMap = "(911|**2(Msp2))";
  OutboundTest undefined = TestOutbound(plan, "PH1", "911");
  ASSERT_TRUE(undefined.error);
  EXPECT_EQ(undefined.error->Text(), "PH1 Digit Map: undefined map 'sp2' at 8");
  plan = SmallPlan();
  // The loop is met while reading PH1's map, but the error names the map that holds it.
  plan.digitMaps["li"] = "(1|(Mli))";
  OutboundTest loop = TestOutbound(plan, "PH1", "911");
  ASSERT_TRUE(loop.error);
  EXPECT_EQ(loop.error->Text(), "LINE Digit Map: reference loop through map 'li' at 3");
  // The plan has inbound routes for sp1 and li only.
  EXPECT_TRUE(TestInbound(plan, "bt1", "1", "2").error);
}

TEST(RoutesTest, CheckNamesEveryFaultyObject) {
  DialPlan plan = SmallPlan();
  // The plan starts without errors, so each text expected below comes from one of the edits that
  // follow.
  EXPECT_TRUE(CheckDialPlan(plan).empty());
  plan.digitMaps["sp1"] = "(1|(Msp1))";
  plan.digitMaps["tsc"] = "(555";
  plan.dialers[0].outboundRoute = "{911:li},{**0:xx}";
  plan.dialers[1].digitMap = "(0|(Mp2p))";
  plan.inboundRoutes[0].route = "{aa,ph1,ph2,sp1(1),sp2(2)}";
  std::vector<std::string> texts;
  for (const PlanError& e : CheckDialPlan(plan)) texts.push_back(e.Text());
  // The order is part of the check. The loop in sp1 is listed once, under SP1, although PH1's map
  // and route refer to it too. The route error points at sp2(2), the fifth terminal, at position
  // 19.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "User Digit Map tsc: unbalanced parenthesis at 0",
                       "PH1 Outbound Call Route: unknown terminal 'xx' at 14",
                       "Auto Attendant Digit Map: undefined map 'p2p' at 3",
                       "SP1 Inbound Call Route: more than four terminals at 19",
                       "SP1 Digit Map: reference loop through map 'sp1' at 3",
                   }));
}

TEST(RoutesTest, PrimaryLineIsUndefinedWithoutOne) {
  DialPlan plan = SmallPlan();
  plan.dialers[0].primaryLine = "";
  std::vector<PlanError> errors = CheckDialPlan(plan);
  // One error for each text, although the route's last rule names pli both as a map and as a
  // terminal. The Auto Attendant keeps its own primary line and stays without errors.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Text(), "PH1 Digit Map: undefined map 'pli' at 28");
  EXPECT_EQ(errors[1].Text(), "PH1 Outbound Call Route: undefined map 'pli' at 59");
}

}  // namespace
}  // namespace routelark::dialplan
