// SPDX-License-Identifier: Apache-2.0
// The dial plan of one generation run: the maps of the trunks in use and
// the user maps under their labels, the phone ports and the auto attendant
// as dialers, and the inbound routes of the trunks and of OBiTALK.
#pragma once

#include "dialplan/plans/dial_plan.h"
#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark::dialplan {

DialPlan DialPlanFromGeneration(const Configuration& config, const GenerationWorkspace& ws);

// The name the auto attendant has among the dialers.
inline constexpr std::string_view kAutoAttendantDialer = "Auto Attendant";

}  // namespace routelark::dialplan
