/*
 * Builds the dial plan of a generation run and lists its faults: first those in the settings' own
 * pieces, then the whole plan's, each passed through PlaceError and dropped if already listed.
 */
#include "dialplan/check_generation.h"

#include <algorithm>

#include "dialplan/check.h"
#include "dialplan/from_generation.h"
#include "dialplan/setting_errors.h"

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

}  // namespace routelark::dialplan
