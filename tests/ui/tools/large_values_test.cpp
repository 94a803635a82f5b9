// SPDX-License-Identifier: Apache-2.0
// Both tool windows over a value of megabytes, as an edited file may hold,
// driven through the main window's loop: each opens, switches, wraps and
// answers typed keys at once; a line or a quoted text of megabytes shows its
// start with a note of how much is left out, and Copy Listing still copies
// every byte.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <chrono>
#include <functional>

#include "generate/run.h"
#include "tests/ui/tools/tool_window_fixture.h"

namespace routelark::ui::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Long, yet short enough for the dial-plan model to read.
constexpr std::size_t kValueBytes = 90'000;
// Generous against a busy machine, and more so under the sanitizers, which
// read the value's label many times slower; each step took minutes when the
// windows laid out or copied the whole value.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kBoundSeconds = 10.0;
#else
constexpr double kBoundSeconds = 2.0;
#endif
constexpr std::size_t kShownBound = 200'000;  // characters a view holds at most here
constexpr int kCallsTab = 2;

class LargeValuesTest : public ToolWindowTest {
 protected:
  // SP1 User Rules naming a map whose label is very long: the preview
  // lists the value, the check finds the undefined map and quotes its label,
  // and every answer of Test Dialing on PH1 (whose map takes SP1's) says so.
  void StartWithHugeLabel() {
    Configuration config = DefaultConfiguration(Model::OBi110);
    config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
    config.trunkString(Trunk::SP1, TrunkString::UserRules) =
        "(M" + std::string(kValueBytes, 'a') + ")";
    StartWith(config);
  }

  // How long the work takes until the loop is idle and `window` has painted.
  double Seconds(const std::function<void()>& work, QWidget* (*window)()) {
    const auto start = std::chrono::steady_clock::now();
    work();
    if (QWidget* shown = window()) shown->repaint();
    Process();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  QTableWidget* Table() const { return In<QTableWidget>(Tester(), "callsTable"); }
};

std::string LongestLine(const std::string& bytes) {
  std::string longest;
  for (std::size_t at = 0, end = 0; at < bytes.size(); at = end + 2) {
    end = std::min(bytes.find("\r\n", at), bytes.size());
    if (end - at > longest.size()) longest = bytes.substr(at, end - at);
  }
  return longest;
}

// Whether a line of the listing is the start of `full` followed by
// "... (N more characters; Copy Listing copies them all)" with N the rest.
bool ShowsCut(const std::string& listing, const std::string& full) {
  const std::string note = " more characters; Copy Listing copies them all)";
  const std::size_t noteAt = listing.find(note);
  if (noteAt == std::string::npos) return false;
  const std::size_t lineStart = listing.rfind('\n', noteAt) + 1;  // npos + 1 is 0
  const std::size_t markAt = listing.rfind("... (", noteAt);
  if (markAt == std::string::npos || markAt < lineStart) return false;
  const std::string start = listing.substr(lineStart, markAt - lineStart);
  std::string rest = listing.substr(markAt + 5, noteAt - markAt - 5);
  std::erase(rest, ',');
  return full.starts_with(start) && start.size() > 1'000 &&
         start.size() + std::stoul(rest) == full.size() &&
         listing.compare(noteAt + note.size(), 1, "\n") == 0;
}

MATCHER(Cut, "shows the start of the label and how much is left out") {
  return arg.find("undefined map 'aaaa") != std::string::npos &&
         arg.find(" more characters") != std::string::npos && arg.size() < 2'000;
}

TEST_F(LargeValuesTest, ThePreviewShowsAVeryLongLineCutAndCopiesItWhole) {
  StartWithHugeLabel();
  EXPECT_LT(Seconds([this] { OpenPreview(); }, PreviewWindowWidget), kBoundSeconds) << "to open";

  const std::string shown = ListingText();
  EXPECT_LT(shown.size(), kShownBound);
  const std::string full = LongestLine(GenerateOutputBytes(state.config, "Text", {}).bytes);
  ASSERT_GT(full.size(), kValueBytes);
  EXPECT_TRUE(ShowsCut(shown, full))
      << "the listing shows the long line's start and how much more it has";
  EXPECT_THAT(Findings(),
              ElementsAre(AllOf(StartsWith("SP1 User Rules: undefined map 'aaaa"), Cut())));

  auto* wrap = In<QCheckBox>(PreviewWindowWidget(), "wrapLines");
  ASSERT_NE(wrap, nullptr);
  for (int k = 0; k < 2; ++k) {
    EXPECT_LT(Seconds([wrap] { QTest::mouseClick(wrap, Qt::LeftButton); }, PreviewWindowWidget),
              kBoundSeconds)
        << "to turn wrapping " << (wrap->isChecked() ? "on" : "off");
  }

  QGuiApplication::clipboard()->clear();
  QPushButton* copy = In<QPushButton>(PreviewWindowWidget(), "copyListing");
  ASSERT_NE(copy, nullptr);
  QTest::mouseClick(copy, Qt::LeftButton);
  const std::string copied = QGuiApplication::clipboard()->text().toLatin1().toStdString();
  EXPECT_GT(copied.size(), kValueBytes);
  EXPECT_TRUE(copied == GenerateOutputBytes(state.config, "Text", {}).bytes)
      << "Copy Listing copies every byte";

  // A change in the form reaches the open preview at once.
  EXPECT_LT(Seconds([this] { ClickOn("PH1.VG4Enable"); }, PreviewWindowWidget), kBoundSeconds);
  EXPECT_THAT(ListingText(), HasSubstr("Voice Gateway4 -> DigitMap: "));
}

TEST_F(LargeValuesTest, TestDialingAnswersOnEveryTabWithTheQuoteCut) {
  StartWithHugeLabel();
  EXPECT_LT(Seconds([this] { OpenTester(); }, DialTesterWindowWidget), kBoundSeconds) << "to open";

  for (const char* keys : {"1", "14"}) {
    EXPECT_LT(Seconds([&] { TypeInTester("keys", keys); }, DialTesterWindowWidget), kBoundSeconds)
        << keys;
  }
  EXPECT_EQ(TesterText("outboundOutcome"), "The dial plan cannot be read, see below.");
  EXPECT_THAT(TesterText("outboundDetails"),
              AllOf(StartsWith("Cannot read SP1 User Rules: undefined map"), Cut()));

  auto* tabs = In<QTabWidget>(Tester(), "testTabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_LT(Seconds([&] { tabs->setCurrentIndex(1); }, DialTesterWindowWidget), kBoundSeconds)
      << "Inbound Call";
  EXPECT_LT(Seconds([&] { TypeInTester("called", "5551234"); }, DialTesterWindowWidget),
            kBoundSeconds);

  EXPECT_LT(Seconds([&] { tabs->setCurrentIndex(kCallsTab); }, DialTesterWindowWidget),
            kBoundSeconds)
      << "All Calls";
  QTableWidget* table = Table();
  ASSERT_NE(table, nullptr);
  ASSERT_GT(table->rowCount(), 0);
  std::vector<std::string> cells;
  for (int r = 0; r < table->rowCount(); ++r)
    cells.push_back(table->item(r, 2)->text().toStdString());
  EXPECT_THAT(cells, Contains(Cut()));
  table->setCurrentCell(0, 2);
  Process();
  EXPECT_THAT(TesterText("callDetails"), Cut());

  // A change in the form reaches the open tester at once, the table included.
  EXPECT_LT(Seconds([this] { ClickOn("PH1.VG4Enable"); }, DialTesterWindowWidget), kBoundSeconds);
}

// A rule of megabytes is not read at all: both windows say so at once.
TEST_F(LargeValuesTest, ARuleOfMegabytesIsRefusedAtOnce) {
  Configuration config = DefaultConfiguration(Model::OBi110);
  config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable) = 1;
  config.trunkString(Trunk::SP1, TrunkString::UserRules) = std::string(2'000'000, '1');
  StartWith(config);
  EXPECT_LT(Seconds([this] { OpenPreview(); }, PreviewWindowWidget), kBoundSeconds) << "to open";
  EXPECT_THAT(Findings(),
              ElementsAre(StartsWith("SP1 User Rules: longer than the 100000 characters")));
  EXPECT_LT(Seconds([this] { OpenTester(); }, DialTesterWindowWidget), kBoundSeconds) << "to open";
  EXPECT_LT(Seconds([&] { TypeInTester("keys", "911"); }, DialTesterWindowWidget), kBoundSeconds);
  EXPECT_THAT(TesterText("outboundDetails"), StartsWith("Cannot read SP1 User Rules: longer than"));
}

}  // namespace
}  // namespace routelark::ui::testing
