// SPDX-License-Identifier: Apache-2.0
// Undo and Redo through the window: a long seeded series of clicks, picks,
// typing, tab switches, model changes, Defaults and imports, taken back one
// step at a time and done again, always giving the export the form had; the
// steps' names, the pages and focus they bring back, and the unsaved mark.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <random>

#include "tests/ui/form/panel_fixture.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui::testing {
namespace {

// Adds to the panel fixture what undoing needs: real key presses, the export as the measure of
// sameness, a choice of usable controls for the random series, and the Undo action and unsaved
// mark as the window shows them.
class UndoTest : public PanelTest {
 protected:
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Keys go to the widget with the focus, as from a real keyboard, so a field gets the chance to
    // take Ctrl+Z for itself. With no focus anywhere the main window receives them.
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : MainWindowWidget();
    QTest::keyClick(target, key, modifiers);
    Process();
  }
  // Two states count as equal when their files would be equal. Pages and focus are not part of the
  // configuration, so the tests compare them separately.
  std::string Export() const { return WriteConfigurationFile(state.config); }

  // The live, shown and enabled controls of a kind, in a fixed order.
  template <typename Widget>
  std::vector<Handle> Usable() const {
    std::vector<Handle> handles;
    for (Widget* widget : MainWindowWidget()->findChildren<Widget*>()) {
      const Handle handle = HandleOf(widget);
      // A handle of 0 marks a widget that is not one of the form's controls. The model list is
      // left out because picking in it can raise a prompt, which the series answers in a branch of
      // its own.
      if (handle != 0 && widget->isVisible() && widget->isEnabled() &&
          handle != state.deviceChoice) {
        handles.push_back(handle);
      }
    }
    // Sorting makes the order independent of the widget tree's, so the same random number picks
    // the same control.
    std::sort(handles.begin(), handles.end());
    return handles;
  }

  // Reads the text of the first action starting with "Undo", including the step's name; an empty
  // result means no such action was found.
  std::string UndoText() const {
    for (QAction* action : MainWindowWidget()->findChildren<QAction*>()) {
      const QString shown = ShownText(action);
      if (shown.startsWith("Undo")) return shown.toStdString();
    }
    return {};
  }
  bool UndoEnabled() const {
    for (QAction* action : MainWindowWidget()->findChildren<QAction*>()) {
      if (ShownText(action).startsWith("Undo")) return action->isEnabled();
    }
    return false;
  }
  bool Marked() const { return MainWindowWidget()->isWindowModified(); }
};

// What the form was after each step, and what the window showed before it.
struct Recorded {
  std::string exported;
  // Belongs to the moment before the step while the export belongs to the one after it. Undoing
  // step k is therefore checked against the export of entry k - 1 but the pages of entry k.
  PageSelections pagesBefore;
  std::string control;  // the control the step came from, if any
};

TEST_F(UndoTest, ASeededSeriesOfActionsIsUndoneAndRedoneStepByStep) {
  const std::string files[] = {PathIn("home.cfg"), PathIn("office.cfg")};
  // Both files differ from the defaults of their models, so importing one changes more than the
  // model.
  Configuration home = DefaultConfiguration(Model::OBi202);
  home.portFlag(1, Trunk::SP3) = 1;
  home.trunkString(Trunk::SP1, TrunkString::UserRules) = "1xxx|2xxx";
  WriteFile(files[0], WriteConfigurationFile(home));
  Configuration office = DefaultConfiguration(Model::OBi302);
  office.singleStage = {1, "SP2", "5551212", "18005551212"};
  WriteFile(files[1], WriteConfigurationFile(office));
  StartWithDefaults(Model::OBi202);

  // The fixed seed makes a failure repeatable. The engine's numbers are set by the standard,
  // whereas those of the library's distributions are not, hence the plain remainder below. A count
  // of 0 must not be passed to it.
  std::mt19937 random(20260522);
  const auto below = [&](std::size_t n) { return std::size_t(random() % n); };
  // Entry 0 is the starting form, so this list is one longer than the history: after the first
  // step the history counts 1 and the list holds 2.
  std::vector<Recorded> steps = {{Export(), state.pages, {}}};
  std::string typedIn;  // the field of the open run of typing
  const auto take = [&](const PageSelections& pagesBefore, const std::string& control,
                        bool typing) {
    // Compares the history with the record after an action. As many steps done as entries recorded
    // means a new step, which is added; one fewer means none was made, and then the export may
    // differ only if typing went on in the same field. No redo steps may be left over, since
    // nothing is undone yet.
    const std::size_t done = state.history.done;
    ASSERT_EQ(done, state.history.steps.size());
    if (done == steps.size()) {
      steps.push_back({Export(), pagesBefore, control});
    } else {
      ASSERT_EQ(done + 1, steps.size()) << "one action makes at most one step";
      if (Export() != steps.back().exported) {
        ASSERT_TRUE(typing && control == typedIn) << "only typing on joins the step before";
        steps.back().exported = Export();
      }
    }
  };
  // Clicks elsewhere end a run of typing; the field's clean-up on leaving
  // belongs to it.
  const auto leaveField = [&] {
    if (typedIn.empty()) return;
    // The field may have gone from the form, in which case there is nothing to leave. The record
    // is updated before the name is cleared, because it accepts a change without a new step only
    // for the named field.
    const Handle field = FindByName(typedIn);
    const PageSelections pages = state.pages;
    if (field != 0) Leave(field);
    take(pages, typedIn, true);
    typedIn.clear();
  };

  constexpr int kActions = 300;
  // Assertions inside the lambdas return from the lambda only, so the loop itself has to stop on a
  // fatal failure.
  for (int action = 0; action < kActions && !HasFatalFailure(); ++action) {
    SCOPED_TRACE("action " + std::to_string(action));
    // The ranges below set the weights out of 20: 5 for typing, 5 for boxes, 4 for lists, 2 for
    // tabs, 1 for the model, 1 for Defaults and 2 for imports.
    const std::size_t kind = below(20);
    if (kind < 5) {  // typing, often on in the same field
      std::vector<Handle> fields = Usable<QLineEdit>();
      if (fields.empty()) continue;
      Handle field = fields[below(fields.size())];
      if (!typedIn.empty() && below(2) == 0 && FindByName(typedIn) != 0)
        field = FindByName(typedIn);
      const std::string name = NameOf(field);
      // Moving to another field closes the run of typing; staying in the same one keeps it open,
      // so the next piece joins the same step.
      if (name != typedIn) leaveField();
      static constexpr std::string_view kPieces[] = {"1", "415", "|", "5551212", "x", "9|"};
      const PageSelections pages = state.pages;
      // One time in three the piece replaces the text, otherwise it is added to what is there.
      Type(field, kPieces[below(std::size(kPieces))], below(3) == 0);
      typedIn = name;
      take(pages, name, true);
      continue;
    }
    leaveField();
    // Read after the field is left and before the action, which is the view that undoing this
    // action must bring back.
    const PageSelections pages = state.pages;
    std::string control;
    if (kind < 10) {
      const std::vector<Handle> boxes = Usable<QCheckBox>();
      if (boxes.empty()) continue;
      const Handle box = boxes[below(boxes.size())];
      control = NameOf(box);
      Click(box);
    } else if (kind < 14) {
      const std::vector<Handle> combos = Usable<QComboBox>();
      if (combos.empty()) continue;
      const Handle combo = combos[below(combos.size())];
      control = NameOf(combo);
      Pick(combo, int(below(std::size_t(ItemCount(combo)))));
    } else if (kind < 16) {
      const Handle panel = below(2) == 0 ? state.portPanel : state.trunkPanel;
      if (ItemCount(panel) > 0) SwitchTab(panel, int(below(std::size_t(ItemCount(panel)))));
    } else if (kind == 16) {
      const int model = int(below(kModelCount));
      // The prompt about unsaved changes comes only if the model really changes. The answer is set
      // up before the pick, because the dialog opens during it.
      if (model != state.config.DeviceModel && !IsUnchanged(state.config, state.snapshot))
        Answer(routelark::ui::Answer::No);
      control = "deviceChoice";
      Pick(state.deviceChoice, model);
    } else if (kind == 17) {
      // Defaults asks for confirmation first and then, if there are unsaved changes, what to do
      // about them, so the answers are given in that order.
      Answer(routelark::ui::Answer::Yes);
      if (!IsUnchanged(state.config, state.snapshot)) Answer(routelark::ui::Answer::No);
      Choose(MenuItem::Defaults);
    } else {
      if (!IsUnchanged(state.config, state.snapshot)) Answer(routelark::ui::Answer::No);
      AnswerPath(files[below(2)]);
      Choose(MenuItem::ImportConfiguration);
    }
    take(pages, control, false);
  }
  // Closes a run of typing still open after the last action, so that its clean-up is in the record
  // before undoing starts.
  leaveField();
  ASSERT_FALSE(HasFatalFailure());
  // Guards against a series that passes while doing next to nothing, for example because the
  // controls were not found.
  ASSERT_GT(steps.size(), 150u) << "the series makes a step of most actions";

  // Back, alternating the menu and both ways of the keyboard.
  for (std::size_t k = steps.size() - 1; k > 0 && !HasFatalFailure(); --k) {
    SCOPED_TRACE("undo to " + std::to_string(k - 1));
    if (k % 2 == 0) {
      Choose(MenuItem::Undo);
    } else {
      Key(Qt::Key_Z, Qt::ControlModifier);
    }
    // Fatal, because once one step is wrong every later comparison would fail with it.
    ASSERT_EQ(Export(), steps[k - 1].exported);
    EXPECT_EQ(state.pages.SelectedPortPage, steps[k].pagesBefore.SelectedPortPage);
    EXPECT_EQ(state.pages.SelectedTrunkPage, steps[k].pagesBefore.SelectedTrunkPage);
    EXPECT_EQ(GetState(state.portPanel), state.pages.SelectedPortPage);
    EXPECT_EQ(GetState(state.trunkPanel), state.pages.SelectedTrunkPage);
    EXPECT_EQ(GetState(state.deviceChoice), state.config.DeviceModel);
    const Handle changed = ControlNamed(steps[k].control);
    // Undoing can leave the control on a hidden page or disabled, where it cannot take the focus,
    // so the focus is checked only when it can.
    if (changed != 0 && WidgetOf(changed)->isVisible() && IsEnabled(changed)) {
      EXPECT_EQ(NameOf(FocusedControl()), steps[k].control);
    }
    // The mark depends on whether the form equals the snapshot, not on how many steps were undone.
    EXPECT_EQ(Marked(), !IsUnchanged(state.config, state.snapshot));
  }
  EXPECT_FALSE(UndoEnabled());
  EXPECT_EQ(UndoText(), "Undo");
  // Undone to the start, the form is as it was then.
  EXPECT_EQ(Export(), steps[0].exported);

  for (std::size_t k = 1; k < steps.size() && !HasFatalFailure(); ++k) {
    SCOPED_TRACE("redo to " + std::to_string(k));
    // The remainder of k by 3 takes turns among the menu, Ctrl+Shift+Z and Ctrl+Y, and each must
    // lead to the recorded export.
    if (k % 3 == 0) {
      Choose(MenuItem::Redo);
    } else if (k % 3 == 1) {
      Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      Key(Qt::Key_Y, Qt::ControlModifier);
    }
    ASSERT_EQ(Export(), steps[k].exported);
  }
}

TEST_F(UndoTest, StepsAreNamedAfterWhatTheUserDid) {
  const std::string home = PathIn("home.cfg");
  WriteFile(home, WriteConfigurationFile(DefaultConfiguration(Model::OBi110)));
  StartWithDefaults(Model::OBi202);
  EXPECT_EQ(UndoText(), "Undo");
  EXPECT_FALSE(UndoEnabled());

  ClickOn("PH1.SP2Enable");  // ticked by default
  EXPECT_EQ(UndoText(), "Undo Untick SP2 on PH1");
  ClickOn("PH1.SP2Enable");
  EXPECT_EQ(UndoText(), "Undo Tick SP2 on PH1");
  ShowPageOf("SP1.UserRules");
  ClickOn("SP1.UserRulesEnable");
  EXPECT_EQ(UndoText(), "Undo Tick User Rules on SP1");
  Type(Named("SP1.UserRules"), "1x");
  // The last argument keeps the text already there, so this continues the run and the history gets
  // one step, not two.
  Type(Named("SP1.UserRules"), "xx|2", false);
  EXPECT_EQ(UndoText(), "Undo Typing in User Rules list on SP1");
  Leave(Named("SP1.UserRules"));
  // The four are unticking SP2, ticking it, ticking User Rules and the typing. Showing the page
  // and leaving the field add none.
  EXPECT_EQ(state.history.done, 4u) << "the run of typing is one step";

  Answer(routelark::ui::Answer::Cancel);  // unsaved changes: asks first
  Pick(state.deviceChoice, Model::OBi302);
  EXPECT_EQ(UndoText(), "Undo Typing in User Rules list on SP1") << "cancelled, no change";
  Answer(routelark::ui::Answer::No);
  PickText(state.deviceChoice, "OBi302");
  EXPECT_EQ(UndoText(), "Undo Change Model to OBi302");
  Answer(routelark::ui::Answer::Yes);
  Choose(MenuItem::Defaults);
  // A step is made only when the configuration changes, so the name of the previous step remains.
  EXPECT_EQ(UndoText(), "Undo Change Model to OBi302") << "defaults over defaults change nothing";
  ClickOn("PH1.BT1Enable");
  // The new tick counts as an unsaved change, so Defaults now asks twice, where a moment ago one
  // answer was enough.
  Answer(routelark::ui::Answer::Yes);
  Answer(routelark::ui::Answer::No);
  Choose(MenuItem::Defaults);
  EXPECT_EQ(UndoText(), "Undo Defaults");
  AnswerPath(home);
  Choose(MenuItem::ImportConfiguration);
  EXPECT_EQ(UndoText(), "Undo Import home.cfg");
  Choose(MenuItem::Undo);
  EXPECT_EQ(UndoText(), "Undo Defaults");
  // The imported file is for OBi110, so undoing the import has to bring back the model as well as
  // the settings, and the model list has to show it.
  EXPECT_EQ(state.config.DeviceModel, Model::OBi302);
  EXPECT_EQ(GetText(state.deviceChoice), "OBi302");
}

TEST_F(UndoTest, UndoShowsThePagesAndFocusOfTheStepAndANewActionDropsTheRedoSteps) {
  StartWithDefaults(Model::OBi202);
  ShowPageOf("PH2.BT1Enable");
  ClickOn("PH2.BT1Enable");
  // Moves the view away from the changed box, so that the undo has to return to the second port by
  // itself.
  ShowPageOf("PH1.SP1Enable");
  ASSERT_EQ(state.pages.SelectedPortPage, 0);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.pages.SelectedPortPage, 1);
  EXPECT_TRUE(Focused("PH2.BT1Enable"));
  EXPECT_FALSE(Ticked("PH2.BT1Enable"));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Ticked("PH2.BT1Enable"));
  // Leaves one step waiting to be redone; the click that follows is a new action and must discard
  // it.
  Key(Qt::Key_Z, Qt::ControlModifier);
  ClickOn("PH2.BT2Enable");
  EXPECT_EQ(RedoName(state.history), "");
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_FALSE(Ticked("PH2.BT1Enable")) << "nothing left to redo";
  EXPECT_TRUE(Ticked("PH2.BT2Enable"));
}

TEST_F(UndoTest, CtrlZInAFieldTakesBackTheWholeRunOfTyping) {
  StartWithDefaults(Model::OBi110);
  ClickOn("SingleStage.Enable");
  Type(Named("SingleStage.From"), "555");
  Type(Named("SingleStage.From"), "|1212", false);
  ASSERT_TRUE(Focused("SingleStage.From"));
  // A Qt line edit has its own undo for this key. The form's undo must win here, or the text would
  // change without the history knowing.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.config.singleStage.From, "");
  EXPECT_EQ(Shown("SingleStage.From"), "");
  EXPECT_EQ(state.config.singleStage.Enable, 1);
  EXPECT_TRUE(Focused("SingleStage.From"));
  // The second press reaches the step before the typing, which shows that both pieces were a
  // single step.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.config.singleStage.Enable, 0);
}

TEST_F(UndoTest, TheUnsavedMarkAndPromptFollowTheRestoredStateAcrossSaves) {
  StartWithDefaults(Model::OBi110);
  ClickOn("PH1.SP2Enable");
  EXPECT_TRUE(Marked());
  Choose(MenuItem::Save);  // the file of the command line, without a dialog
  EXPECT_FALSE(Marked());
  // Saving does not empty the history. Undoing past the save makes the form differ from the saved
  // state, so the mark comes back.
  Choose(MenuItem::Undo);
  EXPECT_TRUE(Marked());
  // Cancelling the prompt must also cancel the exit, which the next lines check by the request to
  // quit not being set.
  Answer(routelark::ui::Answer::Cancel);
  Choose(MenuItem::Exit);
  EXPECT_EQ(Dialogs().size(), 1u) << "the change prompt asks about the undone tick";
  EXPECT_FALSE(state.QuitRequested);
  Choose(MenuItem::Redo);
  EXPECT_FALSE(Marked()) << "back to what was saved";
  // Clears the record of the earlier prompt, so that the check for no dialogs sees only this
  // second attempt to exit.
  ForgetDialogs();
  Choose(MenuItem::Exit);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_TRUE(state.QuitRequested);
}

}  // namespace
}  // namespace routelark::ui::testing
