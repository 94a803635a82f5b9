// SPDX-License-Identifier: Apache-2.0
// The window on screens of several sizes and scales: where the screen holds
// it nothing changes; where it does not, the window fits the screen's free
// area, the menu bar stays in view and the form scrolls below it, so the
// Device box and the Single Stage Dialing row can both be reached. Each
// screen is a fresh run of the program on an offscreen screen of that size.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "tests/ui/ui_fixture.h"
#include "ui/toolkit/toolkit_zoom.h"

namespace routelark::ui::testing {
namespace {

struct Screen {
  const char* name;
  int width;
  int height;  // in device pixels
  const char* scale;
  bool holdsWindow;
};
const Screen kScreens[] = {
    {"1920 x 1080 at 100 %", 1920, 1080, "1", true},
    {"1920 x 1080 at 200 %", 1920, 1080, "2", false},
    {"1366 x 768 at 150 %", 1366, 768, "1.5", false},
    // What a 1024 x 768 desktop leaves below its panel and a title bar.
    {"1024 x 768 less a panel", 1024, 700, "1", false},
    {"narrower than the form", 480, 600, "1", false},
};

class ScreenFitTest : public UiTest {
 protected:
  // Sets the environment of the child process: offscreen screens of these
  // sizes side by side, at the scale.
  void UseScreens(const std::vector<QSize>& sizes, const char* scale) {
    std::string screens;
    int x = 0;
    for (const QSize& size : sizes) {
      if (!screens.empty()) screens += ", ";
      screens += "{\"name\": \"s" + std::to_string(x) + "\", \"x\": " + std::to_string(x) +
                 ", \"y\": 0, \"width\": " + std::to_string(size.width()) +
                 ", \"height\": " + std::to_string(size.height()) +
                 ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}";
      x += size.width();
    }
    const std::string config = PathIn("screens.json");
    WriteFile(config, "{\"screens\": [" + screens + "]}");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    setenv("QT_SCALE_FACTOR", scale, 1);
  }
  void UseScreen(const Screen& screen) {
    UseScreens({QSize(screen.width, screen.height)}, screen.scale);
  }
  void TearDown() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_SCALE_FACTOR");
    UiTest::TearDown();
  }

  static QMainWindow* Window() { return qobject_cast<QMainWindow*>(MainWindowWidget()); }
  // The scroll area around the form, or none where the screen holds it.
  static QScrollArea* FormArea() {
    return Window() != nullptr ? qobject_cast<QScrollArea*>(Window()->centralWidget()) : nullptr;
  }
  static QWidget* Form() {
    return FormArea() != nullptr ? FormArea()->widget() : Window()->centralWidget();
  }

  // Gives the control the keyboard focus and tells whether it then shows
  // in the part of the form that the window shows.
  static bool ShownWhenFocused(Handle control) {
    QWidget* widget = WidgetOf(control);
    if (widget == nullptr) return false;
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* view = FormArea() != nullptr ? FormArea()->viewport() : Window()->centralWidget();
    // Of a text field, the caret must show; of any other control, all of it.
    const QRect part = qobject_cast<QLineEdit*>(widget) != nullptr
                           ? widget->inputMethodQuery(Qt::ImCursorRectangle).toRect()
                           : widget->rect();
    const QRect shown(widget->mapTo(view, part.topLeft()), part.size());
    return view->rect().contains(shown);
  }

  static bool OnItsScreen() {
    const QRect free = Window()->screen()->availableGeometry();
    const QRect frame = Window()->frameGeometry();
    EXPECT_TRUE(free.contains(frame))
        << "frame " << frame.x() << ", " << frame.y() << ", " << frame.width() << " x "
        << frame.height() << " on " << free.x() << ", " << free.y() << ", " << free.width() << " x "
        << free.height();
    return free.contains(frame);
  }
};

TEST_F(ScreenFitTest, TheWindowFitsEveryScreenAndEveryControlCanBeReached) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    UseScreen(screen);
    InChildProcess([this, &screen] {
      Start();
      QMainWindow* window = Window();
      EXPECT_TRUE(OnItsScreen());
      EXPECT_EQ(ClientWidth(), 500) << "the form keeps its own size";
      EXPECT_EQ(Form()->size(), QSize(500, 725));
      EXPECT_TRUE(window->menuBar()->isVisible());
      EXPECT_EQ(window->centralWidget()->y(), window->menuBar()->height())
          << "the menu bar stays above the form";
      if (screen.holdsWindow) {
        EXPECT_EQ(FormArea(), nullptr) << "the form stands in the window as ever";
        EXPECT_EQ(window->size(), QSize(500, 725 + window->menuBar()->height()));
      } else {
        QScrollArea* area = FormArea();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(area->horizontalScrollBar()->isVisible(),
                  area->width() < 500 + area->verticalScrollBar()->width());
      }
      // The row's fields take the focus once the row is switched on.
      EXPECT_TRUE(ShownWhenFocused(state.singleStage.check));
      PressSpace(state.singleStage.check);
      ASSERT_EQ(state.config.singleStage.Enable, 1);
      for (Handle control :
           {state.deviceChoice, state.singleStage.fromField, state.singleStage.trunkChoice,
            state.deviceChoice, state.singleStage.toField}) {
        EXPECT_TRUE(ShownWhenFocused(control)) << "control " << control;
      }
    });
  }
}

// Zoomed in on a screen that held it, the form grows as a whole and scrolls
// once the screen no longer holds it; back at its actual size it stands in
// the window as before.
TEST_F(ScreenFitTest, ZoomingGrowsTheFormAsAWholeAndItFitsTheScreenAtEverySize) {
  UseScreen(kScreens[0]);
  InChildProcess([this] {
    Start();
    const QSize field = WidgetOf(state.singleStage.toField)->size();
    for (int step = 1; step <= 6; ++step) {
      SCOPED_TRACE("zoom " + std::to_string(FormZoom()));
      QTest::keyClick(MainWindowWidget(), Qt::Key_Plus, Qt::ControlModifier);
      Process();
      QTest::qWait(20);  // the window is fitted to the screen once all sizes are in
      const double zoom = FormZoom();
      EXPECT_GT(zoom, 1.0);
      EXPECT_NEAR(QFontInfo(WidgetOf(state.deviceChoice)->font()).pointSizeF(), 8 * zoom, 0.6);
      EXPECT_NEAR(Form()->width(), 500 * zoom, 1);
      EXPECT_NEAR(WidgetOf(state.singleStage.toField)->width(), field.width() * zoom, 1);
      EXPECT_TRUE(OnItsScreen());
      EXPECT_EQ(FormArea() == nullptr, 725 * zoom + Window()->menuBar()->height() <=
                                           Window()->screen()->availableGeometry().height());
      // The foot of the form can be scrolled into view.
      QWidget* foot = WidgetOf(state.singleStage.toField);
      QWidget* view = FormArea() != nullptr ? FormArea()->viewport() : Window()->centralWidget();
      if (FormArea() != nullptr) FormArea()->ensureWidgetVisible(foot);
      QApplication::processEvents();
      EXPECT_TRUE(view->rect().contains(QRect(foot->mapTo(view, QPoint()), foot->size())));
    }
    QTest::keyClick(MainWindowWidget(), Qt::Key_0, Qt::ControlModifier);
    Process();
    QTest::qWait(20);
    EXPECT_EQ(FormZoom(), 1.0);
    EXPECT_EQ(FormArea(), nullptr);
    EXPECT_EQ(Form()->size(), QSize(500, 725));
    EXPECT_EQ(WidgetOf(state.singleStage.toField)->size(), field);
    QTest::keyClick(MainWindowWidget(), Qt::Key_Minus, Qt::ControlModifier);
    Process();
    EXPECT_EQ(FormZoom(), 1.0) << "never smaller than the actual size";
  });
}

// Moved to a screen that holds it, the window drops its scroll bars and
// shows the whole form again; back on the small screen it scrolls again.
TEST_F(ScreenFitTest, TheWindowRefitsOnAnotherScreen) {
  UseScreens({QSize(1024, 600), QSize(1920, 1080)}, "1");
  InChildProcess([this] {
    Start();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_NE(FormArea(), nullptr);
    for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
      SCOPED_TRACE(screen->name().toStdString());
      Window()->windowHandle()->setScreen(screen);
      Window()->move(screen->availableGeometry().topLeft());
      QApplication::processEvents();
      EXPECT_EQ(FormArea() == nullptr, screen == screens[1]);
      EXPECT_EQ(Form()->size(), QSize(500, 725));
      EXPECT_TRUE(Form()->isVisible());
      EXPECT_TRUE(OnItsScreen());
    }
    Click(state.singleStage.check);
    Type(state.singleStage.fromField, "5551234");
    Leave(state.singleStage.fromField);
    EXPECT_EQ(state.config.singleStage.From, "5551234") << "the form works as before";
  });
}

// The scroll area passes clicks and keys through: a control scrolled into
// view works as it does on a large screen.
TEST_F(ScreenFitTest, ControlsBelowTheFoldWorkAfterScrolling) {
  UseScreen(kScreens[1]);
  InChildProcess([this] {
    Start();
    ASSERT_NE(FormArea(), nullptr);
    ASSERT_TRUE(FormArea()->verticalScrollBar()->isVisible());
    Click(state.singleStage.check);
    Type(state.singleStage.fromField, "5551234");
    Leave(state.singleStage.fromField);
    EXPECT_EQ(state.config.singleStage.From, "5551234");
    EXPECT_GT(FormArea()->verticalScrollBar()->value(), 0) << "the field was scrolled into view";
  });
}

}  // namespace
}  // namespace routelark::ui::testing
