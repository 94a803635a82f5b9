// SPDX-License-Identifier: Apache-2.0
// The findings over digit maps, each case worked out by hand from how the
// adapter reads a map: the exact match before the indefinite one, then the
// rule with more literal characters, then the one written first; dialing
// waits while another rule could take more keys.
#include <gtest/gtest.h>

#include <random>

#include "dialplan/checks/lint.h"
#include "dialplan/checks/lint_generation.h"
#include "dialplan/engine/routes.h"
#include "dialplan/engine/rule_reach.h"
#include "generate/run.h"
#include "model/defaults.h"
#include "tests/dialplan/checks/case_name.h"
#include "tests/dialplan/questions/sample_numbers.h"

namespace routelark::dialplan {
namespace {

// Checks the findings of the dial plan lint: rules that never win, bars that do not bar, numbers
// that wait for a timer, and routes that are not reached. Table rows give a phone port's map and
// the map it refers to, with the exact finding texts. Tests on whole configurations check that a
// finding names the typed setting. The random tests rely on no expected texts: they dial the
// examples that the analysis gives, using DialKeys on the compiled map, and require the outcome to
// bear each claim out.
struct LintCase {
  const char* name;
  const char* map;                 // PH1's digit map
  const char* sp1;                 // the map (Msp1) names
  std::vector<std::string> texts;  // every finding's text, in order
};

// For "(1[2]3|123)", both rules match 123 exactly. The set [2] does not count as a literal, so
// `123` has three literals against two and wins. In "(12x|12[0-9])" both have two, so the one
// written first wins.
const LintCase kCases[] = {
    {"nothing to find", "(1xxx|123x|**1(Msp1))", "(xxx)", {}},
    {"more literal rule takes every number",
     "(1[2]3|123)",
     "(x)",
     {"PH1 Digit Map: `1[2]3` never wins on PH1 (no number selects it): 123 goes to PH1 Digit "
      "Map: `123`."}},
    {"equally good earlier rule",
     "(12x|12[0-9])",
     "(x)",
     {"PH1 Digit Map: `12[0-9]` never wins on PH1 (no number selects it): 120 goes to PH1 Digit "
      "Map: `12x`."}},
    {"shadowed through a reference",
     "(**1(Msp1)|**1xxx)",
     "(xxx|555)",
     {"PH1 Digit Map: `**1xxx` never wins on PH1 (no number selects it): **1000 goes to SP1 Digit "
      "Map: `xxx`."}},
    {"a referenced map's own rule",
     "(**1(Msp1))",
     "(xxx|[0-9]xx)",
     {"SP1 Digit Map: `[0-9]xx` never wins on PH1 (no number selects it): **1000 goes to SP1 "
      "Digit Map: `xxx`."}},
    {"inside a nested list",
     "(12x|1(2x|2[0-9]))",
     "(x)",
     {"PH1 Digit Map: `1(2x|2[0-9])` never wins on PH1 (no number selects it): 120 goes to PH1 "
      "Digit Map: `12x`."}},
    {"a nested list that wins with one of its rules, and waits with the other",
     "(1xx|1(2x|3))",
     "(x)",
     {"PH1 Digit Map: `1(2x|3)`: 13 on PH1 waits 2 s for more keys, since PH1 Digit Map: `1xx` "
      "could take them."}},
    {"a timer of no seconds cuts the longer rule off",
     "(12S0|123)",
     "(x)",
     {"PH1 Digit Map: `123` never wins on PH1 (no number selects it): 123 goes to PH1 Digit Map: "
      "`12S0`."}},
    {"barring rule that loses some numbers",
     "(!19xx|1999)",
     "(x)",
     {"PH1 Digit Map: `!19xx` does not bar 1999 on PH1: PH1 Digit Map: `1999` places the call."}},
    {"barring rule that bars all", "(1xxxxxxxxxx|!1900xxxxxxx)", "(x)", {}},
    {"barring rule that never wins",
     "(1900xxxxxxx|!1900xxxxxxx)",
     "(x)",
     {"PH1 Digit Map: `!1900xxxxxxx` never wins on PH1 (no number selects it): 19000000000 goes "
      "to PH1 Digit Map: `1900xxxxxxx`."}},
    {"exact number waits for the short timer",
     "(911|[2-9]11x.)",
     "(x)",
     {"PH1 Digit Map: `911`: 911 on PH1 waits 2 s for more keys, since PH1 Digit Map: "
      "`[2-9]11x.` could take them."}},
    {"a referenced exact number waits",
     "(**1(Msp1))",
     "(933|9xxx)",
     {"SP1 Digit Map: `933`: **1933 on PH1 waits 2 s for more keys, since SP1 Digit Map: `9xxx` "
      "could take them."}},
    {"dialed at once does not wait", "(911S0|[2-9]11x.)", "(x)", {}},
    {"a rule with an open end is no exact number", "(911x.|[2-9]11x.)", "(x)", {}},
};

// Adds nothing of its own; it binds the table's row type to TEST_P, which makes each row a test by
// itself.
class LintCases : public testing::TestWithParam<LintCase> {};

TEST_P(LintCases, FindsWhatTheReadingGives) {
  const LintCase& c = GetParam();
  DialPlan plan;
  // Defined for each row, including those whose map does not name it. Those rows give "(x)" and
  // expect no finding about it, so a map that nothing refers to must stay silent.
  plan.digitMaps["sp1"] = c.sp1;
  // A route that takes every number: the findings are the map's own.
  plan.dialers.push_back({"PH1", c.map, "{pli}", "sp1"});
  std::vector<std::string> texts;
  for (const LintFinding& finding : LintDialPlan(plan)) texts.push_back(finding.Text());
  EXPECT_EQ(texts, c.texts);
}

// CaseName turns spaces and punctuation into "_", and test names must be unique, so two
// descriptions may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Table, LintCases, testing::ValuesIn(kCases), CaseName<LintCase>);

// A rule shadowed on one port but winning on another is not reported.
TEST(Lint, RuleOfAReferencedMapWinsOnSomePort) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(5xx)";
  plan.dialers.push_back({"PH1", "(5xxx|5[0-9][0-9]|**1(Msp1))", "{(Mpli):pli}", "sp1"});
  plan.dialers.push_back({"PH2", "(**1(Msp1)|5x)", "{(Mpli):pli}", "sp1"});
  for (const LintFinding& finding : LintDialPlan(plan)) {
    // Only the referenced rule is under test; findings about other rules of the two ports are
    // allowed.
    EXPECT_NE(finding.rule.text, "5xx") << finding.Text();
  }
}

TEST(Lint, MapPastTheWorkBoundIsNotAnalysed) {
  // The map refers to no other, so a resolver that knows no label is enough.
  const CompiledMap map = CompileDigitMap("(xxxxxxxxxxxx|[0-4]x.[5-9]x|x.*x.*x.)",
                                          [](auto, bool) { return std::optional<MapSource>{}; });
  // The second argument bounds the work. The same map is refused at 50 and analysed under the
  // default bound, so it is the bound and not the map that decides.
  EXPECT_FALSE(AnalyseReach(map, 50).analysed);
  const ReachAnalysis full = AnalyseReach(map);
  // Stops the test here if the analysis gave up, since the loop below would then say nothing about
  // the ways.
  ASSERT_TRUE(full.analysed);
  for (const WayReach& way : full.ways) EXPECT_TRUE(way.selected);
}

TEST(Lint, UserRulesOfATrunkNoPortOffers) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  // The trunk's own number serves as the index of the port flag. Both ports must be cleared, as
  // the finding is about a trunk that no phone port offers.
  for (int port = 0; port < 2; ++port) config.portFlag(port, Trunk::SP3) = 0;
  config.trunkFlag(Trunk::SP3, TrunkFlag::UserRulesEnable) = 1;
  config.trunkString(Trunk::SP3, TrunkString::UserRules) = "933";
  std::vector<std::string> texts;
  for (const LintFinding& finding : LintGeneration(config, RunGeneration(config))) {
    texts.push_back(finding.Text());
  }
  // The list must hold this one text, so the rest of the default configuration may give no finding
  // either.
  EXPECT_EQ(texts,
            std::vector<std::string>{
                "SP3 User Rules: no phone port offers SP3, so these rules are never dialed."});
}

TEST(Lint, UserRulesThatLoseAreNamedByTheirSetting) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  // Writing the leading 1 as the set [1] takes away a literal character, so a generated rule that
  // matches the same numbers with a plain 1 is the better match.
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = "[1][2-9]xx[2-9]xxxxxx";
  const std::vector<LintFinding> findings = LintGeneration(config, RunGeneration(config));
  // Must stop the test on an empty list, because front() on an empty vector is undefined.
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.front().kind, FindingKind::NeverWins);
  EXPECT_EQ(findings.front().rule, (NamedRule{"SP1 User Rules", "[1][2-9]xx[2-9]xxxxxx"}));
  // Loser and winner come from the same trunk, but only the loser was typed; the winner is named
  // by the generated map.
  EXPECT_EQ(findings.front().winner.setting, "SP1 Digit Map");
}

// Random maps: no way the analysis calls never selected wins any of many
// numbers the map's rules match, and every example shows what it claims.
TEST(Lint, RandomMapsAgreeWithDialing) {
  std::mt19937 random(20261225);
  // Needs n of at least 1, since n - 1 would wrap at 0. How the distribution uses the generator is
  // left to the library, so the maps, and the counts tested at the end, can differ between
  // platforms.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  static const std::vector<std::string> firsts = {"1", "2", "9", "x", "[2-9]", "[1-5]", "!1", "*"};
  static const std::vector<std::string> rest = {"0",  "1",      "2",   "x",  "x.",     "[0-4]",
                                                "x?", "(1|2x)", "'7'", "S0", "<1:23>", "(Msp1)"};
  // Knows only sp1, whose text refers to no other map, so the random maps cannot form a loop.
  const LabelResolver resolve = [](std::string_view label, bool) -> std::optional<MapSource> {
    if (label == "sp1") return MapSource{"sp1", "(1x|2|[0-2]x.)"};
    return std::nullopt;
  };
  std::size_t neverSelected = 0, examples = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text = "(";
    // One to six rules, each a first piece and up to four more. A text longer than its opening
    // parenthesis already holds a rule and needs a bar.
    for (std::size_t r = 1 + pick(6); r > 0; --r) {
      std::string rule = firsts[pick(firsts.size())];
      for (std::size_t n = pick(5); n > 0; --n) rule += rest[pick(rest.size())];
      text += (text.size() > 1 ? "|" : "") + rule;
    }
    text += ")";
    const CompiledMap map = CompileDigitMap(text, resolve);
    // Pieces joined at random need not make a valid map; those that do not compile are passed
    // over.
    if (map.error) continue;
    const ReachAnalysis reach = AnalyseReach(map);
    ASSERT_TRUE(reach.analysed) << text;
    for (std::size_t way = 0; way < reach.ways.size(); ++way) {
      const WayReach& fate = reach.ways[way];
      neverSelected += fate.selected ? 0 : 1;
      // The example claims that these keys go to another way. Dialing them must end at the winner
      // the analysis recorded, and not at the way that lost.
      if (fate.lost.found) {
        ++examples;
        const DialOutcome out = DialKeys(map, fate.lost.keys, Reading{}).outcome;
        EXPECT_EQ(WayOfOutcome(map, reach, out), fate.lost.winner) << text << " " << fate.lost.keys;
        EXPECT_NE(WayOfOutcome(map, reach, out), static_cast<int>(way))
            << text << " " << fate.lost.keys;
      }
      // For a barring rule, the example must end in a placed call, which shows that the bar did
      // not hold.
      if (fate.unbarred.found) {
        const DialOutcome out = DialKeys(map, fate.unbarred.keys, Reading{}).outcome;
        EXPECT_EQ(out.end, DialEnd::Dialed) << text << " " << fate.unbarred.keys;
      }
      // Two claims are checked: the timer ended the dialing, and this way still won once it ran
      // out.
      if (fate.waited.found) {
        const DialOutcome out = DialKeys(map, fate.waited.keys, Reading{}).outcome;
        EXPECT_EQ(out.cause, DialCause::Timer) << text << " " << fate.waited.keys;
        EXPECT_EQ(WayOfOutcome(map, reach, out), static_cast<int>(way))
            << text << " " << fate.waited.keys;
      }
    }
    for (int sample = 0; sample < 200; ++sample) {
      const Program& program = map.rules[pick(map.rules.size())];
      std::optional<std::string> number = SampleNumber(program, random);
      if (!number) continue;
      // Each prefix is dialed, from no keys to the full number, because a caller may stop early
      // and a shorter number may select another rule.
      for (std::size_t cut = 0; cut <= number->size(); ++cut) {
        const DialOutcome out = DialKeys(map, number->substr(0, cut), Reading{}).outcome;
        const int won = WayOfOutcome(map, reach, out);
        // A failed or unfinished dialing has no winner to look up.
        if (out.end == DialEnd::Failed || out.end == DialEnd::Dialing) continue;
        // Must come before the cast below: a negative result would turn into a huge index.
        ASSERT_GE(won, 0) << text << " " << number->substr(0, cut);
        EXPECT_TRUE(reach.ways[static_cast<std::size_t>(won)].selected)
            << text << " " << number->substr(0, cut);
      }
    }
  }
  // The maps are random enough to give both kinds of answer.
  EXPECT_GT(neverSelected, 20u);
  EXPECT_GT(examples, 20u);
}

// Each finding on random plans is shown again by dialing its example.
TEST(Lint, FindingsOfRandomPlansReproduce) {
  std::mt19937 random(7);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // Rules are drawn with repeats, so a map can hold the same text twice; the last check in this
  // test depends on that.
  static const std::vector<std::string> rules = {"911",  "[2-9]11x.", "1xxx", "12xx", "!19xx",
                                                 "1999", "**1(Msp1)", "12S0", "9xxx", "5x"};
  std::size_t routeExamples = 0;
  for (int round = 0; round < 100; ++round) {
    DialPlan plan;
    plan.digitMaps["sp1"] = "(933|9xxx|[0-9]xx)";
    std::string map = "(";
    for (std::size_t r = 1 + pick(5); r > 0; --r)
      map += (map.size() > 1 ? "|" : "") + rules[pick(rules.size())];
    // The first two routes overlap on purpose. **1933 matches both, and since [0-9]xx in sp1
    // covers each number of the form 9xx, the first route takes them all and the second is not
    // reached.
    plan.dialers.push_back(
        {"PH1", map + ")", "{(<**1:>(Msp1)):sp1},{(<**1:>9xx):sp2},{(1xxx):li}", "sp1"});
    const CompiledMap compiled =
        CompileDigitMap(plan.dialers[0].digitMap, ResolverFor(plan, &plan.dialers[0]));
    for (const LintFinding& finding : LintDialPlan(plan)) {
      // A finding without example keys has nothing to dial.
      if (finding.example.empty()) continue;
      const DialOutcome out = DialKeys(compiled, finding.example, Reading{}).outcome;
      if (finding.kind == FindingKind::DoesNotBar) {
        EXPECT_EQ(out.end, DialEnd::Dialed) << finding.Text();
      }
      if (finding.kind == FindingKind::Waits) {
        EXPECT_EQ(out.cause, DialCause::Timer) << finding.Text();
      }
      // Routes match the number that the digit map produced, not the keys pressed, so that number
      // is compared first and then routed. The rule that takes it must be the one the finding
      // calls the winner.
      if (finding.kind == FindingKind::RouteNotReached && finding.hasWinner) {
        ++routeExamples;
        EXPECT_EQ(out.number, finding.number) << finding.Text();
        const CompiledOutboundRoute route = CompileOutboundRoute(
            plan.dialers[0].outboundRoute, ResolverFor(plan, &plan.dialers[0]));
        EXPECT_EQ(RouteOutbound(route, out.number, "sp1").ruleText, finding.winner.text)
            << finding.Text();
      }
      // A rule that wins under its own text is an earlier copy of it.
      if (finding.kind == FindingKind::NeverWins && out.rule >= 0 &&
          out.ruleText == finding.rule.text) {
        // Finding the text at two different places shows that the map holds a second copy. This is
        // a plain text search, so it relies on no rule in the list being part of another.
        EXPECT_NE(map.find(finding.rule.text), map.rfind(finding.rule.text)) << finding.Text();
      }
    }
  }
  // Some plans route a number to an earlier rule than one it matches.
  EXPECT_GT(routeExamples, 5u);
}

}  // namespace
}  // namespace routelark::dialplan
