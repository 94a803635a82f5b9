// Toolkit operations the form needs beyond ui/toolkit.h.
#pragma once

#include <vector>

#include "ui/toolkit/toolkit.h"

namespace routelark::ui {

// Makes Tab walk the controls in the given order: each one that takes the
// keyboard focus follows the previous such one. Empty or freed handles and
// controls that never take the focus (labels) are passed over.
void SetTabChain(const std::vector<Handle>& controls);

// Widens a check box or label to the right when its width would cut its
// caption in the program's font; never narrows it.
void FitWidthToText(Handle control);

// Puts a label's text at the top of its box, level with the text of a check
// box or combo box placed a few pixels higher, instead of centring it.
void AlignTextTop(Handle label);

// A label with its text at the top and whole.
Handle CreateTopLabel(int x, int y, int w, int h, std::string_view text);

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

// Shows the local file (the file system's bytes) in the desktop's browser;
// false when nothing could.
bool OpenInBrowser(std::string_view path);

// The control that holds the keyboard focus or contains what holds it (a tab
// panel for its tab row); 0 when no control of the window has it.
Handle FocusedControl();
// Gives the control the keyboard focus, as a program would, not as Tab does.
void FocusControl(Handle control);
// The name given by SetName, and the live control that carries it (0: none).
std::string NameOf(Handle control);
Handle ControlNamed(std::string_view name);

}  // namespace routelark::ui
