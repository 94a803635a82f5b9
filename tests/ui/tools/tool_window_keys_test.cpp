// SPDX-License-Identifier: Apache-2.0
// The menu's keys from the tool windows: with the focus in Preview Output,
// Test Dialing or the Rule Builder, Save, Undo, Redo and the Tools keys act
// as they do in the main window, and the focus stays where the user is;
// Undo and Redo in a tool window's text field take back its own typing
// first, then the form's steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "tests/ui/tools/tool_window_fixture.h"

namespace routelark::ui::testing {
namespace {

class ToolWindowKeysTest : public ToolWindowTest {
 protected:
  // Makes the window the active one with the focus on the control.
  static void FocusIn(QWidget* window, QWidget* control) {
    ASSERT_NE(window, nullptr);
    ASSERT_NE(control, nullptr);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
  }
  // A key as the user presses it where the focus is, then the form's loop.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
    Process();
  }
  QWidget* Builder() const { return ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder); }
};

TEST_F(ToolWindowKeysTest, TheMenuKeysActFromEveryToolWindowAndLeaveTheFocusThere) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  OpenTester();
  ChooseTool("Rule Builder");
  const struct {
    const char* window;
    QWidget* shown;
    const char* control;
  } kWindows[] = {
      {"Preview Output", PreviewWindowWidget(), "listing"},
      {"Test Dialing", Tester(), "keys"},
      {"Rule Builder", Builder(), "builderTrunk"},
  };
  for (const auto& [title, window, control] : kWindows) {
    SCOPED_TRACE(title);
    const bool ticked = Ticked("PH1.SP2Enable");
    ClickOn("PH1.SP2Enable");
    ASSERT_NE(Ticked("PH1.SP2Enable"), ticked);
    ASSERT_FALSE(IsUnchanged(state.config, state.snapshot));
    QWidget* focus = In<QWidget>(window, control);
    FocusIn(window, focus);

    Press(Qt::Key_Z);
    EXPECT_EQ(Ticked("PH1.SP2Enable"), ticked) << "Ctrl+Z undid the tick";
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(Ticked("PH1.SP2Enable"), ticked) << "Ctrl+Shift+Z did it again";
    Press(Qt::Key_S);
    EXPECT_TRUE(IsUnchanged(state.config, state.snapshot)) << "Ctrl+S saved";
    Configuration saved;
    ReadConfigurationFile(ReadFile(state.currentFile), saved);
    EXPECT_EQ(saved, state.config);
    EXPECT_TRUE(Dialogs().empty()) << "Save wrote the file in use without asking";

    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_TRUE(focus->hasFocus()) << "the focus stays in the tool window";
  }

  // The Tools keys raise the others.
  const struct {
    QWidget* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* raised;
  } kTools[] = {
      {PreviewWindowWidget(), Qt::Key_T, Qt::ControlModifier, Tester()},
      {Tester(), Qt::Key_B, Qt::ControlModifier, Builder()},
      {Builder(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, PreviewWindowWidget()},
  };
  for (const auto& [from, key, modifiers, raised] : kTools) {
    SCOPED_TRACE(raised->windowTitle().toStdString());
    raised->close();
    FocusIn(from, from->focusWidget() ? from->focusWidget() : from);
    Press(key, modifiers);
    EXPECT_TRUE(raised->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(raised));
  }
}

TEST_F(ToolWindowKeysTest, UndoInATestDialingFieldTakesBackItsTypingBeforeTheFormsSteps) {
  StartWithDefaults(Model::OBi110);
  ClickOn("PH1.SP2Enable");
  const Configuration edited = state.config;
  OpenTester();
  QLineEdit* keys = In<QLineEdit>(Tester(), "keys");
  FocusIn(Tester(), keys);
  QTest::keyClicks(keys, "911");
  Process();

  Press(Qt::Key_Z);
  EXPECT_EQ(keys->text(), "") << "the field's own typing went first";
  EXPECT_EQ(state.config, edited);
  Press(Qt::Key_Z);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot)) << "then the form's tick";
  EXPECT_EQ(keys->text(), "");
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(keys->text(), "911") << "Redo, too, goes to the field first";
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(state.config, edited);
  EXPECT_TRUE(keys->hasFocus());
}

// A dialog of a command chosen in a tool window opens over that window, so
// that the keyboard goes back there when it closes.
TEST_F(ToolWindowKeysTest, ADialogOfAKeyPressedInAToolWindowBelongsToThatWindow) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  FocusIn(PreviewWindowWidget(), In<QWidget>(PreviewWindowWidget(), "listing"));
  SetDialogResponder({});
  QWidget* parent = nullptr;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&parent] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      parent = modal->parentWidget();
      static_cast<QDialog*>(modal)->reject();
    }
  });
  closer.start();
  Press(Qt::Key_F1,
        Qt::NoModifier);  // the handbook is not installed beside the test: a message says so
  EXPECT_EQ(parent, PreviewWindowWidget());
  EXPECT_EQ(PreviewWindowWidget()->focusWidget(), In<QWidget>(PreviewWindowWidget(), "listing"));
}

}  // namespace
}  // namespace routelark::ui::testing
