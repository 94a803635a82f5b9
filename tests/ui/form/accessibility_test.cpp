// SPDX-License-Identifier: Apache-2.0
// The main window as a screen reader finds it: every control of every page
// of every model named, look-alike controls told apart, terms of the trade
// explained, and a trunk box that cannot be unticked saying why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <set>

#include "tests/ui/accessible_tree.h"
#include "tests/ui/form/panel_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The model's defaults with every trunk it has ticked on every phone port,
// so that the trunk panel shows every page it can.
Configuration EveryTrunkTicked(int model) {
  Configuration config = DefaultConfiguration(model);
  for (int port = 0; port < PortCountOf(model); ++port) {
    for (int t = 0; t < kTrunkCount; ++t) {
      // Trunk numbers serve as port flag keys too, so ticking trunk t on a port means setting flag
      // t.
      if (ModelHasTrunk(model, t)) config.portFlag(port, t) = 1;
    }
  }
  return config;
}

class AccessibilityTest : public PanelTest {
 protected:
  // The description is read through QAccessible rather than from the widget, as a screen reader
  // gets it. A control without an interface gives an empty text, so a check for a word fails
  // instead of following a null pointer.
  QString Description(std::string_view name) const {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(WidgetOf(Named(name)));
    return control ? control->text(QAccessible::Description) : QString();
  }
};

TEST_F(AccessibilityTest, EveryControlOfEveryPageOfEveryModelHasANameOfItsOwn) {
  // Gathered over all models, to show at the end that the walk met real controls; over an empty
  // list the checks for names would pass as well.
  std::set<QAccessible::Role> roles;
  for (int model = 0; model < kModelCount; ++model) {
    SCOPED_TRACE(DeviceNames[model]);
    StartWith(EveryTrunkTicked(model));
    // Each page is selected as a user would, before it is walked.
    for (int port = 0; port < PortCountOf(model); ++port) {
      SwitchTab(state.portPanel, port);
      for (int page = 0; page < ItemCount(state.trunkPanel); ++page) {
        SwitchTab(state.trunkPanel, page);
        SCOPED_TRACE(std::string(PortNames[port]) + " with " + ItemText(state.trunkPanel, page));
        // Only shown controls are collected, so the walk is repeated after each switch of page. A
        // name has to be unique among the controls of its role that are on screen together; the
        // same name on another page is allowed.
        const std::vector<AccessibleControl> controls = ShownControls(MainWindowWidget());
        EXPECT_EQ(Unnamed(controls), "");
        EXPECT_EQ(SharedNames(controls), "");
        for (const AccessibleControl& control : controls) roles.insert(control.role);
      }
    }
    Stop();
  }
  // The walk did reach the form's kinds of controls.
  for (QAccessible::Role role :
       {QAccessible::CheckBox, QAccessible::ComboBox, QAccessible::EditableText,
        QAccessible::PageTab, QAccessible::MenuItem}) {
    EXPECT_TRUE(roles.contains(role)) << "no control of role " << int(role);
  }
}

TEST_F(AccessibilityTest, LookAlikeControlsAreToldApartByName) {
  StartWith(EveryTrunkTicked(Model::OBi202));
  // The captions checked at the end are shorter than these names: the box named "Add '1' to
  // 10-digit numbers" shows only "Add '1'", so the name has to carry what the layout tells someone
  // who sees the form.
  const struct {
    const char* control;
    const char* name;
  } kNames[] = {
      {"PH1.NineOneOneRedirectTo", "911 Redirect To number"},
      {"PH1.FourOneOneRedirectTo", "411 Redirect To number"},
      {"PH1.NineOneOneRedirectEnable", "911 Redirect To"},
      {"PH1.FourOneOneRedirectEnable", "411 Redirect To"},
      {"PH1.NineOneOneTrunk", "911 Trunk"},
      {"PH1.FourOneOneTrunk", "411 Trunk"},
      {"SP1.TenDigitAddOneEnable", "Add '1' to 10-digit numbers"},
      {"SP1.SevenDigitAddOneEnable", "Add '1' to 7-digit numbers"},
      {"SP1.ForkCallsToAAEnable", "Fork calls to AA"},
      {"SP1.ForkCallsToPH1Enable", "Fork calls to PH1"},
      {"SP1.ForkCallsToPH2Enable", "Fork calls to PH2"},
      {"SingleStage.From", "Single Stage Dialing From"},
      {"SingleStage.To", "Single Stage Dialing To"},
      {"deviceChoice", "Device model"},
  };
  for (const auto& [control, name] : kNames) {
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(WidgetOf(Named(control)));
    // Stops at the first control without an interface, as the next line reads through the pointer.
    ASSERT_NE(shown, nullptr) << control;
    EXPECT_EQ(shown->text(QAccessible::Name).toStdString(), name) << control;
  }
  // The captions on screen stay as they were.
  EXPECT_EQ(Shown("SP1.TenDigitAddOneEnable"), "Add '1'");
  EXPECT_EQ(Shown("PH1.NineOneOneRedirectEnable"), "Redirect To:");
}

TEST_F(AccessibilityTest, TermsOfTheTradeAreExplainedToScreenReadersAndInToolTips) {
  StartWith(EveryTrunkTicked(Model::OBi110));
  // One telling piece of each explanation is matched, so the wording around it can change without
  // touching this table.
  const struct {
    const char* control;
    const char* word;
  } kTerms[] = {
      {"PH1.AdHocGatewayEnable", "gateway"},
      {"PH1.SecondDialToneEnable", "di2"},
      {"PH1.SecondDialTone", "od"},
      {"PH1.AutoAttendantEnable", "auto attendant"},
      {"PH1.INUMRedirectEnable", "iNum"},
      {"PH1.INUMRedirectTrunk", "+883"},
      {"PH1.SIPURIRedirectEnable", "SIP URI"},
      {"SP1.ServiceCodesEnable", "x11"},
      {"SP1.INUMDialingEnable", "iNum"},
      {"SP1.SIPURIDialingEnable", "SIP URI"},
      {"SP1.IPDialingEnable", "IP address"},
      {"SP1.ForkCallsToAAEnable", "auto attendant"},
      {"LINE.DirectAccessEnable", "#"},
      {"PH1.SP2Enable", "VoIP service provider"},
      {"PH1.VG3Enable", "voice gateway"},
      {"PH1.LINEEnable", "telephone line"},
      {"PH1.PrimaryLine", "without choosing"},
      {"PH1.SpeedDialEnable", "1 to 99"},
      {"SingleStage.Enable", "access code"},
      {"SingleStage.Trunk", "takes calls in"},
      {"SingleStage.From", "callers' numbers"},
      {"SingleStage.To", "2=123456789"},
  };
  for (const auto& [control, word] : kTerms) {
    // Only LINE.DirectAccessEnable begins with L, and its page is taken to be the last trunk page.
    // The loop does not switch back, so the entries for SP1 have to stay ahead of it in the table.
    if (control[0] == 'L') SwitchTab(state.trunkPanel, ItemCount(state.trunkPanel) - 1);
    ASSERT_NE(Named(control), 0u) << control;
    EXPECT_THAT(Description(control).toStdString(), HasSubstr(word)) << control;
    // Tool tip and accessible description have to be the same text, so that both kinds of user get
    // one explanation.
    EXPECT_EQ(WidgetOf(Named(control))->toolTip(), Description(control)) << control;
  }
}

// A screen reader ticks a box through its toggle action, which flips the box
// without a click; the form follows as it does a click.
TEST_F(AccessibilityTest, AScreenReadersToggleActionChangesTheSettingAsAClickDoes) {
  StartWithDefaults(Model::OBi110);
  for (const char* box : {"PH1.AutoAttendantEnable", "PH1.SP2Enable", "SingleStage.Enable"}) {
    SCOPED_TRACE(box);
    // Taken from the box itself, so the test needs only that a toggle turns 0 into 1 or 1 into 0,
    // whatever the default is.
    const int before = Selected(box);
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(WidgetOf(Named(box)));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    Process();
    EXPECT_EQ(Selected(box), 1 - before);
  }
  // The setting has to follow the box. The expected value is worked out from fresh defaults, as
  // the toggles have already changed state.config.
  EXPECT_EQ(state.config.portFlag(0, PortFlag::AutoAttendantEnable),
            1 - DefaultConfiguration(Model::OBi110).portFlag(0, PortFlag::AutoAttendantEnable));
  EXPECT_EQ(state.config.portFlag(0, PortFlag::SP2Enable),
            1 - DefaultConfiguration(Model::OBi110).portFlag(0, PortFlag::SP2Enable));
  // SP2 is ticked by default on the OBi110, so the toggle unticks it and its trunk page has to go:
  // both sides of the comparison are then true.
  EXPECT_EQ(Items(state.trunkPanel).find("SP2") == std::string::npos,
            state.config.portFlag(0, PortFlag::SP2Enable) == 0)
      << "the trunk pages follow";
  EXPECT_EQ(state.config.singleStage.Enable, 1);
}

TEST_F(AccessibilityTest, ThePrimaryLinesBoxSaysWhyItCannotBeUnticked) {
  StartWith(EveryTrunkTicked(Model::OBi110));
  // The trunk chosen as primary line may not be unticked, so its box is disabled and its
  // description gives the reason; the box of SP2 must not carry it.
  PickOn("PH1.PrimaryLine", "SP1");
  ASSERT_FALSE(Enabled("PH1.SP1Enable"));
  EXPECT_THAT(Description("PH1.SP1Enable").toStdString(), HasSubstr("Primary Line"));
  EXPECT_THAT(Description("PH1.SP2Enable").toStdString(), Not(HasSubstr("Primary Line")));

  // Moving the primary line must release SP1 and give it back its usual explanation, while the
  // reason moves on to SP2, tool tip included.
  PickOn("PH1.PrimaryLine", "SP2");
  ASSERT_TRUE(Enabled("PH1.SP1Enable"));
  EXPECT_THAT(Description("PH1.SP1Enable").toStdString(),
              AllOf(HasSubstr("voice service"), Not(HasSubstr("Primary Line"))));
  EXPECT_THAT(Description("PH1.SP2Enable").toStdString(), HasSubstr("Primary Line"));
  EXPECT_EQ(WidgetOf(Named("PH1.SP2Enable"))->toolTip(), Description("PH1.SP2Enable"));
}

}  // namespace
}  // namespace routelark::ui::testing
