// SPDX-License-Identifier: Apache-2.0
// Captions drawn from the glyphs of shipped_caption_glyphs.h, exactly where
// and as QPainter::drawText puts a single line of text in a rectangle.
#pragma once

#include <QString>
#include <vector>

class QPainter;
class QRect;

namespace routelark::ui {

// Draws the text as painter->drawText(rect, flags, text) would, when the
// painter draws the shipped font on a 96 dpi raster device, moved by whole
// pixels at most, the flags only align one line, and the table holds the
// text; false, drawing nothing, otherwise.
bool DrawShippedCaption(QPainter* painter, const QRect& rect, int flags, const QString& text);

// For tests: the captions drawn in the shipped font because the table lacks
// them, in the order drawn since the last call.
std::vector<QString> TakeCaptionsDrawnUnshipped();
// For tests: draws every caption through Qt's text layout when false.
void UseShippedCaptionGlyphs(bool use);

}  // namespace routelark::ui
