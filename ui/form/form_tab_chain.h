// The keyboard order of the whole form.
#pragma once

#include "ui/form/app_state.h"

namespace routelark::ui {

// Tab walks the form top to bottom: the Device box, the phone-port panel and
// its pages slot by slot, the trunk panel and its pages, then the Single
// Stage Dialing row. A rebuilt panel would otherwise come last, because new
// controls join the end of the window's order.
void OrderFormTabChain(const AppState& state);

}  // namespace routelark::ui
