// SPDX-License-Identifier: Apache-2.0
#include "ui/form/form_tab_chain.h"

#include "ui/form/port_panel_layout.h"
#include "ui/form/trunk_panel_layout.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

namespace {

// The reading array holds slot numbers, not handles: {2, 0, 1} would append page[2], page[0],
// page[1]. Sharing N makes the compiler reject an order whose length differs from the page's.
template <std::size_t N>
void AppendPage(std::vector<Handle>& order, const std::array<Handle, N>& page,
                const std::array<int, N>& reading) {
  for (int slot : reading) order.push_back(page[std::size_t(slot)]);
}

}  // namespace

// Takes in the controls of every port and trunk page, not just the selected ones, and gives Tab
// and the screen reader the same list.
void OrderFormTabChain(const AppState& state) {
  std::vector<Handle> order{state.deviceLabel, state.deviceChoice, state.portContainer,
                            state.portPanel};
  for (const auto& page : state.PortControls) AppendPage(order, page, kPortReadingOrder);
  order.insert(order.end(), {state.trunkContainer, state.trunkPanel});
  for (const auto& page : state.TrunkControls) AppendPage(order, page, kTrunkReadingOrder);
  const SingleStageControls& row = state.singleStage;
  order.insert(order.end(), {row.check, row.trunkLabel, row.trunkChoice, row.fromLabel,
                             row.fromField, row.toLabel, row.toField});
  SetTabChain(order);
  SetReadingOrder(order);
}

void DropFocusForCheck(AppState& state, Handle field) {
  // Set before the focus is cleared, so it is in place when the lost-focus check runs.
  state.FocusOnAfter = field;
  ClearFocus();
}

}  // namespace routelark::ui
