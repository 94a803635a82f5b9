// SPDX-License-Identifier: Apache-2.0
// The Preview Output window, driven through the main window's loop: it
// shows what Output Text File would write for the form as it stands, after
// every handled event, with the warnings in colour and the dial-plan
// check's findings under it.
#include <gmock/gmock.h>

#include <climits>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "dialplan/checks/check_generation.h"
#include "generate/run.h"
#include "tests/ui/tools/tool_window_fixture.h"
#include "ui/tools/meaning_colours.h"
#include "ui/tools/preview_window.h"

// Frame rectangles in failure messages.
static void PrintTo(const QRect& rect, std::ostream* os) {
  *os << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace routelark::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* kUserRulesWarning =
    "User Rules requested (SP1) but user rules not specified: User Rules request ignored";

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::string WithCrLf(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

class PreviewTest : public ToolWindowTest {
 protected:
  // The rule findings once the preview has weighed the rules, a moment
  // after the last edit.
  std::vector<std::string> WeighedRules() const {
    auto* preview = dynamic_cast<PreviewWindow*>(PreviewWindowWidget());
    EXPECT_NE(preview, nullptr);
    if (preview) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->Weighing(); }));
    }
    return Findings("ruleFindings");
  }
  // What the preview must show for the form as it stands.
  std::string ExpectedListing() const {
    return WithoutCarriageReturns(GenerateOutputBytes(state.config, "Text", {}).bytes);
  }
  // The colour a line of the listing is drawn in.
  QColor LineColour(const std::string& line) const {
    QTextDocument* document = Listing()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      if (block.text().toStdString() == line)
        return block.begin().fragment().charFormat().foreground().color();
    }
    ADD_FAILURE() << "no line \"" << line << "\"";
    return {};
  }
};

TEST_F(PreviewTest, TickingATrunkOrTypingAUserRuleChangesThePreviewAtOnce) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  ASSERT_EQ(ListingText(), ExpectedListing());
  std::string before = ListingText();

  ClickOn("PH1.VG4Enable");
  EXPECT_NE(ListingText(), before);
  EXPECT_EQ(ListingText(), ExpectedListing());
  EXPECT_THAT(
      ListingText(),
      HasSubstr("\nVoice Services -> Gateways and Trunk Groups -> Voice Gateway4 -> DigitMap: "));

  ClickOn("SP1.UserRulesEnable");
  before = ListingText();
  TypeKeys("SP1.UserRules", "*7");
  EXPECT_EQ(state.config.trunkString(Trunk::SP1, TrunkString::UserRules), "*7");
  EXPECT_NE(ListingText(), before);
  EXPECT_EQ(ListingText(), ExpectedListing());
}

TEST_F(PreviewTest, AWarningShowsInColourWhileItsCauseLasts) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  EXPECT_THAT(ListingText(), Not(HasSubstr("Warnings:")));

  ClickOn("SP1.UserRulesEnable");  // rules asked for, none typed
  EXPECT_EQ(ListingText(), ExpectedListing());
  EXPECT_THAT(ListingText(),
              HasSubstr(std::string("\n\n\nWarnings:\n") + kUserRulesWarning + "\n"));
  const QColor plain = LineColour("Device: OBi110");
  const QColor warm = LineColour(kUserRulesWarning);
  EXPECT_NE(warm, plain);
  EXPECT_GT(warm.red(), warm.blue()) << "a warm colour";
  EXPECT_EQ(LineColour("Warnings:"), warm);

  TypeKeys("SP1.UserRules", "*7");
  EXPECT_THAT(ListingText(), Not(HasSubstr("Warnings:")));
  EXPECT_EQ(ListingText(), ExpectedListing());
}

// An edit of the form replaces only the lines it changed: the others are
// the very lines shown before (they keep their laid-out text), and the whole
// reads and is coloured as a listing set afresh would be.
TEST_F(PreviewTest, AnEditReplacesOnlyTheLinesItChanged) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  QTextDocument* document = Listing()->document();
  const auto mark = [&] {
    int n = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      block.setUserState(++n);
  };
  const auto expectAsSetAfresh = [&](int warnings) {
    EXPECT_EQ(ListingText(), ExpectedListing());
    const int first = warnings > 0 ? document->blockCount() - 1 - warnings - 1 : INT_MAX;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_EQ(format.hasProperty(QTextFormat::ForegroundBrush), block.blockNumber() >= first);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, block.blockNumber() == first);
      }
    }
  };
  mark();
  ClickOn("SP1.UserRulesEnable");  // a warning comes
  expectAsSetAfresh(1);
  EXPECT_EQ(document->firstBlock().userState(), 1);
  mark();
  const int blocks = document->blockCount();
  TypeKeys("SP1.UserRules", "*7");  // it goes, a rule comes
  expectAsSetAfresh(0);
  EXPECT_EQ(document->firstBlock().userState(), 1);
  // The last lines, which the rule changes nothing in, are those shown before.
  EXPECT_EQ(document->lastBlock().previous().userState(), blocks - 5);
}

// The preview against the real command: the same bytes, CR LF restored; the
// copy button gives them as written.
TEST_F(PreviewTest, ShowsAndCopiesExactlyWhatOutputTextFileWrites) {
  for (int model : {Model::OBi110, Model::OBi202}) {
    SCOPED_TRACE(DeviceNames[model]);
    StartWithDefaults(model);
    OpenPreview();
    ClickOn("SP1.UserRulesEnable");
    ClickOn("SP1.ForkCallsToEnable");
    const std::string path = PathIn(std::string(DeviceNames[model]) + ".txt");
    AnswerPath(path);
    Choose(MenuItem::OutputTextFile);
    const std::string written = ReadFile(path);
    ASSERT_THAT(written, HasSubstr("\r\nWarnings:\r\n"));
    EXPECT_EQ(WithCrLf(ListingText()), written);

    QGuiApplication::clipboard()->clear();
    QPushButton* copy = In<QPushButton>(PreviewWindowWidget(), "copyListing");
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toLatin1().toStdString(), written);
    Stop();
  }
}

TEST_F(PreviewTest, FindingsNameTheSettingTheyComeFrom) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  EXPECT_THAT(Findings(), ElementsAre("No findings"));

  ClickOn("SP1.UserRulesEnable");
  TypeKeys("SP1.UserRules", "(12");
  const std::vector<dialplan::PlanError> errors =
      dialplan::CheckGeneration(state.config, RunGeneration(state.config));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(Findings(), ElementsAre(errors[0].Text()));
  EXPECT_THAT(Findings()[0], StartsWith("SP1 User Rules: "));

  TypeKeys("SP1.UserRules", ")");
  EXPECT_THAT(Findings(), ElementsAre("No findings"));
}

// Rules that never win, typed into the form, show in a section of their own
// in a colour of their own, and go once the rule is mended.
TEST_F(PreviewTest, RulesThatNeverWinShowInTheirOwnSection) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  const std::vector<std::string> defaults = WeighedRules();
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_THAT(defaults[0], HasSubstr("`911`: 911 on PH1 waits 2 s"));

  ClickOn("SP1.UserRulesEnable");
  TypeKeys("SP1.UserRules", "[1]xxxxxxxxxx|1xxxxxxxxxx");
  std::vector<std::string> rules = WeighedRules();
  ASSERT_GE(rules.size(), 2u) << ::testing::PrintToString(rules);
  EXPECT_THAT(rules[0], StartsWith("SP1 User Rules: `[1]xxxxxxxxxx` never wins on PH1"))
      << ::testing::PrintToString(rules);
  EXPECT_THAT(Findings(), ElementsAre("No findings"));
  auto* list = In<QListWidget>(PreviewWindowWidget(), "ruleFindings");
  EXPECT_NE(list->item(0)->foreground().color(), MeaningColour(Meaning::Finding, list->palette()));
  EXPECT_EQ(list->item(0)->foreground().color(), MeaningColour(Meaning::Advice, list->palette()));

  // A map that does not read leaves the rules unweighed.
  TypeKeys("SP1.UserRules", "(");
  EXPECT_THAT(WeighedRules(), ElementsAre("Not weighed until every map reads"));
}

// The listing is set again only when the configuration changed: a change
// keeps the scroll position, an event that changes nothing keeps even a
// selection the user made to copy from.
TEST_F(PreviewTest, KeepsTheScrollPositionAndLeavesAnUnchangedListingAlone) {
  StartWithDefaults(Model::OBi202);
  OpenPreview();
  PreviewWindowWidget()->resize(400, 300);
  QScrollBar* bar = Listing()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 10);
  bar->setValue(bar->maximum() / 2);
  const int position = bar->value();

  ClickOn("PH1.SP4Enable");
  EXPECT_EQ(ListingText(), ExpectedListing());
  EXPECT_EQ(bar->value(), position);

  Listing()->selectAll();
  ASSERT_TRUE(Listing()->textCursor().hasSelection());
  SwitchTab(state.trunkPanel, 1);
  ASSERT_EQ(state.pages.SelectedTrunkPage, 1);
  EXPECT_TRUE(Listing()->textCursor().hasSelection());
  EXPECT_EQ(bar->value(), position);
}

TEST_F(PreviewTest, OneWindowOfItsOwnThatGoesWithTheMainOne) {
  StartWithDefaults(Model::OBi110);
  OpenPreview();
  QPointer<QWidget> preview = PreviewWindowWidget();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_TRUE(preview->isWindow());
  EXPECT_FALSE(preview->isModal());
  EXPECT_NE(preview->minimumSize(), preview->maximumSize()) << "resizable";
  EXPECT_EQ(preview->font().family().toStdString(), EmbeddedFontFamily());
  const QFontMetrics listingFont(Listing()->font());
  EXPECT_EQ(listingFont.horizontalAdvance('i'), listingFont.horizontalAdvance('W'))
      << "a monospace listing";
  EXPECT_TRUE(Listing()->isReadOnly());
  EXPECT_EQ(state.config, DefaultConfiguration(Model::OBi110));
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));

  // Closed by the user, it keeps no stale listing: chosen again, the same
  // window shows the form as it is now.
  preview->close();
  ClickOn("PH1.VG4Enable");
  OpenPreview();
  EXPECT_EQ(PreviewWindowWidget(), preview.data());
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(ListingText(), ExpectedListing());
  EXPECT_EQ(MainWindowWidget()
                ->findChildren<QWidget*>("PreviewWindow", Qt::FindDirectChildrenOnly)
                .size(),
            1);

  Answer(routelark::ui::Answer::No);  // the change prompt: do not export
  CloseByUser();
  EXPECT_TRUE(state.QuitRequested);
  Stop();
  EXPECT_TRUE(preview.isNull());
}

// A placement case: what is given (what is occupied, or a frame) and the
// frame rectangle expected.
struct PlacementCase {
  const char* name;
  QRect given;
  QRect expected;
};

// Where a tool window opens: beside what is on screen, never off it.
TEST(ToolWindowPlacement, BesideTheMainWindowAndOnTheScreen) {
  const QRect screen(0, 0, 1600, 900);
  const QSize frame(600, 700);
  constexpr int kNarrowest = 400;
  const std::vector<PlacementCase> cases = {
      {"RightWhenThereIsRoom", QRect(100, 50, 500, 760), QRect(608, 50, 600, 700)},
      {"LeftWhenTheRightIsFull", QRect(900, 50, 500, 760), QRect(292, 50, 600, 700)},
      {"NarrowedToTheWiderSide", QRect(560, 50, 500, 760), QRect(0, 50, 552, 700)},
      {"NarrowedOnTheRightWhenItIsWider", QRect(500, 50, 500, 760), QRect(1008, 50, 592, 700)},
      {"OverTheMainWindowWhenNoSideIsWideEnough", QRect(400, 50, 800, 760),
       QRect(1000, 50, 600, 700)},
      {"RaisedToKeepTheBottomOnScreen", QRect(100, 400, 500, 400), QRect(608, 200, 600, 700)},
      {"NotAboveTheScreen", QRect(100, -30, 500, 400), QRect(608, 0, 600, 700)},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(PlaceBeside(c.given, frame, screen, kNarrowest), c.expected) << c.name;
  }
  EXPECT_EQ(PlaceBeside(QRect(0, 0, 100, 100), QSize(800, 1000), QRect(0, 0, 640, 480), kNarrowest),
            QRect(108, 0, 532, 480))
      << "larger than the screen: as high as the screen and narrowed";
}

// Once framed, a window whose frame runs past the screen comes back inside
// it: moved where there is room, cut down only where it is larger.
TEST(ToolWindowPlacement, AFramedWindowIsKeptOnTheScreen) {
  const QRect screen(0, 20, 800, 480);  // a panel above
  const std::vector<PlacementCase> cases = {
      {"InsideStaysPut", QRect(100, 40, 600, 400), QRect(100, 40, 600, 400)},
      {"BottomPastIsRaised", QRect(100, 120, 600, 402), QRect(100, 98, 600, 402)},
      {"TallerThanTheScreenIsCutDown", QRect(100, 20, 600, 482), QRect(100, 20, 600, 480)},
      {"AboveIsLowered", QRect(100, 0, 600, 400), QRect(100, 20, 600, 400)},
      {"RightPastIsMovedLeft", QRect(300, 40, 600, 400), QRect(200, 40, 600, 400)},
      {"LeftPastIsMovedRight", QRect(-5, 40, 600, 400), QRect(0, 40, 600, 400)},
      {"WiderThanTheScreenIsNarrowed", QRect(10, 40, 900, 400), QRect(0, 40, 800, 400)},
  };
  for (const PlacementCase& c : cases)
    EXPECT_EQ(KeptOnScreen(c.given, screen), c.expected) << c.name;
}

}  // namespace
}  // namespace routelark::ui::testing
