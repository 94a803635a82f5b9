// SPDX-License-Identifier: Apache-2.0
// Checks every digit map and route of a generation run. A fault in a
// stretch that a setting decides (user rules, an area code, trusted
// callers, fork destinations, the single stage dialing lists and trunk, a
// redirect number, a primary line or 911/411 trunk, a dial tone) is named
// by that setting, with the position inside its value, and each piece
// such a setting contributes is read on its own so that all its faults are
// found. Every other fault names the generated object.
#pragma once

#include <vector>

#include "dialplan/plans/dial_plan.h"
#include "dialplan/plans/plan_file.h"
#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark::dialplan {

std::vector<PlanError> CheckGeneration(const Configuration& config, const GenerationWorkspace& ws);
// The same faults, of the plan that DialPlanFromGeneration made of the run.
std::vector<PlanError> CheckGeneratedPlan(const DialPlan& plan);

// Every fault of a plan file: a configuration's faults named by the settings
// they come from, an XML file's by its objects.
std::vector<PlanError> CheckPlanFile(const PlanFile& file);

}  // namespace routelark::dialplan
