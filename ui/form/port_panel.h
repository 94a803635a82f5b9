// SPDX-License-Identifier: Apache-2.0
// The phone-port panel: one page per phone port of the model.
#pragma once

#include "ui/form/app_state.h"

namespace routelark::ui {

// Where the panel's container stands in the window; the trunk panel starts
// below its foot.
inline constexpr int kPortContainerY = 45;
inline constexpr int kPortContainerHeight = 325;
inline constexpr int kPortPanelBottom = kPortContainerY + kPortContainerHeight;

// Builds the panel, or tears it down and builds it again, from the state.
void BuildPortPanel(AppState& state);
// Handles an event of a control on the page of state.CurrentPort. Returns
// false when the control is not one of that page's.
bool HandlePortPanelEvent(AppState& state, const Event& event);

}  // namespace routelark::ui
