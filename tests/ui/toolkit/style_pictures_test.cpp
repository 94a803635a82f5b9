// SPDX-License-Identifier: Apache-2.0
// The pictures of the program's style. It copies a check box's indicator
// from a picture drawn once per look: every look must come out exactly as
// the style draws it in place, on light and dark schemes,
// on the backing store's formats, at single and double scale, the first
// time and every time after. It decodes the icon of a menu bar's button for
// items that do not fit only when the button shows: the icon must be
// Fusion's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <memory>

#include "tests/ui/palettes.h"
#include "ui/toolkit/focus_ring_style.h"

namespace routelark::ui::testing {
namespace {

QImage Drawn(const QStyle* style, const QStyleOptionButton& option, QImage::Format format,
             int ratio) {
  QImage image(40 * ratio, 30 * ratio, format);
  image.setDevicePixelRatio(ratio);
  image.fill(option.palette.color(QPalette::Window));
  QPainter painter(&image);
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, nullptr);
  return image;
}

TEST(StylePictures, EveryLookOfACheckBoxIndicatorIsAsDrawnInPlace) {
  const QStyle* program = QApplication::style();
  ASSERT_NE(program, nullptr);
  const QStyle::State kinds[] = {QStyle::State_On, QStyle::State_Off, QStyle::State_NoChange};
  const QStyle::State extras[] = {
      QStyle::State_None,      QStyle::State_Sunken,
      QStyle::State_MouseOver, QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange,
      QStyle::State_ReadOnly,
  };
  for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
    for (bool enabled : {true, false}) {
      for (QStyle::State kind : kinds) {
        for (QStyle::State extra : extras) {
          for (QImage::Format format :
               {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QStyleOptionButton option;
            option.palette = palette;
            option.state = kind | extra | QStyle::State_Active |
                           (enabled ? QStyle::State_Enabled : QStyle::State_None);
            option.rect = QRect(7, 5, program->pixelMetric(QStyle::PM_IndicatorWidth),
                                program->pixelMetric(QStyle::PM_IndicatorHeight));
            for (int ratio : {1, 2}) {
              RememberIndicatorPictures(false);
              const QImage expected = Drawn(program, option, format, ratio);
              RememberIndicatorPictures(true);
              for (int time = 0; time < 2; ++time) {
                EXPECT_TRUE(Drawn(program, option, format, ratio) == expected)
                    << "state " << uint(option.state) << " format " << int(format) << " scale "
                    << ratio << " time " << time;
              }
            }
          }
        }
      }
    }
  }
}

TEST(StylePictures, TheMenuBarsButtonForMoreItemsIsFusions) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  for (QStyle::StandardPixmap icon :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon program = QApplication::style()->standardIcon(icon, nullptr, nullptr);
    const QIcon expected = fusion->standardIcon(icon, nullptr, nullptr);
    ASSERT_FALSE(program.isNull());
    EXPECT_EQ(program.availableSizes(), expected.availableSizes());
    for (int size : {8, 16, 32}) {
      EXPECT_TRUE(program.pixmap(size).toImage() == expected.pixmap(size).toImage())
          << icon << " at " << size;
    }
  }
}

}  // namespace
}  // namespace routelark::ui::testing
