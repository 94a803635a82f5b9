// SPDX-License-Identifier: Apache-2.0
// The Single Stage Dialing row at the foot of the window.
#pragma once

#include <string>
#include <vector>

#include "ui/form/app_state.h"

namespace routelark::ui {

// Creates the row once, at start-up, after both panels.
void CreateSingleStageControls(AppState& state);
void BuildSingleStageTrunkChoice(AppState& state);
void RefreshSingleStageDialing(AppState& state);

// Handles an event of one of the row's controls; false for any other control.
bool HandleSingleStageEvent(AppState& state, const Event& event);

}  // namespace routelark::ui
