// SPDX-License-Identifier: Apache-2.0
// The findings of lint.h over a generation run or a plan file, with user
// rules on a trunk that no phone port offers named by their setting.
#pragma once

#include <vector>

#include "dialplan/checks/lint.h"
#include "dialplan/plans/plan_file.h"
#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark::dialplan {

std::vector<LintFinding> LintGeneration(const Configuration& config, const GenerationWorkspace& ws);

// A plan file that does not read has no findings; the syntax check tells why.
std::vector<LintFinding> LintPlanFile(const PlanFile& file);

}  // namespace routelark::dialplan
