// SPDX-License-Identifier: Apache-2.0
// The keyboard order of the whole form.
#pragma once

#include "ui/form/app_state.h"

namespace routelark::ui {

// Tab and a screen reader walk the form top to bottom: the Device box, the
// phone-port panel and its pages row by row, left to right, the trunk panel
// and its pages, then the Single Stage Dialing row. A rebuilt panel would
// otherwise come last, because new controls join the end of the window's
// order.
void OrderFormTabChain(const AppState& state);

// Takes the focus from a field that holds as much as it may, so that its
// lost-focus check runs now; the loop then hands the focus on to the next
// control in tab order, as Tab would once the check has run.
void DropFocusForCheck(AppState& state, Handle field);

}  // namespace routelark::ui
