// SPDX-License-Identifier: Apache-2.0
// Outlines and shaded panel edges drawn as filled rows and columns of
// pixels. The raster engine draws a line of a pen pixel by pixel, which
// for the tall edges of the form's panels costs more than the rest of them;
// a filled row or column of the same pixels costs a span per row.
#pragma once

class QColor;
class QPainter;
class QPalette;
class QRect;
class QStyle;
class QStyleOptionTabWidgetFrame;

namespace routelark::ui {

// The pixels painter->drawRect(rect.adjusted(0, 0, -1, -1)) sets with an
// aliased one-pixel pen of the colour: the rectangle's outermost ring,
// whether the painter antialiases or not.
void DrawOutline(QPainter* painter, const QRect& rect, const QColor& colour);

// What qDrawShadePanel(painter, rect, palette, sunken, lineWidth) draws:
// the light and dark edges of a raised or sunken panel, nothing inside.
void DrawShadePanel(QPainter* painter, const QRect& rect, const QPalette& palette, bool sunken,
                    int lineWidth);

// The pane of a tab panel whose tabs are on top, as the base style draws
// it: a filled box in an outline with a lighter ring inside and a faint
// shadow below. Its colours come from a small pane the base style draws
// once per palette; false, drawing nothing, where the pane is not of that
// kind (the base style then draws it).
bool DrawTabPane(QPainter* painter, const QStyleOptionTabWidgetFrame& pane, const QStyle& base);

// For tests: every outline, panel edge and tab pane is drawn as Qt and the
// base style draw it when false.
void FillStyleLines(bool fill);

}  // namespace routelark::ui
