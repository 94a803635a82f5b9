// SPDX-License-Identifier: Apache-2.0
#include "ui/form/port_panel_rules.h"

#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

namespace {

// The 911 and 411 rows share one rule: "911"/"411", "Trunk:", its combo box,
// "Redirect To:" and the number field.
struct ServiceRow {
  // The two flags index port flags in the configuration, while the five numbers below index the
  // port's controls. All are plain ints, so the compiler will not notice a mix-up.
  int enableFlag;
  int redirectFlag;
  int label, choice, redirect, number;  // slots
};
constexpr ServiceRow kNineOneOneRow{
    PortFlag::NineOneOneEnable,           PortFlag::NineOneOneRedirectEnable,
    PortSlotId::NineOneOneTrunkLabel,     PortSlotId::NineOneOneTrunk,
    PortSlotId::NineOneOneRedirectEnable, PortSlotId::NineOneOneRedirectTo};
constexpr ServiceRow kFourOneOneRow{
    PortFlag::FourOneOneEnable,           PortFlag::FourOneOneRedirectEnable,
    PortSlotId::FourOneOneTrunkLabel,     PortSlotId::FourOneOneTrunk,
    PortSlotId::FourOneOneRedirectEnable, PortSlotId::FourOneOneRedirectTo};

// Handle 0 is skipped, so a rule can run over a page on which some slots have no control.
void Enable(Handle control, bool enabled) {
  if (control != 0) SetEnabled(control, enabled);
}

// The flags are read from the configuration but the chosen trunk from the combo box itself, so a
// changed flag must be in the configuration before this runs.
void ApplyServiceRow(AppState& state, int port, const ServiceRow& row) {
  const auto& slots = state.PortControls[port];
  const Handle label = slots[row.label];
  const Handle choice = slots[row.choice];
  const Handle redirect = slots[row.redirect];
  const Handle number = slots[row.number];
  // With the service off, all four controls go grey whatever they hold, and the return keeps the
  // steps below from enabling them again.
  if (state.config.portFlag(port, row.enableFlag) != 1) {
    for (Handle h : {label, choice, redirect, number}) Enable(h, false);
    return;
  }
  Enable(label, true);
  Enable(choice, true);
  // A state of 0 or more is a chosen entry; a negative one means none. The handle is tested first,
  // so a missing combo box counts as no trunk chosen.
  const bool trunkChosen = choice != 0 && GetState(choice) >= 0;
  Enable(redirect, trunkChosen);
  // With the service on, entry 2 chosen and the redirect flag 0, the label, combo box and redirect
  // box are enabled but the number field stays grey.
  Enable(number, trunkChosen && state.config.portFlag(port, row.redirectFlag) == 1);
}

}  // namespace

// The lock is found by comparing trunk names with the stored string, so at most the matching box
// is greyed. If the string names a voice gateway or no trunk at all, no box is locked.
void LockPrimaryLineTrunk(AppState& state, int port) {
  const std::string& primary = state.config.portString(port, PortString::PrimaryLine);
  for (int t = 0; t < kTrunkCount; ++t) {
    const Handle box = state.PortControls[port][TrunkCheckSlot(t)];
    if (IsVoiceGateway(t) || box == 0) continue;
    const bool locked = TrunkNames[t] == primary;
    // A greyed-out box says why it cannot be unticked; one that was locked
    // until now says only what it is again.
    if (locked || !IsEnabled(box)) {
      // Built afresh from the table's text, so repeated runs do not pile up explanations.
      std::string help(kPortSlots[TrunkCheckSlot(t)].help);
      if (locked) {
        help += ". " + primary +
                " is this phone port's Primary Line, so it stays ticked; pick another Primary "
                "Line first";
      }
      SetAccessibleDescription(box, help);
      SetToolTip(box, help);
    }
    // Must follow the texts: the IsEnabled test above relies on the state left by the previous run
    // to spot a box that is being unlocked.
    Enable(box, !locked);
  }
}

void ApplyNineOneOneRules(AppState& state, int port) {
  ApplyServiceRow(state, port, kNineOneOneRow);
}

void ApplyFourOneOneRules(AppState& state, int port) {
  ApplyServiceRow(state, port, kFourOneOneRow);
}

void ApplyRedirectRule(AppState& state, int port, int flag, int slot) {
  Enable(state.PortControls[port][slot], state.config.portFlag(port, flag) == 1);
}

// The slot matters to the Redirect rule alone; the other rules have fixed slots.
void RunPortRule(AppState& state, int port, PortRule rule, int slot) {
  switch (rule) {
    case PortRule::PrimaryLine:
      LockPrimaryLineTrunk(state, port);
      break;
    case PortRule::SecondDialTone:
      ApplyRedirectRule(state, port, PortFlag::SecondDialToneEnable, PortSlotId::SecondDialTone);
      break;
    case PortRule::NineOneOne:
      ApplyNineOneOneRules(state, port);
      break;
    case PortRule::FourOneOne:
      ApplyFourOneOneRules(state, port);
      break;
    case PortRule::Redirect: {
      // Run from the check box or from its combo box.
      const int check =
          kPortSlots[slot].kind == PortSlotKind::Check ? slot : CheckBeforeChoice(slot);
      // The check box's key is the port flag. Started from a combo box, the rule steps back one
      // slot for that flag and forward again to the same combo box.
      ApplyRedirectRule(state, port, kPortSlots[check].key, ChoiceAfterCheck(check));
      break;
    }
    case PortRule::None:
      break;
  }
}

}  // namespace routelark::ui
