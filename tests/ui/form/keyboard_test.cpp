// SPDX-License-Identifier: Apache-2.0
// The window from the keyboard alone: the focus survives the rebuilds that
// a trunk box or a tab switch cause, the menus have mnemonics and the usual
// shortcuts, and the mouse wheel leaves a combo box without focus alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QWheelEvent>
#include <set>

#include "tests/ui/form/panel_fixture.h"

namespace routelark::ui::testing {
namespace {

class KeyboardTest : public PanelTest {
 protected:
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : MainWindowWidget();
    QTest::keyClick(target, key, modifiers);
    Process();
  }
  // The name Tab moves the focus to from the named control, and back.
  std::string NextAfter(std::string_view name) {
    WidgetOf(Named(name))->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    const std::string next = FocusedName();
    Press(Qt::Key_Backtab);
    return next;
  }
};

TEST_F(KeyboardTest, SpaceOnATrunkBoxKeepsTheFocusThereAndTabGoesOn) {
  StartWithDefaults(Model::OBi202);
  for (const char* box : {"PH1.SP3Enable", "PH1.SP3Enable", "PH1.BT1Enable"}) {
    SCOPED_TRACE(box);
    const std::string next = NextAfter(box);
    ASSERT_EQ(FocusedName(), box);
    const Handle before = Named(box);
    const int ticked = Selected(box);
    Press(Qt::Key_Space);
    ASSERT_EQ(Named(box), before) << "the rebuild keeps the box";
    ASSERT_NE(Selected(box), ticked);
    EXPECT_EQ(FocusedName(), box);
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), next);
  }
}

TEST_F(KeyboardTest, ArrowsOnATabRowSwitchThePageAndKeepTheFocusOnTheRow) {
  StartWithDefaults(Model::OBi202);
  WidgetOf(state.portPanel)->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(FocusedName(), "PortPanel");
  Press(Qt::Key_Right);
  EXPECT_EQ(state.pages.SelectedPortPage, 1);
  EXPECT_EQ(FocusedName(), "PortPanel");
  Press(Qt::Key_Tab);
  EXPECT_THAT(FocusedName(), ::testing::StartsWith("PH2.")) << "on into the page shown";

  WidgetOf(state.trunkPanel)->setFocus(Qt::TabFocusReason);
  ASSERT_GE(ItemCount(state.trunkPanel), 2);
  Press(Qt::Key_Right);
  EXPECT_EQ(state.pages.SelectedTrunkPage, 1);
  EXPECT_EQ(FocusedName(), "TrunkPanel");
  Press(Qt::Key_Tab);
  EXPECT_THAT(FocusedName(), ::testing::StartsWith(ItemText(state.trunkPanel, 1) + "."));
}

TEST_F(KeyboardTest, EveryMenuAndItemHasAMnemonicOfItsOwn) {
  Start();
  auto* window = qobject_cast<QMainWindow*>(MainWindowWidget());
  ASSERT_NE(window, nullptr);
  std::set<int> titles;
  for (QAction* title : window->menuBar()->actions()) {
    SCOPED_TRACE(title->text().toStdString());
    const QKeySequence key = QKeySequence::mnemonic(title->text());
    EXPECT_FALSE(key.isEmpty());
    EXPECT_TRUE(titles.insert(key[0].toCombined()).second) << "a second menu on the same key";
    std::set<int> items;
    for (QAction* item : title->menu()->actions()) {
      if (item->isSeparator()) continue;
      const QKeySequence itemKey = QKeySequence::mnemonic(item->text());
      EXPECT_FALSE(itemKey.isEmpty()) << item->text().toStdString();
      EXPECT_TRUE(items.insert(itemKey[0].toCombined()).second) << item->text().toStdString();
    }
  }
  EXPECT_EQ(titles.size(), 5u);
}

TEST_F(KeyboardTest, AltFThenXExits) {
  Start();
  Press(Qt::Key_F, Qt::AltModifier);
  auto* file = qobject_cast<QMainWindow*>(MainWindowWidget())->menuBar()->actions().at(0)->menu();
  ASSERT_TRUE(file->isVisible());
  QTest::keyClick(file, Qt::Key_X);
  Process();
  EXPECT_TRUE(state.QuitRequested);
}

TEST_F(KeyboardTest, StandardShortcutsRunTheirMenuCommands) {
  StartWithDefaults(Model::OBi110);
  AnswerPath("");
  Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  AnswerPath("");
  Press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[0].kind, DialogRequest::Kind::SaveFile);
  EXPECT_EQ(Dialogs()[0].title, "Export Configuration");
  EXPECT_EQ(Dialogs()[1].kind, DialogRequest::Kind::OpenFile);
  EXPECT_EQ(Dialogs()[1].title, "Import Configuration");

  // Ctrl+Q asks about the change first, as Exit does.
  ClickOn("PH1.SP2Enable");
  ForgetDialogs();
  Answer(routelark::ui::Answer::Cancel);
  Press(Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].buttons, Buttons::YesNoCancel);
  EXPECT_FALSE(state.QuitRequested);
  Answer(routelark::ui::Answer::No);
  Press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(state.QuitRequested);
}

TEST_F(KeyboardTest, AltKeysLeadToTheDeviceBoxThePanelsAndSingleStageDialing) {
  StartWithDefaults(Model::OBi202);
  SwitchTab(state.portPanel, 1);  // the panels are rebuilt; the keys follow
  const struct {
    Qt::Key key;
    const char* control;
  } kKeys[] = {{Qt::Key_D, "deviceChoice"},
               {Qt::Key_P, "PortPanel"},
               {Qt::Key_K, "TrunkPanel"},
               {Qt::Key_S, "SingleStage.Enable"}};
  for (const auto& [key, control] : kKeys) {
    SCOPED_TRACE(control);
    WidgetOf(Named("PH2.SpeedDialEnable"))->setFocus(Qt::TabFocusReason);
    Press(key, Qt::AltModifier);
    EXPECT_EQ(FocusedName(), control);
  }
  EXPECT_EQ(state.config, DefaultConfiguration(Model::OBi202)) << "the keys only move the focus";
}

// One notch of the wheel, as the window system delivers it over the box.
void TurnWheel(QWidget* box) {
  const QPointF at = box->rect().center();
  QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
}

TEST_F(KeyboardTest, TheWheelOverAComboBoxWithoutFocusChangesNothing) {
  StartWithDefaults(Model::OBi110);
  const Configuration before = state.config;
  WidgetOf(Named("PH1.AutoAttendantEnable"))
      ->setFocus(Qt::TabFocusReason);  // the focus is elsewhere
  for (Handle box : {state.deviceChoice, Named("PH1.PrimaryLine"), state.singleStage.trunkChoice}) {
    QWidget* widget = WidgetOf(box);
    ASSERT_NE(widget, nullptr);
    const int selected = GetState(box);
    TurnWheel(widget);
    Process();
    EXPECT_EQ(GetState(box), selected) << widget->objectName().toStdString();
    // Nor would a real wheel give it the focus first.
    EXPECT_NE(widget->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
  }
  EXPECT_EQ(state.config, before);
  EXPECT_TRUE(Dialogs().empty());

  // Once the user has focused it, the wheel picks the next model.
  WidgetOf(state.deviceChoice)->setFocus(Qt::TabFocusReason);
  TurnWheel(WidgetOf(state.deviceChoice));
  Process();
  EXPECT_EQ(state.config.DeviceModel, Model::OBi110 + 1);
}

// Focus that passes through a combo box leaves its list unmade: the list
// and its popup are made when first opened, and the wheel stops picking
// once the focus has gone on.
TEST_F(KeyboardTest, FocusPassingThroughAComboBoxMakesNoList) {
  StartWithDefaults(Model::OBi110);
  QWidget* box = WidgetOf(state.deviceChoice);
  ASSERT_NE(box, nullptr);
  box->setFocus(Qt::TabFocusReason);
  WidgetOf(Named("PH1.AutoAttendantEnable"))->setFocus(Qt::TabFocusReason);
  Process();
  EXPECT_EQ(box->findChild<QAbstractItemView*>(), nullptr);
  const int selected = GetState(state.deviceChoice);
  TurnWheel(box);
  Process();
  EXPECT_EQ(GetState(state.deviceChoice), selected);
}

}  // namespace
}  // namespace routelark::ui::testing
