// SPDX-License-Identifier: Apache-2.0
// Building the trunk panel: a page per trunk ticked on the selected phone
// port, in trunk order, each filled slot by slot from the layout table.
#include "ui/form/trunk_panel.h"

#include "ui/form/control_help.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/panel_frame.h"
#include "ui/form/port_panel.h"
#include "ui/form/trunk_panel_layout.h"
#include "ui/form/trunk_panel_rules.h"
#include "ui/toolkit/toolkit_captions.h"
#include "ui/toolkit/toolkit_focus.h"
#include "ui/toolkit/toolkit_keep.h"

namespace routelark::ui {

namespace {

constexpr int kContainerHeight = 260;

using TrunkPage = std::array<Handle, kTrunkSlotCount>;

// The slot's control, made anew or kept from the earlier build; 0 when the
// trunk's page has no such control.
Handle KeepTrunkSlot(const AppState& state, int trunk, int slot, Handle kept) {
  const TrunkSlot& s = kTrunkSlots[slot];
  const Configuration& config = state.config;
  if (!TrunkPageHasSlot(config.DeviceModel, trunk, slot)) return 0;
  switch (s.kind) {
    case TrunkSlotKind::Check: {
      const Handle box =
          KeepCheckBox(kept, s.x, s.y, s.w, s.h, s.text, config.trunkFlag(trunk, s.key) == 1);
      FitWidthToText(box);
      return box;
    }
    case TrunkSlotKind::ListField:
      return KeepTextField(kept, s.x, s.y, s.w, s.h, config.trunkString(trunk, s.key), false);
    case TrunkSlotKind::Button:
      return KeepButton(kept, s.x, s.y, s.w, s.h, s.text);
    case TrunkSlotKind::AreaCodeField: {
      const Handle field =
          KeepTextField(kept, s.x, s.y, s.w, s.h, config.trunkString(trunk, s.key), true);
      SetToolTip(field, s.text);
      return field;
    }
  }
  return 0;
}

// Walks the slots of the trunk's page in order, making each control (or
// keeping the one of the earlier build) when there are controls, and running
// the rules that follow it. Without controls only the rules run, as for a
// page that is not shown yet: the dialing rules still set the trunk's flags.
void FillTrunkPage(AppState& state, int trunk, const TrunkPage* kept) {
  for (int slot = 0; slot < kTrunkSlotCount; ++slot) {
    const Handle old = kept != nullptr ? (*kept)[std::size_t(slot)] : 0;
    const Handle control = kept != nullptr ? KeepTrunkSlot(state, trunk, slot, old) : 0;
    if (control != 0) {
      SetName(control, TrunkSlotName(trunk, slot));
      DescribeControl(control, kTrunkSlots[slot].accessible, kTrunkSlots[slot].help);
    } else if (old != 0) {
      Free(old);
    }
    state.TrunkControls[trunk][slot] = control;
    if (slot > 0 && kTrunkSlots[SlotEnabling(slot)].rule == TrunkRule::EnablesNext) {
      EnableNextSlot(state, trunk, SlotEnabling(slot));
    }
    if (slot == kLastDialingSlot) ApplyDialingRules(state, trunk);
  }
}

}  // namespace

void BuildTrunkPanel(AppState& state) {
  // The panel of the earlier build stays; its pages and controls are
  // brought to what a new build would show, changing only what differs.
  const std::array<TrunkPage, kTrunkCount> kept = state.TrunkControls;
  state.TrunkControls = {};
  MakePanelFrame({kPortPanelBottom, kContainerHeight, "TrunkContainer", "TrunkPanel", "Trunks"},
                 state.trunkContainer, state.trunkPanel);
  const int port = state.pages.SelectedPortPage;
  std::vector<std::string> titles;
  for (int t = 0; t < kTrunkCount; ++t) {
    if (state.config.portFlag(port, t) == 1) titles.emplace_back(TrunkNames[t]);
  }
  SetTabs(state.trunkPanel, titles);

  // Every page's rules run now, in tab order; then the pages that have
  // controls get them again. The others get theirs the first time they are
  // shown.
  const int tabs = int(titles.size());
  for (int k = 0; k < tabs; ++k)
    FillTrunkPage(state, TrunkIndexOf(titles[std::size_t(k)]), nullptr);
  for (int k = 0; k < tabs; ++k) {
    if (!PageFilled(state.trunkPanel, k)) continue;
    const int trunk = TrunkIndexOf(titles[std::size_t(k)]);
    OpenPage(state.trunkPanel, k);
    FillTrunkPage(state, trunk, &kept[std::size_t(trunk)]);
    ClosePage();
  }

  // The remembered position survives; a position past the last tab falls
  // back to the first.
  if (state.pages.SelectedTrunkPage < 0 || state.pages.SelectedTrunkPage > tabs - 1) {
    state.pages.SelectedTrunkPage = 0;
  }
  if (tabs > 0) SetState(state.trunkPanel, state.pages.SelectedTrunkPage);
  SetPageFiller(state.trunkPanel, [&state](int k) {
    constexpr TrunkPage kNew{};
    FillTrunkPage(state, TrunkIndexOf(ItemText(state.trunkPanel, k)), &kNew);
    OrderFormTabChain(state);
  });
  FinishKeeping();
  SetVisible(state.trunkContainer, true);
  OrderFormTabChain(state);
}

void SelectChoiceByText(Handle combo, std::string_view text) {
  const int count = ItemCount(combo);
  int selected = -1;
  for (int k = 0; k < count && selected < 0; ++k) {
    if (ItemText(combo, k) == text) selected = k;
  }
  SetState(combo, selected);
}

}  // namespace routelark::ui
