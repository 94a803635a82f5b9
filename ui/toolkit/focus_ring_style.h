// SPDX-License-Identifier: Apache-2.0
// The program's style: Fusion, with a keyboard focus indicator and control
// outlines that stand out from the palette's backgrounds in light, dark and
// high-contrast schemes alike.
#pragma once

class QColor;
class QPalette;
class QStyle;

namespace routelark::ui {

// A new Fusion style whose focus indicator is a solid two-pixel ring in
// FocusRingColour: around a check box's or tab's caption and a button once
// the keyboard moved the focus, around a focused text field or combo box.
QStyle* CreateProgramStyle();
// For tests: the style draws every check box indicator in place when false,
// instead of copying the picture of its look.
void RememberIndicatorPictures(bool remember);

// The palette's highlight, darkened or lightened until it reaches 3:1
// against the window, base and button colours and the boundary colour.
QColor FocusRingColour(const QPalette& palette);

// The outline of a control's box, a check box's or a text field's: a
// darkened window colour, made darker or lighter until it reaches 3:1
// against the window, base and button colours.
QColor BoundaryColour(const QPalette& palette);

}  // namespace routelark::ui
