// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/style_lines.h"

#include <qdrawutil.h>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <cmath>

namespace routelark::ui {
namespace {

// Whether a filled rectangle of whole pixels sets exactly the pixels an
// aliased pen of the colour would: opaque, drawn over what is there, moved
// by whole pixels, one device pixel to a pixel.
bool FillsLikeAPen(const QPainter& painter, const QColor& colour) {
  const QTransform& moved = painter.transform();
  return colour.alpha() == 255 && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         moved.type() <= QTransform::TxTranslate && moved.dx() == std::floor(moved.dx()) &&
         moved.dy() == std::floor(moved.dy()) && painter.device() != nullptr &&
         painter.device()->devicePixelRatio() == 1;
}

void Fill(QPainter* painter, int x, int y, int w, int h, const QColor& colour) {
  if (w > 0 && h > 0) painter->fillRect(QRect(x, y, w, h), colour);
}

}  // namespace

void DrawOutline(QPainter* painter, const QRect& rect, const QColor& colour) {
  if (rect.width() < 2 || rect.height() < 2 || !FillsLikeAPen(*painter, colour)) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  Fill(painter, x, y, w, 1, colour);
  Fill(painter, x, y + h - 1, w, 1, colour);
  Fill(painter, x, y + 1, 1, h - 2, colour);
  Fill(painter, x + w - 1, y + 1, 1, h - 2, colour);
}

void DrawShadePanel(QPainter* painter, const QRect& rect, const QPalette& palette, bool sunken,
                    int lineWidth) {
  const QColor dark = palette.dark().color();
  const QColor light = palette.light().color();
  const QColor& topLeft = sunken ? dark : light;
  const QColor& bottomRight = sunken ? light : dark;
  // A panel too small for its edges has lines that run backwards; Qt draws
  // those as it draws them.
  if (rect.width() <= 2 * lineWidth || rect.height() <= 2 * lineWidth || lineWidth < 0 ||
      painter->testRenderHint(QPainter::Antialiasing) || !FillsLikeAPen(*painter, topLeft) ||
      !FillsLikeAPen(*painter, bottomRight)) {
    qDrawShadePanel(painter, rect, palette, sunken, lineWidth);
    return;
  }
  const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  // The top and left edges first, the bottom and right ones over them; the
  // k-th line in from each edge is one pixel shorter at its inner end.
  for (int k = 0; k < lineWidth; ++k) {
    Fill(painter, x, y + k, w - 1 - k, 1, topLeft);
    Fill(painter, x + k, y + lineWidth - k, 1, h - 1 - lineWidth + k, topLeft);
  }
  for (int k = 0; k < lineWidth; ++k) {
    Fill(painter, x + k, y + h - 1 - k, w - k, 1, bottomRight);
    Fill(painter, x + w - 1 - k, y + k, 1, h - lineWidth - k, bottomRight);
  }
}

}  // namespace routelark::ui
