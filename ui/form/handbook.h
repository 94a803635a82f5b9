// SPDX-License-Identifier: Apache-2.0
// Help > Routelark Handbook: the handbook installed with the program, in
// the desktop's browser.
#pragma once

#include <string>

#include "ui/form/app_state.h"

namespace routelark::ui {

// Where the handbook of the program at the path lies: share/routelark/
// handbook beside the program's bin folder once installed, else the
// handbook folder beside it in the build tree; "" when neither holds one.
std::string HandbookPath(const std::string& programPath);
void OpenHandbook(const AppState& state);

}  // namespace routelark::ui
