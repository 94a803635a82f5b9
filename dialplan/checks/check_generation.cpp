// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/check_generation.h"

#include <algorithm>

#include "dialplan/checks/check.h"
#include "dialplan/checks/setting_errors.h"
#include "dialplan/plans/from_generation.h"

namespace routelark::dialplan {

// The pieces are read once and serve twice: for their own faults, and for PlaceError to place the
// faults of the whole plan.
std::vector<PlanError> CheckGeneratedPlan(const DialPlan& plan) {
  const std::vector<PieceFault> pieces = ReadSettingPieces(plan);
  std::vector<PlanError> errors = CheckSettingPieces(pieces);
  for (const PlanError& error : CheckDialPlan(plan)) {
    PlanError placed = PlaceError(plan, pieces, error);
    // Compared after placing, since only then can a plan fault equal one already listed from the
    // pieces. The first one stays, so piece faults lead.
    if (std::find(errors.begin(), errors.end(), placed) == errors.end()) errors.push_back(placed);
  }
  return errors;
}

std::vector<PlanError> CheckGeneration(const Configuration& config, const GenerationWorkspace& ws) {
  return CheckGeneratedPlan(DialPlanFromGeneration(config, ws));
}

// A configuration's plan is the one generated from it.
std::vector<PlanError> CheckPlanFile(const PlanFile& file) {
  // This error is the whole answer; the plan is not checked.
  if (file.error) return {*file.error};
  if (file.config) return CheckGeneratedPlan(file.plan);
  return CheckDialPlan(file.plan);
}

}  // namespace routelark::dialplan
