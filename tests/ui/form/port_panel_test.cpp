// SPDX-License-Identifier: Apache-2.0
// The phone-port panel, driven through the window's loop: trunk boxes per
// model, combo box items, enabling rules, the phone-number check, the
// keyboard and the rebuilds that a trunk box causes.
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <map>

#include "tests/ui/form/panel_fixture.h"
#include "ui/form/port_panel.h"

namespace routelark::ui::testing {
namespace {

using namespace PortFlag;
using namespace PortString;

// --- Building the pages -------------------------------------------------------

class PortPanelTest : public PanelTest {};

// Which trunk boxes a page has and where, as "SP1@100 SP2@150 ...".
std::string TrunkBoxes(const AppState& state) {
  // Walks the first phone port's handles in trunk order. The first kTrunkCount slots hold the
  // trunk boxes, and a trunk the model lacks has no widget there and is skipped. The x is relative
  // to the box's parent, so it doesn't depend on where the window stands.
  std::string boxes;
  for (int t = 0; t < kTrunkCount; ++t) {
    if (QWidget* box = WidgetOf(state.PortControls[0][t])) {
      boxes +=
          (boxes.empty() ? "" : " ") + std::string(TrunkNames[t]) + "@" + std::to_string(box->x());
    }
  }
  return boxes;
}

TEST_F(PortPanelTest, EachModelHasItsTrunkBoxesInOneRow) {
  // One string per model pins which boxes exist, their order and their places together. Neighbours
  // stand 50 pixels apart and the start shifts with the count: nine boxes starting at 20 put the
  // last at 20 + 8 * 50 = 420.
  const std::vector<std::pair<int, std::string>> cases = {
      {Model::OBi100, "SP1@100 SP2@150 VG3@200 VG4@250 VG6@300 VG7@350"},
      {Model::OBi110, "SP1@75 SP2@125 VG3@175 VG4@225 VG6@275 VG7@325 LINE@375"},
      {Model::OBi200, "SP1@20 SP2@70 SP3@120 SP4@170 BT1@220 BT2@270 VG6@320 VG7@370 LINE@420"},
      {Model::OBi302, "SP1@20 SP2@70 SP3@120 SP4@170 BT1@220 BT2@270 VG6@320 VG7@370 LINE@420"},
  };
  for (const auto& [model, boxes] : cases) {
    StartWithDefaults(model);
    EXPECT_EQ(TrunkBoxes(state), boxes) << DeviceNames[model];
    EXPECT_EQ(Items(state.portPanel), TwoPortModel(model) ? "PH1 PH2" : "PH1");
    Stop();
  }
}

TEST_F(PortPanelTest, ComboBoxesOfferTheTrunksTickedOnTheirOwnPort) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  for (int t = 0; t < kTrunkCount; ++t) {
    // A trunk's number is also the index of its enable flag, so the comparison's true or false is
    // stored directly as 1 or 0.
    config.portFlag(0, t) =
        t == Trunk::SP1 || t == Trunk::BT1 || t == Trunk::VG6 || t == Trunk::LINE;
    // The two ports get sets with no trunk in common, so a list filled from the wrong port can't
    // pass by chance.
    config.portFlag(1, t) = t == Trunk::SP2;
  }
  config.portString(0, PrimaryLine) = "BT1";
  StartWith(config);
  // VG6 is ticked too but missing here: the primary line list leaves out voice gateways, while the
  // 911, 411 and most redirect lists below offer them.
  EXPECT_EQ(Items("PH1.PrimaryLine"), "SP1 BT1 LINE");
  EXPECT_EQ(Shown("PH1.PrimaryLine"), "BT1");
  for (const char* name :
       {"PH1.NineOneOneTrunk", "PH1.FourOneOneTrunk", "PH1.InternationalRedirectTrunk",
        "PH1.ElevenDigitRedirectTrunk", "PH1.TenDigitRedirectTrunk", "PH1.SevenDigitRedirectTrunk",
        "PH1.TollFreeRedirectTrunk"}) {
    EXPECT_EQ(Items(name), "SP1 BT1 VG6 LINE") << name;
  }
  // These two lists are narrower in another way: of the four ticked trunks they drop BT1 and LINE
  // but keep VG6.
  EXPECT_EQ(Items("PH1.INUMRedirectTrunk"), "SP1 VG6");
  EXPECT_EQ(Items("PH1.SIPURIRedirectTrunk"), "SP1 VG6");
  // The dial tones are a fixed list that doesn't depend on the ticked trunks.
  EXPECT_EQ(Items("PH1.SecondDialTone"), "di di2 od");
  // The second port's page has no controls until it is shown, so it must be selected before its
  // lists are read.
  ShowPageOf("PH2.PrimaryLine");
  EXPECT_EQ(Items("PH2.PrimaryLine"), "SP2");
  EXPECT_EQ(Items("PH2.NineOneOneTrunk"), "SP2");
}

TEST_F(PortPanelTest, TrunkTheModelLacksIsStillOfferedWhenTicked) {
  Configuration config = DefaultConfiguration(Model::OBi200);
  config.portFlag(0, VG3Enable) = 1;  // only an edited file can do this
  StartWith(config);
  // The lists go by the stored flag alone and the boxes by the model. VG3 therefore turns up in
  // the lists and as a trunk page although this model has no box to untick it.
  EXPECT_FALSE(Exists("PH1.VG3Enable"));
  EXPECT_EQ(Items("PH1.NineOneOneTrunk"), "SP1 SP2 SP3 SP4 VG3");
  EXPECT_EQ(Items(state.trunkPanel), "SP1 SP2 SP3 SP4 VG3");
}

// The Single Stage Dialing trunk box offers the service trunks the ports
// use: ticking one on a port adds it there at once, unticking takes it away.
TEST_F(PortPanelTest, TickingATrunkRefreshesTheSingleStageTrunkBox) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  // Cleared on both ports because the single stage list draws on both: a tick left on the second
  // port would keep SP4 listed whatever happens on the first.
  for (int port = 0; port < 2; ++port) config.portFlag(port, SP4Enable) = 0;
  StartWith(config);
  const std::string before = Items("SingleStage.Trunk");
  // Without this the check after the click would prove nothing, as SP4 might have been listed from
  // the start.
  ASSERT_EQ(before.find("SP4"), std::string::npos) << before;
  ClickOn("PH1.SP4Enable");
  EXPECT_NE(Items("SingleStage.Trunk").find("SP4"), std::string::npos)
      << Items("SingleStage.Trunk");
  ClickOn("PH1.SP4Enable");
  EXPECT_EQ(Items("SingleStage.Trunk"), before);
}

TEST_F(PortPanelTest, ControlsShowTheirSettings) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  config.portFlag(1, SecondDialToneEnable) = 1;
  config.portString(1, SecondDialTone) = "od";
  config.portFlag(1, SpeedDialEnable) = 0;
  config.portFlag(1, NineOneOneEnable) = 1;
  config.portString(1, NineOneOneTrunk) = "SP3";
  config.portFlag(1, NineOneOneRedirectEnable) = 1;
  config.portString(1, NineOneOneRedirectTo) = "5551234";
  config.portFlag(1, TollFreeRedirectEnable) = 2;  // not 1: shown as not ticked
  StartWith(config);
  ShowPageOf("PH2.SecondDialToneEnable");
  EXPECT_TRUE(Ticked("PH2.SecondDialToneEnable"));
  EXPECT_EQ(Shown("PH2.SecondDialTone"), "od");
  EXPECT_FALSE(Ticked("PH2.SpeedDialEnable"));
  // The first port keeps its default, which shows that the 0 above went to the second port alone.
  // Its controls can still be read because a page keeps them after another one is selected.
  EXPECT_TRUE(Ticked("PH1.SpeedDialEnable"));
  EXPECT_EQ(Shown("PH2.NineOneOneTrunk"), "SP3");
  EXPECT_EQ(Shown("PH2.NineOneOneRedirectTo"), "5551234");
  // The field is enabled because its three conditions hold together: the 911 box is ticked, the
  // stored trunk SP3 is in the list, and the redirect box is ticked.
  EXPECT_TRUE(Enabled("PH2.NineOneOneRedirectTo"));
  EXPECT_FALSE(Ticked("PH2.TollFreeRedirectEnable"));
  EXPECT_FALSE(Enabled("PH2.TollFreeRedirectTrunk"));
  EXPECT_EQ(WidgetOf(Named("PH2.NineOneOneRedirectTo"))->toolTip().toStdString(),
            "Must be a valid phone number");
}

// How wide a check box's or label's caption is drawn, and how much room the
// control leaves it; 0 for other controls.
int CaptionWidth(QWidget* control) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    // TextShowMnemonic leaves the "&" that marks a shortcut letter out of the measured width,
    // since it isn't drawn.
    return box->fontMetrics().size(Qt::TextShowMnemonic, box->text()).width();
  }
  if (auto* label = qobject_cast<QLabel*>(control))
    return label->fontMetrics().horizontalAdvance(label->text());
  // A width of 0 lets other kinds of control pass the caption check while still taking part in the
  // overlap check.
  return 0;
}
int CaptionRoom(QWidget* control) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    // The style is asked for the contents rectangle, the part beside the tick square. The box's
    // full width would count the square as room for the caption and let a clipped one pass.
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
  }
  return control->contentsRect().width();
}

// Every caption on every page is shown whole, and no two controls of a page
// overlap, on every model.
TEST_F(PortPanelTest, CaptionsFitAndControlsDoNotOverlap) {
  for (int model = 0; model < kModelCount; ++model) {
    StartWithDefaults(model);
    // The trunk pages first: showing another phone port's page rebuilds them.
    for (Handle AppState::*panel : {&AppState::trunkPanel, &AppState::portPanel}) {
      for (int k = 0; k < ItemCount(state.*panel); ++k) {
        SwitchTab(state.*panel, k);  // a page has its controls once shown
        // Looked up after the switch, so that the page examined belongs to the widget the handle
        // stands for now.
        auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(state.*panel));
        ASSERT_NE(tabs, nullptr);
        // Direct children only: their geometries share the page's coordinates. Widgets nested
        // inside a control, such as the parts of a combo box, use other coordinates and lie within
        // their parent, so comparing them would report false overlaps.
        const QList<QWidget*> controls =
            tabs->widget(k)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
          EXPECT_GE(CaptionRoom(control), CaptionWidth(control))
              << DeviceNames[model] << " " << control->objectName().toStdString();
          for (QWidget* other : controls) {
            // Controls that merely touch don't intersect: one that starts at x 20 and is 50 wide
            // covers 20 to 69, so a neighbour at 70 passes.
            EXPECT_TRUE(other == control || !control->geometry().intersects(other->geometry()))
                << DeviceNames[model] << " " << control->objectName().toStdString() << " overlaps "
                << other->objectName().toStdString();
          }
        }
      }
    }
    Stop();
  }
}

// The panel is built hidden: no control of it is shown before all exist.
TEST_F(PortPanelTest, PanelsAppearOnlyWhenComplete) {
  // Watches the whole application. Whenever a check box is shown, it climbs to the panel container
  // around it and notes how many check boxes that container holds at that moment. A container
  // shown half built would give a number below its final total.
  struct ShowCounter : QObject {
    std::vector<int> boxesAtShow;
    bool eventFilter(QObject* object, QEvent* event) override {
      auto* box = qobject_cast<QCheckBox*>(object);
      if (event->type() == QEvent::Show && box != nullptr) {
        for (QWidget* w = box->parentWidget(); w != nullptr; w = w->parentWidget()) {
          if (w->objectName() == "PortContainer" || w->objectName() == "TrunkContainer") {
            boxesAtShow.push_back(int(w->findChildren<QCheckBox*>().size()));
            break;
          }
        }
      }
      // Returning false passes the event on, so watching doesn't change what the window does.
      return false;
    }
  } counter;
  // Installed before the start so that the first build is watched as well as the rebuild after the
  // click.
  qApp->installEventFilter(&counter);
  StartWithDefaults(Model::OBi202);
  ClickOn("PH1.BT1Enable");  // rebuilds both panels in place
  qApp->removeEventFilter(&counter);
  const int portBoxes = int(WidgetOf(state.portContainer)->findChildren<QCheckBox*>().size());
  const int trunkBoxes = int(WidgetOf(state.trunkContainer)->findChildren<QCheckBox*>().size());
  // If no box had been seen the loop below would pass without checking anything.
  ASSERT_FALSE(counter.boxesAtShow.empty());
  for (int boxes : counter.boxesAtShow)
    EXPECT_TRUE(boxes == portBoxes || boxes == trunkBoxes) << boxes;
}

// Only the selected page of each panel has controls; another page gets them
// when the user selects it, all of them before it is first painted.
TEST_F(PortPanelTest, PagesGetTheirControlsWhenFirstShown) {
  // Records each watched page's check boxes at its first paint and ignores later ones. Controls
  // added after that paint would leave the recorded number too small, which a count taken at the
  // end couldn't reveal.
  struct FirstPaint : QObject {
    std::map<QObject*, int> boxes;  // per page, its check boxes at its first paint
    bool eventFilter(QObject* page, QEvent* event) override {
      if (event->type() == QEvent::Paint && !boxes.contains(page)) {
        boxes[page] = int(page->findChildren<QCheckBox*>().size());
      }
      return false;
    }
  } firstPaint;
  const auto pageOf = [](Handle panel, int k) {
    return qobject_cast<QTabWidget*>(WidgetOf(panel))->widget(k);
  };
  // Counts the slots whose handle stands for a live control; a page that was never selected counts
  // 0.
  const auto controls = [](const auto& page) {
    return std::count_if(page.begin(), page.end(), IsLive);
  };
  StartWithDefaults(Model::OBi202);
  EXPECT_EQ(controls(state.PortControls[0]), kPortSlotCount - 2) << "all but VG3 and VG4";
  EXPECT_EQ(controls(state.PortControls[1]), 0);
  EXPECT_EQ(controls(state.TrunkControls[Trunk::SP1]), kTrunkSlotCount - 1)
      << "all but Direct Access";
  EXPECT_EQ(controls(state.TrunkControls[Trunk::SP3]), 0);

  // The page widget exists before it is selected, only without controls, so the filter can be in
  // place before its first paint.
  pageOf(state.trunkPanel, 2)->installEventFilter(&firstPaint);
  SwitchTab(state.trunkPanel, 2);
  EXPECT_EQ(controls(state.TrunkControls[Trunk::SP3]), kTrunkSlotCount - 1);
  EXPECT_EQ(firstPaint.boxes[pageOf(state.trunkPanel, 2)], 17);
  // Filling a page only displays settings. If creating the controls wrote anything back, the
  // configuration would differ from its snapshot without the user having changed a thing.
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));

  pageOf(state.portPanel, 1)->installEventFilter(&firstPaint);
  SwitchTab(state.portPanel, 1);
  EXPECT_EQ(controls(state.PortControls[1]), kPortSlotCount - 2);
  // Nine trunk boxes, as the model lacks VG3 and VG4, plus 16 others: one for the second dial
  // tone, two each in the 911 and 411 rows, seven redirects and four service boxes.
  EXPECT_EQ(firstPaint.boxes[pageOf(state.portPanel, 1)], 9 + 16);
  ShowPageOf("PH1.SP1Enable");
  EXPECT_EQ(controls(state.PortControls[0]), kPortSlotCount - 2) << "a page is filled once";
}

// --- Enabling rules -----------------------------------------------------------

TEST_F(PortPanelTest, NineOneOneRowNeedsTheBoxThenATrunkThenRedirect) {
  Configuration config = DefaultConfiguration(Model::OBi200);
  for (int t = 0; t < kTrunkCount; ++t) config.portFlag(0, t) = 0;
  // With no primary line no trunk box is locked, so SP2 can be clicked below.
  config.portString(0, PrimaryLine) = "";
  config.portFlag(0, NineOneOneEnable) = 1;
  StartWith(config);
  EXPECT_EQ(Items("PH1.PrimaryLine"), "");
  EXPECT_EQ(Items("PH1.NineOneOneTrunk"), "");
  // The 911 box alone enables the label and the list, even while the list is empty; the redirect
  // box also needs a chosen trunk.
  EXPECT_TRUE(Enabled("PH1.NineOneOneTrunkLabel"));
  EXPECT_TRUE(Enabled("PH1.NineOneOneTrunk"));
  EXPECT_FALSE(Enabled("PH1.NineOneOneRedirectEnable"));
  EXPECT_FALSE(Enabled("PH1.NineOneOneRedirectTo"));

  ClickOn("PH1.SP2Enable");
  EXPECT_EQ(state.config.portFlag(0, SP2Enable), 1);
  // Ticking a trunk refills the list but chooses nothing for the user, so the redirect box stays
  // disabled until the pick below.
  EXPECT_EQ(Items("PH1.NineOneOneTrunk"), "SP2");
  EXPECT_FALSE(Enabled("PH1.NineOneOneRedirectEnable"));
  PickOn("PH1.NineOneOneTrunk", "SP2");
  EXPECT_EQ(state.config.portString(0, NineOneOneTrunk), "SP2");
  EXPECT_TRUE(Enabled("PH1.NineOneOneRedirectEnable"));
  EXPECT_FALSE(Enabled("PH1.NineOneOneRedirectTo"));
  ClickOn("PH1.NineOneOneRedirectEnable");
  EXPECT_EQ(state.config.portFlag(0, NineOneOneRedirectEnable), 1);
  EXPECT_TRUE(Enabled("PH1.NineOneOneRedirectTo"));

  // Unticking "911" greys out the row but keeps its ticks.
  ClickOn("PH1.NineOneOneEnable");
  EXPECT_EQ(state.config.portFlag(0, NineOneOneEnable), 0);
  for (const char* name : {"PH1.NineOneOneTrunkLabel", "PH1.NineOneOneTrunk",
                           "PH1.NineOneOneRedirectEnable", "PH1.NineOneOneRedirectTo"}) {
    EXPECT_FALSE(Enabled(name)) << name;
  }
  EXPECT_TRUE(Ticked("PH1.NineOneOneRedirectEnable"));
}

TEST_F(PortPanelTest, FourOneOneRowFollowsTheSameRule) {
  StartWithDefaults(Model::OBi110);
  EXPECT_FALSE(Enabled("PH1.FourOneOneTrunk"));
  ClickOn("PH1.FourOneOneEnable");
  EXPECT_EQ(state.config.portFlag(0, FourOneOneEnable), 1);
  EXPECT_TRUE(Enabled("PH1.FourOneOneTrunkLabel"));
  EXPECT_FALSE(Enabled("PH1.FourOneOneRedirectEnable"));
  PickOn("PH1.FourOneOneTrunk", "SP1");
  EXPECT_EQ(state.config.portString(0, FourOneOneTrunk), "SP1");
  ClickOn("PH1.FourOneOneRedirectEnable");
  EXPECT_TRUE(Enabled("PH1.FourOneOneRedirectTo"));
  TypeKeys("PH1.FourOneOneRedirectTo", "18005551234");
  EXPECT_EQ(state.config.portString(0, FourOneOneRedirectTo), "18005551234");
}

TEST_F(PortPanelTest, StoredTrunkNoLongerTickedLeavesTheComboBoxEmpty) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, NineOneOneRedirectEnable) = 1;
  // This model's default primary line is LINE, whose box would then be locked. Moving the primary
  // line to SP1 leaves LINE free to be unticked below.
  config.portString(0, PrimaryLine) = "SP1";
  config.portString(0, TenDigitRedirectTrunk) = "LINE";
  StartWith(config);
  EXPECT_EQ(Shown("PH1.NineOneOneTrunk"), "LINE");
  EXPECT_TRUE(Enabled("PH1.NineOneOneRedirectTo"));

  ClickOn("PH1.LINEEnable");
  EXPECT_EQ(state.config.portFlag(0, LINEEnable), 0);
  // An index of -1 means that nothing is chosen: the stored "LINE" matches none of the items left.
  // The redirect controls follow what the list shows, not the stored string, so they are disabled
  // too.
  EXPECT_EQ(Selected("PH1.NineOneOneTrunk"), -1);
  EXPECT_EQ(Items("PH1.NineOneOneTrunk"), "SP1 SP2");
  EXPECT_EQ(Selected("PH1.TenDigitRedirectTrunk"), -1);
  EXPECT_FALSE(Enabled("PH1.NineOneOneRedirectEnable"));
  EXPECT_FALSE(Enabled("PH1.NineOneOneRedirectTo"));
  EXPECT_EQ(Items(state.trunkPanel), "SP1 SP2");
  // The strings that name LINE stay until the user picks another trunk.
  EXPECT_EQ(state.config.portString(0, NineOneOneTrunk), "LINE");
  EXPECT_EQ(state.config.portString(0, TenDigitRedirectTrunk), "LINE");
}

TEST_F(PortPanelTest, PrimaryLineTrunkCannotBeUnticked) {
  StartWithDefaults(Model::OBi110);
  EXPECT_FALSE(Enabled("PH1.LINEEnable"));
  EXPECT_TRUE(Enabled("PH1.SP1Enable"));
  // Picking another primary line moves the lock: LINE is released and SP2 is held in the same
  // step.
  PickOn("PH1.PrimaryLine", "SP2");
  EXPECT_EQ(state.config.portString(0, PrimaryLine), "SP2");
  EXPECT_TRUE(Enabled("PH1.LINEEnable"));
  EXPECT_FALSE(Enabled("PH1.SP2Enable"));

  Configuration config = DefaultConfiguration(Model::OBi200);
  config.portString(0, PrimaryLine) = "";
  Stop();
  StartWith(config);
  for (int t = 0; t < kTrunkCount; ++t) {
    const std::string name = "PH1." + std::string(PortFlagKeys[t]);
    // Boxes the model doesn't have are skipped, as there is no control to ask about.
    if (Exists(name)) {
      EXPECT_TRUE(Enabled(name)) << name;
    }
  }
}

TEST_F(PortPanelTest, VoiceGatewayBoxesAreNeverLocked) {
  Configuration config = DefaultConfiguration(Model::OBi100);
  config.portFlag(0, VG3Enable) = 1;
  config.portString(0, PrimaryLine) = "VG3";  // only an edited file can do this
  StartWith(config);
  EXPECT_TRUE(Enabled("PH1.VG3Enable"));
  // The primary line list never offers voice gateways, so the stored "VG3" finds no item, and its
  // box stays free although the string names it.
  EXPECT_EQ(Selected("PH1.PrimaryLine"), -1);
}

TEST_F(PortPanelTest, SecondDialToneBoxEnablesItsList) {
  StartWithDefaults(Model::OBi110);
  EXPECT_FALSE(Enabled("PH1.SecondDialTone"));
  // The stored tone is shown even while the list is disabled.
  EXPECT_EQ(Shown("PH1.SecondDialTone"), "di2");
  ClickOn("PH1.SecondDialToneEnable");
  EXPECT_EQ(state.config.portFlag(0, SecondDialToneEnable), 1);
  EXPECT_TRUE(Enabled("PH1.SecondDialTone"));
  PickOn("PH1.SecondDialTone", "od");
  EXPECT_EQ(state.config.portString(0, SecondDialTone), "od");
}

// One redirect setting: check and choice are control names without the port prefix, flag and trunk
// are the matching indices into portFlag and portString. The test needs both, since it acts on the
// controls and then reads the configuration.
struct RedirectRow {
  const char* check;
  const char* choice;
  int flag;
  int trunk;
};

TEST_F(PortPanelTest, RedirectBoxesEnableTheirTrunkLists) {
  const std::vector<RedirectRow> rows = {
      {"InternationalRedirectEnable", "InternationalRedirectTrunk", InternationalRedirectEnable,
       InternationalRedirectTrunk},
      {"ElevenDigitRedirectEnable", "ElevenDigitRedirectTrunk", ElevenDigitRedirectEnable,
       ElevenDigitRedirectTrunk},
      {"TenDigitRedirectEnable", "TenDigitRedirectTrunk", TenDigitRedirectEnable,
       TenDigitRedirectTrunk},
      {"SevenDigitRedirectEnable", "SevenDigitRedirectTrunk", SevenDigitRedirectEnable,
       SevenDigitRedirectTrunk},
      {"TollFreeRedirectEnable", "TollFreeRedirectTrunk", TollFreeRedirectEnable,
       TollFreeRedirectTrunk},
      {"INUMRedirectEnable", "INUMRedirectTrunk", INUMRedirectEnable, INUMRedirectTrunk},
      {"SIPURIRedirectEnable", "SIPURIRedirectTrunk", SIPURIRedirectEnable, SIPURIRedirectTrunk},
  };
  StartWithDefaults(Model::OBi202);
  for (const RedirectRow& row : rows) {
    const std::string check = std::string("PH2.") + row.check;
    const std::string choice = std::string("PH2.") + row.choice;
    SwitchTab(state.portPanel, 1);
    EXPECT_FALSE(Enabled(choice)) << choice;
    ClickOn(check);
    EXPECT_EQ(state.config.portFlag(1, row.flag), 1) << check;
    // The click on the second port must leave the same flag of the first port at 0; a mix-up of
    // the ports would show here.
    EXPECT_EQ(state.config.portFlag(0, row.flag), 0) << check;
    EXPECT_TRUE(Enabled(choice)) << choice;
    PickOn(choice, "SP3");
    EXPECT_EQ(state.config.portString(1, row.trunk), "SP3") << choice;
    ClickOn(check);
    EXPECT_FALSE(Enabled(choice)) << choice;
    // Unticking disables the list but keeps the stored trunk.
    EXPECT_EQ(state.config.portString(1, row.trunk), "SP3") << choice;
  }
}

TEST_F(PortPanelTest, ServiceBoxesChangeOnlyTheirFlag) {
  StartWithDefaults(Model::OBi110);
  for (int flag : {AutoAttendantEnable, ConfigurationEnable, AdHocGatewayEnable, SpeedDialEnable}) {
    // The whole configuration is copied before the click and compared after it, so a change to any
    // other setting fails too. The four flags are on by default, which is why one click must bring
    // each to 0.
    Configuration expected = state.config;
    expected.portFlag(0, flag) = 0;
    ClickOn("PH1." + std::string(PortFlagKeys[flag]));
    EXPECT_EQ(state.config, expected) << PortFlagKeys[flag];
  }
}

// --- The phone-number fields ----------------------------------------------------

struct TypedNumber {
  const char* typed;
  // What is left in the field and in the configuration after the check; an empty string means the
  // number was cleared.
  const char* kept;
};
// GoogleTest finds this function by the argument's type and prints the typed number when a case
// fails, instead of the struct's raw bytes.
void PrintTo(const TypedNumber& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class RedirectNumberTest : public PanelTest, public ::testing::WithParamInterface<TypedNumber> {};

TEST_P(RedirectNumberTest, InvalidNumberIsClearedWhenTheFieldIsLeft) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, NineOneOneRedirectEnable) = 1;
  StartWith(config);
  const std::string typed = GetParam().typed;
  const char* field = "PH1.NineOneOneRedirectTo";
  TypeKeys(field, typed);
  if (typed.size() == 11) {
    // The eleventh digit drops the focus and checks the number at once.
    EXPECT_FALSE(Focused(field));
  } else {
    if (!typed.empty()) {
      EXPECT_TRUE(Focused(field));
      // Each keystroke is stored at once, valid or not; the check comes later, when the field
      // loses the focus.
      EXPECT_EQ(state.config.portString(0, NineOneOneRedirectTo), typed);
    }
    LeaveField(field);
  }
  EXPECT_EQ(state.config.portString(0, NineOneOneRedirectTo), GetParam().kept);
  EXPECT_EQ(Shown(field), GetParam().kept);
}

// Most of the cleared numbers are one digit away from a kept one. 12125551234 stays, but it is
// cleared with a 1 at the start of the area code (11125551234) or of the exchange (12121551234),
// or with a first digit other than 1 (22125551234). Seven and ten digits can stay as well, eight
// and nine can't.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RedirectNumberTest,
    ::testing::Values(TypedNumber{"12125551234", "12125551234"}, TypedNumber{"11125551234", ""},
                      TypedNumber{"12121551234", ""}, TypedNumber{"22125551234", ""},
                      TypedNumber{"5551234", "5551234"}, TypedNumber{"0551234", ""},
                      TypedNumber{"2125551234", "2125551234"}, TypedNumber{"2121551234", ""},
                      TypedNumber{"55512345", ""}, TypedNumber{"555123456", ""},
                      TypedNumber{"", ""}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must differ from each other,
      // so the empty input gets a word: it becomes "Cleared_Empty", while the first case becomes
      // "Kept_12125551234".
      return std::string(*info.param.kept ? "Kept" : "Cleared") + "_" +
             (*info.param.typed ? info.param.typed : "Empty");
    });

TEST_F(PortPanelTest, TwelfthDigitTypedAfterReturningIsCleared) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, NineOneOneRedirectEnable) = 1;
  StartWith(config);
  TypeKeys("PH1.NineOneOneRedirectTo", "12125551234");
  // The eleventh digit has already dropped the focus, so this goes back into the field and
  // appends. The length is now 12, which doesn't trigger the check at once; the number is stored
  // as typed until the field is left.
  TypeKeys("PH1.NineOneOneRedirectTo", "5");
  EXPECT_EQ(state.config.portString(0, NineOneOneRedirectTo), "121255512345");
  LeaveField("PH1.NineOneOneRedirectTo");
  EXPECT_EQ(state.config.portString(0, NineOneOneRedirectTo), "");
}

TEST_F(PortPanelTest, NumberFieldRefusesOtherCharacters) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, NineOneOneRedirectEnable) = 1;
  StartWith(config);
  Type(Named("PH1.NineOneOneRedirectTo"), "55a5-12 34");
  // The letter, the dash and the space are dropped one by one and the digits around them kept, so
  // the rest of the text isn't lost.
  EXPECT_EQ(Shown("PH1.NineOneOneRedirectTo"), "5551234");
  EXPECT_EQ(state.config.portString(0, NineOneOneRedirectTo), "5551234");
}

// A menu command waits for the field being edited to be checked.
TEST_F(PortPanelTest, CommandSeesTheNumberAfterItsCheck) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.portFlag(0, NineOneOneRedirectEnable) = 1;
  StartWith(config);
  TypeKeys("PH1.NineOneOneRedirectTo", "555");
  // The path is supplied before the command is chosen, ready for when the export asks for it.
  AnswerPath(PathIn("typed.cfg"));
  Choose(MenuItem::ExportConfiguration);
  // Three digits are no valid number, so the check clears them before the export writes the file.
  // Run in the other order, the file would hold "555".
  EXPECT_EQ(state.config.portString(0, NineOneOneRedirectTo), "");
  EXPECT_EQ(ReadFile(PathIn("typed.cfg")).find("555"), std::string::npos);
}

// --- Trunk boxes and rebuilds -----------------------------------------------------

TEST_F(PortPanelTest, SelectedPhonePageSurvivesARebuild) {
  StartWithDefaults(Model::OBi302);
  SwitchTab(state.portPanel, 1);
  EXPECT_EQ(state.pages.SelectedPortPage, 1);
  ClickOn("PH2.LINEEnable");
  EXPECT_EQ(state.config.portFlag(1, LINEEnable), 1);
  EXPECT_EQ(state.config.portFlag(0, LINEEnable), 0);
  EXPECT_EQ(GetState(state.portPanel), 1);
  EXPECT_EQ(state.pages.SelectedPortPage, 1);
  // The trunk panel has a page for a trunk that either port uses: LINE is ticked on the second
  // port alone and still appears. The primary line lists below stay separate for each port.
  EXPECT_EQ(Items(state.trunkPanel), "SP1 SP2 SP3 SP4 LINE");
  EXPECT_EQ(Items("PH2.PrimaryLine"), "SP1 SP2 SP3 SP4 LINE");
  ShowPageOf("PH1.PrimaryLine");
  EXPECT_EQ(Items("PH1.PrimaryLine"), "SP1 SP2 SP3 SP4");
}

// --- The keyboard -------------------------------------------------------------------

TEST_F(PortPanelTest, SpaceTicksAndArrowKeysPick) {
  StartWithDefaults(Model::OBi110);
  PressSpace(Named("PH1.SecondDialToneEnable"));
  EXPECT_EQ(state.config.portFlag(0, SecondDialToneEnable), 1);
  EXPECT_TRUE(Enabled("PH1.SecondDialTone"));
  // The list reads di, di2, od and starts at di2: one step down gives od, two steps up from there
  // give di. Each step is stored at once.
  Key("PH1.SecondDialTone", Qt::Key_Down);
  EXPECT_EQ(state.config.portString(0, SecondDialTone), "od");
  Key("PH1.SecondDialTone", Qt::Key_Up);
  Key("PH1.SecondDialTone", Qt::Key_Up);
  EXPECT_EQ(state.config.portString(0, SecondDialTone), "di");
  // LINE is the last item after SP1 and SP2, so one step up gives SP2, and the lock on the trunk
  // boxes moves as it does with a mouse pick.
  Key("PH1.PrimaryLine", Qt::Key_Up);
  EXPECT_EQ(state.config.portString(0, PrimaryLine), "SP2");
  EXPECT_FALSE(Enabled("PH1.SP2Enable"));
  EXPECT_TRUE(Enabled("PH1.LINEEnable"));
}

// The object name of the control that has the focus; a panel's tab bar goes
// by the panel's name.
std::string FocusName() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return "-";
  // Qt's tab bar is a child of the tab widget, and it is the tab widget that carries the panel's
  // name.
  if (qobject_cast<QTabBar*>(focused)) focused = focused->parentWidget();
  return focused->objectName().toStdString();
}

// The names Tab walks through from the Device box until it comes back.
std::vector<std::string> TabWalk(const AppState& state) {
  WidgetOf(state.deviceChoice)->setFocus(Qt::TabFocusReason);
  std::vector<std::string> names{FocusName()};
  // The limit ends the walk if the focus never returns to the Device box; the wrong list then
  // fails the comparison instead of hanging the test.
  for (int i = 0; i < 100; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == WidgetOf(state.deviceChoice)) break;
    names.push_back(FocusName());
  }
  return names;
}

// The controls of the shown pages that take the focus, each page's as the
// eye reads them on the screen: row by row (middles less than 8 pixels
// apart share one), left to right.
std::vector<std::string> LayoutOrder(const AppState& state) {
  std::vector<std::string> names{"deviceChoice", "PortPanel"};
  const auto addRowByRow = [&](std::vector<Handle> controls) {
    std::vector<QWidget*> shown;
    for (Handle control : controls) {
      QWidget* widget = WidgetOf(control);
      // Hidden pages drop out here, which lets the caller pass the handles of every trunk page;
      // disabled controls drop out because Tab skips them.
      if (widget && widget->isVisible() && widget->isEnabled() &&
          (widget->focusPolicy() & Qt::TabFocus)) {
        shown.push_back(widget);
      }
    }
    // Middles are compared, not top edges, because controls of different heights in one row have
    // different tops.
    const auto middle = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()).y(); };
    std::stable_sort(shown.begin(), shown.end(),
                     [&](QWidget* a, QWidget* b) { return middle(a) < middle(b); });
    std::vector<int> rows;
    for (std::size_t k = 0, top = 0; k < shown.size(); ++k) {
      // Each middle is measured against the first control of its row, not the previous one, so
      // small differences can't add up and merge two rows. With middles at 100, 104 and 109 the
      // third starts a new row, being 9 below the first though only 5 below the second.
      if (middle(shown[k]) - middle(shown[top]) > 8) top = k;
      rows.push_back(int(top));
    }
    // Positions are sorted instead of the widgets, because rows is indexed by the position in
    // shown and would no longer match if shown were reordered.
    std::vector<std::size_t> order(shown.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return rows[a] != rows[b]
                 ? rows[a] < rows[b]
                 : shown[a]->mapToGlobal(QPoint()).x() < shown[b]->mapToGlobal(QPoint()).x();
    });
    for (std::size_t k : order) names.push_back(shown[k]->objectName().toStdString());
  };
  const auto& port = state.PortControls[state.pages.SelectedPortPage];
  addRowByRow({port.begin(), port.end()});
  names.push_back("TrunkPanel");
  for (const auto& page : state.TrunkControls) addRowByRow({page.begin(), page.end()});
  addRowByRow({state.singleStage.check, state.singleStage.trunkChoice, state.singleStage.fromField,
               state.singleStage.toField});
  return names;
}

TEST_F(PortPanelTest, TabWalksTheFormInLayoutOrderAlsoAfterRebuilds) {
  Configuration config = DefaultConfiguration(Model::OBi202);
  config.singleStage.Enable = 1;
  StartWith(config);
  // Qt puts a new widget at the end of the focus chain, so controls created by a rebuild would
  // come late in the Tab order unless it is set again. These steps cause such rebuilds before the
  // walk.
  ClickOn("PH1.BT1Enable");       // rebuilds both panels and the single stage list
  SwitchTab(state.portPanel, 1);  // rebuilds the trunk panel
  SwitchTab(state.trunkPanel, 2);
  const std::vector<std::string> expected = LayoutOrder(state);
  // Guards against a comparison of two nearly empty lists, which would agree without testing the
  // order.
  EXPECT_GT(expected.size(), 40u);
  EXPECT_EQ(TabWalk(state), expected);
}

}  // namespace
}  // namespace routelark::ui::testing
