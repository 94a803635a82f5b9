// Building the trunk panel: a page per trunk ticked on the selected phone
// port, in trunk order, each filled slot by slot from the layout table.
#include "ui/form/trunk_panel.h"

#include "ui/form/control_help.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/port_panel.h"
#include "ui/form/trunk_panel_layout.h"
#include "ui/form/trunk_panel_rules.h"
#include "ui/toolkit/toolkit_captions.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

namespace {

constexpr int kContainerHeight = 260;

Handle CreateTrunkSlot(const AppState& state, int trunk, int slot) {
  const TrunkSlot& s = kTrunkSlots[slot];
  const Configuration& config = state.config;
  if (!TrunkPageHasSlot(config.DeviceModel, trunk, slot)) return 0;
  switch (s.kind) {
    case TrunkSlotKind::Check: {
      const Handle box =
          CreateCheckBox(s.x, s.y, s.w, s.h, s.text, config.trunkFlag(trunk, s.key) == 1);
      FitWidthToText(box);
      return box;
    }
    case TrunkSlotKind::ListField:
      return CreateTextField(s.x, s.y, s.w, s.h, config.trunkString(trunk, s.key), false);
    case TrunkSlotKind::Button:
      return CreateButton(s.x, s.y, s.w, s.h, s.text);
    case TrunkSlotKind::AreaCodeField: {
      const Handle field =
          CreateTextField(s.x, s.y, s.w, s.h, config.trunkString(trunk, s.key), true);
      SetToolTip(field, s.text);
      return field;
    }
  }
  return 0;
}

// Walks the slots of the trunk's page in order, creating each control when
// asked to and running the rules that follow it. Without controls only the
// rules run, as for a page that is not shown yet: the dialing rules still
// set the trunk's flags.
void FillTrunkPage(AppState& state, int trunk, bool withControls) {
  for (int slot = 0; slot < kTrunkSlotCount; ++slot) {
    const Handle control = withControls ? CreateTrunkSlot(state, trunk, slot) : 0;
    if (control != 0) {
      SetName(control, TrunkSlotName(trunk, slot));
      DescribeControl(control, kTrunkSlots[slot].accessible, kTrunkSlots[slot].help);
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
  if (state.trunkContainer != 0 && IsLive(state.trunkContainer)) Free(state.trunkContainer);
  state.TrunkControls = {};

  // Built hidden and shown once complete: a tab panel that is not shown
  // lays out its tabs once when it appears, not once per tab added.
  const int width = ClientWidth();
  state.trunkContainer = CreateContainer(0, kPortPanelBottom, width, kContainerHeight);
  SetName(state.trunkContainer, "TrunkContainer");
  SetVisible(state.trunkContainer, false);
  state.trunkPanel = CreateTabPanel(0, 0, width - 6, kContainerHeight - 7);
  SetName(state.trunkPanel, "TrunkPanel");
  SetAccessibleName(state.trunkPanel, "Trunks");
  const int port = state.pages.SelectedPortPage;
  for (int t = 0; t < kTrunkCount; ++t) {
    if (state.config.portFlag(port, t) == 1) AppendItem(state.trunkPanel, TrunkNames[t]);
  }
  CloseContainer();

  // Every page's rules run now, in tab order; only the selected page gets
  // its controls now, each other one the first time it is shown.
  const int tabs = ItemCount(state.trunkPanel);
  for (int k = 0; k < tabs; ++k)
    FillTrunkPage(state, TrunkIndexOf(ItemText(state.trunkPanel, k)), false);

  // The remembered position survives; a position past the last tab falls
  // back to the first.
  if (state.pages.SelectedTrunkPage < 0 || state.pages.SelectedTrunkPage > tabs - 1) {
    state.pages.SelectedTrunkPage = 0;
  }
  if (tabs > 0) SetState(state.trunkPanel, state.pages.SelectedTrunkPage);
  SetPageFiller(state.trunkPanel, [&state](int k) {
    FillTrunkPage(state, TrunkIndexOf(ItemText(state.trunkPanel, k)), true);
    OrderFormTabChain(state);
  });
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
