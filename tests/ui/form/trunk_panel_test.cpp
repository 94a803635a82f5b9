// SPDX-License-Identifier: Apache-2.0
// The trunk panel and the Single Stage Dialing row, driven through the
// window's loop: pages per port, the page-specific rows, the dialing rules,
// the area-code check, the list clean-up and the remembered tab position.
#include <QStyle>
#include <QStyleOptionButton>

#include "model/list_text.h"
#include "tests/ui/form/panel_fixture.h"
#include "ui/form/single_stage_row.h"

namespace routelark::ui::testing {
namespace {

using namespace TrunkFlag;
using namespace TrunkString;

// --- The list clean-up --------------------------------------------------------

struct ListCase {
  // Becomes the suffix of the generated test name through the lambda at the end of the suite.
  // GoogleTest accepts only letters, digits and underscores there and wants each name once, so the
  // bars and spaces of the typed text could not serve.
  const char* name;
  const char* typed;
  const char* cleaned;
};
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// ListCase. Without it a failure would show the raw bytes of the struct. The quotes make empty
// text and outer spaces visible.
void PrintTo(const ListCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class CleanListTextTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CleanListTextTest, DropsSpacesAndOuterBars) {
  EXPECT_EQ(CleanListText(GetParam().typed), GetParam().cleaned);
}

// The cases fix the order of the two steps: spaces go first, then the outer bars. "| |a| |"
// becomes "||a||" and then "a"; stripping the bars first would leave "|a|". Only bars at the ends
// go, so the empty entry in "a||b" stays, and a tab does not count as a space.
INSTANTIATE_TEST_SUITE_P(
    Lists, CleanListTextTest,
    ::testing::Values(ListCase{"Empty", "", ""}, ListCase{"OnlyBars", "|||", ""},
                      ListCase{"OnlySpaces", "  ", ""},
                      ListCase{"SpacesInsideEntries", " 1 2|3 ", "12|3"},
                      ListCase{"DoubledBarsBetweenEntriesStay", "||a||b||", "a||b"},
                      ListCase{"BarsExposedBySpacesGo", "| |a| |", "a"},
                      ListCase{"TabsStay", "a\tb|", "a\tb"},
                      ListCase{"CleanListUnchanged", "xx.|*", "xx.|*"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Pages --------------------------------------------------------------------------

class TrunkPanelTest : public PanelTest {
 protected:
  // Clicks a check box's indicator while the event of the focus that left
  // the field is still queued, then lets the loop handle both.
  void ClickBeforeTheLoopRuns(std::string_view name) {
    // The assertion returns from this helper only, not from the test that called it, so a test
    // goes on to its own expectations after a missing box.
    QWidget* box = WidgetOf(Named(name));
    ASSERT_NE(box, nullptr);
    // The style works out where the indicator lies from the widget's rectangle and state, which
    // initFrom copies into the option. Aiming there keeps the click on the part that reacts, even
    // when the widget is wider than its box and label.
    QStyleOptionButton option;
    option.initFrom(box);
    const QPoint indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    // Press and release are both delivered before the loop gets a turn. Running Process any
    // earlier would finish the field's check ahead of the click, and the overlap the tests need
    // would be gone.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator);
    Process();
  }
};

TEST_F(TrunkPanelTest, PagesFollowTheSelectedPhonePort) {
  // Ports count from 0, so port 1 is the PH2 page, and a trunk's number doubles as the index of
  // its tick on the port. The loop writes every trunk flag, which leaves exactly three ticks
  // whatever the defaults were.
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int t = 0; t < kTrunkCount; ++t) {
    config.portFlag(1, t) = t == Trunk::SP2 || t == Trunk::VG6 || t == Trunk::LINE;
  }
  StartWith(config);
  EXPECT_EQ(Items(state.trunkPanel), "SP1 SP2 SP3 SP4");
  SwitchTab(state.portPanel, 1);
  EXPECT_EQ(Items(state.trunkPanel), "SP2 VG6 LINE");
  // Going back shows that the pages are worked out from the selected port each time and that the
  // visit to the second port did not alter the first one's ticks.
  SwitchTab(state.portPanel, 0);
  EXPECT_EQ(Items(state.trunkPanel), "SP1 SP2 SP3 SP4");
}

TEST_F(TrunkPanelTest, PortWithoutTrunksHasNoTrunkPages) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  // Every tick of the only port used here is cleared, so the trunk panel starts with no page at
  // all. The later click then has to build the first page from nothing.
  for (int t = 0; t < kTrunkCount; ++t) config.portFlag(0, t) = 0;
  config.portString(0, PortString::PrimaryLine) = "";
  StartWith(config);
  EXPECT_EQ(ItemCount(state.trunkPanel), 0);
  ClickOn("PH1.VG4Enable");
  EXPECT_EQ(Items(state.trunkPanel), "VG4");
  // A tab title alone would not show that the page was filled, so a control on it is looked up as
  // well.
  EXPECT_TRUE(Exists("VG4.ServiceCodesEnable"));
}

// One control name, one model and whether the row must be there. Negative entries matter as much
// as positive ones: they catch a row that turns up on a page that should not have it.
struct SlotCase {
  int model;
  const char* name;
  bool exists;
};

TEST_F(TrunkPanelTest, PagesHaveTheRowsOfTheirTrunk) {
  // The table pins three differences: the VG6 page lacks the trusted callers and fork rows, the
  // direct access row is on LINE but not on SP2, and the PH2 fork target is there on OBi202 but
  // not on OBi200.
  const std::vector<SlotCase> cases = {
      {Model::OBi202, "SP2.TrustedCallersEnable", true},
      {Model::OBi202, "SP2.ForkCallsTo", true},
      {Model::OBi202, "SP2.ForkCallsToPH2Enable", true},
      {Model::OBi202, "SP2.DirectAccessEnable", false},
      {Model::OBi202, "VG6.TrustedCallersEnable", false},
      {Model::OBi202, "VG6.TrustedCallers", false},
      {Model::OBi202, "VG6.ForkCallsToEnable", false},
      {Model::OBi202, "VG6.ForkCallsToAAEnable", false},
      {Model::OBi202, "VG6.ForkCallsToPH1Enable", false},
      {Model::OBi202, "VG6.ForkCallsToPH2Enable", false},
      {Model::OBi202, "VG6.IPDialingEnable", true},
      {Model::OBi202, "LINE.DirectAccessEnable", true},
      {Model::OBi202, "LINE.ForkCallsToPH2Enable", true},
      {Model::OBi200, "SP2.ForkCallsToPH1Enable", true},
      {Model::OBi200, "SP2.ForkCallsToPH2Enable", false},
      {Model::OBi200, "LINE.ForkCallsToPH2Enable", false},
      {Model::OBi200, "BT1.ForkCallsToEnable", true},
  };
  for (int model : {Model::OBi200, Model::OBi202}) {
    Configuration config = DefaultConfiguration(model);
    // Ticks all trunks from SP1 to LINE on the first port, so that the cases find their pages. The
    // loop relies on these trunk numbers forming one unbroken range.
    for (int t = Trunk::SP1; t <= Trunk::LINE; ++t) config.portFlag(0, t) = 1;
    StartWith(config);
    for (const SlotCase& c : cases) {
      if (c.model == model) {
        ShowPageOf(c.name);
        // All cases share one test body, so the model and the control name are streamed to tell
        // which entry failed.
        EXPECT_EQ(Exists(c.name), c.exists) << DeviceNames[model] << " " << c.name;
      }
    }
    // The window of one model is ended before the next round starts another within the same test.
    Stop();
  }
}

TEST_F(TrunkPanelTest, PagesShowTheSettingsOfTheirTrunk) {
  // The settings are written before the window starts, so this test covers the way from the
  // configuration to the controls; the click tests cover the way back.
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP2, UserRulesEnable) = 1;
  config.trunkString(Trunk::SP2, UserRules) = "xx.";
  config.trunkFlag(Trunk::SP2, IPDialingEnable) = 1;
  config.trunkFlag(Trunk::SP2, ServiceCodesEnable) = 3;  // not 1: shown as not ticked
  config.trunkString(Trunk::LINE, ForkCallsTo) = "sp1(5551234)";
  StartWith(config);
  ShowPageOf("SP2.UserRulesEnable");
  EXPECT_TRUE(Ticked("SP2.UserRulesEnable"));
  EXPECT_EQ(Shown("SP2.UserRules"), "xx.");
  EXPECT_TRUE(Enabled("SP2.UserRules"));
  // Only SP2 was given the User Rules tick, so the SP1 field staying disabled shows that the pages
  // do not share their settings.
  EXPECT_FALSE(Enabled("SP1.UserRules"));
  EXPECT_TRUE(Ticked("SP2.IPDialingEnable"));
  EXPECT_FALSE(Enabled("SP2.IPDialingEnable"));  // needs SIP URI dialing
  EXPECT_FALSE(Ticked("SP2.ServiceCodesEnable"));
  ShowPageOf("LINE.ServiceCodesEnable");
  EXPECT_TRUE(Ticked("LINE.ServiceCodesEnable"));
  EXPECT_EQ(Shown("LINE.ForkCallsTo"), "sp1(5551234)");
  // Stored text is shown even though its box is not ticked; the missing tick only disables the
  // field.
  EXPECT_FALSE(Enabled("LINE.ForkCallsTo"));
  ShowPageOf("SP1.SevenDigitAddAreaCode");
  EXPECT_EQ(WidgetOf(Named("SP1.SevenDigitAddAreaCode"))->toolTip().toStdString(),
            "Must be a valid area code");
}

// --- Enabling ---------------------------------------------------------------------

struct EnablingCase {
  const char* check;
  const char* dependent;
  // Index of the trunk flag the check box writes, so the loop can compare the stored value as well
  // as the look of the controls.
  int flag;
};

TEST_F(TrunkPanelTest, BoxesEnableTheControlAfterThem) {
  const std::vector<EnablingCase> cases = {
      {"LINE.UserRulesEnable", "LINE.UserRules", UserRulesEnable},
      {"LINE.SIPURIDialingEnable", "LINE.IPDialingEnable", SIPURIDialingEnable},
      {"LINE.TrustedCallersEnable", "LINE.TrustedCallers", TrustedCallersEnable},
      {"LINE.ForkCallsToEnable", "LINE.ForkCallsTo", ForkCallsToEnable},
  };
  StartWithDefaults(Model::OBi110);
  // On OBi110 the default pages are SP1, SP2 and LINE, so index 2 is the LINE page the cases name.
  SwitchTab(state.trunkPanel, 2);
  for (const EnablingCase& c : cases) {
    // Each case begins and ends unticked: the first click stores 1 and enables the dependent
    // control, the second stores 0 and disables it again. The cases therefore do not influence one
    // another.
    EXPECT_FALSE(Enabled(c.dependent)) << c.dependent;
    ClickOn(c.check);
    EXPECT_EQ(state.config.trunkFlag(Trunk::LINE, c.flag), 1) << c.check;
    EXPECT_TRUE(Enabled(c.dependent)) << c.dependent;
    ClickOn(c.check);
    EXPECT_EQ(state.config.trunkFlag(Trunk::LINE, c.flag), 0) << c.check;
    EXPECT_FALSE(Enabled(c.dependent)) << c.dependent;
  }
  // The fork targets stay enabled whatever "Fork Calls To:" says.
  EXPECT_TRUE(Enabled("LINE.ForkCallsToAAEnable"));
  ClickOn("LINE.ForkCallsToAAEnable");
  EXPECT_EQ(state.config.trunkFlag(Trunk::LINE, ForkCallsToAAEnable), 1);
  // One click ends at 0, so this box is ticked by default, unlike those in the table.
  ClickOn("LINE.DirectAccessEnable");
  EXPECT_EQ(state.config.trunkFlag(Trunk::LINE, DirectAccessEnable), 0);
  // Settings belong to the trunk: SP1 saw none of this.
  EXPECT_EQ(state.config.trunks[Trunk::SP1],
            DefaultConfiguration(Model::OBi110).trunks[Trunk::SP1]);
}

// --- Dialing rules ------------------------------------------------------------------

Configuration PlainSp1() {
  // Clears the 10-digit and 11-digit flags on SP1, so that a tick seen later comes from a click or
  // a dialing rule and not from the defaults. The other trunks keep their default flags.
  Configuration config = DefaultConfiguration(Model::OBi200);
  for (int flag : {ElevenDigitDialingEnable, TenDigitDialingEnable, TenDigitAddOneEnable}) {
    config.trunkFlag(Trunk::SP1, flag) = 0;
  }
  return config;
}

TEST_F(TrunkPanelTest, UntickingElevenDigitWhileTenDigitAddsOneTicksItAgain) {
  StartWithDefaults(Model::OBi200);
  ASSERT_TRUE(Ticked("SP1.TenDigitDialingEnable"));
  ASSERT_TRUE(Ticked("SP1.TenDigitAddOneEnable"));
  // The click unticks the box, but 10-digit dialing with an added 1 produces 11-digit numbers, so
  // the rule ticks it again at once. Both the box and the stored flag are checked, because they
  // have to agree.
  ClickOn("SP1.ElevenDigitDialingEnable");
  EXPECT_TRUE(Ticked("SP1.ElevenDigitDialingEnable"));
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, ElevenDigitDialingEnable), 1);
  // Without the added 1 it stays unticked.
  ClickOn("SP1.TenDigitAddOneEnable");
  // The added 1 has to go first. With it still ticked, this click would be undone by the rule as
  // above.
  ClickOn("SP1.ElevenDigitDialingEnable");
  EXPECT_FALSE(Ticked("SP1.ElevenDigitDialingEnable"));
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, ElevenDigitDialingEnable), 0);
}

TEST_F(TrunkPanelTest, TenDigitBoxEnablesItsAddOne) {
  StartWith(PlainSp1());
  EXPECT_FALSE(Enabled("SP1.TenDigitAddOneEnable"));
  ClickOn("SP1.TenDigitDialingEnable");
  EXPECT_TRUE(Enabled("SP1.TenDigitAddOneEnable"));
  ClickOn("SP1.TenDigitAddOneEnable");
  // Ticking the added 1 is enough to turn on 11-digit dialing; that box was never clicked here.
  EXPECT_TRUE(Ticked("SP1.ElevenDigitDialingEnable"));
  ClickOn("SP1.TenDigitDialingEnable");
  EXPECT_FALSE(Enabled("SP1.TenDigitAddOneEnable"));
  EXPECT_TRUE(Ticked("SP1.TenDigitAddOneEnable"));  // a disabled box keeps its tick
  // Greying out does not clear the stored flag either, so the setting is there again when 10-digit
  // dialing is ticked once more.
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, TenDigitAddOneEnable), 1);
}

TEST_F(TrunkPanelTest, SevenDigitWithAreaCodeImpliesTenDigit) {
  StartWith(PlainSp1());
  EXPECT_FALSE(Enabled("SP1.SevenDigitAddAreaCodeEnable"));
  ClickOn("SP1.SevenDigitDialingEnable");
  EXPECT_TRUE(Enabled("SP1.SevenDigitAddAreaCodeEnable"));
  EXPECT_FALSE(Enabled("SP1.SevenDigitAddAreaCode"));
  ClickOn("SP1.SevenDigitAddAreaCodeEnable");
  EXPECT_TRUE(Enabled("SP1.SevenDigitAddAreaCode"));
  // Ticking the area code box is not enough. Until the field holds a valid code the added 1 stays
  // disabled and no longer dialing length is implied.
  EXPECT_FALSE(Enabled("SP1.SevenDigitAddOneEnable"));
  EXPECT_FALSE(Ticked("SP1.TenDigitDialingEnable"));

  // The third digit of a valid code drops the focus, which checks it.
  TypeKeys("SP1.SevenDigitAddAreaCode", "21");
  EXPECT_TRUE(Focused("SP1.SevenDigitAddAreaCode"));
  EXPECT_FALSE(Enabled("SP1.SevenDigitAddOneEnable"));
  // The keys go on from the "21" already there, giving "212". An area code of 3 digits before a
  // number of 7 makes 10, which is why 10-digit dialing gets ticked while 11-digit dialing does
  // not.
  TypeKeys("SP1.SevenDigitAddAreaCode", "2");
  EXPECT_FALSE(Focused("SP1.SevenDigitAddAreaCode"));
  EXPECT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), "212");
  EXPECT_TRUE(Enabled("SP1.SevenDigitAddOneEnable"));
  EXPECT_TRUE(Ticked("SP1.TenDigitDialingEnable"));
  EXPECT_FALSE(Ticked("SP1.ElevenDigitDialingEnable"));

  // With the 1 added as well, 11-digit dialing is implied; 10-digit stays.
  ClickOn("SP1.SevenDigitAddOneEnable");
  EXPECT_TRUE(Ticked("SP1.ElevenDigitDialingEnable"));
  EXPECT_TRUE(Ticked("SP1.TenDigitDialingEnable"));
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, ElevenDigitDialingEnable), 1);

  // Unticking 7-digit dialing greys out its row but keeps every tick.
  ClickOn("SP1.SevenDigitDialingEnable");
  for (const char* name : {"SP1.SevenDigitAddAreaCodeEnable", "SP1.SevenDigitAddAreaCode",
                           "SP1.SevenDigitAddOneEnable"}) {
    EXPECT_FALSE(Enabled(name)) << name;
  }
  EXPECT_TRUE(Ticked("SP1.SevenDigitAddOneEnable"));
}

TEST_F(TrunkPanelTest, SevenDigitAddingOneImpliesOnlyElevenDigit) {
  Configuration config = PlainSp1();
  // All three 7-digit flags are set from the start, so the code completes the 11-digit combination
  // in one go. The 10-digit stage of the test before is never passed, and that tick must stay off.
  for (int flag : {SevenDigitDialingEnable, SevenDigitAddAreaCodeEnable, SevenDigitAddOneEnable}) {
    config.trunkFlag(Trunk::SP1, flag) = 1;
  }
  StartWith(config);
  EXPECT_FALSE(Ticked("SP1.ElevenDigitDialingEnable"));  // no area code yet
  // The third digit leaves the field by itself, which runs the check and the rules without a
  // further step in the test.
  TypeKeys("SP1.SevenDigitAddAreaCode", "415");
  EXPECT_TRUE(Ticked("SP1.ElevenDigitDialingEnable"));
  EXPECT_FALSE(Ticked("SP1.TenDigitDialingEnable"));
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, TenDigitDialingEnable), 0);
}

// A click that arrives together with the field's lost focus (press and
// release at once, as from a touchpad tap) is queued behind it. The check of
// the field runs the dialing rules first; they must leave the box as the
// click made it, so that the click, handled next, reads what the user did.
TEST_F(TrunkPanelTest, AClickQueuedBehindTheLostFocusOfTheAreaCodeCounts) {
  StartWithDefaults(Model::OBi110);
  ClickOn("SP1.TenDigitDialingEnable");
  ClickOn("SP1.SevenDigitDialingEnable");
  ClickOn("SP1.SevenDigitAddAreaCodeEnable");
  // Three valid digits drop the focus, and the code implies 10-digit dialing. The test needs this
  // implied tick as its starting point, because the last click is meant to take it off.
  TypeKeys("SP1.SevenDigitAddAreaCode", "660");
  ASSERT_FALSE(Focused("SP1.SevenDigitAddAreaCode"));
  ASSERT_TRUE(Ticked("SP1.TenDigitDialingEnable"));  // implied by the area code
  // A fourth digit puts the focus back into the field and makes the code invalid. "6600" is stored
  // as typed until the field is left, so the coming click is what triggers the check.
  TypeKeys("SP1.SevenDigitAddAreaCode", "0");
  ASSERT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), "6600");

  // The press moves the focus away and the release unticks the box, both before the loop runs. The
  // check then clears "6600" and applies the rules, and only after that is the click handled. If
  // the rules reset the box from the stored flag, which is still 1, the click would read a tick
  // and be lost.
  ClickBeforeTheLoopRuns("SP1.TenDigitDialingEnable");

  EXPECT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), "");
  EXPECT_FALSE(Ticked("SP1.TenDigitDialingEnable"));
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, TenDigitDialingEnable), 0);
  // The added 1 follows the box above it, so its being disabled shows that the rules ran again
  // with the user's choice.
  EXPECT_FALSE(Enabled("SP1.TenDigitAddOneEnable"));
}

// The same for 11-digit dialing, which the area code with a 1 added implies.
TEST_F(TrunkPanelTest, AClickOnElevenDigitQueuedBehindTheLostFocusOfTheAreaCodeCounts) {
  Configuration config = PlainSp1();
  // The added 1 is set in advance, so that "415" implies 11-digit dialing and leaves the 10-digit
  // box out of the case.
  for (int flag : {SevenDigitDialingEnable, SevenDigitAddAreaCodeEnable, SevenDigitAddOneEnable}) {
    config.trunkFlag(Trunk::SP1, flag) = 1;
  }
  StartWith(config);
  TypeKeys("SP1.SevenDigitAddAreaCode", "415");
  ASSERT_FALSE(Focused("SP1.SevenDigitAddAreaCode"));
  ASSERT_TRUE(Ticked("SP1.ElevenDigitDialingEnable"));  // implied by the area code and the 1
  TypeKeys("SP1.SevenDigitAddAreaCode", "0");
  ASSERT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), "4150");

  // Same order of events as for the 10-digit box: clearing "4150" takes away the reason for the
  // implied tick, and the click decides.
  ClickBeforeTheLoopRuns("SP1.ElevenDigitDialingEnable");

  EXPECT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), "");
  EXPECT_FALSE(Ticked("SP1.ElevenDigitDialingEnable"));
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, ElevenDigitDialingEnable), 0);
}

TEST_F(TrunkPanelTest, ShowingAPageAppliesItsDialingRules) {
  Configuration config = PlainSp1();
  // Stores a combination the rules would not leave standing, 10-digit dialing with an added 1 but
  // without 11-digit dialing, on a trunk that has no page yet.
  config.trunkFlag(Trunk::SP4, TenDigitDialingEnable) = 1;
  config.trunkFlag(Trunk::SP4, TenDigitAddOneEnable) = 1;
  config.trunkFlag(Trunk::SP4, ElevenDigitDialingEnable) = 0;
  config.portFlag(0, PortFlag::SP4Enable) = 0;
  Start();
  // The state is replaced directly and the view rebuilt, so the next expectation sees what
  // building the pages alone does to the stored flags.
  state.config = config;
  RebuildView(state);
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP4, ElevenDigitDialingEnable), 0);  // no page, no rule
  ClickOn("PH1.SP4Enable");
  // Read before the test switches to the SP4 page: making the page is enough to correct the stored
  // flag, and selecting it is not needed.
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP4, ElevenDigitDialingEnable), 1);
  ShowPageOf("SP4.ElevenDigitDialingEnable");
  EXPECT_TRUE(Ticked("SP4.ElevenDigitDialingEnable"));
}

struct AreaCodeCase {
  const char* typed;
  // What the field holds after it is left. An empty string means cleared, and the test also reads
  // it as the added 1 being disabled.
  const char* kept;
};
void PrintTo(const AreaCodeCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// PanelTest is already a GoogleTest fixture, so only the parameter interface is mixed in. Deriving
// from TestWithParam as well would bring in a second Test base.
class AreaCodeTest : public PanelTest, public ::testing::WithParamInterface<AreaCodeCase> {};

TEST_P(AreaCodeTest, InvalidCodeIsClearedWhenTheFieldIsLeft) {
  Configuration config = PlainSp1();
  config.trunkFlag(Trunk::SP1, SevenDigitDialingEnable) = 1;
  config.trunkFlag(Trunk::SP1, SevenDigitAddAreaCodeEnable) = 1;
  // Starting from a valid code makes the added 1 enabled at first, so a cleared code has to
  // disable it and does not merely find it disabled.
  config.trunkString(Trunk::SP1, SevenDigitAddAreaCode) = "212";
  StartWith(config);
  ASSERT_TRUE(Enabled("SP1.SevenDigitAddOneEnable"));
  // Typing the empty text replaces "212", so the keys that follow begin in an empty field.
  Type(Named("SP1.SevenDigitAddAreaCode"), "");
  TypeKeys("SP1.SevenDigitAddAreaCode", GetParam().typed);
  LeaveField("SP1.SevenDigitAddAreaCode");
  EXPECT_EQ(state.config.trunkString(Trunk::SP1, SevenDigitAddAreaCode), GetParam().kept);
  EXPECT_EQ(Shown("SP1.SevenDigitAddAreaCode"), GetParam().kept);
  EXPECT_EQ(Enabled("SP1.SevenDigitAddOneEnable"), *GetParam().kept != '\0');
}

// "21" is too short, "012" and "123" start with a digit an area code cannot start with, and an
// empty field simply stays empty. "905" is valid and survives.
INSTANTIATE_TEST_SUITE_P(Codes, AreaCodeTest,
                         ::testing::Values(AreaCodeCase{"21", ""}, AreaCodeCase{"012", ""},
                                           AreaCodeCase{"123", ""}, AreaCodeCase{"", ""},
                                           AreaCodeCase{"905", "905"}),
                         [](const auto& info) {
                           // Gives names such as "Cleared_21" and "Kept_905". The empty text is
                           // spelled out as "Cleared_Empty", so that the name does not end in a
                           // bare underscore.
                           return std::string(*info.param.kept ? "Kept" : "Cleared") + "_" +
                                  (*info.param.typed ? info.param.typed : "Empty");
                         });

// --- Lists ------------------------------------------------------------------------------

struct ListField {
  const char* name;
  // Returns the address of the setting inside the configuration it is given. Lambdas without
  // captures convert to this plain function pointer, and calling it anew for each check reads the
  // current value.
  std::string* (*bound)(Configuration&);
};

TEST_F(TrunkPanelTest, ListFieldsAreCleanedWhenLeft) {
  const std::vector<ListField> fields = {
      {"SP2.UserRules", [](Configuration& c) { return &c.trunkString(Trunk::SP2, UserRules); }},
      {"SP2.TrustedCallers",
       [](Configuration& c) { return &c.trunkString(Trunk::SP2, TrustedCallers); }},
      {"SP2.ForkCallsTo", [](Configuration& c) { return &c.trunkString(Trunk::SP2, ForkCallsTo); }},
      {"SingleStage.From", [](Configuration& c) { return &c.singleStage.From; }},
      {"SingleStage.To", [](Configuration& c) { return &c.singleStage.To; }},
  };
  Configuration config = DefaultConfiguration(Model::OBi100);
  // The fields take typing only while their boxes are ticked, so each one is enabled before the
  // window starts; the Single Stage row needs its own box in the same way.
  for (int flag : {UserRulesEnable, TrustedCallersEnable, ForkCallsToEnable})
    config.trunkFlag(Trunk::SP2, flag) = 1;
  config.singleStage.Enable = 1;
  StartWith(config);
  SwitchTab(state.trunkPanel, 1);
  for (const ListField& field : fields) {
    // Worked through, " |1 2|| 3 | " loses its spaces to become "|12||3|" and then its outer bars
    // to become "12||3". The doubled bar inside stays.
    Type(Named(field.name), " |1 2|| 3 | ");
    EXPECT_EQ(*field.bound(state.config), " |1 2|| 3 | ")
        << field.name;  // stored as typed meanwhile
    LeaveField(field.name);
    EXPECT_EQ(*field.bound(state.config), "12||3") << field.name;
    // The shown text is compared too, since the clean-up has to reach the field as well as the
    // stored value.
    EXPECT_EQ(Shown(field.name), "12||3") << field.name;
  }
}

// A page switch waits for the field being edited to be cleaned.
TEST_F(TrunkPanelTest, PortPageSwitchCleansTheEditedListFirst) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  config.trunkFlag(Trunk::SP1, UserRulesEnable) = 1;
  StartWith(config);
  Type(Named("SP1.UserRules"), " 1xxx |");
  // The field is still being edited when the tab is switched. Its text must be cleaned and stored
  // before the pages change, or the raw " 1xxx |" would remain.
  SwitchTab(state.portPanel, 1);
  EXPECT_EQ(state.config.trunkString(Trunk::SP1, UserRules), "1xxx");
  EXPECT_EQ(Shown("SP1.UserRules"), "1xxx");
}

// --- The remembered tab position ---------------------------------------------------

TEST_F(TrunkPanelTest, TabPositionSurvivesARebuild) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portString(0, PortString::PrimaryLine) = "SP1";
  StartWith(config);
  SwitchTab(state.trunkPanel, 1);
  EXPECT_EQ(GetText(state.trunkPanel), "SP2");
  // Unticking SP2 removes the selected middle page. What is remembered is the position, not the
  // trunk, so position 1 now means LINE.
  ClickOn("PH1.SP2Enable");
  EXPECT_EQ(Items(state.trunkPanel), "SP1 LINE");
  EXPECT_EQ(state.pages.SelectedTrunkPage, 1);
  EXPECT_EQ(GetText(state.trunkPanel), "LINE");
  // Events now go to the LINE page.
  ClickOn("LINE.IPDialingEnable");
  ClickOn("LINE.SIPURIDialingEnable");
  EXPECT_EQ(state.config.trunkFlag(Trunk::LINE, SIPURIDialingEnable), 1);
  ClickOn("PH1.LINEEnable");
  EXPECT_EQ(Items(state.trunkPanel), "SP1");
  // Only one page is left, so position 1 no longer exists and falls back to the last page there
  // is, 0. The remembered number and the panel's own selection have to agree.
  EXPECT_EQ(state.pages.SelectedTrunkPage, 0);
  EXPECT_EQ(GetState(state.trunkPanel), 0);
}

// --- Single Stage Dialing ------------------------------------------------------------

TEST_F(TrunkPanelTest, SingleStageRowFollowsItsBoxAndThePortTrunks) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, PortFlag::SP2Enable) = 0;
  StartWith(config);
  const std::vector<std::string> row = {"SingleStage.TrunkLabel", "SingleStage.Trunk",
                                        "SingleStage.FromLabel",  "SingleStage.From",
                                        "SingleStage.ToLabel",    "SingleStage.To"};
  // LINE has a tick on this port but is not offered here, so the list is not simply a copy of the
  // trunk pages.
  EXPECT_EQ(Items("SingleStage.Trunk"), "SP1 OBiTALK");
  EXPECT_EQ(Shown("SingleStage.Trunk"), "OBiTALK");
  for (const std::string& name : row) EXPECT_FALSE(Enabled(name)) << name;

  ClickOn("PH1.SP2Enable");
  // The items follow the port's ticks even while the row is disabled, so the list is up to date
  // when the box is ticked later.
  EXPECT_EQ(Items("SingleStage.Trunk"), "SP1 SP2 OBiTALK");
  EXPECT_FALSE(Enabled("SingleStage.Trunk"));

  ClickOn("SingleStage.Enable");
  EXPECT_EQ(state.config.singleStage.Enable, 1);
  for (const std::string& name : row) EXPECT_TRUE(Enabled(name)) << name;
  PickOn("SingleStage.Trunk", "SP2");
  EXPECT_EQ(state.config.singleStage.Trunk, "SP2");

  // A stored trunk that is no longer ticked leaves the list without selection.
  ClickOn("PH1.SP2Enable");
  EXPECT_EQ(Items("SingleStage.Trunk"), "SP1 OBiTALK");
  // A selection of -1 means none. The stored name is kept and not replaced by another trunk, and
  // the list stays enabled because only the row's own box decides that.
  EXPECT_EQ(Selected("SingleStage.Trunk"), -1);
  EXPECT_TRUE(Enabled("SingleStage.Trunk"));
  EXPECT_EQ(state.config.singleStage.Trunk, "SP2");

  ClickOn("SingleStage.Enable");
  EXPECT_EQ(state.config.singleStage.Enable, 0);
  for (const std::string& name : row) EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(TrunkPanelTest, VoiceGatewayBoxLeavesTheSingleStageListAlone) {
  StartWithDefaults(Model::OBi110);
  // Keeps the handle, so that the end of the test can tell a list with new items from a list that
  // was destroyed and built again.
  const Handle before = state.singleStage.trunkChoice;
  const std::string items = Items("SingleStage.Trunk");
  ClickOn("PH1.VG6Enable");
  EXPECT_EQ(Items("SingleStage.Trunk"), items);
  EXPECT_EQ(Items(state.trunkPanel), "SP1 SP2 VG6 LINE");
  ClickOn("PH1.SP1Enable");
  // A trunk the list does offer is unticked as a counter-check: the list still reacts, so its
  // silence about VG6 was not for want of updates.
  EXPECT_EQ(Items("SingleStage.Trunk"), "SP2 OBiTALK");
  EXPECT_EQ(state.singleStage.trunkChoice, before) << "the list is kept, its items changed";
}

}  // namespace
}  // namespace routelark::ui::testing
