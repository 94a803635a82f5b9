// SPDX-License-Identifier: Apache-2.0
// Test Dialing's All Calls tab and the plan files it tests, driven through
// the main window's loop: the routing table follows the form, marks the
// calls that go nowhere, and a plan file opened in the window replaces the
// form's plan until the user picks the form again.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "generate/run.h"
#include "model/defaults.h"
#include "tests/ui/tools/tool_window_fixture.h"
#include "ui/tools/dial_tester_window.h"

namespace routelark::ui::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kCallsTab = 2;
constexpr Timestamp kWhen{2013, 8, 5, 14, 5, 9, 1};

class AllCallsTest : public ToolWindowTest {
 protected:
  DialTesterWindow* Window() const { return dynamic_cast<DialTesterWindow*>(Tester()); }
  QTableWidget* Table() const { return In<QTableWidget>(Tester(), "callsTable"); }
  void ShowCallsTab() {
    In<QTabWidget>(Tester(), "testTabs")->setCurrentIndex(kCallsTab);
    Process();
  }
  // The row of a kind of call, -1 when the table has none.
  int RowOf(const char* kind) const {
    QTableWidget* table = Table();
    for (int r = 0; table && r < table->rowCount(); ++r) {
      if (table->item(r, 0)->text() == kind) return r;
    }
    return -1;
  }
  std::string Cell(const char* kind, int port) const {
    const int row = RowOf(kind);
    if (row < 0) return "(no row)";
    return Table()->item(row, 2 + port)->text().toStdString();
  }
  std::string Header() const {
    std::string header;
    for (int c = 0; c < Table()->columnCount(); ++c) {
      header += (c ? "|" : "") + Table()->horizontalHeaderItem(c)->text().toStdString();
    }
    return header;
  }
  // The Open Plan File button, pressed from the keyboard; the window's file
  // dialog answers with `path`.
  void OpenPlanFile(const std::string& path) {
    const QString answer = QString::fromStdString(path);
    Window()->SetFileChooser([answer](QWidget*) { return answer; });
    QPushButton* open = In<QPushButton>(Tester(), "openPlanFile");
    open->setFocus();
    QTest::keyClick(open, Qt::Key_Space);
    Process();
  }
  QComboBox* Source() const { return In<QComboBox>(Tester(), "planSource"); }
};

TEST_F(AllCallsTest, TheTableFollowsTheFormAndIsBuiltOnlyWhenItChanged) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->CallsTableBuilds(), 0);  // not before its tab shows
  ShowCallsTab();
  EXPECT_EQ(Window()->CallsTableBuilds(), 1);
  EXPECT_EQ(Header(), "Call|Keys|PH1");
  EXPECT_EQ(Cell("**1 + number", 0), "SP1 Service 14085550123");
  EXPECT_THAT(Cell("10-digit number", 0), StartsWith("PSTN Line 4085550123"));
  EXPECT_EQ(TesterText("callsAreaCode"),
            "Numbers use the area code 408 (assumed: the plan names none).");

  PickOn("PH1.PrimaryLine", "SP1");
  EXPECT_THAT(Cell("10-digit number", 0), StartsWith("SP1 Service 14085550123"));
  const int built = Window()->CallsTableBuilds();
  EXPECT_EQ(built, 2);

  // Keys typed on the other tab, and events that change nothing, leave it be.
  In<QTabWidget>(Tester(), "testTabs")->setCurrentIndex(0);
  TypeInTester("keys", "**114085551234");
  ShowCallsTab();
  Process();
  EXPECT_EQ(Window()->CallsTableBuilds(), built);
}

TEST_F(AllCallsTest, CallsThatGoNowhereAreMarkedInTextAndTint) {
  StartWithDefaults(Model::OBi202);  // no 911 on these defaults
  OpenTester();
  ShowCallsTab();
  const int row = RowOf("911 emergency");
  ASSERT_GE(row, 0);
  QTableWidgetItem* failed = Table()->item(row, 2);
  EXPECT_THAT(failed->text().toStdString(), StartsWith("\u2717 "));
  EXPECT_THAT(failed->data(Qt::AccessibleTextRole).toString().toStdString(),
              StartsWith("Not placed. "));
  QTableWidgetItem* reached = Table()->item(RowOf("**1 + number"), 2);
  EXPECT_NE(failed->background().color(), reached->background().color());
  EXPECT_NE(failed->background().color(), Table()->palette().color(QPalette::Base));

  // Selecting a cell shows its whole answer below the table.
  Table()->setCurrentCell(RowOf("# alone"), 3);
  EXPECT_THAT(TesterText("callDetails"), StartsWith("PH2, # alone, keys #:\nSteps:"));
  EXPECT_THAT(TesterText("callDetails"), HasSubstr("Goes to: PHONE Port 1 (ph1)"));
}

TEST_F(AllCallsTest, APlanFileReplacesTheFormsPlanUntilTheFormIsPickedAgain) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  const std::string xml = PathIn("obi202.xml");
  WriteFile(xml, GenerateOutputBytes(DefaultConfiguration(Model::OBi202), "XML", kWhen).bytes);
  OpenPlanFile(xml);
  EXPECT_EQ(Source()->currentText().toStdString(), "File: obi202.xml");
  EXPECT_EQ(TesterText("planNote"), "Testing the plan in obi202.xml; the form is not followed.");
  EXPECT_EQ(In<QComboBox>(Tester(), "dialer")->count(), 3);  // PH1, PH2, Auto Attendant
  TypeInTester("keys", "**114085551234");
  EXPECT_EQ(TesterText("outboundOutcome"), "Goes to SP1 Service, number 14085551234");

  ClickOn("PH1.SP1Enable");  // the form changes; the file's plan stays
  EXPECT_EQ(TesterText("outboundOutcome"), "Goes to SP1 Service, number 14085551234");

  Source()->setFocus();
  QTest::keyClick(Source(), Qt::Key_Up);  // back to the form's plan
  Process();
  EXPECT_EQ(Source()->currentIndex(), 0);
  EXPECT_EQ(In<QComboBox>(Tester(), "dialer")->count(), 2);
  EXPECT_EQ(TesterText("outboundOutcome"), "No call is placed.");  // SP1 is off in the form

  const std::string bad = PathIn("bad.xml");
  WriteFile(bad, "<ParameterList><O>");
  OpenPlanFile(bad);
  EXPECT_EQ(TesterText("planNote"), "Cannot read bad.xml: no element found at byte 18.");
  EXPECT_EQ(Source()->currentIndex(), 0);
}

// A pipe picked as the plan file would hold the window until someone wrote
// to it; it, a link to it and a folder are refused at once with the reason.
// A child runs it, stopped after a while should the window hang.
TEST_F(AllCallsTest, APlanFileThatIsNotARegularFileIsRefusedAtOnce) {
  InChildProcess([this] {
    alarm(20);
    StartWithDefaults(Model::OBi110);
    OpenTester();
    const std::string fifo = PathIn("pipe.xml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), PathIn("to-pipe.xml").c_str()), 0);
    ASSERT_EQ(mkdir(PathIn("folder.xml").c_str(), 0700), 0);
    for (const auto& [name, reason] : {std::pair{"pipe.xml", "Not a regular file"},
                                       std::pair{"to-pipe.xml", "Not a regular file"},
                                       std::pair{"folder.xml", "Is a directory"}}) {
      OpenPlanFile(PathIn(name));
      EXPECT_EQ(TesterText("planNote"), "Cannot open " + std::string(name) + ": " + reason + ".");
      EXPECT_EQ(Source()->currentIndex(), 0) << name << ": the form's plan stays under test";
    }
  });
}

TEST_F(AllCallsTest, NewControlsAreNamedAndReachedFromTheKeyboard) {
  StartWithDefaults(Model::OBi110);
  OpenTester();
  for (const char* name : {"planSource", "openPlanFile", "testTabs", "callsTable", "callDetails"}) {
    QWidget* control = In<QWidget>(Tester(), name);
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << name;
  }
  EXPECT_EQ(Source()->nextInFocusChain(), In<QWidget>(Tester(), "openPlanFile"));
}

// Hostile plan files: each is refused or read at once, the window stays
// as wide as it was, and a long or steering text from the file is quoted
// shortened, escaped and wrapped. A child runs it, stopped should it hang.
TEST_F(AllCallsTest, HostilePlanFilesAreRefusedOrReadAtOnce) {
  InChildProcess([this] {
    alarm(60);
    StartWithDefaults(Model::OBi110);
    OpenTester();
    const int width = Tester()->width();
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    WriteFile(PathIn("unclosed.xml"), deep);
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    WriteFile(PathIn("deep.xml"), deep);
    WriteFile(PathIn("amp.xml"), "<V>" + std::string(2000000, '&') + "</V>");
    std::string dense = "<r>";
    for (int i = 0; i < 1000000; ++i) dense += "<x/>";
    WriteFile(PathIn("dense.xml"), dense + "</r>");
    QFile big(QString::fromStdString(PathIn("big.xml")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(50) << 30));
    big.close();
    WriteFile(PathIn("long.xml"), "<ParameterList><O><N>SpeedDial.</N><P><N>\x1b]0;" +
                                      std::string(1000, 'n') + "</N><V/></P></O></ParameterList>");
    const std::pair<const char*, std::string> cases[] = {
        {"deep.xml", "Cannot read deep.xml: elements nested deeper than 1000 levels at byte 3000."},
        {"unclosed.xml",
         "Cannot read unclosed.xml: elements nested deeper than 1000 levels at byte 3000."},
        {"amp.xml", "Cannot read amp.xml: not well-formed (invalid token) at byte 4."},
        {"dense.xml",
         "Testing the plan in dense.xml; the form is not followed.\n"
         "The file lacks a phone port (VoiceService.1.X_FXS.1.)."},
        {"big.xml", "Cannot open big.xml: File too large."},
    };
    for (const auto& [name, note] : cases) {
      SCOPED_TRACE(name);
      OpenPlanFile(PathIn(name));
      EXPECT_EQ(TesterText("planNote"), note);
    }
    OpenPlanFile(PathIn("long.xml"));
    const std::string shown = TesterText("planNote");
    EXPECT_THAT(shown, HasSubstr("for \"\\x1b]0;nnnnn"));
    EXPECT_THAT(shown, HasSubstr("n... (504 more characters)\" (SpeedDial.)."));
    EXPECT_THAT(shown, HasSubstr("nnnn\u200bnnnn"));  // a place to wrap in the run
    EXPECT_EQ(Tester()->width(), width);
    EXPECT_LE(Tester()->minimumSizeHint().width(), width);
  });
}

}  // namespace
}  // namespace routelark::ui::testing
