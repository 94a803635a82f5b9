// SPDX-License-Identifier: Apache-2.0
#include "ui/toolkit/style_lines.h"

#include <qdrawutil.h>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <cmath>
#include <optional>

namespace routelark::ui {
namespace {

// Whether a filled rectangle of whole pixels sets exactly the pixels an
// aliased pen of the colour would: opaque, drawn over what is there, moved
// by whole pixels, one device pixel to a pixel.
bool& Filling() {
  static bool fill = true;
  return fill;
}

bool FillsLikeAPen(const QPainter& painter, const QColor& colour) {
  const QTransform& moved = painter.transform();
  return Filling() && colour.alpha() == 255 && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         moved.type() <= QTransform::TxTranslate && moved.dx() == std::floor(moved.dx()) &&
         moved.dy() == std::floor(moved.dy()) && painter.device() != nullptr &&
         painter.device()->devicePixelRatio() == 1;
}

void Fill(QPainter* painter, int x, int y, int w, int h, const QColor& colour) {
  if (w > 0 && h > 0) painter->fillRect(QRect(x, y, w, h), colour);
}

// The colours of a top-tabbed pane, read off one the base style drew.
struct PaneColours {
  QColor outline, ring, fill, shadow;
};
constexpr int kSample = 8;

std::optional<PaneColours> SampledPane(const QStyleOptionTabWidgetFrame& pane, const QStyle& base) {
  QImage sample(kSample, kSample, QImage::Format_ARGB32_Premultiplied);
  sample.fill(Qt::transparent);
  QStyleOptionTabWidgetFrame small = pane;
  small.rect = QRect(0, 0, kSample, kSample);
  {
    QPainter painter(&sample);
    base.drawPrimitive(QStyle::PE_FrameTabWidget, &small, &painter, nullptr);
  }
  const auto at = [&sample](int x, int y) { return QColor::fromRgba(sample.pixel(x, y)); };
  const PaneColours colours{at(0, 0), at(1, 1), at(3, 3), at(3, kSample - 1)};
  // Every pixel of the sample must be what the pane's drawing below sets.
  for (int y = 0; y < kSample; ++y) {
    for (int x = 0; x < kSample; ++x) {
      const bool edge = x == 0 || y == 0 || x == kSample - 1 || y == kSample - 2;
      const bool ring = x == 1 || y == 1 || x == kSample - 2 || y == kSample - 3;
      const QColor& expected = y == kSample - 1 ? colours.shadow
                               : edge           ? colours.outline
                               : ring           ? colours.ring
                                                : colours.fill;
      if (at(x, y) != expected) return std::nullopt;
    }
  }
  if (colours.outline.alpha() != 255 || colours.ring.alpha() != 255 || colours.fill.alpha() != 255)
    return std::nullopt;
  return colours;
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

bool DrawTabPane(QPainter* painter, const QStyleOptionTabWidgetFrame& pane, const QStyle& base) {
  const QRect& r = pane.rect;
  if (pane.shape != QTabBar::RoundedNorth || r.width() < kSample || r.height() < kSample ||
      !FillsLikeAPen(*painter, Qt::black)) {
    return false;
  }
  // The last palette's colours are kept: every pane of a window shares it.
  static qint64 sampledFor = -1;
  static QStyle::State sampledState;
  static const QStyle* sampledBy = nullptr;
  static std::optional<PaneColours> sampled;
  if (pane.palette.cacheKey() != sampledFor || pane.state != sampledState || &base != sampledBy) {
    sampled = SampledPane(pane, base);
    sampledFor = pane.palette.cacheKey();
    sampledState = pane.state;
    sampledBy = &base;
  }
  if (!sampled) return false;
  const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
  Fill(painter, x + 2, y + 2, w - 4, h - 5, sampled->fill);
  DrawOutline(painter, QRect(x + 1, y + 1, w - 2, h - 3), sampled->ring);
  DrawOutline(painter, QRect(x, y, w, h - 1), sampled->outline);
  if (sampled->shadow.alpha() != 0) painter->fillRect(QRect(x, y + h - 1, w, 1), sampled->shadow);
  return true;
}

void FillStyleLines(bool fill) { Filling() = fill; }

}  // namespace routelark::ui
