// The program's style: Fusion, with a keyboard focus indicator that stands
// out from the palette's backgrounds in light and dark schemes alike.
#pragma once

class QColor;
class QPalette;
class QStyle;

namespace routelark::ui {

// A new Fusion style whose focus indicator is a solid two-pixel ring in
// FocusRingColour: around a check box's or tab's caption and a button once
// the keyboard moved the focus, around a focused text field or combo box.
QStyle* CreateProgramStyle();

// The palette's highlight, darkened or lightened until it reaches 3:1
// against the window, base and button colours.
QColor FocusRingColour(const QPalette& palette);

}  // namespace routelark::ui
