// SPDX-License-Identifier: Apache-2.0
// Preview Output and Test Dialing for screen readers, the keyboard and the
// eye: windows of their own with every control named, closed by Escape or
// Ctrl+W, meanings coloured from the palette at 4.5:1 in light and dark
// schemes, and long lines wrapped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/ui/accessible_tree.h"
#include "tests/ui/palettes.h"
#include "tests/ui/tools/tool_window_fixture.h"
#include "ui/a11y/contrast.h"
#include "ui/tools/meaning_colours.h"
#include "ui/tools/rule_builder_window.h"

namespace routelark::ui::testing {
namespace {

using ::testing::StartsWith;

class ToolWindowAccessTest : public ToolWindowTest {
 protected:
  QString NameOf(QWidget* window, const char* object) const {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(In<QWidget>(window, object));
    return view ? view->text(QAccessible::Name) : QString();
  }
  // Whether some line of the view is drawn on more than one screen line.
  static bool SomeLineWraps(QPlainTextEdit* view) {
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
      if (block.layout() && block.layout()->lineCount() > 1) return true;
    }
    return false;
  }
};

TEST_F(ToolWindowAccessTest, BothAreWindowsToScreenReadersWithEveryControlAndViewNamed) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  OpenTester();
  ClickOn("SP1.UserRulesEnable");
  TypeKeys("SP1.UserRules", "933|!1900xxxxxxx|*69|<02>xxxxxxxx|02xxxxxxxx|[2-9]11");
  ChooseTool("Rule Builder");
  auto* builder =
      dynamic_cast<RuleBuilderWindow*>(ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder));
  ASSERT_NE(builder, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !builder->Weighing(); }));
  const struct {
    QWidget* window;
    const char* title;
    std::vector<const char*> views;
  } kWindows[] = {
      {ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder),
       "Rule Builder",
       {"builderTrunk", "addKind", "row1.kind", "row1.number", "row1.digits", "row1.example",
        "row1.proof", "row5.text"}},
      {PreviewWindowWidget(), "Preview Output", {"listing", "findings", "ruleFindings"}},
      {Tester(),
       "Test Dialing",
       {"outboundOutcome", "outboundDetails", "inboundOutcome", "inboundDetails"}},
  };
  for (const auto& [window, title, views] : kWindows) {
    SCOPED_TRACE(title);
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::Window);
    EXPECT_EQ(shown->text(QAccessible::Name).toStdString(), title);
    // Every page of the window, selected before it is walked.
    auto* tabs = window->findChild<QTabWidget*>();
    for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
      if (tabs) tabs->setCurrentIndex(page);
      const std::vector<AccessibleControl> controls = ShownControls(window);
      EXPECT_GE(controls.size(), 3u);
      EXPECT_EQ(Unnamed(controls), "");
      EXPECT_EQ(SharedNames(controls), "");
    }
    for (const char* view : views) EXPECT_FALSE(NameOf(window, view).isEmpty()) << view;
  }
}

// What the Rule Builder's lines say reaches a screen reader: a row's test
// calls and the builder's status each read as the line itself, also as text.
TEST_F(ToolWindowAccessTest, TheRuleBuildersTestCallsAndStatusReadAsWhatTheySay) {
  StartWithDefaults(Model::OBi202);
  ChooseTool("Rule Builder");
  auto* builder =
      dynamic_cast<RuleBuilderWindow*>(ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder));
  ASSERT_NE(builder, nullptr);
  auto said = [&](const char* object) {
    QAccessibleInterface* line =
        QAccessible::queryAccessibleInterface(In<QWidget>(builder, object));
    if (!line) return std::string("no interface");
    QAccessibleTextInterface* text = line->textInterface();
    const QString name = line->text(QAccessible::Name);
    EXPECT_EQ((text ? text->text(0, -1) : QString("no text")).toStdString(), name.toStdString())
        << object;
    return name.toStdString();
  };
  EXPECT_EQ(said("builderStatus"), "No user rules on SP1: add one below.");
  In<QComboBox>(builder, "addKind")->setCurrentIndex(0);
  QTest::mouseClick(In<QPushButton>(builder, "addRule"), Qt::LeftButton);
  Process();
  // Until the edits pause the new row says that its calls are on their way.
  EXPECT_EQ(said("row1.proof"), "Testing rule 1's calls...");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !builder->Weighing(); }));
  EXPECT_EQ(said("row1.proof"),
            "\u2713 PH1: 933 goes over SP1 as 933, at once\n"
            "\u2713 PH2: 933 goes over SP1 as 933, at once");
  EXPECT_EQ(In<QWidget>(builder, "row1.proof")->accessibleDescription().toStdString(),
            "Rule 1 test calls");
}

TEST_F(ToolWindowAccessTest, EscapeAndCtrlWCloseEitherWindow) {
  StartWithDefaults(Model::OBi110);
  const struct {
    const char* key;
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
  } kKeys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier},
               {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
  for (const auto& [key, code, modifiers] : kKeys) {
    for (bool preview : {true, false}) {
      SCOPED_TRACE(std::string(key) + (preview ? " in Preview Output" : " in Test Dialing"));
      preview ? OpenPreview() : OpenTester();
      QWidget* window = preview ? PreviewWindowWidget() : Tester();
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, code,
                      modifiers);
      Process();
      EXPECT_FALSE(window->isVisible());
      EXPECT_FALSE(state.QuitRequested);
      ASSERT_NE(MainWindowWidget(), nullptr);
      EXPECT_TRUE(MainWindowWidget()->isVisible());
    }
  }
}

TEST_F(ToolWindowAccessTest, CtrlTabSwitchesTheTestTabsFromEveryControlOfTestDialing) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Tester()));
  auto* tabs = In<QTabWidget>(Tester(), "testTabs");
  ASSERT_NE(tabs, nullptr);
  for (const char* control : {"keys", "outboundDetails", "planSource", "openPlanFile"}) {
    SCOPED_TRACE(control);
    tabs->setCurrentIndex(0);
    QWidget* widget = In<QWidget>(Tester(), control);
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 2) << "round from the first to the last";
  }
}

// Each scheme is put on while the windows are open: the colours follow it.
TEST_F(ToolWindowAccessTest, ColoursWithAMeaningReachFourAndAHalfToOneInLightAndDarkSchemes) {
  StartWithDefaults(Model::OBi110);
  ClickOn("SP1.ForkCallsToEnable");  // forking asked for, no number: a warning
  ClickOn("SP1.UserRulesEnable");
  TypeKeys("SP1.UserRules", "(12");  // a rule that does not read: a finding
  OpenPreview();
  OpenTester();
  for (const NamedPalette& scheme : kSchemes) {
    SCOPED_TRACE(scheme.name);
    ApplicationPalette palette(scheme.make());
    Process();
    // The warnings at the end of the listing, on the listing's background.
    QPlainTextEdit* listing = Listing();
    const QColor base = listing->palette().color(QPalette::Base);
    QTextBlock warnings = listing->document()->lastBlock();
    while (warnings.isValid() && warnings.text() != "Warnings:") warnings = warnings.previous();
    ASSERT_TRUE(warnings.isValid());
    for (QTextBlock line = warnings; line.isValid() && !line.text().isEmpty(); line = line.next()) {
      const QColor colour = line.begin().fragment().charFormat().foreground().color();
      EXPECT_GE(ContrastRatio(colour, base), 4.5) << line.text().toStdString();
    }
    // The findings of the dial-plan check, on the list's background.
    auto* findings = In<QListWidget>(PreviewWindowWidget(), "findings");
    ASSERT_GE(findings->count(), 1);
    EXPECT_GE(ContrastRatio(findings->item(0)->foreground().color(),
                            findings->palette().color(QPalette::Base)),
              4.5);
    // The rules that never win or wait, on the list's background.
    auto* rules = In<QListWidget>(PreviewWindowWidget(), "ruleFindings");
    ASSERT_GE(rules->count(), 1);
    EXPECT_GE(ContrastRatio(MeaningColour(Meaning::Advice, rules->palette()),
                            rules->palette().color(QPalette::Base)),
              4.5);
    // Test Dialing's outcomes, reached and not, on the tab page they stand
    // on, as drawn: beside the end of the outcome's line.
    auto* tabs = In<QTabWidget>(Tester(), "testTabs");
    tabs->setCurrentIndex(0);
    for (const char* keys : {"**9123456789", "**7"}) {
      TypeInTester("keys", keys);
      auto* outcome = In<QLabel>(Tester(), "outboundOutcome");
      const QImage page = tabs->grab().toImage();
      const QColor behind = page.pixelColor(outcome->mapTo(tabs, QPoint(outcome->width() - 2, 1)));
      EXPECT_GE(ContrastRatio(outcome->palette().color(QPalette::WindowText), behind), 4.5)
          << keys << ": " << outcome->text().toStdString();
    }
  }
}

TEST_F(ToolWindowAccessTest, LongLinesWrapInTestDialingAndOnRequestInThePreview) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  Tester()->resize(380, Tester()->height());
  TypeInTester("keys", "**9123456789");
  auto* details = In<QPlainTextEdit>(Tester(), "outboundDetails");
  QApplication::processEvents();
  EXPECT_TRUE(SomeLineWraps(details));
  EXPECT_EQ(details->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to the side";

  OpenPreview();
  auto* wrap = In<QCheckBox>(PreviewWindowWidget(), "wrapLines");
  ASSERT_NE(wrap, nullptr);
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(wrap);
  EXPECT_EQ(shown->role(), QAccessible::CheckBox);
  EXPECT_THAT(shown->text(QAccessible::Name).toStdString(), StartsWith("Wrap"));
  EXPECT_EQ(wrap->nextInFocusChain(), In<QWidget>(PreviewWindowWidget(), "copyListing"))
      << "Tab goes left to right";
  QApplication::processEvents();
  EXPECT_FALSE(SomeLineWraps(Listing()));
  QTest::mouseClick(wrap, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(shown->state().checked);
  EXPECT_TRUE(SomeLineWraps(Listing()));
  QTest::mouseClick(wrap, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(SomeLineWraps(Listing()));
}

// A screen reader meets Preview Output's views from the top down, as they
// stand, the listing first.
TEST_F(ToolWindowAccessTest, PreviewOutputReadsFromTheListingDown) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  std::vector<std::string> order;
  for (const AccessibleControl& control : ShownControls(PreviewWindowWidget())) {
    if (!control.object.empty()) order.push_back(control.object);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"listing", "findings", "ruleFindings", "wrapLines",
                                             "copyListing"}));
}

// Each control of a tool window is named by what it is, as the form's are,
// not by a caption with its colon ("Keys:").
TEST_F(ToolWindowAccessTest, ToolWindowControlsAreNamedWithoutTheirCaptionsColons) {
  StartWithDefaults(Model::OBi110);
  ClickOn("SP1.UserRulesEnable");
  TypeKeys("SP1.UserRules", "933|xx.");
  OpenPreview();
  OpenTester();
  ChooseTool("Rule Builder");
  for (QWidget* window :
       {PreviewWindowWidget(), Tester(), ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder)}) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    auto* tabs = window->findChild<QTabWidget*>();
    for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
      if (tabs) tabs->setCurrentIndex(page);
      for (const AccessibleControl& control : ShownControls(window)) {
        EXPECT_FALSE(control.name.trimmed().endsWith(':'))
            << control.object << ": " << control.name.toStdString();
      }
    }
  }
}

// From the keyboard alone: Alt and its caption's letter reach each list of
// Preview Output.
TEST_F(ToolWindowAccessTest, PreviewOutputsListsHaveKeysOfTheirOwn) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  QWidget* preview = PreviewWindowWidget();
  QApplication::setActiveWindow(preview);
  ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
  for (const auto& [key, control] :
       {std::pair{Qt::Key_D, "findings"}, std::pair{Qt::Key_R, "ruleFindings"}}) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    EXPECT_TRUE(In<QWidget>(preview, control)->hasFocus()) << control;
  }
}

}  // namespace
}  // namespace routelark::ui::testing
