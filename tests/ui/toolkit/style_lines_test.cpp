// SPDX-License-Identifier: Apache-2.0
// The style's outlines, panel edges and tab panes, drawn as filled rows and
// columns: each must set exactly the pixels Qt's pen, shaded panel or the
// base style draws, at every size, line width and offset, with a clip, on
// light and dark schemes.
#include <gtest/gtest.h>

#include <qdrawutil.h>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <functional>
#include <memory>

#include "tests/ui/palettes.h"
#include "ui/toolkit/style_lines.h"

namespace routelark::ui::testing {
namespace {

// Both renderings of a comparison go through here with the same arguments, so image size,
// background, offset and clip are equal and a differing pixel can come only from the drawing call.
QImage Drawn(const std::function<void(QPainter*)>& draw, const QPoint& moved, bool clipped) {
  QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0x40, 0x80, 0xc0));
  QPainter painter(&image);
  painter.translate(moved);
  // Set after the translation, so the clip moves along with the drawing: with an offset of (7, 5)
  // it covers columns 12 to 41 and rows 9 to 33 of the image.
  if (clipped) painter.setClipRect(QRect(5, 4, 30, 25));
  draw(&painter);
  return image;
}

struct Case {
  QRect rect;
  QPoint moved;
  bool clipped;
};
// The 2x2 rectangle is all corners and the 2x9 one has no interior. The 88x68 one, moved by (1,
// 1), leaves one pixel of background on each side, where a stray pixel would show. The clipped one
// has its outermost columns, 4 and 63, and rows, 2 and 51, outside the clip, so a line one pixel
// wide must leave no trace there.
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
            // A one-pixel pen covers one column and one row more than the rectangle's size, hence
            // the reduction: 40x30 at (2, 3) becomes 39x29 and paints columns 2 to 41 and rows 3
            // to 32.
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
      // Width 0 must leave the background untouched. Widths 2 and 3 exceed half of the smallest
      // rectangles, so edges overlap there and the order in which they are painted can show.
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

// Over a background of many colours, so that whatever the pane leaves
// uncovered or blends shows.
QImage OnGradient(const std::function<void(QPainter*)>& draw, const QPoint& moved) {
  QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 90, 70);
  gradient.setColorAt(0, Qt::yellow);
  gradient.setColorAt(1, QColor(0x20, 0x30, 0x90));
  // Fills the whole image before the translation, so that no pixel is left uninitialised and the
  // gradient lies the same for each offset.
  painter.fillRect(image.rect(), gradient);
  painter.translate(moved);
  draw(&painter);
  return image;
}

TEST(StyleLines, ATabPaneIsTheBaseStylesPane) {
  // Serves both as the style handed to DrawTabPane and as the reference it is compared with.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ASSERT_NE(fusion, nullptr);
  const QRect panes[] = {QRect(2, 3, 40, 30), QRect(0, 0, 8, 8), QRect(4, 2, 80, 60),
                         QRect(1, 1, 9, 50)};
  for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
    for (const QRect& rect : panes) {
      for (const QPoint moved : {QPoint(0, 0), QPoint(3, 2)}) {
        QStyleOptionTabWidgetFrame pane;
        pane.rect = rect;
        pane.palette = palette;
        pane.state = QStyle::State_Enabled;
        pane.shape = QTabBar::RoundedNorth;
        bool drawn = false;
        // The drawing callback returns nothing, so the result comes out through the captured flag,
        // set by the time OnGradient returns.
        const QImage ours =
            OnGradient([&](QPainter* p) { drawn = DrawTabPane(p, pane, *fusion); }, moved);
        const QImage base = OnGradient(
            [&](QPainter* p) { fusion->drawPrimitive(QStyle::PE_FrameTabWidget, &pane, p); },
            moved);
        EXPECT_TRUE(drawn) << rect.width() << "x" << rect.height();
        EXPECT_TRUE(ours == base) << rect.width() << "x" << rect.height();
      }
    }
  }
  // Tabs elsewhere are the base style's to draw.
  QStyleOptionTabWidgetFrame south;
  south.rect = QRect(0, 0, 40, 30);
  south.shape = QTabBar::RoundedSouth;
  QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  // Only the refusal is checked; the image is never read, so it needs no background.
  EXPECT_FALSE(DrawTabPane(&painter, south, *fusion));
}

}  // namespace
}  // namespace routelark::ui::testing
