// SPDX-License-Identifier: Apache-2.0
// Maps analysed one after another share what rules behind a gate find:
// every map's analysis is still the one it has alone, whatever else its
// rules are, where tones stand and where the work bound falls.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "dialplan/engine/reach_gates.h"
#include "dialplan/engine/rule_reach.h"
#include "tests/dialplan/engine/reach_oracle.h"

namespace routelark::dialplan {
namespace {

std::string Example(const ReachExample& e) {
  return e.found ? e.keys + ">" + std::to_string(e.winner) : "-";
}

// The whole analysis as one text, so that a difference shows where it is.
std::string Told(const ReachAnalysis& reach) {
  std::ostringstream out;
  out << reach.analysed << reach.everyLength << " " << reach.states << "\n";
  for (const WayReach& way : reach.ways) {
    out << way.rule << "." << way.place << " " << way.selected << " " << Example(way.lost) << " "
        << Example(way.unbarred) << " " << Example(way.waited) << " " << way.waitSeconds << "\n";
  }
  return out.str();
}

const LabelResolver kMaps = [](std::string_view label, bool) -> std::optional<MapSource> {
  if (label == "sp1") return MapSource{"sp1", "(1xx|2|[0-2]x.|9S0|!19x|*7x)"};
  if (label == "sp2") return MapSource{"sp2", "(1x|(Msp1)|<8:>3xx|#x|!5x.)"};
  if (label == "vg3") return MapSource{"vg3", "(1xx|[2-9]x.|0S3|!10x)"};
  return std::nullopt;
};

TEST(ReachGates, SharedPartsAgreeWithSearchingAlone) {
  std::mt19937 random(20261228);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // Rules behind gates, each with or without a second dial tone after
  // its prefix, and rules that are not behind any.
  // A gate that a loop leads back to: the states below it can be those
  // before it.
  static const std::vector<std::string> gates = {"**3", "**4", "*8", "##", "**31", "#9", "(*3).*"};
  static const std::vector<std::string> ends = {"(Msp1)", "(Msp2)", "(Mvg3)", "x.1", "(1|2x)x",
                                                "S0",     "xx",     "(x|*).", "1.",  "x(1|2)."};
  static const std::vector<std::string> others = {"[1-9]x", "911",  "*",     "**",  "(Msp1)",
                                                  "#",      "**0x", "x.*3x", "*x.", "!1900x"};
  ReachTables shared;
  std::vector<CompiledMap> maps;
  maps.reserve(400);
  std::size_t compared = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> gated;
    for (std::size_t n = 1 + pick(3); n > 0; --n) {
      gated.push_back(gates[pick(gates.size())] + "\x01" + ends[pick(ends.size())]);
    }
    // Two maps with the same rules behind gates, tones put in or left
    // out at random, among other rules.
    for (int twin = 0; twin < 2; ++twin) {
      std::string text = "(";
      for (std::size_t n = pick(3); n > 0; --n) text += others[pick(others.size())] + "|";
      for (std::string rule : gated) {
        rule.replace(rule.find('\x01'), 1, pick(2) ? "{t=di2}" : "");
        text += rule + "|";
      }
      if (pick(2)) text += others[pick(others.size())] + "|";
      text.back() = ')';
      maps.push_back(CompileDigitMap(text, kMaps));
      const CompiledMap& map = maps.back();
      if (map.error) continue;
      const std::size_t bound = pick(6) == 0 ? 1 + pick(3000) : 50'000;
      const ReachAnalysis alone = AnalyseReach(map, bound);
      EXPECT_EQ(Told(alone), Told(ReachByCopiedStates(map, bound))) << text;
      EXPECT_EQ(Told(AnalyseReach(map, shared, bound)), Told(alone)) << text;
      ++compared;
    }
  }
  EXPECT_GT(compared, 300u);
  // Most of the twins were given their parts rather than searched again.
  EXPECT_GT(shared.gated->given, 100u);
}

// Maps that differ in their second dial tones alone have one analysis,
// and so the linter analyses them once; a timer makes them differ.
TEST(ReachGates, MapsApartFromTonesAreAnalysedAlike) {
  std::mt19937 random(20261229);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  static const std::vector<std::string> elements = {
      "1", "2", "x", "x.", "[2-9]", "*", "#", "(Msp1)", "(Mvg3)", "(1|2x)", "<1:23>", "!", "S3"};
  std::size_t alike = 0;
  for (int round = 0; round < 80; ++round) {
    std::string plain = "(", toned = "(", timed = "(";
    bool timer = false;
    for (std::size_t r = 1 + pick(4); r > 0; --r) {
      std::string rule, withTones;
      for (std::size_t n = 1 + pick(5); n > 0; --n) {
        const std::string& element = elements[pick(elements.size())];
        rule += element;
        withTones += element + (pick(3) == 0 ? "{t=di2}" : "");
      }
      plain += rule + "|";
      toned += withTones + "|";
      const std::size_t s3 = rule.find("S3");
      timer = timer || s3 != std::string::npos;
      timed += (s3 == std::string::npos ? rule : rule.replace(s3, 2, "S4")) + "|";
    }
    plain.back() = toned.back() = timed.back() = ')';
    const CompiledMap a = CompileDigitMap(plain, kMaps);
    const CompiledMap b = CompileDigitMap(toned, kMaps);
    const CompiledMap c = CompileDigitMap(timed, kMaps);
    if (a.error || b.error || c.error) continue;
    EXPECT_TRUE(ReachAlike(a, b)) << plain << " " << toned;
    EXPECT_EQ(Told(AnalyseReach(b, 4'000)), Told(AnalyseReach(a, 4'000))) << plain << " " << toned;
    EXPECT_EQ(ReachAlike(a, c), !timer) << plain << " " << timed;
    ++alike;
  }
  EXPECT_GT(alike, 50u);
}

// A loop leads back from below the gate `*` to the state before it where
// no other rule is live there: that map searches on its own, whichever
// map came to the gate first.
TEST(ReachGates, LoopsBackBeforeTheGate) {
  for (const auto& [first, second] :
       {std::pair{"(3|(*3).*xx)", "((*3).*xx)"}, std::pair{"((*3).*xx)", "(3|(*3).*xx)"}}) {
    ReachTables shared;
    const CompiledMap a = CompileDigitMap(first, kMaps);
    const CompiledMap b = CompileDigitMap(second, kMaps);
    ASSERT_FALSE(a.error || b.error);
    EXPECT_EQ(Told(AnalyseReach(a, shared)), Told(ReachByCopiedStates(a, kReachWorkBound)));
    EXPECT_EQ(Told(AnalyseReach(b, shared)), Told(ReachByCopiedStates(b, kReachWorkBound)))
        << second << " after " << first;
  }
}

// The rules of a gate are the same apart from tones, or not the same.
TEST(ReachGates, ProgramsAlikeApartFromTones) {
  struct Case {
    const char* a;
    const char* b;
    bool alike;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"(**3{t=di2}(Msp1))", "(**3(Msp1))", true},
           {"(**3(Msp1))", "(**3(Msp1))", true},
           {"(*{t=di1}*3{t=di2}x.)", "(**3x.)", true},
           {"(**3(Msp1))", "(**3(Msp2))", false},
           {"(**3S2(Msp1))", "(**3(Msp1))", false},
           {"(**3<1:2>x)", "(**3<1:3>x)", false},
           {"(**3x)", "(**4x)", false},
       }) {
    const CompiledMap a = CompileDigitMap(c.a, kMaps);
    const CompiledMap b = CompileDigitMap(c.b, kMaps);
    ASSERT_FALSE(a.error || b.error) << c.a << " " << c.b;
    EXPECT_EQ(SameBesidesTones(a.rules[0], b.rules[0]), c.alike) << c.a << " " << c.b;
    EXPECT_EQ(SameBesidesTones(b.rules[0], a.rules[0]), c.alike) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace routelark::dialplan
