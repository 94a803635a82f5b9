// SPDX-License-Identifier: Apache-2.0
// The enabling rules of a phone-port page. They grey out controls and never
// tick, untick or change a setting.
#pragma once

#include "ui/form/app_state.h"
#include "ui/form/port_panel_layout.h"

namespace routelark::ui {

// The trunk that is the port's primary line cannot be unticked: its box is
// disabled, every other SP, BT and LINE box enabled. VG boxes stay enabled.
void LockPrimaryLineTrunk(AppState& state, int port);
// The 911 row: "Trunk:" needs "911"; "Redirect To:" needs a trunk chosen;
// the number field needs "Redirect To:" ticked as well.
void ApplyNineOneOneRules(AppState& state, int port);
void ApplyFourOneOneRules(AppState& state, int port);
// The combo box in the slot is enabled exactly when the flag is 1.
void ApplyRedirectRule(AppState& state, int port, int flag, int slot);

// Runs the rule that the control in the slot belongs to.
void RunPortRule(AppState& state, int port, PortRule rule, int slot);

}  // namespace routelark::ui
