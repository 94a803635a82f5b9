// SPDX-License-Identifier: Apache-2.0
// Rules of referenced maps and nested lists compete in place however many
// ways a rule has: a rule that can never match leaves every answer as it
// is without it.
#include <gtest/gtest.h>

#include <random>

#include "dialplan/engine/dialing.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Everything the tester shows of one dialing.
struct Answer {
  std::vector<std::vector<RuleState>> states;
  DialEnd end;
  DialCause cause;
  std::size_t keysUsed;
  int timerSeconds;
  std::string ruleText;
  std::vector<std::string> through;
  std::string number;
  ModelChoices choices;
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* out) {
  *out << "end " << int(a.end) << " cause " << int(a.cause) << " after " << a.keysUsed << " rule "
       << a.ruleText << " number " << a.number << " choices " << a.choices << " through";
  for (const std::string& t : a.through) *out << " " << t;
}

Answer AnswerOf(const DialPlan& plan, const std::string& map, std::string_view keys) {
  CompiledMap compiled = CompileDigitMap(map, ResolverFor(plan, nullptr));
  EXPECT_FALSE(compiled.error) << map;
  Dialing d = DialKeys(compiled, keys);
  Answer a{{},
           d.outcome.end,
           d.outcome.cause,
           d.outcome.keysUsed,
           d.outcome.cause == DialCause::Timer ? d.outcome.timerSeconds : 0,
           d.outcome.ruleText,
           {},
           d.outcome.number,
           d.outcome.choices};
  for (const DialStep& step : d.steps) a.states.push_back(step.states);
  for (const RulePlace& place : d.outcome.through)
    a.through.push_back(place.label + ":" + place.text);
  return a;
}

TEST(RuleWaysTest, AnExactRuleBesideOneOfManyWaysStillWins) {
  // 01144: <0:1408555>xxxx matches exactly and beats the indefinite
  // <011:00>xx., whatever the number of ways of the *8 rule beside them.
  for (int groups : {7, 9, 12}) {
    SCOPED_TRACE(groups);
    DialPlan plan;
    plan.digitMaps["sp1"] = "(<011:00>xx.|<0:1408555>xxxx|*8" + Repeated("(0|1)", groups) + ")";
    Answer a = AnswerOf(plan, "([1-9]x?*(Msp1)|(Msp1))", "01144");
    EXPECT_EQ(a.number, "14085551144");
    EXPECT_EQ(a.ruleText, "(Msp1)");
    EXPECT_EQ(a.through, std::vector<std::string>{"sp1:<0:1408555>xxxx"});
    EXPECT_EQ(a.end, DialEnd::Dialed);
  }
  // An allow-list of area codes, as long as a person writes one.
  std::string codes;
  for (int code = 200; code < 1000; ++code)
    codes += (codes.empty() ? "" : "|") + std::to_string(code);
  DialPlan plan;
  plan.digitMaps["sp1"] = "(<011:00>xx.|<0:1408555>xxxx|1(" + codes + ")[2-9]xxxxxx)";
  EXPECT_EQ(AnswerOf(plan, "((Msp1))", "01144").number, "14085551144");
  EXPECT_EQ(AnswerOf(plan, "((Msp1))", "12125551234").through,
            std::vector<std::string>{"sp1:1(" + codes + ")[2-9]xxxxxx"});
  EXPECT_EQ(AnswerOf(plan, "((Msp1))", "11005551234").end, DialEnd::Failed);
}

// Random maps from a fixed start: rules that may match the dialed digits,
// and rules of thousands of ways that start with a key never dialed, alone,
// inside a nested list or in a referenced map.
struct Dice {
  std::mt19937 random{20261225};

  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  }

  std::string Live() {
    static const char* const firsts[] = {"0", "1", "x", "[1-5]", "<0:14>", "(0|01)", "1?"};
    static const char* const rest[] = {"1",      "4",  "x",     "x.",     "[0-4]", "x?",
                                       "(1|14)", "S3", "<4:9>", "(x|44)", "<:7>",  "(0|1)(0|1)"};
    std::string rule = firsts[Pick(std::size(firsts))];
    for (std::size_t n = Pick(6); n > 0; --n) rule += rest[Pick(std::size(rest))];
    return rule;
  }

  // From 512 to a few thousand ways.
  std::string Dead() {
    static const char* const lists[] = {"(0|1)", "(2|3|4)", "(x|1)", "([2-9]|0)"};
    std::string rule = Pick(2) ? "*8" : "*";
    for (std::size_t n = 9 + Pick(3); n > 0; --n) rule += lists[Pick(std::size(lists))];
    if (Pick(2)) rule += "x.";
    return rule;
  }

  std::string Keys() {
    static const char keys[] = "0114";
    std::string text;
    for (std::size_t n = 1 + Pick(9); n > 0; --n) text += keys[Pick(4)];
    if (Pick(4) == 0) text += '#';
    return text;
  }
};

// A list of live rules with dead ones among them; `withDead` false leaves
// the dead ones out.
struct Mixed {
  std::vector<std::string> rules;
  std::vector<bool> dead;

  std::string Text(bool withDead) const {
    std::string text;
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if (dead[i] && !withDead) continue;
      text += (text.empty() ? "" : "|") + rules[i];
    }
    return text;
  }
};

Mixed RandomList(Dice& dice) {
  Mixed list;
  for (std::size_t n = 2 + dice.Pick(4); n > 0; --n) {
    const bool dead = dice.Pick(3) == 0;
    list.rules.push_back(dead ? dice.Dead() : dice.Live());
    list.dead.push_back(dead);
  }
  list.rules.push_back(dice.Live());
  list.dead.push_back(false);
  list.rules.push_back(dice.Dead());
  list.dead.push_back(true);
  for (std::size_t i = list.rules.size(); i > 1; --i) {
    const std::size_t j = dice.Pick(i);
    std::swap(list.rules[i - 1], list.rules[j]);
    const bool dead = list.dead[i - 1];
    list.dead[i - 1] = list.dead[j];
    list.dead[j] = dead;
  }
  return list;
}

TEST(RuleWaysTest, NeverMatchingRulesOfManyWaysChangeNoAnswer) {
  Dice dice;
  for (int round = 0; round < 300; ++round) {
    const Mixed outer = RandomList(dice);
    const Mixed inner = RandomList(dice);
    // The inner list stands in a referenced map or as a nested list.
    const bool referenced = dice.Pick(2) == 0;
    auto map = [&](bool withDead) {
      const std::string nested = referenced ? "(Mref)" : "(" + inner.Text(withDead) + ")";
      return "(" + outer.Text(withDead) + "|" + nested + ")";
    };
    for (int n = 0; n < 4; ++n) {
      const std::string keys = dice.Keys();
      DialPlan with, without;
      with.digitMaps["ref"] = "(" + inner.Text(true) + ")";
      without.digitMaps["ref"] = "(" + inner.Text(false) + ")";
      SCOPED_TRACE(map(true) + " ref " + with.digitMaps["ref"] + " keys " + keys);
      Answer answer = AnswerOf(with, map(true), keys);
      // The nested list is written with its dead rules.
      if (answer.ruleText == "(" + inner.Text(true) + ")")
        answer.ruleText = "(" + inner.Text(false) + ")";
      EXPECT_EQ(answer, AnswerOf(without, map(false), keys));
    }
  }
}

// A rule of nested lists, and the same rule written out as one rule per
// way: the tester's answers agree, as the ways compete as rules of their own.
struct Nested {
  std::vector<std::vector<std::string>> pieces;  // a list of one: a plain piece

  std::string Text() const {
    std::string text;
    for (const auto& piece : pieces) {
      if (piece.size() == 1) {
        text += piece[0];
        continue;
      }
      text += "(";
      for (std::size_t i = 0; i < piece.size(); ++i) text += (i ? "|" : "") + piece[i];
      text += ")";
    }
    return text;
  }

  // Every way, in written order.
  std::vector<std::string> Ways() const {
    std::vector<std::string> ways{""};
    for (const auto& piece : pieces) {
      std::vector<std::string> longer;
      for (const std::string& way : ways) {
        for (const std::string& choice : piece) longer.push_back(way + choice);
      }
      ways = std::move(longer);
    }
    return ways;
  }
};

Nested RandomNested(Dice& dice) {
  static const char* const plain[] = {"1", "0", "x", "[0-1]", "4", "<1:7>", "S2", "x."};
  static const char* const choices[] = {"1", "11", "x", "0", "<0:5>", "14", "x1", "4x."};
  Nested rule;
  for (std::size_t n = 1 + dice.Pick(4); n > 0; --n) {
    if (dice.Pick(2)) {
      rule.pieces.push_back({plain[dice.Pick(std::size(plain))]});
      continue;
    }
    std::vector<std::string> list;
    for (std::size_t k = 2 + dice.Pick(2); k > 0; --k)
      list.push_back(choices[dice.Pick(std::size(choices))]);
    rule.pieces.push_back(list);
  }
  if (dice.Pick(3) == 0) rule.pieces.push_back({plain[std::size(plain) - 1]});
  return rule;
}

TEST(RuleWaysTest, NestedListsAnswerAsTheirWaysWrittenOut) {
  Dice dice;
  const DialPlan plan;
  for (int round = 0; round < 400; ++round) {
    std::vector<Nested> rules;
    for (std::size_t n = 1 + dice.Pick(3); n > 0; --n) rules.push_back(RandomNested(dice));
    std::string nested, flat;
    for (const Nested& rule : rules) {
      nested += (nested.empty() ? "" : "|") + rule.Text();
      for (const std::string& way : rule.Ways()) flat += (flat.empty() ? "" : "|") + way;
    }
    nested = "(" + nested + ")";
    flat = "(" + flat + ")";
    if (ParseDigitMap(flat).error || ParseDigitMap(nested).error) continue;
    for (int n = 0; n < 4; ++n) {
      const std::string keys = dice.Keys();
      SCOPED_TRACE(nested + " as " + flat + " keys " + keys);
      const Answer a = AnswerOf(plan, nested, keys), b = AnswerOf(plan, flat, keys);
      EXPECT_EQ(a.end, b.end);
      EXPECT_EQ(a.keysUsed, b.keysUsed);
      EXPECT_EQ(a.number, b.number);
      EXPECT_EQ(a.cause, b.cause);
      EXPECT_EQ(a.timerSeconds, b.timerSeconds);
    }
  }
}

}  // namespace
}  // namespace routelark::dialplan
