// SPDX-License-Identifier: Apache-2.0
// The trunk panel, one page per trunk ticked on the selected phone port, and
// the Single Stage Dialing row at the foot of the window.
#pragma once

#include <string_view>

#include "ui/form/app_state.h"

namespace routelark::ui {

void BuildTrunkPanel(AppState& state);
// Handles an event of a control of the page of state.CurrentTrunk or of the
// Single Stage Dialing row. Returns false when the control is none of those.
bool HandleTrunkPanelEvent(AppState& state, const Event& event);

// Selects the first item whose text equals the text; none when no item does.
void SelectChoiceByText(Handle combo, std::string_view text);

}  // namespace routelark::ui
