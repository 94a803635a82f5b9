// SPDX-License-Identifier: Apache-2.0
// Fitting a control to its caption remembers widths per font: a caption
// measured once is not trusted for a control whose font, margin or indent
// makes it wider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>

#include "ui/toolkit/toolkit.h"
#include "ui/toolkit/toolkit_captions.h"

namespace routelark::ui {
namespace {

constexpr const char* kCaption = "Redirect International Calls To:";

// The width at which the control shows its caption whole, measured afresh.
int WholeCaptionWidth(QWidget* widget) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QStyle* style = box->style();
    return style->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box) +
           box->fontMetrics().horizontalAdvance(box->text());
  }
  return widget->sizeHint().width();
}

struct Case {
  const char* name;
  bool checkBox;
  std::function<void(QWidget*)> widen;  // makes the second control need more room
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CaptionWidthsTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    OpenWindow("Captions", 600, 200);
    ShowWindow();
  }
  void TearDown() override { CloseWindow(); }

  Handle Create(int y) const {
    return GetParam().checkBox ? CreateCheckBox(5, y, 10, 20, kCaption, false)
                               : CreateTopLabel(5, y, 10, 20, kCaption);
  }
};

TEST_P(CaptionWidthsTest, AWiderControlWithTheSameCaptionIsMeasuredAgain) {
  const Handle first = Create(5);
  FitWidthToText(first);
  const int plain = Width(first);
  EXPECT_GE(plain, WholeCaptionWidth(WidgetOf(first)));

  // The toolkit fits a label as it creates it, so a label's own font or
  // margins are set before fitting it again from scratch.
  const Handle second = Create(40);
  QWidget* widget = WidgetOf(second);
  widget->resize(10, widget->height());
  GetParam().widen(widget);
  FitWidthToText(second);
  EXPECT_GT(Width(second), plain);
  EXPECT_GE(Width(second), WholeCaptionWidth(widget));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CaptionWidthsTest,
    ::testing::Values(Case{"CheckBoxInALargerFont", true,
                           [](QWidget* w) {
                             QFont font = w->font();
                             font.setPointSize(font.pointSize() * 2);
                             w->setFont(font);
                           }},
                      Case{"LabelInALargerFont", false,
                           [](QWidget* w) {
                             QFont font = w->font();
                             font.setPointSize(font.pointSize() * 2);
                             w->setFont(font);
                           }},
                      Case{"LabelWithAMargin", false,
                           [](QWidget* w) { qobject_cast<QLabel*>(w)->setMargin(12); }},
                      Case{"LabelWithAnIndent", false,
                           [](QWidget* w) { qobject_cast<QLabel*>(w)->setIndent(20); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace routelark::ui
