// SPDX-License-Identifier: Apache-2.0
// Call route rules that no number of the port's digit map reaches, each
// case worked out by hand: the map writes its numbers (rewrites and
// referenced maps included, barred numbers and rules that never win left
// out), and the route sends each to the first rule that matches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dialplan/checks/lint.h"
#include "dialplan/checks/lint_generation.h"
#include "dialplan/engine/route_reach.h"
#include "dialplan/engine/routes.h"
#include "generate/run.h"
#include "model/defaults.h"
#include "tests/dialplan/checks/case_name.h"
#include "tests/dialplan/questions/sample_numbers.h"

namespace routelark::dialplan {
namespace {

// PlanOf turns a row into a plan of one port, and the lint's route findings on that plan must
// equal texts as a whole. An empty texts therefore asserts that no rule of the route is reported.
struct RouteCase {
  const char* name;
  const char* map;                 // PH1's digit map
  const char* route;               // PH1's outbound call route
  std::vector<std::string> texts;  // the texts of the route findings, in order
  std::vector<SpeedDial> speedDials = {};
};

// The expected texts come in two forms. When numbers of the map fit the rule but an earlier rule
// takes them, the text gives one such number and the rule that takes it; when no number fits the
// rule at all, it stops after "selects it". A rewritten example shows both ends: with <8:**2> the
// keys 8933 become **2933, and the route sees only the latter.
const RouteCase kCases[] = {
    {"every rule reached",
     "(1xxxxxxxxxx|933|**2(Msp2))",
     "{(<**2:>(Msp2)):sp2},{933:sp3},{(1xxxxxxxxxx):sp1}",
     {}},
    {"shadowed by an earlier rule",
     "(1xxxxxxxxxx|933)",
     "{(1xxxxxxxxxx|933):sp1},{933:sp2}",
     {"PH1 Outbound Call Route: `{933:sp2}` is never reached on PH1: no number that PH1 Digit "
      "Map ends dialing with selects it; 933 goes first to PH1 Outbound Call Route: "
      "`{(1xxxxxxxxxx|933):sp1}`."}},
    {"shadowed by a rule that takes every number",
     "(1xxxxxxxxxx)",
     "{sp1},{(1xxxxxxxxxx):sp2}",
     {"PH1 Outbound Call Route: `{(1xxxxxxxxxx):sp2}` is never reached on PH1: no number that PH1 "
      "Digit Map ends dialing with selects it; 10000000000 goes first to PH1 Outbound Call "
      "Route: `{sp1}`."}},
    {"an earlier rule that takes only some numbers",
     "(1xxxxxxxxxx)",
     "{(1900xxxxxxx):li},{(1xxxxxxxxxx):sp1}",
     {}},
    {"a pattern the map never writes",
     "(1xxxxxxxxxx)",
     "{(1xxxxxxxxxx):sp1},{(011x.):sp2}",
     {"PH1 Outbound Call Route: `{(011x.):sp2}` is never reached on PH1: no number that PH1 "
      "Digit Map ends dialing with selects it."}},
    {"reached only through a rewrite",
     "(<9:**2>xxxxxxx|1xxxxxxxxxx)",
     "{(<**2:>xxxxxxx):sp2},{(1xxxxxxxxxx):sp1}",
     {}},
    {"without the rewrite not reached",
     "(9xxxxxxx|1xxxxxxxxxx)",
     "{(<**2:>xxxxxxx):sp2},{(1xxxxxxxxxx):sp1}",
     {"PH1 Outbound Call Route: `{(<**2:>xxxxxxx):sp2}` is never reached on PH1: no number that "
      "PH1 Digit Map ends dialing with selects it."}},
    {"a rewrite takes every number away from a pattern",
     "(<:1>[2-9]xxxxxxxxx)",
     "{([2-9]xxxxxxxxx):sp2},{(1xxxxxxxxxx):sp1}",
     {"PH1 Outbound Call Route: `{([2-9]xxxxxxxxx):sp2}` is never reached on PH1: no number that "
      "PH1 Digit Map ends dialing with selects it."}},
    {"reached through a reference", "(**2(Msp2)|(Mpli))", "{(<**2:>(Msp2)):sp2},{(Mpli):pli}", {}},
    {"shadowed through a reference",
     "(**2(Msp2))",
     "{(<**2:>(Msp2)):sp2},{(<**2:>933):sp3}",
     {"PH1 Outbound Call Route: `{(<**2:>933):sp3}` is never reached on PH1: no number that PH1 "
      "Digit Map ends dialing with selects it; **2933 goes first to PH1 Outbound Call Route: "
      "`{(<**2:>(Msp2)):sp2}`."}},
    {"a rewritten number shown with its keys",
     "(<8:**2>(Msp2))",
     "{(<**2:>(Msp2)):sp2},{(<**2:>933):sp3}",
     {"PH1 Outbound Call Route: `{(<**2:>933):sp3}` is never reached on PH1: no number that PH1 "
      "Digit Map ends dialing with selects it; 8933 becomes **2933, which goes first to PH1 "
      "Outbound Call Route: `{(<**2:>(Msp2)):sp2}`."}},
    {"a barred number is routed nowhere",
     "(<:1>[2-8]xxxxxxxxx|!1900xxxxxxx)",
     "{(1900xxxxxxx):li},{(1xxxxxxxxxx):sp1}",
     {"PH1 Outbound Call Route: `{(1900xxxxxxx):li}` is never reached on PH1: no number that PH1 "
      "Digit Map ends dialing with selects it."}},
    {"a map rule that never wins writes no number",
     "(12x|<12:**2>[0-9])",
     "{(<**2:>x):sp2},{(12x):sp1}",
     {"PH1 Outbound Call Route: `{(<**2:>x):sp2}` is never reached on PH1: no number that PH1 "
      "Digit Map ends dialing with selects it."}},
    {"a stored speed dial reaches the route",
     "([1-9]|1xxxxxxxxxx)",
     "{933:sp2},{(1xxxxxxxxxx):sp1}",
     {},
     {{5, "933"}}},
    {"no speed dial stored",
     "([1-9]|1xxxxxxxxxx)",
     "{933:sp2},{(1xxxxxxxxxx):sp1}",
     {"PH1 Outbound Call Route: `{933:sp2}` is never reached on PH1: no number that PH1 Digit Map "
      "ends dialing with selects it."}},
    {"the caller's own number may be any", "(<00:$1>)", "{(1xxxxxxxxxx):sp1},{0:ph}", {}},
    {"numbers of any length", "(011x.)", "{(011x.9):sp1},{(011x.):sp2}", {}},
};

// Lints the whole plan but keeps only the route findings, in the order the lint gives them, so
// that a finding of another kind on the same plan cannot upset a case.
std::vector<std::string> RouteTexts(const DialPlan& plan) {
  std::vector<std::string> texts;
  for (const LintFinding& finding : LintDialPlan(plan)) {
    if (finding.kind == FindingKind::RouteNotReached) texts.push_back(finding.Text());
  }
  return texts;
}

// The two trunk maps are the same for every row, since rows refer to them by label. The last field
// of the dialer is its primary line, so (Mpli) in a row stands for sp1's map.
DialPlan PlanOf(const RouteCase& c) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(1xxxxxxxxxx)";
  // The 933 here is what makes **2933 a number of (**2(Msp2)), and so the example in the rows
  // where {(<**2:>933):sp3} comes too late.
  plan.digitMaps["sp2"] = "(933|[2-9]xxxxxx)";
  plan.dialers.push_back({"PH1", c.map, c.route, "sp1"});
  plan.speedDials = c.speedDials;
  return plan;
}

class RouteCases : public testing::TestWithParam<RouteCase> {};

// The vectors are compared whole, so a missing, extra or reordered finding fails the row as much
// as a wrong text does.
TEST_P(RouteCases, FindsWhatTheReadingGives) {
  EXPECT_EQ(RouteTexts(PlanOf(GetParam())), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(Table, RouteCases, testing::ValuesIn(kCases), CaseName<RouteCase>);

// Both ports have the same route text, yet only PH2's map writes numbers that begin with **2, such
// as **2933. The one expected finding shows that reach is judged port by port, with the reason
// drawn from PH1's own map.
TEST(RouteLint, NotReachedOnOnePortButOnAnother) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(1xxxxxxxxxx)";
  plan.digitMaps["sp2"] = "(933)";
  const char* route = "{(<**2:>(Msp2)):sp2},{(Mpli):pli}";
  plan.dialers.push_back({"PH1", "((Mpli))", route, "sp1"});
  plan.dialers.push_back({"PH2", "(**2(Msp2)|(Mpli))", route, "sp1"});
  EXPECT_EQ(RouteTexts(plan),
            std::vector<std::string>{
                "PH1 Outbound Call Route: `{(<**2:>(Msp2)):sp2}` is never reached on PH1: no "
                "number that PH1 Digit Map ends dialing with selects it."});
}

// The generated routes of every model's defaults are reached whole.
TEST(RouteLint, DefaultsGiveNoRouteFinding) {
  for (int model = 0; model < kModelCount; ++model) {
    const Configuration config = DefaultConfiguration(model);
    for (const LintFinding& finding : LintGeneration(config, RunGeneration(config))) {
      EXPECT_NE(finding.kind, FindingKind::RouteNotReached) << finding.Text();
      // A route that was given up on would yield no RouteNotReached finding either, so without
      // this check the test could pass with nothing analysed.
      EXPECT_NE(finding.kind, FindingKind::NotAnalysed) << finding.Text();
    }
  }
}

// The same map and route are analysed twice: a bound of 100 must give up and say so, while the
// default bound must finish with the right answer for each rule.
TEST(RouteLint, RoutePastTheWorkBoundIsNotAnalysed) {
  // The texts below name no maps, so a resolver that finds nothing is enough.
  const LabelResolver none = [](auto, bool) { return std::optional<MapSource>{}; };
  const CompiledMap map = CompileDigitMap("(x.1xxxxxxxx)", none);
  // 1100000009 fits both the map and the first rule, which needs a 1 ten places from the end and a
  // final 9. 100000000 is too short for that and falls to the second rule. The third takes only
  // the single key 2, shorter than any number the map writes.
  const CompiledOutboundRoute route =
      CompileOutboundRoute("{(x.1xxxxxxxx9):sp1},{(x.1xxxxxxxx):sp2},{(2):sp3}", none);
  EXPECT_FALSE(AnalyseRouteReach(map, {}, route, {}, 100).analysed);
  const RouteReach full = AnalyseRouteReach(map, {}, route, {});
  // Stops here if the analysis gave up, since the per-rule answers below mean something only when
  // it finished.
  ASSERT_TRUE(full.analysed);
  EXPECT_TRUE(full.rules[0].reached);
  EXPECT_TRUE(full.rules[1].reached);
  EXPECT_FALSE(full.rules[2].reached);
}

// Random maps and routes: no rule said never reached is ever reached by a
// number that dialing a sample of keys ends with, and every example
// routes as its finding says.
TEST(RouteLint, RandomRoutesAgreeWithRouting) {
  // The fixed seed makes a failing round come back on the next run with the same standard library.
  std::mt19937 random(20261225);
  // Gives an index from 0 to n - 1. n must not be 0, because n - 1 would wrap around to the
  // largest size.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // The pool mixes plain patterns with rewrites, references, a barring rule and a zero timer. They
  // are short and begin with few different keys, so that randomly chosen ones often compete for a
  // number.
  static const std::vector<std::string> mapRules = {
      "1xx",   "<1:**2>xx", "**2(Msp2)", "9x.",  "[2-5]x", "!19x", "<:1>2xx",
      "1[2]x", "0<0:>x?",   "(Mpli)",    "*x*x", "12S0",   "x.#"};
  static const std::vector<std::string> patterns = {
      "1xx", "(<**2:>(Msp2))", "9x.",  "(Mpli)", "2x", "12x", "[1-3]xx", "x.",
      "0x?", "*x*x",           "**2x."};
  std::size_t notReached = 0, examples = 0;
  for (int round = 0; round < 300; ++round) {
    DialPlan plan;
    plan.digitMaps["sp1"] = "(1x|2xx)";
    plan.digitMaps["sp2"] = "(9x|1[0-4]x)";
    std::string map = "(";
    // One to four rules, drawn with repeats: unlike the route, a map may hold the same rule twice.
    for (std::size_t r = 1 + pick(4); r > 0; --r) {
      map += (map.size() > 1 ? "|" : "") + mapRules[pick(mapRules.size())];
    }
    // Rules of distinct texts, so that a rule is known by its text.
    std::vector<std::string> shuffled = patterns;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::string route;
    // pick(4) is drawn again at each test of the loop. Index 0 always passes and index 4 never
    // does, so a route has one to four rules, with the longer ones rarer: four rules need draws of
    // at least 1, 2 and 3 in turn.
    for (std::size_t r = 0; r <= pick(4); ++r) {
      // Every rule goes to sp1, so the pattern alone tells the rule texts apart.
      route += (route.empty() ? "{(" : ",{(") + shuffled[r] + "):sp1}";
    }
    plan.dialers.push_back({"PH1", map + ")", route, "sp1"});
    const Dialer& dialer = plan.dialers[0];
    // The dialer is passed to the resolver because (Mpli) has a meaning only for a port with a
    // primary line.
    const CompiledMap compiled = CompileDigitMap(dialer.digitMap, ResolverFor(plan, &dialer));
    const CompiledOutboundRoute routes =
        CompileOutboundRoute(dialer.outboundRoute, ResolverFor(plan, &dialer));
    ASSERT_FALSE(compiled.error || routes.error) << map << " " << route;
    std::vector<std::string> never;
    for (const LintFinding& finding : LintDialPlan(plan)) {
      ASSERT_NE(finding.kind, FindingKind::NotAnalysed) << map << " " << route;
      if (finding.kind != FindingKind::RouteNotReached) continue;
      ++notReached;
      never.push_back(finding.rule.text);
      // Without a winner there is no example to replay: no number of the map fits the rule.
      if (!finding.hasWinner) continue;
      ++examples;
      // The example holds the keys as pressed and finding.number what the map makes of them, so
      // dialing the one must give the other before the route is tried.
      const DialOutcome out = DialKeys(compiled, finding.example, Reading{}).outcome;
      EXPECT_EQ(out.number, finding.number) << finding.Text();
      const RouteOutcome routed = RouteOutbound(routes, out.number, "sp1");
      EXPECT_EQ(routed.ruleText, finding.winner.text) << finding.Text();
    }
    for (int sample = 0; sample < 100; ++sample) {
      // The keys are made to suit one rule of the map, but the whole map is dialed with them, so
      // another rule may win or bar them.
      const Program& program = compiled.rules[pick(compiled.rules.size())];
      std::optional<std::string> keys = SampleNumber(program, random);
      if (!keys) continue;
      const DialOutcome out = DialKeys(compiled, *keys, Reading{}).outcome;
      // Barred and failed dialing hands no number to the route, so it says nothing about which
      // rules are reached.
      if (out.end != DialEnd::Dialed) continue;
      const RouteOutcome routed = RouteOutbound(routes, out.number, "sp1");
      if (!routed.matched) continue;
      // This checks one direction only: a rule called unreachable must not win. A rule that is
      // unreachable but goes unreported would not show here.
      EXPECT_EQ(std::count(never.begin(), never.end(), routed.ruleText), 0)
          << map << " " << route << " " << *keys << " -> " << out.number;
    }
  }
  // Random enough to give both kinds of answer.
  EXPECT_GT(notReached, 30u);
  EXPECT_GT(examples, 10u);
}

}  // namespace
}  // namespace routelark::dialplan
