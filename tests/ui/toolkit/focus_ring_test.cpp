// SPDX-License-Identifier: Apache-2.0
// The keyboard focus indicator of the program's style, measured the way
// focus appearance is judged: the pixels that change when a control takes
// the focus must stand out by 3:1 from what they showed before, and they
// must surround the control on all four sides, in light and dark schemes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/palettes.h"
#include "ui/a11y/contrast.h"

namespace routelark::ui::testing {
namespace {

constexpr QRect kControl(6, 6, 80, 22);
constexpr double kFocusContrast = 3.0;
constexpr QStyle::State kFocus = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;

// Draws the control on the window colour, with or without the focus.
using Draw = std::function<void(QStyle*, const QPalette&, QStyle::State, QPainter*)>;

QImage Render(const Draw& draw, const QPalette& palette, bool focused) {
  QImage image(kControl.width() + 12, kControl.height() + 12, QImage::Format_RGB32);
  image.fill(palette.color(QPalette::Window));
  QPainter painter(&image);
  const QStyle::State state =
      QStyle::State_Enabled | QStyle::State_Active | (focused ? kFocus : QStyle::State_None);
  draw(QApplication::style(), palette, state, &painter);
  return image;
}

template <class Option>
Option Prepared(const QPalette& palette, QStyle::State state) {
  Option option;
  option.palette = palette;
  option.state = state;
  option.rect = kControl;
  return option;
}

struct Case {
  const char* what;
  Draw draw;
};

const Case kCases[] = {
    {"a check box's or tab's caption",
     [](QStyle* style, const QPalette& palette, QStyle::State state, QPainter* painter) {
       if (!(state & QStyle::State_HasFocus)) return;  // drawn only for the focus
       const auto option = Prepared<QStyleOptionFocusRect>(palette, state);
       style->drawPrimitive(QStyle::PE_FrameFocusRect, &option, painter);
     }},
    {"a text field",
     [](QStyle* style, const QPalette& palette, QStyle::State state, QPainter* painter) {
       auto option = Prepared<QStyleOptionFrame>(palette, state | QStyle::State_Sunken);
       option.lineWidth = 1;
       style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, painter);
     }},
    {"a combo box",
     [](QStyle* style, const QPalette& palette, QStyle::State state, QPainter* painter) {
       auto option = Prepared<QStyleOptionComboBox>(palette, state);
       option.currentText = "SP1";
       option.subControls = QStyle::SC_All;
       style->drawComplexControl(QStyle::CC_ComboBox, &option, painter);
     }},
    {"a push button",
     [](QStyle* style, const QPalette& palette, QStyle::State state, QPainter* painter) {
       auto option = Prepared<QStyleOptionButton>(palette, state | QStyle::State_Raised);
       option.text = "Copy Listing";
       style->drawControl(QStyle::CE_PushButton, &option, painter);
     }},
};

// Whether the pixel at x, y stands out.
using Stands = std::function<bool(int x, int y)>;

// Every column has an outstanding pixel above and one below the middle, and
// every row one left and one right of it: what stands out surrounds the
// control.
std::string Gaps(const QImage& focused, const Stands& stands) {
  const int midX = kControl.center().x();
  const int midY = kControl.center().y();
  const auto any = [&](int from, int to, const std::function<bool(int)>& at) {
    for (int k = from; k <= to; ++k) {
      if (at(k)) return true;
    }
    return false;
  };
  const int w = focused.width() - 1;
  const int h = focused.height() - 1;
  std::string gaps;
  for (int x = kControl.left() + 4; x <= kControl.right() - 4; ++x) {
    if (!any(0, midY - 3, [&](int y) { return stands(x, y); })) gaps += " top@" + std::to_string(x);
    if (!any(midY + 3, h, [&](int y) { return stands(x, y); }))
      gaps += " bottom@" + std::to_string(x);
  }
  for (int y = kControl.top() + 4; y <= kControl.bottom() - 4; ++y) {
    if (!any(0, midX - 3, [&](int x) { return stands(x, y); }))
      gaps += " left@" + std::to_string(y);
    if (!any(midX + 3, w, [&](int x) { return stands(x, y); }))
      gaps += " right@" + std::to_string(y);
  }
  return gaps;
}

TEST(FocusRingTest, TheFocusIndicatorStandsOutByThreeToOneAllRoundInLightAndDarkSchemes) {
  for (const NamedPalette& scheme : kSchemes) {
    const QPalette palette = scheme.make();
    for (const Case& control : kCases) {
      SCOPED_TRACE(std::string(scheme.name) + ", " + control.what);
      const QImage focused = Render(control.draw, palette, true);
      const QImage plain = Render(control.draw, palette, false);
      // The pixels changed with the focus by at least the contrast.
      const std::string gaps = Gaps(focused, [&](int x, int y) {
        return ContrastRatio(focused.pixelColor(x, y), plain.pixelColor(x, y)) >= kFocusContrast;
      });
      EXPECT_TRUE(gaps.empty()) << "no outstanding indicator at" << gaps.substr(0, 200);
    }
  }
}

// A control's boundary, without the focus, stands out by 3:1 from the
// window it stands on, all round: a text field, a drop-down, a button and
// a check box's box.
TEST(FocusRingTest, EveryControlsBoundaryStandsOutByThreeToOneInEveryScheme) {
  std::vector<Case> controls(std::begin(kCases) + 1, std::end(kCases));
  controls.push_back({"a check box", [](QStyle* style, const QPalette& palette, QStyle::State state,
                                        QPainter* painter) {
                        const auto option =
                            Prepared<QStyleOptionButton>(palette, state | QStyle::State_Off);
                        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter);
                      }});
  controls.push_back({"a list or a text view", [](QStyle* style, const QPalette& palette,
                                                  QStyle::State state, QPainter* painter) {
                        auto option = Prepared<QStyleOptionFrame>(palette, state);
                        option.lineWidth = 1;
                        option.frameShape = QFrame::StyledPanel;
                        style->drawPrimitive(QStyle::PE_Frame, &option, painter);
                      }});
  for (const NamedPalette& scheme : kSchemes) {
    const QPalette palette = scheme.make();
    const QColor window = palette.color(QPalette::Window);
    for (const Case& control : controls) {
      SCOPED_TRACE(std::string(scheme.name) + ", " + control.what);
      const QImage plain = Render(control.draw, palette, false);
      const std::string gaps = Gaps(plain, [&](int x, int y) {
        return ContrastRatio(plain.pixelColor(x, y), window) >= 3.0;
      });
      EXPECT_TRUE(gaps.empty()) << "no outstanding boundary at" << gaps.substr(0, 200);
    }
  }
}

}  // namespace
}  // namespace routelark::ui::testing
