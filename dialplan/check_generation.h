// Checks every digit map and route of a generation run. A fault in a text
// the user typed (user rules, trusted callers, fork destinations, the
// single stage dialing From and To lists) is named by that setting, with
// the position inside the typed text; the generated object that holds it
// is then not reported again. Every other fault names the generated object.
#pragma once

#include <vector>

#include "dialplan/dial_plan.h"
#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark::dialplan {

std::vector<PlanError> CheckGeneration(const Configuration& config, const GenerationWorkspace& ws);

}  // namespace routelark::dialplan
