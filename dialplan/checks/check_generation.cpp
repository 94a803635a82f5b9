// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/check_generation.h"

#include <algorithm>

#include "dialplan/checks/check.h"
#include "dialplan/checks/setting_errors.h"
#include "dialplan/plans/from_generation.h"
#include "generate/run.h"

namespace routelark::dialplan {

std::vector<PlanError> CheckGeneration(const Configuration& config, const GenerationWorkspace& ws) {
  const DialPlan plan = DialPlanFromGeneration(config, ws);
  std::vector<PlanError> errors = CheckSettingPieces(plan);
  for (const PlanError& error : CheckDialPlan(plan)) {
    PlanError placed = PlaceError(plan, error);
    if (std::find(errors.begin(), errors.end(), placed) == errors.end()) errors.push_back(placed);
  }
  return errors;
}

std::vector<PlanError> CheckPlanFile(const PlanFile& file) {
  if (file.error) return {*file.error};
  if (file.config) return CheckGeneration(*file.config, RunGeneration(*file.config));
  return CheckDialPlan(file.plan);
}

}  // namespace routelark::dialplan
