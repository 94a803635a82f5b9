#include "ui/form/form_tab_chain.h"

#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {

void OrderFormTabChain(const AppState& state) {
  std::vector<Handle> order{state.deviceChoice, state.portPanel};
  for (const auto& page : state.PortControls) order.insert(order.end(), page.begin(), page.end());
  order.push_back(state.trunkPanel);
  for (const auto& page : state.TrunkControls) order.insert(order.end(), page.begin(), page.end());
  const SingleStageControls& row = state.singleStage;
  order.insert(order.end(), {row.check, row.trunkChoice, row.fromField, row.toField});
  SetTabChain(order);
}

}  // namespace routelark::ui
