// SPDX-License-Identifier: Apache-2.0
// A referenced map is compiled once for each way it is copied in and then
// copied: a rule compiles to the same program whatever the maps of the
// plan compiled before it left behind.
#include <gtest/gtest.h>

#include <array>

#include "dialplan/engine/dialing.h"
#include "dialplan/engine/program.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {
namespace {

void ExpectSame(const Program& a, const Program& b, const std::string& what) {
  ASSERT_EQ(a.code.size(), b.code.size()) << what;
  for (std::size_t i = 0; i < a.code.size(); ++i) {
    const Instruction& x = a.code[i];
    const Instruction& y = b.code[i];
    EXPECT_TRUE(x.op == y.op && x.next == y.next && x.alt == y.alt && x.chars == y.chars &&
                x.literal == y.literal && x.copy == y.copy && a.TextOf(x) == b.TextOf(y) &&
                x.seconds == y.seconds && x.choices == y.choices && x.list == y.list &&
                x.index == y.index && x.place == y.place)
        << what << ": step " << i;
  }
  EXPECT_EQ(a.start, b.start) << what;
  EXPECT_EQ(a.live, b.live) << what;
  EXPECT_EQ(a.firstKeys, b.firstKeys) << what;
  EXPECT_EQ(a.lastKeys, b.lastKeys) << what;
  EXPECT_EQ(a.choices, b.choices) << what;
  ASSERT_EQ(a.lists.size(), b.lists.size()) << what;
  for (std::size_t i = 0; i < a.lists.size(); ++i) {
    EXPECT_EQ(a.lists[i].entry, b.lists[i].entry) << what << ": list " << i;
    EXPECT_EQ(a.lists[i].entries, b.lists[i].entries) << what << ": list " << i;
  }
  ASSERT_EQ(a.places.size(), b.places.size()) << what;
  for (std::size_t i = 0; i < a.places.size(); ++i) {
    const Place& x = a.places[i];
    const Place& y = b.places[i];
    EXPECT_TRUE(x.place.label == y.place.label && x.place.position == y.place.position &&
                x.place.end == y.place.end && x.place.text == y.place.text &&
                x.parent == y.parent && x.depth == y.depth)
        << what << ": place " << i;
  }
}

// Maps "a" and "b" share a text, and are named in every way a reference
// can stand: at the top, nested, repeated, inside a replaced part, beside
// an empty alternative and in the fixed OBiTALK map's choices.
DialPlan Plan() {
  DialPlan plan;
  plan.digitMaps["a"] = "(<99>xx.1|<1415>[2-9]xxxxxx|(0|00)xx.|911S0|(Mc))";
  plan.digitMaps["b"] = plan.digitMaps["a"];
  plan.digitMaps["c"] = "(*xx|#(Md)|())";
  plan.digitMaps["d"] = "(1|22|<3:4>)";
  plan.digitMaps["e"] = "((Ma)|(Mb)|*(Ma))";
  plan.digitMaps["loop"] = "(1(Mloop))";
  // A chain as deeply nested as maps may be, and a map around it that
  // nests it one level too deep.
  for (int i = 0; i < 16; ++i) {
    plan.digitMaps["n" + std::to_string(i)] =
        i == 15 ? "(5)" : "(" + std::to_string(i) + "(Mn" + std::to_string(i + 1) + "))";
  }
  plan.digitMaps["wrap"] = "((Mn0))";
  return plan;
}

constexpr std::array<std::string_view, 12> kRules = {
    "(Ma)",       "**1(Ma)",   "**2{t=di2}(Mb)", "9(Ma).",   "<(Mb):**3>5", "(Me)",
    "*(Mc)(Mb)x", "(Mpp)(Ma)", "(Mloop)|1",      "(M nope)", "(Mn0)",       "(Mwrap)",
};

TEST(CompileShareTest, ARuleCompilesAloneAsAfterTheRulesBeforeIt) {
  const DialPlan plan = Plan();
  const LabelResolver resolve = ResolverFor(plan, nullptr);
  for (bool emptyMatches : {false, true}) {
    // Forwards and backwards, so that every rule meets maps that others
    // compiled first, in other ways.
    for (bool backwards : {false, true}) {
      ParsedMaps shared;
      for (std::size_t n = 0; n < kRules.size(); ++n) {
        const std::string text(kRules[backwards ? kRules.size() - 1 - n : n]);
        const std::string map = "(" + text + ")";
        ParsedMaps own;
        const CompiledMap alone = CompileDigitMap(map, resolve, emptyMatches, &own);
        const CompiledMap after = CompileDigitMap(map, resolve, emptyMatches, &shared);
        ASSERT_EQ(alone.rules.size(), after.rules.size()) << text;
        for (std::size_t r = 0; r < alone.rules.size(); ++r) {
          ExpectSame(alone.rules[r], after.rules[r], text);
        }
        ASSERT_EQ(alone.error.has_value(), after.error.has_value()) << text;
        if (alone.error) {
          EXPECT_EQ(alone.error->label, after.error->label) << text;
          EXPECT_EQ(alone.error->error.position, after.error->error.position) << text;
          EXPECT_EQ(alone.error->error.reason, after.error->error.reason) << text;
          EXPECT_EQ(alone.error->loop, after.error->loop) << text;
        }
      }
    }
  }
}

// The top rules of a shared map name the map they were reached through.
TEST(CompileShareTest, MapsOfEqualTextsKeepTheirOwnLabels) {
  const DialPlan plan = Plan();
  ParsedMaps shared;
  const CompiledMap map =
      CompileDigitMap("((Ma)|**(Mb))", ResolverFor(plan, nullptr), false, &shared);
  ASSERT_FALSE(map.error);
  ASSERT_EQ(map.rules.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    const std::string label = r == 0 ? "a" : "b";
    ASSERT_FALSE(map.rules[r].places.empty());
    // a and b name c, which names d.
    for (const Place& place : map.rules[r].places) {
      EXPECT_EQ(place.place.label, place.depth == 1 ? label : place.depth == 2 ? "c" : "d");
    }
  }
  const Dialing d = DialKeys(map, "**5550123");
  EXPECT_EQ(d.outcome.rule, 1);
  ASSERT_FALSE(d.outcome.through.empty());
  EXPECT_EQ(d.outcome.through.front().label, "b");
}

}  // namespace
}  // namespace routelark::dialplan
