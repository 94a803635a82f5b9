// SPDX-License-Identifier: Apache-2.0
// Tab order, keyboard focus and the names of controls: the accessible name
// and description a screen reader says, and the name a control is found by,
// so that a rebuilt form can keep the focus where it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

// Makes Tab walk the controls in the given order: each one that takes the
// keyboard focus follows the previous such one. Empty or freed handles and
// controls that never take the focus (labels) are passed over.
void SetTabChain(const std::vector<Handle>& controls);
// Makes a screen reader meet the controls that share a container, a page or
// the window in the given order, whenever they were created. Controls later
// in the order are drawn over earlier ones where they overlap.
void SetReadingOrder(const std::vector<Handle>& controls);

// What a screen reader says for the control: its name, where its caption
// alone does not say what it is, and a longer description.
void SetAccessibleName(Handle control, std::string_view name);
void SetAccessibleDescription(Handle control, std::string_view description);

enum class ControlKind { None, Label, CheckBox, ComboBox, TextField, TabPanel, Container };
// What kind of control the handle names; None for a freed one.
ControlKind KindOf(Handle control);

// The accessible name given, else a check box's or label's caption; ""
// for a freed control.
std::string AccessibleNameOf(Handle control);

// The control that holds the keyboard focus or contains what holds it (a tab
// panel for its tab row); 0 when no control of the window has it.
Handle FocusedControl();
// Gives the control the keyboard focus, as a program would, not as Tab does.
void FocusControl(Handle control);
// How often FocusControl or FocusNextAfter have given the focus so far: a
// command that gave it on purpose can be told from one during which only a
// dialog moved it.
unsigned long FocusGivenCount();
// Gives it, in the same way, to the control that Tab would move to from the
// control: the next one in the tab chain that is shown, enabled and takes
// the focus from Tab.
void FocusNextAfter(Handle control);
// A key of the window, such as "Alt+D", that gives the keyboard focus to the
// live control of the name, whichever control carries it when it is pressed.
void AddFocusShortcut(std::string_view keys, std::string_view name);
// The name given by SetName, and the live control that carries it (0: none).
std::string NameOf(Handle control);
Handle ControlNamed(std::string_view name);

}  // namespace routelark::ui
