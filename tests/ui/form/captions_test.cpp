// SPDX-License-Identifier: Apache-2.0
// Every caption of the window fits the room its control leaves, with the
// font the program ships, for every model and on every page.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionButton>
#include <array>

#include "tests/ui/ui_fixture.h"
#include "ui/toolkit/toolkit_zoom.h"

namespace routelark::ui::testing {
namespace {

// Measures the text of visible labels and check boxes against the room their widgets have, and
// checks the font and style that those measures rest on. FirstClippedCaption walks the widgets
// below the main window and describes the first one that is too small. The tests bring the form
// into different states by zoom, model, page and desktop font and expect an empty answer, with
// WhereWeAre adding the model and pages to a failure in the longest walk.
class CaptionsTest : public UiTest {
 protected:
  // The first visible caption that does not fit, or "".
  static std::string FirstClippedCaption() {
    for (QWidget* widget : MainWindowWidget()->findChildren<QWidget*>()) {
      // Widgets on pages that are not selected are skipped, so a caller has to switch to each page
      // and ask again.
      if (!widget->isVisible()) continue;
      const QFontMetrics metrics(widget->font());
      QString text;
      int needWidth = 0;
      int needHeight = metrics.height();
      int roomWidth = 0;
      int roomHeight = 0;
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
        needWidth = metrics.horizontalAdvance(text);
        roomWidth = label->contentsRect().width() - 2 * label->margin();
        roomHeight = label->contentsRect().height();
      } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        // A doubled ampersand is how Qt writes a plain one in a caption; it is drawn, and so
        // measured, as one.
        text = box->text().replace("&&", "&");
        const QStyle* style = box->style();
        // Indicator, gap and text stand side by side, so their widths add up, while the taller of
        // indicator and text sets the height.
        needWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box) +
                    metrics.horizontalAdvance(text);
        needHeight =
            std::max(needHeight, style->pixelMetric(QStyle::PM_IndicatorHeight, &option, box));
        roomWidth = box->width();
        roomHeight = box->height();
      } else {
        continue;
      }
      if (needWidth > roomWidth || needHeight > roomHeight) {
        return "\"" + text.toStdString() + "\" needs " + std::to_string(needWidth) + " x " +
               std::to_string(needHeight) + " px but has " + std::to_string(roomWidth) + " x " +
               std::to_string(roomHeight);
      }
    }
    return {};
  }

  static std::string WhereWeAre(const AppState& state) {
    return std::string(DeviceNames[state.config.DeviceModel]) + ", port page " +
           std::to_string(GetState(state.portPanel)) + ", trunk page " +
           std::to_string(GetState(state.trunkPanel));
  }
};

TEST_F(CaptionsTest, TheProgramsOwnFontIsInUse) {
  Start();
  // QFontInfo tells which font is really used; QFont alone would give back the requested family
  // even if it could not be found.
  const QFontInfo font(MainWindowWidget()->font());
  EXPECT_EQ(font.family(), "Roboto Condensed");
  EXPECT_EQ(EmbeddedFontFamily(), "Roboto Condensed");
  EXPECT_EQ(font.pointSize(), 8);
  // Fusion, under the program's focus ring.
  auto* style = qobject_cast<QProxyStyle*>(MainWindowWidget()->style());
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->baseStyle()->name(), "fusion");
}

// A desktop theme's own fonts for labels and check boxes give way as well.
TEST_F(CaptionsTest, ThemeFontsOfWidgetKindsGiveWay) {
  const QFont themed("Sans Serif", 14);
  // A font set for a widget class wins over the general application font in Qt, so
  // InstallEmbeddedFont has to deal with these too, and it is called after them here.
  QApplication::setFont(themed, "QLabel");
  QApplication::setFont(themed, "QCheckBox");
  InstallEmbeddedFont();
  Start();
  for (std::string_view caption : {"Device:", "Single Stage Dialing"}) {
    const Handle control = FindByCaption(caption);
    ASSERT_NE(control, 0u) << caption;
    const QFontInfo font(WidgetOf(control)->font());
    EXPECT_EQ(font.family(), "Roboto Condensed") << caption;
    EXPECT_EQ(font.pointSize(), 8) << caption;
  }
}

// At the actual size and zoomed to 125, 150 and 200 %.
class CaptionsAtZoomTest : public CaptionsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CaptionsAtZoomTest, EveryCaptionFitsForEveryModelOnEveryPage) {
  Start();
  Zoom(GetParam());
  // The parameter is both the zoom step and the index into this array: step 4 means 2.0. The 0.0
  // only fills the place of step 3, which is not among the values run.
  ASSERT_EQ(FormZoom(), (std::array{1.0, 1.25, 1.5, 0.0, 2.0})[std::size_t(GetParam())]);
  for (int model = 0; model < kModelCount; ++model) {
    Pick(state.deviceChoice, model);
    ASSERT_EQ(state.config.DeviceModel, model);
    // Every trunk on, so that every trunk page exists.
    for (int port = 0; port < kPortCount; ++port) {
      // Flags are set straight in the configuration, on every port and whatever the model, so the
      // form has to be rebuilt before its pages are counted.
      for (int trunk = 0; trunk < kTrunkCount; ++trunk) state.config.portFlag(port, trunk) = 1;
    }
    RebuildView(state);
    const int portPages = std::max(1, ItemCount(state.portPanel));
    for (int port = 0; port < portPages; ++port) {
      if (ItemCount(state.portPanel) > 0) SwitchTab(state.portPanel, port);
      const int trunkPages = std::max(1, ItemCount(state.trunkPanel));
      for (int trunk = 0; trunk < trunkPages; ++trunk) {
        if (ItemCount(state.trunkPanel) > 0) SwitchTab(state.trunkPanel, trunk);
        const std::string clipped = FirstClippedCaption();
        ASSERT_EQ(clipped, "") << WhereWeAre(state);
      }
    }
    // Back to an unchanged configuration, so the next pick asks nothing.
    state.snapshot = TakeSnapshot(state.config);
  }
}

INSTANTIATE_TEST_SUITE_P(Zooms, CaptionsAtZoomTest, ::testing::Values(0, 1, 2, 4),
                         [](const auto& info) { return "Step" + std::to_string(info.param); });

// A desktop font larger than the usual 10 or 11 points makes the whole form
// larger by its share; at the usual sizes the form stays as designed.
TEST_F(CaptionsTest, ADesktopFontLargerThanUsualScalesTheForm) {
  // The application font outlives the test, so it is kept here and put back at the end, where the
  // embedded font is installed again on top of it.
  const QFont before = QApplication::font();
  // The form grows only above 11 points, by points / 11: 16 points give about 1.45, so the field
  // of width 210 becomes about 305 wide and the 8 point font about 11.6 points.
  for (const auto& [points, zoom] : {std::pair{10.0, 1.0}, {11.0, 1.0}, {16.0, 16.0 / 11}}) {
    SCOPED_TRACE(points);
    QFont desktop("DejaVu Sans");
    desktop.setPointSizeF(points);
    QApplication::setFont(desktop);
    InstallEmbeddedFont();
    Start();
    EXPECT_DOUBLE_EQ(FormZoom(), zoom);
    EXPECT_NEAR(QFontInfo(MainWindowWidget()->font()).pointSizeF(), 8 * zoom, 0.6);
    EXPECT_NEAR(WidgetOf(state.singleStage.toField)->width(), 210 * zoom, 1);
    EXPECT_EQ(ClientWidth(), 500) << "controls are placed in the designed coordinates";
    EXPECT_EQ(FirstClippedCaption(), "");
    Stop();
  }
  QApplication::setFont(before);
  InstallEmbeddedFont();
}

TEST_F(CaptionsTest, TheMenuTitlesFitTheMenuBar) {
  Start();
  auto* window = qobject_cast<QMainWindow*>(MainWindowWidget());
  ASSERT_NE(window, nullptr);
  QMenuBar* bar = window->menuBar();
  const QFontMetrics metrics(bar->font());
  for (QAction* title : bar->actions()) {
    // The bar is asked for the place of each title, since menu titles are actions and not widgets
    // that the caption walk would find.
    const QRect place = bar->actionGeometry(title);
    EXPECT_LE(place.right(), bar->width()) << title->text().toStdString();
    EXPECT_GE(place.width(), metrics.horizontalAdvance(title->text()))
        << title->text().toStdString();
  }
}

}  // namespace
}  // namespace routelark::ui::testing
