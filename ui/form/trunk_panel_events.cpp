// SPDX-License-Identifier: Apache-2.0
// What each control of a trunk page does when the user changes it. Every
// change is written into the settings of the current trunk at once.
#include <algorithm>

#include "model/dialing_rules.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/single_stage_row.h"
#include "ui/form/trunk_panel.h"
#include "ui/form/trunk_panel_layout.h"
#include "ui/form/trunk_panel_rules.h"
#include "ui/tools/tool_windows.h"

namespace routelark::ui {

namespace {

bool HandleTrunkPageEvent(AppState& state, const Event& event) {
  // The trunk whose page holds the control: the page shown, or the one that
  // a switch of pages still waiting behind this event is about to show (the
  // Rule Builder types into a page as soon as its tab is selected).
  int trunk = -1;
  int slot = -1;
  for (int t = 0; t < kTrunkCount && trunk < 0; ++t) {
    const auto& pageControls = state.TrunkControls[std::size_t(t)];
    const auto found = std::find(pageControls.begin(), pageControls.end(), event.control);
    if (found == pageControls.end()) continue;
    trunk = t;
    slot = static_cast<int>(found - pageControls.begin());
  }
  if (trunk < 0) return false;
  const TrunkSlot& s = kTrunkSlots[slot];
  const Handle control = event.control;
  const bool changed = event.type == ControlEventType::Changed;
  Configuration& config = state.config;

  switch (s.kind) {
    case TrunkSlotKind::Check:
      config.trunkFlag(trunk, s.key) = GetState(control);
      if (s.rule == TrunkRule::EnablesNext) EnableNextSlot(state, trunk, slot);
      if (s.rule == TrunkRule::DialingRules) ApplyDialingRules(state, trunk);
      break;
    case TrunkSlotKind::ListField:
      if (changed) {
        config.trunkString(trunk, s.key) = GetText(control);
      } else {
        CleanListField(control, config.trunkString(trunk, s.key));
      }
      break;
    case TrunkSlotKind::Button:
      if (changed) OpenRuleBuilder(MainWindowWidget(), config, trunk);
      break;
    case TrunkSlotKind::AreaCodeField: {
      std::string& code = config.trunkString(trunk, s.key);
      if (changed) {
        code = GetText(control);
        // No valid area code is longer: check it now rather than on leaving.
        if (code.size() == kAreaCodeLength) DropFocusForCheck(state, control);
      } else {
        if (!IsValidAreaCode(code)) {
          code.clear();
          SetText(control, "");
        }
        ApplyDialingRules(state, trunk);
      }
      break;
    }
  }
  return true;
}

}  // namespace

bool HandleTrunkPanelEvent(AppState& state, const Event& event) {
  if (event.kind != EventKind::Control || event.control == 0) return false;
  return HandleSingleStageEvent(state, event) || HandleTrunkPageEvent(state, event);
}

}  // namespace routelark::ui
