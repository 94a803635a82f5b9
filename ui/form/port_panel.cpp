// Building the phone-port panel: a page per phone port of the model, each
// filled slot by slot from the layout table and the port's settings.
#include "ui/form/port_panel.h"

#include "ui/form/control_help.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/port_panel_layout.h"
#include "ui/form/port_panel_rules.h"
#include "ui/form/trunk_panel.h"
#include "ui/toolkit/toolkit_captions.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

namespace {

// A combo box of the slot's items on the page being built, showing the bound
// text when it is among them and no selection otherwise.
Handle FillTrunkChoice(AppState& state, int port, int slot, std::string_view bound, int x, int y) {
  const PortSlot& s = kPortSlots[slot];
  const Handle choice = CreateComboBox(x, y, s.w, s.h);
  state.PortControls[port][slot] = choice;
  for (const std::string& item : PortChoiceItems(state.config, port, s.items))
    AppendItem(choice, item);
  SelectChoiceByText(choice, bound);
  return choice;
}

Handle CreateCaptionedCheckBox(int x, const PortSlot& s, bool checked) {
  const Handle box = CreateCheckBox(x, s.y, s.w, s.h, s.text, checked);
  FitWidthToText(box);
  return box;
}

Handle CreatePortSlot(AppState& state, int port, int slot) {
  const PortSlot& s = kPortSlots[slot];
  const Configuration& config = state.config;
  switch (s.kind) {
    case PortSlotKind::TrunkCheck: {
      const int x = TrunkCheckX(config.DeviceModel, TrunkOfCheckSlot(slot));
      if (x < 0) return 0;
      return CreateCaptionedCheckBox(x, s, config.portFlag(port, s.key) == 1);
    }
    case PortSlotKind::Label:
      return CreateTopLabel(s.x, s.y, s.w, s.h, s.text);
    case PortSlotKind::Check:
      return CreateCaptionedCheckBox(s.x, s, config.portFlag(port, s.key) == 1);
    case PortSlotKind::Choice:
      return FillTrunkChoice(state, port, slot, config.portString(port, s.key), s.x, s.y);
    case PortSlotKind::NumberField: {
      const Handle field =
          CreateTextField(s.x, s.y, s.w, s.h, config.portString(port, s.key), true);
      SetToolTip(field, s.text);
      return field;
    }
  }
  return 0;
}

// Walks the slots of the port's page in order, creating each control when
// asked to and running the rules that follow it. Without controls only the
// rules run, as for a page that is not shown yet.
void FillPortPage(AppState& state, int port, bool withControls) {
  for (int slot = 0; slot < kPortSlotCount; ++slot) {
    const Handle control = withControls ? CreatePortSlot(state, port, slot) : 0;
    if (control != 0) {
      SetName(control, PortSlotName(port, slot));
      DescribeControl(control, kPortSlots[slot].accessible, kPortSlots[slot].help);
    }
    state.PortControls[port][slot] = control;
    RunPortRule(state, port, kPortSlots[slot].afterBuild, slot);
  }
}

}  // namespace

void BuildPortPanel(AppState& state) {
  if (state.portContainer != 0 && IsLive(state.portContainer)) Free(state.portContainer);
  state.PortControls = {};

  // Built hidden and shown once complete: a tab panel that is not shown
  // lays out its tabs once when it appears, not once per tab added.
  const int width = ClientWidth();
  state.portContainer = CreateContainer(0, kPortContainerY, width, kPortContainerHeight);
  SetName(state.portContainer, "PortContainer");
  SetVisible(state.portContainer, false);
  state.portPanel = CreateTabPanel(0, 0, width - 6, kPortContainerHeight - 7);
  SetName(state.portPanel, "PortPanel");
  SetAccessibleName(state.portPanel, "Phone ports");
  const int pages = PortCountOf(state.config.DeviceModel);
  for (int port = 0; port < pages; ++port) AppendItem(state.portPanel, PortNames[port]);
  CloseContainer();

  // Every page's rules run now, in page order; only the selected page gets
  // its controls now, each other one the first time it is shown.
  for (int port = 0; port < pages; ++port) FillPortPage(state, port, false);

  if (state.pages.SelectedPortPage < 0 || state.pages.SelectedPortPage > pages - 1) {
    state.pages.SelectedPortPage = 0;
  }
  SetState(state.portPanel, state.pages.SelectedPortPage);
  SetPageFiller(state.portPanel, [&state](int port) {
    FillPortPage(state, port, true);
    OrderFormTabChain(state);
  });
  SetVisible(state.portContainer, true);
  OrderFormTabChain(state);
}

}  // namespace routelark::ui
