// SPDX-License-Identifier: Apache-2.0
// The Test Dialing window, driven through the main window's loop: keys
// dialed on a phone port and inbound calls offered to a trunk, tried on
// the dial plan of the form as it stands.
#include <gmock/gmock.h>

#include <QComboBox>
#include <QPointer>
#include <QTabWidget>

#include "dialplan/engine/model_choices.h"
#include "tests/ui/tools/tool_window_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class DialTesterTest : public ToolWindowTest {
 protected:
  QComboBox* Choice(const char* name) const { return In<QComboBox>(Tester(), name); }
  // Joins the entries in their order with "|", so one comparison checks both content and order. A
  // missing box gives an empty string.
  std::string ChoiceItems(const char* name) const {
    std::string items;
    if (QComboBox* box = Choice(name)) {
      for (int k = 0; k < box->count(); ++k)
        items += (k ? "|" : "") + box->itemText(k).toStdString();
    }
    return items;
  }
  // Picks an entry by its exact text, so tests do not depend on its position, which shifts when
  // trunks come and go. A failed assertion leaves only this helper; the test itself goes on.
  void Select(const char* name, const char* text) {
    QComboBox* box = Choice(name);
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
  }
  void ShowInboundTab() { In<QTabWidget>(Tester(), "testTabs")->setCurrentIndex(1); }
};

TEST_F(DialTesterTest, TheSp1PrefixReachesTheSp1ServiceOnEveryModelsDefaults) {
  for (int model = 0; model < kModelCount; ++model) {
    SCOPED_TRACE(DeviceNames[model]);
    StartWithDefaults(model);
    OpenTester();
    ASSERT_NE(Tester(), nullptr);
    EXPECT_EQ(ChoiceItems("dialer"),
              TwoPortModel(model) ? "PH1|PH2|Auto Attendant" : "PH1|Auto Attendant");
    EXPECT_EQ(TesterText("outboundOutcome"), "Type the keys to dial.");
    // A prompt, in the window's text colour: no call has been placed yet.
    QWidget* outcome = In<QWidget>(Tester(), "outboundOutcome");
    // The colour is taken from the window and not written as a constant, so the check holds under
    // any palette. It must match while the prompt shows and differ once there is a result.
    const QColor plain = Tester()->palette().color(QPalette::WindowText);
    EXPECT_EQ(outcome->palette().color(QPalette::WindowText), plain);
    // The route rule removes the leading **1 and leaves 14085551234. That fits 1[2-9]xx[2-9]xxxxxx
    // as 1, 4, 08, 5, 551234.
    TypeInTester("keys", "**114085551234");
    EXPECT_EQ(TesterText("outboundOutcome"), "Goes to SP1 Service, number 14085551234");
    EXPECT_NE(outcome->palette().color(QPalette::WindowText), plain);
    const std::string details = TesterText("outboundDetails");
    EXPECT_THAT(details, HasSubstr("Digit map rule: SP1 Digit Map: `1[2-9]xx[2-9]xxxxxx`, "
                                   "reached through **1(Msp1)\n"));
    EXPECT_THAT(details, HasSubstr("Route rule: {(<**1:>(Msp1)):sp1}\n"));
    EXPECT_THAT(details, HasSubstr("Goes to: SP1 Service (sp1), number 14085551234"));
    // Each model starts the program anew, so the previous one has to be stopped before the next
    // pass.
    Stop();
  }
}

TEST_F(DialTesterTest, FollowsTheFormAtOnce) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  TypeInTester("keys", "14085551234");
  EXPECT_THAT(TesterText("outboundOutcome"), StartsWith("Goes to PSTN Line, number 14085551234"));

  // The keys are not typed again: the change in the form alone must make the window work out its
  // answer anew.
  PickOn("PH1.PrimaryLine", "SP1");
  EXPECT_THAT(TesterText("outboundOutcome"), StartsWith("Goes to SP1 Service, number 14085551234"));

  // A model with two phone ports: PH2 joins the dialers, PH1 stays chosen.
  Answer(routelark::ui::Answer::No);  // the change prompt: do not export
  // The prompt appears while the model is being changed, so its answer had to be set up before
  // this pick.
  PickText(state.deviceChoice, "OBi202");
  ASSERT_EQ(state.config.DeviceModel, Model::OBi202);
  EXPECT_EQ(ChoiceItems("dialer"), "PH1|PH2|Auto Attendant");
  EXPECT_EQ(Choice("dialer")->currentText().toStdString(), "PH1");
  // Both the typed keys and the SP1 primary line outlive the change of model, so the answer stays
  // the same on the new model's plan.
  EXPECT_THAT(TesterText("outboundOutcome"), StartsWith("Goes to SP1 Service, number 14085551234"));
}

TEST_F(DialTesterTest, SaysWhenAnAnswerRestsOnAModelChoice) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  TypeInTester("keys", "**9123456789");
  EXPECT_EQ(TesterText("outboundOutcome"),
            "Goes to OBiTALK Service, number 123456789 (this rests on a model choice, see below)");
  // The wording is taken from the engine, so the test follows a change of the text and checks only
  // that the window shows it. at(0) throws if the choice has no description.
  const std::string words(dialplan::DescribeModelChoices(dialplan::Choice::ObitalkMap).at(0));
  EXPECT_THAT(TesterText("outboundDetails"), HasSubstr(words));

  // This call does not rest on the choice, so the note from the previous answer must disappear.
  TypeInTester("keys", "**114085551234");
  EXPECT_THAT(TesterText("outboundOutcome"), Not(HasSubstr("model choice")));
}

TEST_F(DialTesterTest, KeysThatReachNothingOrAPlanThatDoesNotReadSaySo) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  // Both stars can still begin a rule, such as one for **1, so dialing fails only at the 7, which
  // is key 3.
  TypeInTester("keys", "**7");
  EXPECT_EQ(TesterText("outboundOutcome"), "No call is placed.");
  EXPECT_THAT(TesterText("outboundDetails"),
              HasSubstr("Dialing fails.\nNo rule can take key 3, \"7\"."));
  TypeInTester("keys", "1a2");  // only the keys of a keypad are taken
  EXPECT_EQ(In<QLineEdit>(Tester(), "keys")->text().toStdString(), "12");

  // A rule that does not read leaves nothing to test.
  ClickOn("SP1.UserRulesEnable");
  // The open parenthesis is never closed, so the rule cannot be parsed. The message names the form
  // field at fault, and no outcome of the earlier keys is left standing.
  TypeKeys("SP1.UserRules", "(12");
  EXPECT_EQ(TesterText("outboundOutcome"), "The dial plan cannot be read, see below.");
  EXPECT_THAT(TesterText("outboundDetails"), StartsWith("Cannot read SP1 User Rules: "));
}

TEST_F(DialTesterTest, InboundCallsOnTheUsedTrunksAndOnObitalk) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  ShowInboundTab();
  EXPECT_EQ(ChoiceItems("inboundTrunk"), "SP1 Service|SP2 Service|PSTN Line|OBiTALK Service");
  Select("inboundTrunk", "SP1 Service");
  TypeInTester("caller", "5551234");
  TypeInTester("called", "456");
  // The called number is passed on unchanged, and the caller's number makes no difference until a
  // list of trusted callers is in use.
  EXPECT_EQ(TesterText("inboundOutcome"), "Goes to PHONE Port, number 456");
  EXPECT_THAT(TesterText("inboundDetails"), HasSubstr("Route rule: {ph}"));

  // A trusted caller is taken to the auto attendant; others still ring.
  ClickOn("SP1.TrustedCallersEnable");
  // The list holds exactly the caller typed above, so the same call now goes elsewhere without
  // being entered again. Changing the caller below brings back the phone port.
  TypeKeys("SP1.TrustedCallers", "5551234");
  EXPECT_EQ(TesterText("inboundOutcome"), "Goes to Auto Attendant, number 456");
  TypeInTester("caller", "5550000");
  EXPECT_EQ(TesterText("inboundOutcome"), "Goes to PHONE Port, number 456");

  Select("inboundTrunk", "OBiTALK Service");
  // A trunk can be offered although the configuration has no inbound route for it; the window then
  // says so instead of naming a destination.
  EXPECT_EQ(TesterText("inboundOutcome"),
            "This configuration writes no inbound call route for OBiTALK Service.");

  // Removing SP2 moves the OBiTALK entry from index 3 to index 2. The selection has to follow the
  // entry and not the index.
  ClickOn("PH1.SP2Enable");  // SP2 no longer used
  EXPECT_EQ(ChoiceItems("inboundTrunk"), "SP1 Service|PSTN Line|OBiTALK Service");
  EXPECT_EQ(Choice("inboundTrunk")->currentText().toStdString(), "OBiTALK Service");
}

TEST_F(DialTesterTest, BothToolsOpenFromTheirShortcutsAndGoWithTheMainWindow) {
  StartWithDefaults(Model::OBi110);
  QWidget* main = MainWindowWidget();
  QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  Process();
  // A QPointer turns null when its widget is destroyed, so the checks after Stop can tell a
  // destroyed window from one that is only hidden. A plain pointer would dangle there.
  QPointer<QWidget> preview = PreviewWindowWidget();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  // The preview may have become the active window, so the main window is activated again before it
  // is given the second shortcut.
  QApplication::setActiveWindow(main);
  QTest::keyClick(main, Qt::Key_T, Qt::ControlModifier);
  Process();
  QPointer<QWidget> tester = Tester();
  ASSERT_NE(tester, nullptr);
  EXPECT_TRUE(tester->isVisible());
  EXPECT_EQ(tester->font().family().toStdString(), EmbeddedFontFamily());
  EXPECT_NE(tester->frameGeometry().topLeft(), preview->frameGeometry().topLeft())
      << "not one over the other";

  TypeInTester("keys", "**114085551234");
  // Keys typed in the tester are not part of the configuration. If they were, closing would bring
  // up the prompt about unsaved changes.
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  CloseByUser();  // nothing changed: no prompt
  EXPECT_TRUE(state.QuitRequested);
  Stop();
  EXPECT_TRUE(preview.isNull());
  EXPECT_TRUE(tester.isNull());
}

}  // namespace
}  // namespace routelark::ui::testing
