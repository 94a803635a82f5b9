// SPDX-License-Identifier: Apache-2.0
// The reach analysis against the plain search that copies whole states of
// dialing and steps them with PressKey: on random maps both follow the
// same states and tell every way's fate with the same keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "dialplan/engine/rule_reach.h"
#include "dialplan/engine/way_classes.h"
#include "dialplan/plans/plan_file.h"
#include "tests/dialplan/engine/reach_oracle.h"

namespace routelark::dialplan {
namespace {

void ExpectSameExample(const ReachExample& fast, const ReachExample& plain, const std::string& at) {
  EXPECT_EQ(fast.found, plain.found) << at;
  EXPECT_EQ(fast.keys, plain.keys) << at;
  EXPECT_EQ(fast.winner, plain.winner) << at;
}

void ExpectSameReach(const ReachAnalysis& fast, const ReachAnalysis& plain,
                     const std::string& text) {
  ASSERT_EQ(fast.analysed, plain.analysed) << text;
  EXPECT_EQ(fast.everyLength, plain.everyLength) << text;
  EXPECT_EQ(fast.states, plain.states) << text;
  ASSERT_EQ(fast.ways.size(), plain.ways.size()) << text;
  for (std::size_t w = 0; w < fast.ways.size(); ++w) {
    const WayReach& a = fast.ways[w];
    const WayReach& b = plain.ways[w];
    const std::string at = text + " way " + std::to_string(w);
    EXPECT_EQ(a.rule, b.rule) << at;
    EXPECT_EQ(a.place, b.place) << at;
    EXPECT_EQ(a.selected, b.selected) << at;
    ExpectSameExample(a.lost, b.lost, at + " lost");
    ExpectSameExample(a.unbarred, b.unbarred, at + " unbarred");
    ExpectSameExample(a.waited, b.waited, at + " waited");
    EXPECT_EQ(a.waitSeconds, b.waitSeconds) << at;
  }
}

const LabelResolver kMaps = [](std::string_view label, bool) -> std::optional<MapSource> {
  if (label == "sp1") return MapSource{"sp1", "(1x|2|[0-2]x.|9S0|!19x)"};
  if (label == "sp2") return MapSource{"sp2", "(1x|(Msp1)|<8:>3xx|#x)"};
  return std::nullopt;
};

TEST(RuleReach, RandomMapsAgreeWithCopiedStates) {
  std::mt19937 random(20261226);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  static const std::vector<std::string> firsts = {"1",  "2", "9", "x",   "[2-9]",  "[1-5]",
                                                  "!1", "*", "#", "**1", "(Msp2)", "(1|2x)"};
  static const std::vector<std::string> rest = {
      "0",  "1",      "2",      "x",      "x.", "[0-4]",      "x?",      "(1|2x)", "'7'", "S0",
      "S3", "<1:23>", "(Msp1)", "(Msp2)", "#",  "(x|1(2|3))", "{t=di2}", "*",      "1?"};
  std::size_t compared = 0, analysed = 0;
  for (int round = 0; round < 250; ++round) {
    std::string text = "(";
    for (std::size_t r = 1 + pick(5); r > 0; --r) {
      std::string rule = firsts[pick(firsts.size())];
      for (std::size_t n = pick(5); n > 0; --n) rule += rest[pick(rest.size())];
      text += (text.size() > 1 ? "|" : "") + rule;
    }
    text += ")";
    const CompiledMap map = CompileDigitMap(text, kMaps);
    if (map.error) continue;
    // A small bound now and then, so that both stop at the same key.
    const std::size_t bound = pick(8) == 0 ? 1 + pick(400) : 4'000;
    const ReachAnalysis plain = ReachByCopiedStates(map, bound);
    ExpectSameReach(AnalyseReach(map, bound), plain, text);
    ++compared;
    analysed += plain.analysed ? 1 : 0;
  }
  // Most maps read, and most of them are analysed within the bound.
  EXPECT_GT(compared, 200u);
  EXPECT_GT(analysed, 180u);
}

// Maps analysed one after another with one set of tables, as the ports of
// a plan are: rules that end alike (behind other prefixes, in other maps)
// share their classes, and every map's analysis is still its own.
TEST(RuleReach, SharedTablesAgreeWithCopiedStates) {
  std::mt19937 random(20261227);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  static const std::vector<std::string> prefixes = {
      "", "1", "**3", "**4{t=di2}", "#", "*8x", "<9:>", "9S3", "[2-9]", "!", "(Msp1)"};
  static const std::vector<std::string> endings = {
      "(Msp2)", "(Msp1)", "x.1", "xx(1|2x)", "[0-4]x?", "x.#", "<1:23>xx", "S0", "'7'x"};
  std::vector<CompiledMap> maps;
  maps.reserve(120);
  ReachTables shared;
  std::size_t compared = 0, alone = 0;
  for (int round = 0; round < 120; ++round) {
    std::string text = "(";
    for (std::size_t r = 1 + pick(5); r > 0; --r) {
      text += (text.size() > 1 ? "|" : "") + prefixes[pick(prefixes.size())] +
              endings[pick(endings.size())];
    }
    text += ")";
    maps.push_back(CompileDigitMap(text, kMaps));
    const CompiledMap& map = maps.back();
    if (map.error) continue;
    const ReachAnalysis fresh = AnalyseReach(map, 20'000);
    ExpectSameReach(fresh, ReachByCopiedStates(map, 20'000), text);
    ExpectSameReach(AnalyseReach(map, shared, 20'000), fresh, text + " (shared)");
    ++compared;
  }
  // The tables did share: they hold a quarter fewer classes than the maps
  // found apart.
  for (const CompiledMap& map : maps) {
    if (map.error) continue;
    ReachTables own;
    AnalyseReach(map, own, 20'000);
    for (const auto& table : own.tables) alone += table->classes.size();
  }
  std::size_t together = 0;
  for (const auto& table : shared.tables) together += table->classes.size();
  EXPECT_GT(compared, 100u);
  EXPECT_LT(together * 4, alone * 3);
}

// Rules of many ways through lists, whose classes meet and merge after
// most keys.
TEST(RuleReach, ManyWaysAgreeWithCopiedStates) {
  for (const char* text :
       {"(x.(0|1)(0|1)(0|1)(0|1)(0|1)(0|1)(0|1)(0|1)(0|1)(0|1)|1x.1|[2-9]11)",
        "(*8(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)x.|*81x)",
        "(*(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)(x|1)|*1x.)",
        "(*8(0|1)(2|3|4)(x|1)(0|1)(2|3|4)(x|1)(0|1)(2|3|4)(x|1)x.|*81x|**1(Msp2))"}) {
    const CompiledMap map = CompileDigitMap(text, kMaps);
    ASSERT_FALSE(map.error) << text;
    ExpectSameReach(AnalyseReach(map, 200'000), ReachByCopiedStates(map, 200'000), text);
  }
}

// Every port's map of the stored plans (the six models' defaults among
// them): their findings rest on these analyses alone.
TEST(RuleReach, StoredPlansAgreeWithCopiedStates) {
  std::size_t maps = 0;
  for (const char* folder : {"config_file", "xml_plan"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ROUTELARK_CORPUS_DIR) + "/" + folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const PlanFile file = ReadPlanFile(entry.path().filename().string(), bytes.str());
      if (file.error) continue;
      for (const Dialer& dialer : file.plan.dialers) {
        const CompiledMap map = CompileDigitMap(dialer.digitMap, ResolverFor(file.plan, &dialer));
        if (map.error) continue;
        const ReachAnalysis fast = AnalyseReach(map);
        EXPECT_TRUE(fast.analysed) << entry.path() << " " << dialer.name;
        ExpectSameReach(fast, ReachByCopiedStates(map, kReachWorkBound),
                        entry.path().string() + " " + dialer.name);
        ++maps;
      }
    }
  }
  EXPECT_GT(maps, 20u);
}

}  // namespace
}  // namespace routelark::dialplan
