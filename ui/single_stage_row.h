// The Single Stage Dialing row at the foot of the window.
#pragma once

#include <string>
#include <vector>

#include "ui/app_state.h"

namespace routelark::ui {

// SP1..SP4 as far as ticked on a phone port that the model shows, in trunk
// order, then "OBiTALK".
std::vector<std::string> SingleStageTrunkItems(const Configuration& config);

// Handles an event of one of the row's controls; false for any other control.
bool HandleSingleStageEvent(AppState& state, const Event& event);

}  // namespace routelark::ui
