// The window on screens of several sizes and scales: where the screen holds
// it nothing changes; where it does not, the window fits the screen's free
// area, the menu bar stays in view and the form scrolls below it, so the
// Device box and the Single Stage Dialing row can both be reached. Each
// screen is a fresh run of the program on an offscreen screen of that size.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/ui/ui_fixture.h"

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
  // Sets the environment of the child process for the screen.
  void UseScreen(const Screen& screen) {
    const std::string config = PathIn("screen.json");
    WriteFile(config, "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " +
                          std::to_string(screen.width) + ", \"height\": " + std::to_string(screen.height) +
                          ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    setenv("QT_SCALE_FACTOR", screen.scale, 1);
  }
  void TearDown() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_SCALE_FACTOR");
    UiTest::TearDown();
  }

  static QScrollArea* FormArea() {
    auto* window = qobject_cast<QMainWindow*>(MainWindowWidget());
    return window != nullptr ? qobject_cast<QScrollArea*>(window->centralWidget()) : nullptr;
  }

  // Gives the control the keyboard focus and tells whether it then shows
  // in the part of the form that the scroll area shows.
  static bool ShownWhenFocused(Handle control) {
    QWidget* widget = WidgetOf(control);
    QScrollArea* area = FormArea();
    if (widget == nullptr || area == nullptr) return false;
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Of a text field, the caret must show; of any other control, all of it.
    const QRect part = qobject_cast<QLineEdit*>(widget) != nullptr
                           ? widget->inputMethodQuery(Qt::ImCursorRectangle).toRect()
                           : widget->rect();
    const QRect shown(widget->mapTo(area->viewport(), part.topLeft()), part.size());
    return area->viewport()->rect().contains(shown);
  }
};

TEST_F(ScreenFitTest, TheWindowFitsEveryScreenAndEveryControlCanBeReached) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    UseScreen(screen);
    InChildProcess([this, &screen] {
      Start();
      auto* window = qobject_cast<QMainWindow*>(MainWindowWidget());
      QScrollArea* area = FormArea();
      ASSERT_NE(area, nullptr);
      const QRect free = window->screen()->availableGeometry();
      EXPECT_TRUE(free.contains(window->frameGeometry()))
          << "frame " << window->frameGeometry().width() << " x " << window->frameGeometry().height() << " on "
          << free.width() << " x " << free.height();
      EXPECT_EQ(ClientWidth(), 500) << "the form keeps its own size";
      EXPECT_EQ(area->widget()->size(), QSize(500, 725));
      EXPECT_TRUE(window->menuBar()->isVisible());
      EXPECT_EQ(area->y(), window->menuBar()->height()) << "the menu bar stays above the form";
      if (screen.holdsWindow) {
        EXPECT_EQ(area->size(), QSize(500, 725));
        EXPECT_EQ(window->size(), QSize(500, 725 + window->menuBar()->height()));
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
      } else {
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(area->horizontalScrollBar()->isVisible(), area->width() < 500 + area->verticalScrollBar()->width());
      }
      // The row's fields take the focus once the row is switched on.
      EXPECT_TRUE(ShownWhenFocused(state.singleStage.check));
      PressSpace(state.singleStage.check);
      ASSERT_EQ(state.config.singleStage.Enable, 1);
      for (Handle control : {state.deviceChoice, state.singleStage.fromField, state.singleStage.trunkChoice,
                             state.deviceChoice, state.singleStage.toField}) {
        EXPECT_TRUE(ShownWhenFocused(control)) << "control " << control;
      }
    });
  }
}

// The scroll area passes clicks and keys through: a control scrolled into
// view works as it does on a large screen.
TEST_F(ScreenFitTest, ControlsBelowTheFoldWorkAfterScrolling) {
  UseScreen(kScreens[1]);
  InChildProcess([this] {
    Start();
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
