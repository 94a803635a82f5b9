// SPDX-License-Identifier: Apache-2.0
// Which rules of an outbound call route the numbers of a digit map ever
// reach. Every number the map's rules can write is followed through all of
// the route's patterns at once: a step of a map rule beside the set of
// steps the route's patterns stand at, over classes of characters that the
// patterns treat alike, each such pair followed once, so that numbers of
// any length are covered. Numbers of fewer keys come first, and a pair
// from which only rules already reached can still match is left. A route
// rule is reached when some such number matches it and no earlier rule;
// one that such numbers match, but that an earlier rule always takes
// first, keeps a few of them as examples.
//
// The numbers followed are all those the map's rules write on their own,
// a superset of those dialing ends with (where rules compete, the loser's
// number is followed too), so a rule said not to be reached is never
// reached; the examples still need dialing to show them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dialplan/engine/dialing.h"
#include "dialplan/engine/routes.h"

namespace routelark::dialplan {

// Steps (numbers followed one step, and pattern steps passed) past which a
// route is left unanalysed rather than guessed at.
inline constexpr std::size_t kRouteWorkBound = 1'000'000;
// Numbers kept per route rule that an earlier rule takes.
inline constexpr std::size_t kRouteExamples = 4;

struct RouteExample {
  std::string keys;    // keys that a map rule takes to write the number
  std::string number;  // as the route sees it; "$1" stands for the caller's own number
  int winner = -1;     // the earlier route rule that matches it
};

struct RouteRuleReach {
  bool reached = false;             // some number of the map is routed by this rule
  bool matched = false;             // some number of the map matches it, earlier rules aside
  std::vector<RouteExample> taken;  // numbers it matches that an earlier rule takes
};

struct RouteReach {
  bool analysed = false;              // false: the work bound was passed; nothing below holds
  std::vector<RouteRuleReach> rules;  // per rule of the route
};

// `rulesInUse`: per rule of `map`, whether dialing can end with it (a rule
// that never wins writes no number); empty for every rule. `alsoRouted`:
// numbers that reach the route besides the map's own, such as stored speed
// dials. Barred numbers are not routed.
RouteReach AnalyseRouteReach(const CompiledMap& map, const std::vector<bool>& rulesInUse,
                             const CompiledOutboundRoute& route,
                             const std::vector<std::string>& alsoRouted,
                             std::size_t workBound = kRouteWorkBound);

}  // namespace routelark::dialplan
