// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>

#include "dialplan/engine/dialing.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {
namespace {

using enum RuleState;

// Trunk maps that the dialed maps below may name.
DialPlan Maps() {
  DialPlan plan;
  // Ten digits get a 1 in front and eleven that begin with 1 pass as they are, so 4085551234 and
  // 14085551234 both become 14085551234.
  plan.digitMaps["sp1"] = "(<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx)";
  plan.digitMaps["li"] = "([2-9]11S0|[2-9]xxxxxx)";
  // Both rules take 01144. The first is open-ended and would give 0044; the second matches exactly
  // and gives 1408555 followed by 1144, so the number tells which rule won.
  plan.digitMaps["li2"] = "(<011:00>xx.|<0:1408555>xxxx)";
  // Here # is an ordinary key of the second rule, which sets it against the usual role of # as the
  // key that ends dialing.
  plan.digitMaps["hash"] = "(*1|<*1#:14085551234>)";
  return plan;
}

// Dials the keys against a map that may name the trunk maps above. No dialer is given to the
// resolver, so (Mpli) has no meaning in these texts.
Dialing Dial(const std::string& map, std::string_view keys) {
  // The plan is built at the first call and shared by later ones, which only read it. A test that
  // needs further maps takes its own copy from Maps().
  static const DialPlan plan = Maps();
  CompiledMap compiled = CompileDigitMap(map, ResolverFor(plan, nullptr));
  EXPECT_FALSE(compiled.error) << map;
  return DialKeys(compiled, keys);
}

// One dialing and its expected end. timerSeconds counts only where cause is Timer; rows that end
// by a key leave it at 0 and it is not compared.
struct Case {
  const char* what;
  std::string map;
  std::string keys;
  DialEnd end;
  DialCause cause;
  // A # that ends dialing is counted although it is no part of the number: 5551234#99 uses 8 keys.
  // Keys after the end are not counted, so 4115551 uses 3 when S0 ends it at 411.
  std::size_t keysUsed;
  // The index, from 0, of the winning rule in the dialed map itself, or -1 when none wins. For
  // ((Mli2)) it is 0, though the winner is the second rule inside li2.
  int rule;
  std::string number;
  int timerSeconds = 0;
};

// Rows that begin with "..." vary the row before them, so they are best kept together. In
// (1xxx|123x) the keys 1234 fit both rules and 123x wins with three literal keys against one; the
// next row swaps the rules to show that order has no part in it.
const Case kCases[] = {
    {"a better-specified rule wins", "(1xxx|123x)", "1234", DialEnd::Dialed, DialCause::Key, 4, 1,
     "1234"},
    {"... whatever the order", "(123x|1xxx)", "1234", DialEnd::Dialed, DialCause::Key, 4, 0,
     "1234"},
    {"an exact match beats an indefinite one", "(1234x.|12xx)", "1234", DialEnd::Dialed,
     DialCause::Timer, 4, 1, "1234", 2},
    {"S0 ends dialing at once", "([2-9]11S0|[2-9]xxxxxx)", "4115551", DialEnd::Dialed,
     DialCause::Timer, 3, 0, "411", 0},
    {"without S0 the longer rule goes on", "([2-9]11|[2-9]xxxxxx)", "4115551", DialEnd::Dialed,
     DialCause::Key, 7, 1, "4115551"},
    {"# ends dialing", "(xxxxxxx|xxxxxxxxxx)", "5551234#99", DialEnd::Dialed, DialCause::HashKey, 8,
     0, "5551234"},
    {"# ends an indefinite rule", "(011xx.)", "01144#", DialEnd::Dialed, DialCause::HashKey, 6, 0,
     "01144"},
    {"# taken by a partly matched rule", "(x#x|xx)", "1#2", DialEnd::Dialed, DialCause::Key, 3, 0,
     "1#2"},
    {"# with nothing matched fails", "(xxxx)", "12#", DialEnd::Failed, DialCause::HashKey, 3, -1,
     ""},
    {"<1408> inserts", "(<1408>xxxxxxx)", "5551234", DialEnd::Dialed, DialCause::Key, 7, 0,
     "14085551234"},
    {"<**1:> deletes", "(<**1:>xxxxxxxxxxx)", "**114085551234", DialEnd::Dialed, DialCause::Key, 14,
     0, "14085551234"},
    {"a referenced map rewrites in place", "(**1(Msp1)|**8(Mli))", "**14085551234", DialEnd::Dialed,
     DialCause::Key, 13, 0, "**114085551234"},
    {"S0 inside a referenced map", "(**1(Msp1)|**8(Mli))", "**8911", DialEnd::Dialed,
     DialCause::Timer, 6, 1, "**8911", 0},
    {"nothing matches", "(1xx)", "2", DialEnd::Failed, DialCause::Key, 1, -1, ""},
    {"the timer ends an indefinite rule", "(011xx.)", "01144", DialEnd::Dialed, DialCause::Timer, 5,
     0, "01144", 2},
    {"a rule's own timer", "(12S5|12x)", "12", DialEnd::Dialed, DialCause::Timer, 2, 0, "12", 5},
    {"only partial matches: the long timer, then failure", "(1xxx)", "12", DialEnd::Failed,
     DialCause::Timer, 2, -1, "", 10},
    {"a barring rule", "(!1900xxxxxxx|1xxxxxxxxxx)", "19005551234", DialEnd::Barred, DialCause::Key,
     11, 0, "19005551234"},
    {"keys after the end are not read", "(911)", "9115", DialEnd::Dialed, DialCause::Key, 3, 0,
     "911"},
    // Rules of a referenced map or a nested list compete as rules of their own.
    {"an exact rule inside a map beats an indefinite one beside it", "((Mli2))", "01144",
     DialEnd::Dialed, DialCause::Timer, 5, 0, "14085551144", 2},
    {"... and one in a nested list", "((<011:00>xx.|<0:1408555>xxxx))", "01144", DialEnd::Dialed,
     DialCause::Timer, 5, 0, "14085551144", 2},
    {"# taken by a partly matched rule inside a map", "((Mhash))", "*1#", DialEnd::Dialed,
     DialCause::Key, 3, 0, "14085551234"},
    {"... also when the map's exact rule already matched", "(*1|(Mhash))", "*1#", DialEnd::Dialed,
     DialCause::Key, 3, 1, "14085551234"},
    {"# after an exact match beside a partial one", "(41|41xx)", "41#", DialEnd::Dialed,
     DialCause::HashKey, 3, 0, "41"},
    {"# after an indefinite match", "(41x.)", "41#", DialEnd::Dialed, DialCause::HashKey, 3, 0,
     "41"},
    {"a one-character range", "([5-5]1)", "51", DialEnd::Dialed, DialCause::Key, 2, 0, "51"},
    {"... takes no other key", "([5-5]1)", "61", DialEnd::Failed, DialCause::Key, 1, -1, ""},
};

TEST(DialingTest, Outcomes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DialOutcome out = Dial(c.map, c.keys).outcome;
    EXPECT_EQ(out.end, c.end);
    EXPECT_EQ(out.cause, c.cause);
    EXPECT_EQ(out.keysUsed, c.keysUsed);
    EXPECT_EQ(out.rule, c.rule);
    EXPECT_EQ(out.number, c.number);
    // The seconds matter only when a timer ended dialing: 0 for S0, 5 for S5, 2 once something
    // matches and 10 while rules match only in part.
    if (c.cause == DialCause::Timer) {
      EXPECT_EQ(out.timerSeconds, c.timerSeconds);
    }
  }
}

// Keys dialed together, sharing the keys they begin with, end as each
// dialed alone: step by step, with the same outcome and other readings.
TEST(DialingTest, DialEachDialsAsDialKeys) {
  DialPlan plan = Maps();
  // For 12 both ways have one literal and one x, so they tie: the first gives a2, the second 1b.
  // This brings the other readings into the comparison.
  plan.digitMaps["tie"] = "(<1:a>x|x<2:b>)";
  // A map with nothing in it, so the rule **1(Mnone) below can never match.
  plan.digitMaps["none"] = "()";
  // In the second map two rules begin with **3 and go on through different trunk maps, so what the
  // keys share reaches past the first rule.
  std::vector<std::string> maps = {"(**1(Msp1)|**2(Mli)|#(Mli2)|(Mhash)|911|9|(Mtie))",
                                   "(**3(Msp1)|**3(Mli)|**1(Mnone)|12S5|12x|41|41xx)"};
  // The list holds no keys at all, the same keys twice, keys that begin others (**1, **2) and keys
  // that run on after the end (9115), the cases where sharing beginnings could mix up answers.
  std::vector<std::string> keys = {"**14085551234", "**1", "**25551234", "**2",       "911", "9",
                                   "9115",          "",    "12",         "1",         "12",  "*1#",
                                   "#01144",        "#",   "41#",        "**35551234"};
  // The maps and keys of the table go into separate lists, so each map is dialed with every key
  // string, not just with the one of its own row.
  for (const Case& c : kCases) {
    maps.push_back(c.map);
    keys.push_back(c.keys);
  }
  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    const CompiledMap compiled = CompileDigitMap(map, ResolverFor(plan, nullptr));
    ASSERT_FALSE(compiled.error);
    const std::vector<Dialing> each = DialEach(compiled, keys);
    // The answers are matched to the keys by index, so DialEach must give one for each string,
    // repeated and empty ones included, in the order given.
    ASSERT_EQ(each.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      SCOPED_TRACE(keys[i]);
      const Dialing alone = DialKeys(compiled, keys[i]);
      const DialOutcome &a = each[i].outcome, &b = alone.outcome;
      EXPECT_EQ(a.end, b.end);
      EXPECT_EQ(a.cause, b.cause);
      EXPECT_EQ(a.keysUsed, b.keysUsed);
      EXPECT_EQ(a.timerSeconds, b.timerSeconds);
      EXPECT_EQ(a.rule, b.rule);
      EXPECT_EQ(a.ruleText, b.ruleText);
      EXPECT_EQ(a.number, b.number);
      EXPECT_EQ(a.unusedKeys, b.unusedKeys);
      EXPECT_EQ(a.choices, b.choices);
      // The sizes are asserted, not merely expected, because the loop below indexes both lists.
      ASSERT_EQ(a.otherReadings.size(), b.otherReadings.size());
      for (std::size_t r = 0; r < a.otherReadings.size(); ++r) {
        EXPECT_EQ(a.otherReadings[r].choice, b.otherReadings[r].choice);
        EXPECT_EQ(a.otherReadings[r].number, b.otherReadings[r].number);
        EXPECT_EQ(a.otherReadings[r].keysUsed, b.otherReadings[r].keysUsed);
      }
      // The steps must agree as well as the outcome, so a walk that shares beginnings still has to
      // give each string its full list of steps, from the first key on.
      ASSERT_EQ(each[i].steps.size(), alone.steps.size());
      for (std::size_t k = 0; k < alone.steps.size(); ++k) {
        const DialStep &x = each[i].steps[k], &y = alone.steps[k];
        EXPECT_EQ(x.key, y.key);
        EXPECT_EQ(x.taken, y.taken);
        EXPECT_EQ(x.states, y.states);
        EXPECT_EQ(x.end, y.end);
        EXPECT_EQ(x.waitSeconds, y.waitSeconds);
        EXPECT_EQ(x.tone, y.tone);
      }
    }
  }
}

TEST(DialingTest, StatesAndDecisionAfterEveryKey) {
  Dialing d = Dial("(12|123|1x.)", "123");
  ASSERT_EQ(d.steps.size(), 3u);
  // 1x. already matches after the 1 alone, since x. may stand for no key, while the other two
  // rules still need more.
  EXPECT_EQ(d.steps[0].states, (std::vector<RuleState>{PM, PM, IM}));
  EXPECT_EQ(d.steps[1].states, (std::vector<RuleState>{EM, PM, IM}));
  EXPECT_EQ(d.steps[2].states, (std::vector<RuleState>{EM, IM}));  // 12 no longer matches
  for (const DialStep& step : d.steps) {
    // No step ends dialing, even at the last key, because 1x. could always take another. The
    // outcome is settled by the timer, after the steps.
    EXPECT_EQ(step.end, DialEnd::Dialing);
    EXPECT_EQ(step.waitSeconds, kShortTimerSeconds);
  }
  // The exact 123 beats the indefinite 1x. The rule is numbered by its place in the map, 1, though
  // it stands first in the states of the last step, where 12 has dropped out.
  EXPECT_EQ(d.outcome.rule, 1);
  EXPECT_EQ(d.outcome.ruleText, "123");
}

TEST(DialingTest, LongTimerWhileOnlyPartlyMatched) {
  Dialing d = Dial("(1xxx|12)", "12");
  ASSERT_EQ(d.steps.size(), 2u);
  // After the 1 both rules match only in part, so the long timer runs. The 2 completes 12, and one
  // full match is enough for the short timer, though 1xxx could still go on.
  EXPECT_EQ(d.steps[0].waitSeconds, kLongTimerSeconds);
  EXPECT_EQ(d.steps[1].states, (std::vector<RuleState>{PM, EM}));
  EXPECT_EQ(d.steps[1].waitSeconds, kShortTimerSeconds);
  EXPECT_EQ(d.outcome.number, "12");
  // Had the partly matched 1xxx not kept dialing open, 12 would still have
  // won: the choice did not change this answer.
  EXPECT_FALSE(d.outcome.choices & Choice::PartialAsIndefinite);
  // Here it did: without the wait dialing would end at the 1 of 12.
  EXPECT_TRUE(Dial("(1|12)", "12").outcome.choices & Choice::PartialAsIndefinite);
}

TEST(DialingTest, HashThatEndsDialingIsNotTaken) {
  Dialing d = Dial("(xxxxxxx|xxxxxxxxxx)", "5551234#");
  // The # has a step of its own, the eighth, but no rule takes it: x does not stand for #. The
  // seven digits already match the first rule, so dialing ends there and does not wait for ten.
  ASSERT_EQ(d.steps.size(), 8u);
  EXPECT_FALSE(d.steps.back().taken);
  EXPECT_EQ(d.steps.back().end, DialEnd::Dialed);
  EXPECT_TRUE(d.steps[6].taken);
}

TEST(DialingTest, ModelChoicesAreMarkedOnlyWhereUsed) {
  // 123x is the better specified of the two, which settles the answer without a choice of the
  // model, so no bit is set.
  EXPECT_EQ(Dial("(1xxx|123x)", "1234").outcome.choices, 0u);
  // 1x and x2 each have one literal for 12, so only their order decides.
  EXPECT_TRUE(Dial("(1x|x2)", "12").outcome.choices & Choice::FirstOfEqualRules);
  // Equal rules written alike, or only one rule that matches: no choice made.
  EXPECT_FALSE(Dial("(911|911)", "911").outcome.choices & Choice::FirstOfEqualRules);
  // Both rules match, but 12 has two literals against one, so there is no tie to break.
  EXPECT_FALSE(Dial("(1x|12)", "12").outcome.choices & Choice::FirstOfEqualRules);
  DialOutcome caller = Dial("(<00:$1>|0)", "00").outcome;
  // The caller's number is not known here, so $1 stays in the number as written, and the choice
  // marks that.
  EXPECT_EQ(caller.number, "$1");
  EXPECT_TRUE(caller.choices & Choice::CallerNumber);
  Dialing tone = Dial("(**1{t=di2}(Msp1))", "**14085551234");
  // The tone belongs to the step that completes **1, the third key, which has index 2.
  EXPECT_EQ(tone.steps[2].tone, "di2");
  EXPECT_TRUE(tone.outcome.choices & Choice::SecondDialTone);
  // The plan is empty, yet the map compiles: the label pp resolves without an entry in digitMaps.
  DialPlan plan;
  CompiledMap obitalk = CompileDigitMap("(**9(Mpp))", ResolverFor(plan, nullptr));
  EXPECT_TRUE(DialKeys(obitalk, "**9123456789").outcome.choices & Choice::ObitalkMap);
  EXPECT_EQ(DialKeys(obitalk, "**9123456789").outcome.end, DialEnd::Dialed);
}

// The reading that keeps the later of equally good ways ends as dialing
// under it alone does, whether its ways met inside a rule or only the
// rules that win differ, and wherever it ends beside the tester's own.
TEST(DialingTest, TheLaterReadingEndsAsDialedAlone) {
  DialPlan plan = Maps();
  plan.digitMaps["tie"] = "(<1:a>x|x<2:b>)";
  // The third and fourth maps make the two readings differ in length as well as in number. 1xS0
  // and x2 tie for 12, but only the one with S0 ends dialing at once; if the other wins, 12x is
  // still open and can take the 3 of 123. The fourth map puts the S0 on the later rule instead.
  const std::vector<std::string> maps = {"(<1:a>x|x<2:b>)",
                                         "((<1:a>x|x<2:b>))",
                                         "(1xS0|x2|12x)",
                                         "(1x|x2S0|12x)",
                                         "(<1:a>x|x<2:b>|12x)",
                                         "(9|(Mtie)|12xx)",
                                         "(**3(Msp1)|**3(Mli)|**3xS0)",
                                         "(<1:a>xS5|x<2:b>S3|123)"};
  const std::vector<std::string> keys = {"12",  "123", "12#", "1",          "1234",
                                         "129", "",    "#",   "**35551234", "**34085551234"};
  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    const CompiledMap compiled = CompileDigitMap(map, ResolverFor(plan, nullptr));
    ASSERT_FALSE(compiled.error);
    const std::vector<Dialing> each = DialEach(compiled, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      SCOPED_TRACE(keys[i]);
      // The yardstick: the same keys dialed with the later of equal ways kept from the start, with
      // no other reading beside it.
      const DialOutcome later = DialKeys(compiled, keys[i], {.laterOfEqual = true}).outcome;
      // The outcome of DialKeys and that of DialEach are both held against it, since each must
      // report the other reading on its own.
      for (const DialOutcome& out : {DialKeys(compiled, keys[i]).outcome, each[i].outcome}) {
        const auto other = std::find_if(
            out.otherReadings.begin(), out.otherReadings.end(),
            [](const OtherReading& r) { return r.choice == Choice::FirstOfEqualRules; });
        // The other reading must be listed exactly when it ends differently: leaving out a real
        // difference fails, and so does listing one that changes nothing.
        ASSERT_EQ(other != out.otherReadings.end(), !SameOutcome(compiled, out, later));
        EXPECT_EQ((out.choices & Choice::FirstOfEqualRules) != 0,
                  !SameOutcome(compiled, out, later));
        // Both readings end alike here, so there is no second outcome to compare.
        if (other == out.otherReadings.end()) continue;
        EXPECT_EQ(other->end, later.end);
        EXPECT_EQ(other->keysUsed, later.keysUsed);
        EXPECT_EQ(other->rule, later.rule);
        EXPECT_EQ(other->number, later.number);
      }
    }
  }
}

// Two ways of one rule, equally literal, that rewrite differently: the one
// written first wins, and the answer says the other reading.
TEST(DialingTest, EqualWaysInsideOneRule) {
  for (const std::string map : {"((<1:a>x|x<2:b>))", "(9|(Mtie))"}) {
    SCOPED_TRACE(map);
    DialPlan plan = Maps();
    plan.digitMaps["tie"] = "(<1:a>x|x<2:b>)";
    CompiledMap compiled = CompileDigitMap(map, ResolverFor(plan, nullptr));
    ASSERT_FALSE(compiled.error);
    const DialOutcome out = DialKeys(compiled, "12").outcome;
    // The first way rewrites the 1 and keeps the 2, giving a2; the second keeps the 1 and rewrites
    // the 2, giving 1b. Both lie within one rule of the dialed map, so the tie shows although no
    // two top rules compete.
    EXPECT_EQ(out.number, "a2");
    EXPECT_TRUE(out.choices & Choice::FirstOfEqualRules);
    ASSERT_EQ(out.otherReadings.size(), 1u);
    EXPECT_EQ(out.otherReadings[0].number, "1b");
  }
}

TEST(DialingTest, EmptyMapMatchesNothing) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "()";
  CompiledMap map = CompileDigitMap("(**1(Msp1)|911)", ResolverFor(plan, nullptr));
  ASSERT_FALSE(map.error);
  Dialing d = DialKeys(map, "**15551234");
  EXPECT_EQ(d.outcome.end, DialEnd::Failed);
  // 911 cannot begin with * and **1(Msp1) has no way to its end, so dialing fails at the first key
  // and does not wait through the prefix **1.
  EXPECT_EQ(d.outcome.keysUsed, 1u);  // the rule that names it can never match
  EXPECT_TRUE(d.outcome.choices & Choice::EmptyAlternative);
}

TEST(DialingTest, CompileFindsUndefinedMapsAndLoops) {
  DialPlan plan;
  plan.digitMaps["sp1"] = "(1|(Msp2))";
  plan.digitMaps["sp2"] = "(2|**(Msp1))";
  CompiledMap loop = CompileDigitMap("(**1(Msp1))", ResolverFor(plan, nullptr));
  ASSERT_TRUE(loop.error);
  // The error is placed where the loop closes: sp1 names sp2, whose text names sp1 again at index
  // 5, the parenthesis after 2|**. The label is therefore sp2 and not the map that was dialed.
  EXPECT_EQ(loop.error->label, "sp2");
  EXPECT_TRUE(loop.error->loop);
  EXPECT_EQ(loop.error->error, (SyntaxError{5, "reference loop through map 'sp1'"}));
  CompiledMap undefined = CompileDigitMap("(1|(Mli))", ResolverFor(plan, nullptr));
  ASSERT_TRUE(undefined.error);
  // An empty label means the text being compiled, as opposed to a map of the plan; index 3 in it
  // is the parenthesis that opens (Mli).
  EXPECT_EQ(undefined.error->label, "");
  EXPECT_EQ(undefined.error->error, (SyntaxError{3, "undefined map 'li'"}));
  // The primary line is named only in a dialer's own texts.
  DialPlan plain;
  plain.digitMaps["sp1"] = "(1)";
  Dialer ph1{"PH1", "", "", "sp1"};
  EXPECT_FALSE(CompileDigitMap("((Mpli))", ResolverFor(plain, &ph1)).error);
  EXPECT_TRUE(CompileDigitMap("((Mpli))", ResolverFor(plain, nullptr)).error);
}

// Sixteen maps, each naming the next, are read; a seventeenth is too deep.
TEST(DialingTest, MapsNestedTooDeeply) {
  // Builds m0, m1 and so on, each taking a 1 and then naming the next, with the last taking just a
  // 1. A chain of n maps thus matches n ones. The outer ((Mm0)) is not counted among them.
  auto chain = [](int maps) {
    DialPlan plan;
    for (int i = 0; i < maps; ++i) {
      plan.digitMaps["m" + std::to_string(i)] =
          i + 1 < maps ? "(1(Mm" + std::to_string(i + 1) + "))" : "(1)";
    }
    return CompileDigitMap("((Mm0))", ResolverFor(plan, nullptr));
  };
  const CompiledMap deep = chain(16);
  ASSERT_FALSE(deep.error);
  // Sixteen ones run through every map of the chain, so this shows that the deepest one was really
  // copied in.
  EXPECT_EQ(DialKeys(deep, std::string(16, '1')).outcome.end, DialEnd::Dialed);
  const CompiledMap tooDeep = chain(17);
  ASSERT_TRUE(tooDeep.error);
  // With 17 maps the last is m16, and the error points at the reference to it: in m15, whose text
  // (1(Mm16)) opens that reference at index 2.
  EXPECT_EQ(tooDeep.error->label, "m15");
  EXPECT_EQ(tooDeep.error->error, (SyntaxError{2, "maps nested too deeply"}));
}

}  // namespace
}  // namespace routelark::dialplan
