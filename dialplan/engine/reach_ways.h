// SPDX-License-Identifier: Apache-2.0
// The ways of a digit map that the reach analysis follows (rule_reach.h):
// each rule, and each rule of a referenced map that a rule enters, with
// the program of that way alone and the keys that stand for all others.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialplan/engine/dialing.h"
#include "dialplan/engine/rule_reach.h"

namespace routelark::dialplan {

struct ReachWays {
  std::vector<WayReach> ways;                // by rule in written order
  std::vector<std::vector<int>> waysOf;      // per rule: its ways
  std::vector<std::vector<int>> wayOfPlace;  // per rule, by entered rule + 1: WayOfPlace
  // Per rule, once asked: its program as OnlyWay makes it for one way.
  struct OnlyView {
    std::optional<Program> program;
    int way = -1;
    std::vector<int> enters;      // its Enter steps, those of one list of ways together
    std::vector<int> listOf;      // per referenced rule: its list of ways
    std::vector<int> listBegins;  // per list, and one past: where its steps begin in enters
    std::vector<int> failed;      // the Enter steps that fail for `way`
  };
  std::vector<OnlyView> onlyViews;
  // Per way, once asked: the threads its rule alone starts with.
  std::vector<std::optional<Threads>> aloneStarts;
  std::vector<bool> barring;  // per way: it can pass a barring rule
  std::vector<char> keys;     // one key per class of keys (KeyClasses)

  // The way of rule `rule` whose entered rules are `through`; -1 none.
  int WayOf(const CompiledMap& map, int rule, const std::vector<RulePlace>& through) const;
  // The way of rule `rule` that enters `place` (-1: none) itself; -1 none.
  int WayOfPlace(int rule, int place) const;
  // The way's rule with only that way (OnlyWay), good until the next call.
  const Program& OnlyWayOf(const CompiledMap& map, int way);
  // What MatchWhole answers for the way's rule with only that way and
  // `typed`, from the threads that rule starts with, found once.
  std::optional<Thread> MatchAlone(const CompiledMap& map, int way, std::string_view typed,
                                   ThreadScratch& scratch);
  // The way wins: so does every referenced rule it stands in.
  void Selected(const CompiledMap& map, int rule, int way);
};

ReachWays WaysToFollow(const CompiledMap& map);

// One key for every class of keys that all the programs' steps treat alike;
// keys that no step takes are left out, and "#" stands alone since it can
// end dialing. Keypad keys come first.
std::vector<char> KeyClasses(std::span<const Program> programs);
// The program with only the ways that enter `place` and the referenced
// rules it stands in (all ways for -1): entering any other rule of the
// same list fails.
Program OnlyWay(const Program& program, int place);
bool SamePlaces(const std::vector<RulePlace>& a, const std::vector<RulePlace>& b);

}  // namespace routelark::dialplan
