// SPDX-License-Identifier: Apache-2.0
// The tool windows on a short screen: the listing of Preview Output and the
// table of All Calls keep most of the height, the panes below them give way
// and take their own heights again once there is room; a handle the user
// drags stays where it was put. A window that grows with the zoom stays on
// the screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

#include "tests/ui/tools/tool_window_fixture.h"
#include "ui/toolkit/toolkit_zoom.h"

namespace routelark::ui::testing {
namespace {

class ShortScreenTest : public ToolWindowTest {};

TEST_F(ShortScreenTest, TheMainViewKeepsMostOfAShortWindowAndThePanesBelowTheirsInATallOne) {
  StartWithDefaults(Model::OBi202);
  OpenPreview();
  OpenTester();
  auto* tabs = In<QTabWidget>(Tester(), "testTabs");
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(2);
  const struct {
    QWidget* window;
    const char* panes;
    int preferred;  // the height each pane below the main view takes when there is room
  } kWindows[] = {{PreviewWindowWidget(), "previewPanes", 110}, {Tester(), "callsPanes", 240}};
  for (const auto& [window, name, preferred] : kWindows) {
    SCOPED_TRACE(name);
    auto* panes = In<QSplitter>(window, name);
    ASSERT_NE(panes, nullptr);
    // As the window manager leaves it on an 800 x 500 screen, then taller.
    for (int height : {475, 1100}) {
      window->resize(window->width(), height);
      Process();
      const QList<int> sizes = panes->sizes();
      ASSERT_GE(sizes.size(), 2);
      int total = 0;
      for (int size : sizes) total += size;
      EXPECT_GE(sizes[0] * 5, total * 3) << height << ": the main view keeps three fifths";
      if (height > 1000) {
        for (qsizetype k = 1; k < sizes.size(); ++k) EXPECT_EQ(sizes[k], preferred) << k;
      }
    }
    // Dragged by the user: the heights are the user's from then on.
    QSplitterHandle* handle = panes->handle(1);
    ASSERT_NE(handle, nullptr);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 1));
    QTest::mouseMove(handle, QPoint(5, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 60));
    const QList<int> dragged = panes->sizes();
    window->resize(window->width(), 1000);
    Process();
    EXPECT_EQ(panes->sizes()[1], dragged[1]);
  }
}

// Zoomed in from the Rule Builder at the screen's right edge, the builder
// widens to its rows' needs and moves back onto the screen.
TEST_F(ShortScreenTest, AToolWindowThatGrowsWithTheZoomStaysOnTheScreen) {
  StartWithDefaults(Model::OBi202);
  ChooseTool("Rule Builder");
  QWidget* builder = ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder);
  ASSERT_NE(builder, nullptr);
  auto* kinds = In<QComboBox>(builder, "addKind");
  for (int k = 0; k < kinds->count(); ++k) {
    kinds->setCurrentIndex(k);
    QTest::mouseClick(In<QPushButton>(builder, "addRule"), Qt::LeftButton);
    Process();
  }
  const QRect screen = builder->screen()->availableGeometry();
  builder->resize(builder->minimumSizeHint().width(), builder->height());
  builder->move(screen.right() + 1 - builder->frameGeometry().width(), screen.top());
  Process();
  const int before = builder->width();
  QApplication::setActiveWindow(builder);
  ASSERT_TRUE(QTest::qWaitForWindowActive(builder));
  for (int step = 0; step < 2; ++step) {
    QTest::keyClick(builder->focusWidget() ? builder->focusWidget() : builder, Qt::Key_Plus,
                    Qt::ControlModifier);
    Process();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] {
    Process();
    return builder->width() > before && screen.contains(builder->frameGeometry());
  })) << "at "
      << builder->frameGeometry().x() << "+" << builder->frameGeometry().width();
  Zoom(0);
}

}  // namespace
}  // namespace routelark::ui::testing
