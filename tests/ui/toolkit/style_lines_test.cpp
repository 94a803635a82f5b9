// SPDX-License-Identifier: Apache-2.0
// The style's outlines and panel edges, drawn as filled rows and columns:
// each must set exactly the pixels Qt's pen draws, at every size, line
// width and offset, with a clip, on light and dark schemes.
#include <gtest/gtest.h>

#include <qdrawutil.h>
#include <QImage>
#include <QPainter>
#include <functional>

#include "tests/ui/palettes.h"
#include "ui/toolkit/style_lines.h"

namespace routelark::ui::testing {
namespace {

QImage Drawn(const std::function<void(QPainter*)>& draw, const QPoint& moved, bool clipped) {
  QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0x40, 0x80, 0xc0));
  QPainter painter(&image);
  painter.translate(moved);
  if (clipped) painter.setClipRect(QRect(5, 4, 30, 25));
  draw(&painter);
  return image;
}

struct Case {
  QRect rect;
  QPoint moved;
  bool clipped;
};
constexpr Case kCases[] = {
    {QRect(2, 3, 40, 30), QPoint(0, 0), false}, {QRect(0, 0, 2, 2), QPoint(3, 1), false},
    {QRect(1, 1, 2, 9), QPoint(0, 0), false},   {QRect(4, 2, 60, 50), QPoint(7, 5), true},
    {QRect(3, 3, 5, 3), QPoint(0, 0), false},   {QRect(0, 0, 88, 68), QPoint(1, 1), false},
};

TEST(StyleLines, AnOutlineSetsThePixelsOfAPen) {
  for (const QColor& colour : {QColor(Qt::black), QColor(0x2a, 0x82, 0xda), QColor(Qt::white)}) {
    for (const Case& c : kCases) {
      const QImage pen = Drawn(
          [&](QPainter* p) {
            p->setPen(QPen(colour, 1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(c.rect.adjusted(0, 0, -1, -1));
          },
          c.moved, c.clipped);
      const QImage filled =
          Drawn([&](QPainter* p) { DrawOutline(p, c.rect, colour); }, c.moved, c.clipped);
      EXPECT_TRUE(filled == pen) << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                 << c.rect.height();
    }
  }
}

TEST(StyleLines, APanelsEdgesAreQtsShadedPanel) {
  for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
    for (bool sunken : {false, true}) {
      for (int lineWidth : {0, 1, 2, 3}) {
        for (const Case& c : kCases) {
          const QImage qt =
              Drawn([&](QPainter* p) { qDrawShadePanel(p, c.rect, palette, sunken, lineWidth); },
                    c.moved, c.clipped);
          const QImage filled =
              Drawn([&](QPainter* p) { DrawShadePanel(p, c.rect, palette, sunken, lineWidth); },
                    c.moved, c.clipped);
          EXPECT_TRUE(filled == qt) << "width " << lineWidth << (sunken ? " sunken " : " raised ")
                                    << c.rect.width() << "x" << c.rect.height();
        }
      }
    }
  }
}

}  // namespace
}  // namespace routelark::ui::testing
