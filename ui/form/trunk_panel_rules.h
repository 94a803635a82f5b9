// SPDX-License-Identifier: Apache-2.0
// The rules of a trunk page and the clean-up of list fields.
#pragma once

#include <string>

#include "ui/form/app_state.h"

namespace routelark::ui {

// The dialing rules of trunk t: the implied 10- and 11-digit flags (a flag
// the rules set is ticked in its box; no box is ever unticked or put back to
// its flag) and which of the dependent boxes and the area code field are
// enabled. A disabled box keeps its tick and its flag.
void ApplyDialingRules(AppState& state, int trunk);

// Enables the control after the check box in the slot exactly when the
// check box's flag is 1.
void EnableNextSlot(AppState& state, int trunk, int slot);

// Stores the cleaned list and shows it in the field.
void CleanListField(Handle field, std::string& bound);

}  // namespace routelark::ui
