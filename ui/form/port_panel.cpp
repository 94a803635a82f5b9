// SPDX-License-Identifier: Apache-2.0
// Building the phone-port panel: a page per phone port of the model, each
// filled slot by slot from the layout table and the port's settings.
#include "ui/form/port_panel.h"

#include "ui/form/control_help.h"
#include "ui/form/form_tab_chain.h"
#include "ui/form/panel_frame.h"
#include "ui/form/port_panel_layout.h"
#include "ui/form/port_panel_rules.h"
#include "ui/form/trunk_panel.h"
#include "ui/toolkit/toolkit_captions.h"
#include "ui/toolkit/toolkit_focus.h"
#include "ui/toolkit/toolkit_keep.h"

namespace routelark::ui {

namespace {

using PortPage = std::array<Handle, kPortSlotCount>;

// A combo box of the slot's items on the page being built, showing the bound
// text when it is among them and no selection otherwise.
Handle FillTrunkChoice(AppState& state, int port, int slot, Handle kept, std::string_view bound) {
  const PortSlot& s = kPortSlots[slot];
  const Handle choice = KeepComboBox(kept, s.x, s.y, s.w, s.h);
  state.PortControls[port][slot] = choice;
  SetItems(choice, PortChoiceItems(state.config, port, s.items));
  SelectChoiceByText(choice, bound);
  return choice;
}

Handle KeepCaptionedCheckBox(Handle kept, int x, const PortSlot& s, bool checked) {
  const Handle box = KeepCheckBox(kept, x, s.y, s.w, s.h, s.text, checked);
  FitWidthToText(box);
  return box;
}

// The slot's control, made anew or kept from the earlier build; 0 when the
// model has no such control.
Handle KeepPortSlot(AppState& state, int port, int slot, Handle kept) {
  const PortSlot& s = kPortSlots[slot];
  const Configuration& config = state.config;
  switch (s.kind) {
    case PortSlotKind::TrunkCheck: {
      const int x = TrunkCheckX(config.DeviceModel, TrunkOfCheckSlot(slot));
      if (x < 0) return 0;
      return KeepCaptionedCheckBox(kept, x, s, config.portFlag(port, s.key) == 1);
    }
    case PortSlotKind::Label:
      return KeepTopLabel(kept, s.x, s.y, s.w, s.h, s.text);
    case PortSlotKind::Check:
      return KeepCaptionedCheckBox(kept, s.x, s, config.portFlag(port, s.key) == 1);
    case PortSlotKind::Choice:
      return FillTrunkChoice(state, port, slot, kept, config.portString(port, s.key));
    case PortSlotKind::NumberField: {
      const Handle field =
          KeepTextField(kept, s.x, s.y, s.w, s.h, config.portString(port, s.key), true);
      SetToolTip(field, s.text);
      return field;
    }
  }
  return 0;
}

// Walks the slots of the port's page in order, making each control (or
// keeping the one of the earlier build) when there are controls, and running
// the rules that follow it. Without controls only the rules run, as for a
// page that is not shown yet.
void FillPortPage(AppState& state, int port, const PortPage* kept) {
  for (int slot = 0; slot < kPortSlotCount; ++slot) {
    const Handle old = kept != nullptr ? (*kept)[std::size_t(slot)] : 0;
    const Handle control = kept != nullptr ? KeepPortSlot(state, port, slot, old) : 0;
    if (control != 0) {
      SetName(control, PortSlotName(port, slot));
      DescribeControl(control, kPortSlots[slot].accessible, kPortSlots[slot].help);
    } else if (old != 0) {
      Free(old);
    }
    state.PortControls[port][slot] = control;
    RunPortRule(state, port, kPortSlots[slot].afterBuild, slot);
  }
}

}  // namespace

void BuildPortPanel(AppState& state) {
  // The panel of the earlier build stays; its pages and controls are
  // brought to what a new build would show, changing only what differs.
  const std::array<PortPage, kPortCount> kept = state.PortControls;
  state.PortControls = {};
  MakePanelFrame(
      {kPortContainerY, kPortContainerHeight, "PortContainer", "PortPanel", "Phone ports"},
      state.portContainer, state.portPanel);
  const int pages = PortCountOf(state.config.DeviceModel);
  SetTabs(state.portPanel, std::vector<std::string>(PortNames.begin(), PortNames.begin() + pages));

  // Every page's rules run now, in page order; then the pages that have
  // controls get them again. The others get theirs the first time they are
  // shown.
  for (int port = 0; port < pages; ++port) FillPortPage(state, port, nullptr);
  for (int port = 0; port < pages; ++port) {
    if (!PageFilled(state.portPanel, port)) continue;
    OpenPage(state.portPanel, port);
    FillPortPage(state, port, &kept[std::size_t(port)]);
    ClosePage();
  }

  if (state.pages.SelectedPortPage < 0 || state.pages.SelectedPortPage > pages - 1) {
    state.pages.SelectedPortPage = 0;
  }
  SetState(state.portPanel, state.pages.SelectedPortPage);
  SetPageFiller(state.portPanel, [&state](int port) {
    constexpr PortPage kNew{};
    FillPortPage(state, port, &kNew);
    OrderFormTabChain(state);
  });
  FinishKeeping();
  SetVisible(state.portContainer, true);
  OrderFormTabChain(state);
}

}  // namespace routelark::ui
