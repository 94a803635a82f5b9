// SPDX-License-Identifier: Apache-2.0
#include "ui/form/trunk_panel_rules.h"

#include "model/dialing_rules.h"
#include "model/list_text.h"
#include "ui/form/trunk_panel_layout.h"

namespace routelark::ui {

namespace {

void Enable(Handle control, bool enabled) {
  if (control != 0) SetEnabled(control, enabled);
}

}  // namespace

void ApplyDialingRules(AppState& state, int trunk) {
  using namespace TrunkFlag;
  Configuration& config = state.config;
  const auto& slots = state.TrunkControls[trunk];
  const auto set = [&](int key) { return config.trunkFlag(trunk, key) == 1; };
  // Only a box whose flag the rules set just now is ticked. Any other box
  // shows what the user made of it, even a click not yet handled: putting
  // it back to its flag would undo that click.
  const bool elevenBefore = set(ElevenDigitDialingEnable);
  const bool tenBefore = set(TenDigitDialingEnable);
  ApplyDialingRuleFlags(config, trunk);
  if (!elevenBefore && set(ElevenDigitDialingEnable))
    SetState(slots[TrunkSlotId::ElevenDigitDialingEnable], 1);
  if (!tenBefore && set(TenDigitDialingEnable))
    SetState(slots[TrunkSlotId::TenDigitDialingEnable], 1);

  // Each control of the 7-digit row is enabled by the one before it.
  const bool addAreaCodeBoxEnabled = set(SevenDigitDialingEnable);
  const bool areaCodeFieldEnabled = addAreaCodeBoxEnabled && set(SevenDigitAddAreaCodeEnable);
  const bool addOneBoxEnabled =
      areaCodeFieldEnabled &&
      !config.trunkString(trunk, TrunkString::SevenDigitAddAreaCode).empty();
  Enable(slots[TrunkSlotId::SevenDigitAddAreaCodeEnable], addAreaCodeBoxEnabled);
  Enable(slots[TrunkSlotId::SevenDigitAddAreaCode], areaCodeFieldEnabled);
  Enable(slots[TrunkSlotId::SevenDigitAddOneEnable], addOneBoxEnabled);
  Enable(slots[TrunkSlotId::TenDigitAddOneEnable], set(TenDigitDialingEnable));
}

void EnableNextSlot(AppState& state, int trunk, int slot) {
  const int key = kTrunkSlots[slot].key;
  Enable(state.TrunkControls[trunk][SlotEnabledBy(slot)], state.config.trunkFlag(trunk, key) == 1);
}

void CleanListField(Handle field, std::string& bound) {
  bound = CleanListText(bound);
  SetText(field, bound);
}

}  // namespace routelark::ui
