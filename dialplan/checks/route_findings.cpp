// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/route_findings.h"

#include <algorithm>

#include "dialplan/engine/routes.h"

namespace routelark::dialplan {
namespace {

// Whether the route sees another number than `number`: a stored speed dial
// takes the place of its slot, and "$1" becomes the caller's own number.
bool RoutedAsOther(const DialPlan& plan, const std::string& number) {
  if (number.find("$1") != std::string::npos) return true;
  return std::any_of(plan.speedDials.begin(), plan.speedDials.end(),
                     [&](const SpeedDial& entry) { return std::to_string(entry.slot) == number; });
}

// The map rules that dialing can end with: all of them unless every key
// sequence was followed.
std::vector<bool> RulesInUse(const CompiledMap& map, const ReachAnalysis& reach) {
  if (!reach.analysed || !reach.everyLength) return {};
  std::vector<bool> inUse(map.rules.size(), false);
  for (const WayReach& way : reach.ways) {
    if (way.selected) inUse[static_cast<std::size_t>(way.rule)] = true;
  }
  return inUse;
}

// Dials the example's keys and routes the number dialing ends with: it
// shows the finding when the route sends it to an earlier rule than
// `rule`, which matches it too.
bool Shown(const DialPlan& plan, const Dialer& dialer, const CompiledMap& map,
           const CompiledOutboundRoute& route, std::size_t rule, const RouteExample& example,
           LintFinding& finding) {
  const DialOutcome dialed = DialKeys(map, example.keys, Reading{}).outcome;
  if (dialed.end != DialEnd::Dialed || RoutedAsOther(plan, dialed.number)) return false;
  const RouteOutcome routed = RouteOutbound(route, dialed.number, dialer.primaryLine);
  if (!routed.matched || routed.rule < 0 || static_cast<std::size_t>(routed.rule) >= rule) {
    return false;
  }
  CompiledOutboundRoute alone;
  alone.rules.push_back(route.rules[rule]);
  if (!RouteOutbound(alone, dialed.number, dialer.primaryLine).matched) return false;
  finding.example = example.keys.substr(0, dialed.keysUsed);
  finding.number = dialed.number;
  finding.hasWinner = true;
  finding.winner = {DialerRouteName(dialer), routed.ruleText};
  return true;
}

// What the analysis of a route depends on: the map and the primary line it
// names, and the route's patterns (not where its rules send calls).
std::string AnalysisKey(const Dialer& dialer, const CompiledOutboundRoute& route) {
  std::string key = dialer.digitMap + '\n' + dialer.primaryLine;
  for (const auto& rule : route.rules) {
    key += rule->hasCallees ? "\n{" : "\n*";
    for (const std::string& text : rule->callees.texts) (key += text) += '|';
  }
  return key;
}

}  // namespace

std::vector<LintFinding> RouteFindings(const DialPlan& plan, const Dialer& dialer,
                                       const CompiledMap& map, const ReachAnalysis& reach,
                                       RouteAnalyses& analyses) {
  if (map.error) return {};
  auto before = std::find_if(analyses.routes.begin(), analyses.routes.end(),
                             [&](const auto& done) { return done.first == dialer.primaryLine; });
  CompiledOutboundRoute compiled =
      CompileOutboundRoute(dialer.outboundRoute, ResolverFor(plan, &dialer), analyses.parsed,
                           before != analyses.routes.end() ? &before->second : nullptr);
  if (compiled.error) return {};  // the syntax check's finding
  if (before == analyses.routes.end()) {
    before = analyses.routes.emplace(analyses.routes.end(), dialer.primaryLine, compiled);
  } else {
    before->second = compiled;
  }
  const CompiledOutboundRoute& route = before->second;
  const std::string key = AnalysisKey(dialer, route);
  auto known = std::find_if(analyses.done.begin(), analyses.done.end(),
                            [&](const auto& done) { return done.first == key; });
  if (known == analyses.done.end()) {
    std::vector<std::string> stored;
    for (const SpeedDial& entry : plan.speedDials) stored.push_back(entry.value);
    analyses.done.emplace_back(key, AnalyseRouteReach(map, RulesInUse(map, reach), route, stored));
    known = analyses.done.end() - 1;
  }
  const RouteReach& result = known->second;
  std::vector<LintFinding> findings;
  if (!result.analysed) {
    LintFinding finding;
    finding.kind = FindingKind::NotAnalysed;
    finding.dialer = dialer.name;
    finding.rule.setting = DialerRouteName(dialer);
    findings.push_back(std::move(finding));
    return findings;
  }
  for (std::size_t r = 0; r < result.rules.size(); ++r) {
    const RouteRuleReach& fate = result.rules[r];
    if (fate.reached) continue;
    LintFinding finding;
    finding.kind = FindingKind::RouteNotReached;
    finding.dialer = dialer.name;
    finding.rule = {DialerRouteName(dialer), route.rules[r]->text};
    for (const RouteExample& example : fate.taken) {
      if (Shown(plan, dialer, map, route, r, example, finding)) break;
    }
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace routelark::dialplan
