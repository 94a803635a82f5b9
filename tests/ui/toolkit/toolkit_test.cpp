// SPDX-License-Identifier: Apache-2.0
// The toolkit over Qt: which user actions become events and which program
// actions do not, the keyboard focus of text fields, freeing, closing, and
// the real dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "ui/toolkit/toolkit.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A bare window with controls of the test's own, no form behind it.
class ToolkitTest : public ::testing::Test {
 protected:
  // The window has to be active before a test starts, because Qt gives the keyboard focus only to
  // a widget in the active window and the focus tests rest on that. The last Drain throws away
  // whatever opening the window queued, so a test's first Drain lists only what the test itself
  // caused.
  void SetUp() override {
    OpenWindow("Toolkit", 400, 300);
    ShowWindow();
    QApplication::setActiveWindow(MainWindowWidget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindowWidget()));
    Drain();
  }
  void TearDown() override { CloseWindow(); }

  // Every event that is queued now, in order.
  static std::vector<std::string> Drain() {
    std::vector<std::string> events;
    // Polling goes on until PollEvent answers None, which empties the queue: a second Drain right
    // after the first returns an empty list. Tests use this both to check events and to separate
    // one phase from the next.
    for (Event event = PollEvent(); event.kind != EventKind::None; event = PollEvent()) {
      switch (event.kind) {
        case EventKind::Menu:
          events.push_back("menu " + std::to_string(event.menuItem));
          break;
        case EventKind::Close:
          events.push_back("close");
          break;
        case EventKind::Control:
          // Two words are enough here, since any control event that is not Changed is written as a
          // lost focus.
          events.push_back((event.type == ControlEventType::Changed ? "changed " : "lost focus ") +
                           std::to_string(event.control));
          break;
        // The loop ends on None before the switch can see it; the case only makes the switch name
        // that enumerator too.
        case EventKind::None:
          break;
      }
    }
    return events;
  }
  // Changed and LostFocus must spell events exactly as Drain does, or ElementsAre never matches.
  // For handle 7 they give "changed 7" and "lost focus 7".
  static std::string Changed(Handle h) { return "changed " + std::to_string(h); }
  static std::string LostFocus(Handle h) { return "lost focus " + std::to_string(h); }

  // Clicks the middle of a control, except for a check box. A check box can be much wider than its
  // indicator and label, and a click in the empty part need not toggle it, so the style is asked
  // where the indicator is drawn and the click lands there.
  static void ClickOn(Handle control) {
    QWidget* widget = WidgetOf(control);
    QPoint at = widget->rect().center();
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      QStyleOptionButton option;
      option.initFrom(box);
      at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  }
};

TEST_F(ToolkitTest, CheckBoxReportsClicksAndSpaceButNotTheProgramsChanges) {
  const Handle box = CreateCheckBox(10, 10, 100, 20, "SP1", false);
  // The program ticks the box first, so the click must turn 1 into 0 and the space bar must turn 0
  // back into 1. That gives two user changes, while SetState adds none.
  SetState(box, 1);
  EXPECT_EQ(GetState(box), 1);
  EXPECT_THAT(Drain(), IsEmpty());
  ClickOn(box);
  EXPECT_EQ(GetState(box), 0);
  WidgetOf(box)->setFocus();
  QTest::keyClick(WidgetOf(box), Qt::Key_Space);
  EXPECT_EQ(GetState(box), 1);
  EXPECT_THAT(Drain(), ElementsAre(Changed(box), Changed(box)));
  EXPECT_EQ(GetText(box), "SP1");
}

TEST_F(ToolkitTest, ComboBoxReportsOnlyTheUsersPick) {
  const Handle combo = CreateComboBox(10, 10, 60, 22);
  for (const char* item : {"SP1", "SP2", "LINE"}) AppendItem(combo, item);
  // A QComboBox selects the first item put into an empty box by itself, so this holds only if
  // appending undoes or prevents that. A state of -1 means no selection, and the text is then
  // empty.
  EXPECT_EQ(GetState(combo), -1) << "appending selects nothing";
  EXPECT_EQ(GetText(combo), "");
  EXPECT_EQ(ItemCount(combo), 3);
  EXPECT_EQ(ItemText(combo, 2), "LINE");
  SetState(combo, 1);
  EXPECT_EQ(GetText(combo), "SP2");
  EXPECT_THAT(Drain(), IsEmpty());
  EXPECT_FALSE(qobject_cast<QComboBox*>(WidgetOf(combo))->isEditable());
  WidgetOf(combo)->setFocus();
  // The Down key on the closed box moves the selection from index 1 to index 2. It counts as the
  // user's pick, so it is the only change reported.
  QTest::keyClick(WidgetOf(combo), Qt::Key_Down);
  EXPECT_EQ(GetText(combo), "LINE");
  EXPECT_THAT(Drain(), ElementsAre(Changed(combo)));
}

TEST_F(ToolkitTest, TabPanelReportsOnlyTheUsersSwitch) {
  const Handle panel = CreateTabPanel(0, 0, 300, 200);
  for (const char* tab : {"SP1", "SP2", "LINE"}) AppendItem(panel, tab);
  // Controls created between OpenPage and ClosePage become children of the opened page; later ones
  // go beside the panel, under the panel's own parent. Opening page 1 to build it does not select
  // it, which is why the state is still 0 below.
  OpenPage(panel, 1);
  const Handle label = CreateLabel(5, 5, 50, 20, "on SP2");
  ClosePage();
  const Handle outside = CreateLabel(310, 5, 50, 20, "outside");
  auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(panel));
  EXPECT_EQ(WidgetOf(label)->parentWidget(), tabs->widget(1));
  EXPECT_EQ(WidgetOf(outside)->parentWidget(), WidgetOf(panel)->parentWidget());
  EXPECT_EQ(GetState(panel), 0);
  SetState(panel, 2);
  EXPECT_EQ(GetState(panel), 2);
  EXPECT_THAT(Drain(), IsEmpty());
  // The tab bar is a widget of its own inside the QTabWidget, so the click goes to the bar, in the
  // bar's coordinates. It selects tab 0 while tab 2 is current, which makes it a real switch.
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    tabs->tabBar()->tabRect(0).center());
  EXPECT_EQ(GetState(panel), 0);
  EXPECT_THAT(Drain(), ElementsAre(Changed(panel)));
}

// A filled page has its controls on it before it is first painted, whether
// the user or the program selects it, and each page is filled only once.
TEST_F(ToolkitTest, PagesAreFilledOnceWhenFirstSelected) {
  const Handle panel = CreateTabPanel(0, 0, 300, 200);
  for (const char* tab : {"SP1", "SP2", "LINE"}) AppendItem(panel, tab);
  // Page 1 is selected before there is a filler, so SetPageFiller has to fill the current page
  // itself instead of waiting for the next switch.
  SetState(panel, 1);
  auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(panel));
  // For each page: how many controls it had when it was first painted.
  struct FirstPaint : QObject {
    std::map<QObject*, int> controls;
    // Only the first paint of a page is recorded, since later paints would hide a page that was
    // first shown empty. Returning false passes the event on, so watching does not keep the page
    // from being painted.
    bool eventFilter(QObject* page, QEvent* event) override {
      if (event->type() == QEvent::Paint && !controls.contains(page)) {
        controls[page] = int(page->findChildren<QWidget*>().size());
      }
      return false;
    }
  } firstPaint;
  // The filters go on before the filler is set, so that a page painted before its controls exist
  // would be recorded with a count of 0.
  for (int k = 0; k < tabs->count(); ++k) tabs->widget(k)->installEventFilter(&firstPaint);
  std::vector<int> filled;
  // The filler creates its label without calling OpenPage: the page has to be open while the
  // filler runs and closed again afterwards. The label made just after this call checks the
  // closing, and the count of one widget per page at the end checks the opening. The filler refers
  // to a local vector, so it may not run after the test body.
  SetPageFiller(panel, [&filled](int index) {
    filled.push_back(index);
    CreateLabel(5, 5, 50, 20, "page " + std::to_string(index));
  });
  const Handle outside = CreateLabel(310, 5, 50, 20, "outside");
  EXPECT_THAT(filled, ElementsAre(1));
  EXPECT_EQ(WidgetOf(outside)->parentWidget(), WidgetOf(panel)->parentWidget())
      << "no page stays open";
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    tabs->tabBar()->tabRect(0).center());
  EXPECT_THAT(Drain(), ElementsAre(Changed(panel)));
  // Page 2 is new and gets filled, page 1 was filled at the start, and the click after these goes
  // back to page 0, which the first click filled. The fill order therefore ends as 1, 0, 2,
  // although the selections were 1, 0, 2, 1, 0.
  SetState(panel, 2);
  SetState(panel, 1);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    tabs->tabBar()->tabRect(0).center());
  Drain();
  EXPECT_THAT(filled, ElementsAre(1, 0, 2));
  for (int k = 0; k < tabs->count(); ++k) {
    EXPECT_EQ(tabs->widget(k)->findChildren<QWidget*>().size(), 1) << k;
    // A page that is selected and left again at once may never be painted, so a missing entry is
    // accepted here. A page that was painted must have had its label by then.
    if (firstPaint.controls.contains(tabs->widget(k))) {
      EXPECT_EQ(firstPaint.controls[tabs->widget(k)], 1) << k;
    }
  }
  EXPECT_TRUE(firstPaint.controls.contains(tabs->widget(0)))
      << "the page the user chose was painted";
}

TEST_F(ToolkitTest, DigitsOnlyFieldRefusesOtherKeysAndProgramTextIsNotReported) {
  const Handle digits = CreateTextField(10, 10, 80, 20, "", true);
  const Handle any = CreateTextField(10, 40, 80, 20, "", false);
  // Of the five keys the digits field takes 1, 2 and 3 and drops the letter and the space. A
  // refused key reports nothing, so there is one change for each character that got in: three for
  // each field.
  QTest::keyClicks(WidgetOf(digits), "1a2 3");
  QTest::keyClicks(WidgetOf(any), "a|b");
  EXPECT_EQ(GetText(digits), "123");
  EXPECT_EQ(GetText(any), "a|b");
  EXPECT_THAT(Drain(), ElementsAre(Changed(digits), Changed(digits), Changed(digits), Changed(any),
                                   Changed(any), Changed(any)));
  // This replaces "123" by a different text, so the empty list below shows that even a real change
  // goes unreported when the program makes it.
  SetText(digits, "555");
  EXPECT_EQ(GetText(digits), "555");
  EXPECT_THAT(Drain(), IsEmpty());
}

TEST_F(ToolkitTest, FieldLosesTheFocusToAnotherControlAndToClearFocusButNotToAPopup) {
  const Handle first = CreateTextField(10, 10, 80, 20, "", true);
  const Handle second = CreateTextField(10, 40, 80, 20, "", true);
  // Gaining the focus is not an event. The first click therefore queues nothing, and the second
  // queues only the loss of the field that was left.
  ClickOn(first);
  ClickOn(second);
  EXPECT_THAT(Drain(), ElementsAre(LostFocus(first)));

  // A menu opening over the field takes the focus only for a moment.
  QMenu popup;
  popup.addAction("item");
  // A popup is placed in screen coordinates, hence the mapping. The short wait runs the event
  // loop, so that the focus changes caused by the menu have a chance to arrive before it closes.
  popup.popup(WidgetOf(second)->mapToGlobal(QPoint(0, 0)));
  QTest::qWait(1);
  popup.close();
  EXPECT_THAT(Drain(), IsEmpty());

  // Clearing the focus is reported like a move to another control, even though the program does
  // it. The second call finds no field to take the focus from and must stay silent, or the program
  // would handle the same loss twice.
  ClearFocus();
  EXPECT_THAT(Drain(), ElementsAre(LostFocus(second)));
  EXPECT_FALSE(WidgetOf(second)->hasFocus());
  ClearFocus();
  EXPECT_THAT(Drain(), IsEmpty()) << "a field loses the focus once";
}

TEST_F(ToolkitTest, AnotherWindowTakingTheFocusIsNoLostFocusButClearFocusStillIs) {
  const Handle field = CreateTextField(10, 10, 80, 20, "", true);
  ClickOn(field);
  QWidget other;
  other.show();
  // Activating the other window takes Qt's focus from the field, but the user has not left the
  // field within its own window, so nothing is reported yet.
  QApplication::setActiveWindow(&other);
  EXPECT_THAT(Drain(), IsEmpty());
  // The field no longer has Qt's focus at this point, and its loss is still owed. ClearFocus must
  // therefore remember the field and not rely on Qt's current focus widget alone.
  ClearFocus();
  EXPECT_THAT(Drain(), ElementsAre(LostFocus(field)));
}

TEST_F(ToolkitTest, FreedControlsAreDeadWithTheirQueuedEventsAndHandlesAreNotReused) {
  const Handle container = CreateContainer(0, 0, 200, 100);
  const Handle box = CreateCheckBox(5, 5, 80, 20, "AA", false);
  const Handle field = CreateTextField(5, 30, 80, 20, "", false);
  // CreateContainer leaves the container open, so the box and the field land in it until this
  // call; the next check box goes outside and has to survive the Free below.
  CloseContainer();
  const Handle after = CreateCheckBox(250, 5, 80, 20, "PH1", false);
  EXPECT_EQ(WidgetOf(box)->parentWidget(), WidgetOf(container));
  EXPECT_NE(WidgetOf(after)->parentWidget(), WidgetOf(container));
  ClickOn(field);
  QTest::keyClicks(WidgetOf(field), "x");
  ClickOn(box);  // queues the field's lost focus and the click
  // Three events are waiting here: the typed character, the field's lost focus and the box's
  // change. Freeing the container frees the controls in it as well, and the queued events of all
  // of them must go, or the program would receive handles that are no longer live.
  Free(container);
  EXPECT_FALSE(IsLive(container));
  EXPECT_FALSE(IsLive(box));
  EXPECT_FALSE(IsLive(field));
  EXPECT_TRUE(IsLive(after));
  EXPECT_THAT(Drain(), IsEmpty());
  EXPECT_EQ(GetText(box), "");
  SetState(box, 1);  // a dead handle is harmless
  const Handle fresh = CreateLabel(0, 0, 10, 10, "x");
  // Handles only grow, so an old handle kept by the program cannot come to mean a newer control.
  EXPECT_GT(fresh, after);
  EXPECT_EQ(HandleOf(WidgetOf(fresh)), fresh);
}

// The reading order puts each parent's controls at the end of its children,
// in order, as raising every one would; controls that end the children in
// order already are not raised, so they are not repainted for it.
TEST_F(ToolkitTest, TheReadingOrderRaisesOnlyWhatIsOutOfOrder) {
  const Handle a = CreateLabel(10, 10, 40, 20, "a");
  const Handle b = CreateLabel(60, 10, 40, 20, "b");
  const Handle c = CreateLabel(110, 10, 40, 20, "c");
  const Handle d = CreateLabel(160, 10, 40, 20, "d");
  struct Raises : QObject {
    std::vector<const QObject*> raised;
    // QWidget::raise sends ZOrderChange to the widget when it really moves, so this list holds the
    // raised controls in the order they were raised.
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::ZOrderChange) raised.push_back(object);
      return false;
    }
  } raises;
  for (Handle control : {a, b, c, d}) WidgetOf(control)->installEventFilter(&raises);
  // Compares the last children of the parent with the order and ignores children in front of them:
  // with five children and four handles, order[0] is compared with children[1]. The order may not
  // be empty, and its handles must share a parent. The size check keeps the index from going
  // negative.
  const auto ends = [](std::vector<Handle> order) {
    const QObjectList& children = WidgetOf(order.front())->parentWidget()->children();
    if (children.size() < qsizetype(order.size())) return false;
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (children[children.size() - qsizetype(order.size()) + qsizetype(k)] != WidgetOf(order[k]))
        return false;
    }
    return true;
  };
  SetReadingOrder({a, b, c, d});
  EXPECT_TRUE(ends({a, b, c, d}));
  EXPECT_THAT(raises.raised, IsEmpty()) << "created in order";
  // From a, b, c, d the start a, c is already in order, but b stands before c. Raising b gives a,
  // c, d, b, which puts d in front of b, so d has to be raised too.
  SetReadingOrder({a, c, b, d});
  EXPECT_TRUE(ends({a, c, b, d}));
  EXPECT_THAT(raises.raised, ElementsAre(WidgetOf(b), WidgetOf(d)));
  raises.raised.clear();
  // From a, c, b, d only d can stay. Raising a, c and b in turn gives c, b, d, a, then b, d, a, c,
  // then d, a, c, b.
  SetReadingOrder({d, a, c, b});
  EXPECT_TRUE(ends({d, a, c, b}));
  EXPECT_THAT(raises.raised, ElementsAre(WidgetOf(a), WidgetOf(c), WidgetOf(b)));
}

TEST_F(ToolkitTest, ClosingTheWindowIsReportedAndLeftToTheProgram) {
  // The close request only becomes an event; the window stays visible until the program itself
  // calls CloseWindow, which TearDown does here.
  MainWindowWidget()->close();
  EXPECT_THAT(Drain(), ElementsAre("close"));
  ASSERT_NE(MainWindowWidget(), nullptr);
  EXPECT_TRUE(MainWindowWidget()->isVisible());
}

TEST_F(ToolkitTest, MenuItemsReportTheirNumbers) {
  AddMenuTitle("File");
  AddMenuItem(4, "Exit");
  AddMenuSeparator();
  AddMenuItem(2, "R&D");
  const QList<QAction*> actions = MainWindowWidget()->findChildren<QMenu*>().first()->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), "R&&D") << "an ampersand is shown, not a mnemonic";
  // The entries are triggered against their order in the menu, and the numbers differ from the
  // positions. The events must therefore carry the number given to AddMenuItem, in the order of
  // triggering.
  actions[2]->trigger();
  actions[0]->trigger();
  EXPECT_THAT(Drain(), ElementsAre("menu 2", "menu 4"));
}

TEST(FileDialogFilters, PatternPairsBecomeQtFiltersAndStarDotStarMeansEveryFile) {
  EXPECT_EQ(QtFileFilters("XML (*.xml)|*.xml|All files (*.*)|*.*"), "XML (*.xml);;All files (*)");
  EXPECT_EQ(QtFileFilters("Configuration (*.cfg)|*.cfg|All files (*.*)|*.*"),
            "Configuration (*.cfg);;All files (*)");
  // Each label is followed by its patterns: semicolons become spaces, and pairs are joined by
  // ";;". "A|*.a;*.b" gives "A (*.a *.b)", while a label that already ends in its pattern, as in
  // the cases above, does not get it twice. As a wildcard *.* misses names without a dot, hence
  // the plain *.
  EXPECT_EQ(QtFileFilters("A|*.a;*.b|B|*.*"), "A (*.a *.b);;B (*)");
  EXPECT_EQ(QtFileFilters(""), "All files (*)");
}

// Runs the action on the modal dialog once it is open.
void WhenModalOpens(std::function<void(QWidget*)> action) {
  // A modal call blocks its caller, so the action has to be scheduled before the dialog is opened;
  // the dialog's own event loop then runs the timer. The action must close the dialog, or the call
  // never returns. It may refer to the caller's locals, which live until then.
  QTimer::singleShot(0, [action] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    action(dialog);
  });
}

TEST_F(ToolkitTest, MessageBoxesShowTheirTitleTextAndButtonsWithoutIcon) {
  struct Case {
    Buttons buttons;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton pressed;  // NoButton: Escape
    Answer answer;
  };
  const std::vector<Case> cases = {
      {Buttons::Ok, QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
      {Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Answer::Yes},
      {Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, Answer::No},
      {Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       QMessageBox::No, Answer::No},
      {Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       QMessageBox::NoButton, Answer::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.pressed));
    WhenModalOpens([&c](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Information");
      EXPECT_EQ(box->text(), "        Configuration file\n\n   Ok?");
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      EXPECT_EQ(box->standardButtons(), c.shown);
      // Escape gives the mildest answer the buttons offer: No where there is only Yes and No, and
      // Cancel where that button exists.
      if (c.pressed == QMessageBox::NoButton) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        box->button(c.pressed)->click();
      }
    });
    EXPECT_EQ(ShowMessage("Information", "        Configuration file\n\n   Ok?", c.buttons),
              c.answer);
  }
}

// The detail names a file in the file system's encoding; it shows below
// the unchanged text, without a click, and never as markup.
TEST_F(ToolkitTest, MessageBoxesShowTheirDetailBelowTheText) {
  // The name holds UTF-8 bytes and a pair of tags. Qt's automatic text detection could take the
  // tags for markup and hide them, so the label's format is checked as well as its text.
  const std::string detail =
      "/home/ann/B\xc3\xbcro/<b>plan\xc3\xa9</b>.cfg\nNo such file or directory";
  WhenModalOpens([&detail](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "       Unable to open Configuration file");
    EXPECT_EQ(box->informativeText(), QString::fromUtf8(detail));
    // Qt itself gives the label this object name, so the lookup depends on how QMessageBox is
    // built inside; the assertion below makes a change there visible.
    auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(ShowMessage("Error", "       Unable to open Configuration file", Buttons::Ok, detail),
            Answer::Ok);
}

// A folder and a file named beyond ASCII: the dialog opens in that folder
// and hands back the chosen path as the file system's bytes.
TEST_F(ToolkitTest, FileDialogsKeepNamesBeyondAscii) {
  QTemporaryDir dir;
  const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/B\xc3\xbcro";
  ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(folder)));
  const std::string proposed = folder + "/routelark.cfg";
  const std::string chosen = folder + "/plan\xc3\xa9.cfg";
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "open");
    WhenModalOpens([&folder](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->directory().absolutePath(), QString::fromUtf8(folder));
      EXPECT_EQ(dialog->selectedFiles(),
                QStringList({QString::fromUtf8(folder) + "/routelark.cfg"}));
      dialog->selectFile(QString::fromUtf8("plan\xc3\xa9.cfg"));
      // accept is protected in QFileDialog but public in QDialog. The cast makes the call
      // possible, and since accept is virtual, QFileDialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();
    });
    const std::string patterns = "Configuration (*.cfg)|*.cfg|All files (*.*)|*.*";
    // Neither the proposed nor the chosen file is ever created, only the folder, so both dialogs
    // have to work with names that do not exist yet.
    EXPECT_EQ(save ? SaveFileDialog("Export Configuration", proposed, patterns)
                   : OpenFileDialog("Import Configuration", proposed, patterns),
              chosen);
  }
}

TEST_F(ToolkitTest, FileDialogsProposeTheNameWithTheFirstPatternAndAskNothingMore) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string existing = folder + "/routelark.xml";
  // Creates an empty file, so that saving under this name meets an existing file and would bring
  // up Qt's overwrite question if it were on.
  QFile(QString::fromStdString(existing)).open(QIODevice::WriteOnly);
  struct Case {
    bool save;
    std::string proposed;
    bool accept;
    std::string result;
  };
  const std::vector<Case> cases = {
      {true, existing, true, existing},  // no overwrite question of its own
      {false, folder + "/missing.cfg", true,
       folder + "/missing.cfg"},  // open takes a name that is not there
      {true, existing, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    WhenModalOpens([&c, &folder](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Output XML File");
      EXPECT_EQ(dialog->nameFilters(), QStringList({"XML (*.xml)", "All files (*)"}));
      EXPECT_EQ(dialog->selectedNameFilter(), "XML (*.xml)");
      EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder);
      EXPECT_EQ(dialog->acceptMode(), c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      if (c.accept) {
        static_cast<QDialog*>(dialog)->accept();
      } else {
        dialog->reject();
      }
      // A dialog that is still visible has not taken the answer. Rejecting it lets the blocked
      // call return, so the case fails instead of hanging.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog asked something more";
        dialog->reject();
      }
    });
    const std::string patterns = "XML (*.xml)|*.xml|All files (*.*)|*.*";
    const std::string chosen = c.save ? SaveFileDialog("Output XML File", c.proposed, patterns)
                                      : OpenFileDialog("Output XML File", c.proposed, patterns);
    // A cancelled dialog gives an empty string, even though a name was proposed.
    EXPECT_EQ(chosen, c.result);
  }
}

}  // namespace
}  // namespace routelark::ui
