// SPDX-License-Identifier: Apache-2.0
// Reads every digit map and route of a plan and reports each fault with
// the object it is in: syntax errors, references to maps the plan does not
// define, and maps that refer back to themselves.
#pragma once

#include <vector>

#include "dialplan/plans/dial_plan.h"

namespace routelark::dialplan {

// In the order: labelled maps, dialers (map, then route), inbound routes,
// then reference loops.
std::vector<PlanError> CheckDialPlan(const DialPlan& plan);

}  // namespace routelark::dialplan
