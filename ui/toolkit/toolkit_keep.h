// SPDX-License-Identifier: Apache-2.0
// Rebuilding in place. A rebuild asks for every control as if it made it
// anew; given the control that an earlier build made in the same place, each
// Keep function makes that one look as the new one would and changes (so Qt
// repaints) only what differs. A control of another kind, a freed one, one
// on another page or 0 is replaced by a new control.
//
// Until FinishKeeping, a kept control's geometry, enabled state, tool tip and
// accessible name and description are those of a new control as changed by
// the setters since (and read back so by IsEnabled, Width and Height);
// FinishKeeping gives them to it, each only where it differs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

Handle KeepLabel(Handle kept, int x, int y, int w, int h, std::string_view text);
Handle KeepCheckBox(Handle kept, int x, int y, int w, int h, std::string_view text, bool checked);
Handle KeepComboBox(Handle kept, int x, int y, int w, int h);
Handle KeepButton(Handle kept, int x, int y, int w, int h, std::string_view text);
Handle KeepTextField(Handle kept, int x, int y, int w, int h, std::string_view text,
                     bool digitsOnly);
void FinishKeeping();

// A combo box's items become these, in order. When they already are, nothing
// changes; otherwise the list has no selection afterwards.
void SetItems(Handle combo, const std::vector<std::string>& items);

// A tab panel's tabs become these titles, in order. A page whose title stays
// keeps its controls, even when it moves; the pages of titles that go are
// freed with their controls; a new title gets an empty page. No switch is
// reported, and the selected page is filled only by the next SetState.
void SetTabs(Handle panel, const std::vector<std::string>& titles);

// Whether the page filler has filled page k of the panel.
bool PageFilled(Handle panel, int index);

}  // namespace routelark::ui
