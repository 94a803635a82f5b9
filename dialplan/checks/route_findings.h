// SPDX-License-Identifier: Apache-2.0
// The rules of a dialer's outbound call route that no number of its digit
// map reaches (see route_reach.h), each with, where dialing and routing
// show one, a number that an earlier rule takes instead.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dialplan/checks/lint.h"
#include "dialplan/engine/dialing.h"
#include "dialplan/engine/route_reach.h"
#include "dialplan/engine/rule_reach.h"
#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

// The analyses of the dialers so far, by what they depend on: ports that
// dial alike, with routes whose patterns are alike, share one. The routes
// compiled so far, by their primary line: a later route of the same
// primary line takes over their rules written alike. `parsed`, when set,
// holds the plan's referenced maps read so far (see CompileDigitMap).
struct RouteAnalyses {
  std::vector<std::pair<std::string, RouteReach>> done;
  std::vector<std::pair<std::string, CompiledOutboundRoute>> routes;
  ParsedMaps* parsed = nullptr;
};

// `map` is the dialer's compiled digit map and `reach` its analysis (one
// that was not analysed counts every rule as writing numbers).
std::vector<LintFinding> RouteFindings(const DialPlan& plan, const Dialer& dialer,
                                       const CompiledMap& map, const ReachAnalysis& reach,
                                       RouteAnalyses& analyses);

}  // namespace routelark::dialplan
