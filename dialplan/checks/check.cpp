// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/check.h"

#include <algorithm>

#include "dialplan/engine/dialing.h"

namespace routelark::dialplan {
namespace {

void Add(std::vector<PlanError>& errors, std::string object,
         const std::optional<SyntaxError>& error) {
  if (error) errors.push_back(PlanError{std::move(object), *error});
}

}  // namespace

std::vector<PlanError> CheckDialPlan(const DialPlan& plan) {
  std::vector<PlanError> errors;
  const LabelSet trunkLabels = DefinedLabels(plan, nullptr);
  std::vector<std::string> readable;  // labelled maps without syntax errors
  for (const auto& [label, text] : plan.digitMaps) {
    auto parsed = ParseDigitMap(text, &trunkLabels);
    Add(errors, MapObjectName(label), parsed.error);
    if (!parsed.error) readable.push_back(label);
  }
  for (const Dialer& dialer : plan.dialers) {
    const LabelSet labels = DefinedLabels(plan, &dialer);
    Add(errors, DialerMapName(dialer), ParseDigitMap(dialer.digitMap, &labels).error);
    Add(errors, DialerRouteName(dialer), ParseOutboundRoute(dialer.outboundRoute, &labels).error);
  }
  for (const InboundRouteText& route : plan.inboundRoutes) {
    Add(errors, InboundRouteName(route.trunk), ParseInboundRoute(route.route, &trunkLabels).error);
  }
  // A loop runs only through labelled maps, since only they can be named.
  LabelResolver resolve = ResolverFor(plan, nullptr);
  for (const std::string& label : readable) {
    CompiledMap map = CompileDigitMap(plan.digitMaps.at(label), resolve);
    if (!map.error || !map.error->loop) continue;
    PlanError found{MapObjectName(map.error->label.empty() ? label : map.error->label),
                    map.error->error};
    if (std::find(errors.begin(), errors.end(), found) == errors.end()) errors.push_back(found);
  }
  return errors;
}

}  // namespace routelark::dialplan
