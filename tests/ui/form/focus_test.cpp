// SPDX-License-Identifier: Apache-2.0
// Where the keyboard focus goes when the program, not the user, moves it: a
// full field hands it on to the next control once the field is checked, a
// menu command gives it back to the control that had it even when a dialog
// in between gave it to another, and the wheel acts only on a combo box the
// user has clicked or tabbed into since it last lost the focus.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTabBar>
#include <QWheelEvent>

#include "tests/ui/form/panel_fixture.h"
#include "ui/a11y/combo_box.h"

namespace routelark::ui::testing {
namespace {

void TurnWheel(QWidget* box) {
  const QPointF at = box->rect().center();
  QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
}

struct FullField {
  const char* field;
  const char* typed;
  const char* kept;  // what the check leaves in the field
  const char* next;  // where the focus goes
};
void PrintTo(const FullField& c, std::ostream* os) { *os << c.field << " " << c.typed; }

class FullFieldTest : public PanelTest, public ::testing::WithParamInterface<FullField> {};

TEST_P(FullFieldTest, HandsTheFocusOnToTheNextControlOnceChecked) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, PortFlag::NineOneOneRedirectEnable) = 1;
  config.portFlag(0, PortFlag::FourOneOneEnable) = 1;
  config.portString(0, PortString::FourOneOneTrunk) =
      config.portString(0, PortString::NineOneOneTrunk);
  config.portFlag(0, PortFlag::FourOneOneRedirectEnable) = 1;
  config.trunkFlag(Trunk::SP1, TrunkFlag::SevenDigitDialingEnable) = 1;
  config.trunkFlag(Trunk::SP1, TrunkFlag::SevenDigitAddAreaCodeEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::SevenDigitAddAreaCode) = "";
  StartWith(config);
  const FullField& c = GetParam();
  ShowPageOf(c.field);
  ASSERT_TRUE(Enabled(c.field));
  TypeKeys(c.field, c.typed);
  EXPECT_EQ(Shown(c.field), c.kept);
  EXPECT_EQ(FocusedName(), c.next);
  // Tab goes on from there, not from the Device box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(FocusedName(), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FullFieldTest,
    ::testing::Values(
        // The code's check enables "Add '1'" before the focus goes on.
        FullField{"SP1.SevenDigitAddAreaCode", "212", "212", "SP1.SevenDigitAddOneEnable"},
        FullField{"PH1.NineOneOneRedirectTo", "12125551234", "12125551234",
                  "PH1.SecondDialToneEnable"},
        FullField{"PH1.FourOneOneRedirectTo", "11125551234", "", "PH1.AutoAttendantEnable"}),
    [](const auto& info) {
      return std::string(info.param.field).substr(4) + (*info.param.kept ? "Kept" : "Cleared");
    });

class FocusAfterCommandTest : public PanelTest {};

// Closing a dialog hands the window's focus to its first control, the Device
// box, where the window has none; the command gives it back.
TEST_F(FocusAfterCommandTest, TheFocusReturnsWhereItWasAfterTheCommandsDialogs) {
  StartWithDefaults(Model::OBi110);
  onDialog = [this](const DialogRequest&) {
    WidgetOf(state.deviceChoice)->setFocus(Qt::ActiveWindowFocusReason);
  };
  for (const char* control : {"SingleStage.Enable", "PH1.PrimaryLine", "SP1.ServiceCodesEnable"}) {
    SCOPED_TRACE(control);
    WidgetOf(Named(control))->setFocus(Qt::TabFocusReason);
    AnswerPath(PathIn(std::string(control) + ".cfg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);  // Export
    Process();
    EXPECT_EQ(FocusedName(), control);
    Answer(Answer::No);
    Choose(MenuItem::Defaults);  // "Reset to Defaults?"
    EXPECT_EQ(FocusedName(), control);
    EXPECT_EQ(Dialogs().size(), 2u);
    ForgetDialogs();
  }
  // A stray arrow key now acts where the user was, not on the model.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  Process();
  EXPECT_EQ(state.config.DeviceModel, Model::OBi110);
}

TEST_F(FocusAfterCommandTest, TheWheelActsOnlyOnABoxClickedOrTabbedIntoSinceItLostTheFocus) {
  StartWithDefaults(Model::OBi110);
  QWidget* device = WidgetOf(state.deviceChoice);
  const auto wheelChangesModel = [&] {
    const int before = state.config.DeviceModel;
    TurnWheel(device);
    Process();
    return state.config.DeviceModel != before;
  };
  // The focus that the window gives at start, or that comes back after a
  // dialog or from the program, is not the user's.
  for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
    device->setFocus(reason);
    ASSERT_TRUE(device->hasFocus());
    EXPECT_FALSE(wheelChangesModel()) << "reason " << int(reason);
  }
  WidgetOf(Named("PH1.AutoAttendantEnable"))->setFocus(Qt::TabFocusReason);
  device->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(wheelChangesModel());
  // Its own list or another window taking the focus for a moment keeps it.
  device->clearFocus();
  device->setFocus(Qt::TabFocusReason);
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(device, &popup);
  EXPECT_TRUE(static_cast<ComboBox*>(device)->TakesWheel());
  // Losing it for good ends that, until the next click.
  WidgetOf(Named("PH1.AutoAttendantEnable"))->setFocus(Qt::TabFocusReason);
  device->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(wheelChangesModel());
  QTest::mouseClick(device, Qt::LeftButton);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  EXPECT_TRUE(static_cast<ComboBox*>(device)->TakesWheel());
}

}  // namespace
}  // namespace routelark::ui::testing
