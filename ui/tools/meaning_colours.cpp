// SPDX-License-Identifier: Apache-2.0
#include "ui/tools/meaning_colours.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <array>

#include "ui/a11y/contrast.h"

namespace routelark::ui {
namespace {

constexpr double kTextContrast = 4.5;

struct MeaningLook {
  Meaning meaning;
  QRgb hue;
  QPalette::ColorRole background;  // what the text is drawn on
};
constexpr std::array<MeaningLook, 5> kLooks = {{
    {Meaning::Reached, 0x156b2d, QPalette::Window},     // green, in an outcome label
    {Meaning::NotReached, 0xb91c1c, QPalette::Window},  // red
    {Meaning::Warning, 0xb45309, QPalette::Base},       // amber, in the listing
    {Meaning::Finding, 0xb91c1c, QPalette::Base},       // red, in the findings list
    {Meaning::Advice, 0x1d4ed8, QPalette::Base},        // blue, in the rule findings list
}};
static_assert([] {
  for (std::size_t k = 0; k < kLooks.size(); ++k) {
    if (kLooks[k].meaning != Meaning(k)) return false;
  }
  return true;
}());

}  // namespace

QColor MeaningColour(Meaning meaning, const QPalette& palette) {
  const MeaningLook& look = kLooks[std::size_t(meaning)];
  const QColor background = palette.color(look.background);
  const QColor other =
      look.background == QPalette::Base ? palette.color(QPalette::AlternateBase) : background;
  return ReadableOn(QColor(look.hue), {background, other}, kTextContrast);
}

QColor MeaningColourOn(Meaning meaning, const QColor& background) {
  return ReadableOn(QColor(kLooks[std::size_t(meaning)].hue), {background}, kTextContrast);
}

QColor TabPageColour(const QTabWidget* tabs) {
  // The frame drawn alone, on the window's colour, shows what the page's
  // middle is filled with.
  constexpr int kSize = 24;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(tabs->palette().color(QPalette::Window));
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(tabs);
  frame.rect = image.rect();
  QPainter painter(&image);
  tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, tabs);
  painter.end();
  return image.pixelColor(kSize / 2, kSize / 2);
}

}  // namespace routelark::ui
