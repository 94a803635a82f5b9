// SPDX-License-Identifier: Apache-2.0
// What each control of a phone-port page does when the user changes it.
// Every change is written into the port's settings at once.
#include <algorithm>

#include "model/dialing_rules.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/port_panel.h"
#include "ui/form/port_panel_layout.h"
#include "ui/form/port_panel_rules.h"
#include "ui/form/single_stage_row.h"
#include "ui/form/trunk_panel.h"

namespace routelark::ui {

bool HandlePortPanelEvent(AppState& state, const Event& event) {
  const int port = state.CurrentPort;
  if (event.kind != EventKind::Control || event.control == 0 || port < 0 || port >= kPortCount) {
    return false;
  }
  const auto& slots = state.PortControls[port];
  const auto found = std::find(slots.begin(), slots.end(), event.control);
  if (found == slots.end()) return false;
  const int slot = static_cast<int>(found - slots.begin());
  const PortSlot& s = kPortSlots[slot];
  const Handle control = event.control;
  const bool changed = event.type == ControlEventType::Changed;
  Configuration& config = state.config;

  switch (s.kind) {
    case PortSlotKind::TrunkCheck:
      // The ticked trunks decide the pages of the trunk panel and the items
      // of every trunk combo box; SP1 to SP4 also the items of the Single
      // Stage Dialing trunk box. The rebuild frees this very check box.
      config.portFlag(port, s.key) = GetState(control);
      BuildPortPanel(state);
      BuildTrunkPanel(state);
      if (TrunkOfCheckSlot(slot) <= Trunk::SP4) BuildSingleStageTrunkChoice(state);
      break;
    case PortSlotKind::Check:
      config.portFlag(port, s.key) = GetState(control);
      RunPortRule(state, port, s.onChange, slot);
      break;
    case PortSlotKind::Choice:
      if (changed && GetText(control) != config.portString(port, s.key)) {
        config.portString(port, s.key) = GetText(control);
        RunPortRule(state, port, s.onChange, slot);
      }
      break;
    case PortSlotKind::NumberField: {
      std::string& number = config.portString(port, s.key);
      if (changed) {
        number = GetText(control);
        // No valid number is longer: check it now rather than on leaving.
        if (number.size() == kLongestPhoneNumberLength) DropFocusForCheck(state, control);
      } else if (!IsValidPhoneNumber(number)) {
        number.clear();
        SetText(control, "");
      }
      break;
    }
    case PortSlotKind::Label:
      break;
  }
  return true;
}

}  // namespace routelark::ui
