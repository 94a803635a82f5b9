// SPDX-License-Identifier: Apache-2.0
// Text fields through the real widget: a text of any length is held whole
// and an edit changes exactly what the user changed; a digits-only field
// takes typed digits whatever it holds and refuses anything else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <string>

#include "tests/ui/same_text.h"
#include "ui/toolkit/toolkit.h"

namespace routelark::ui {
namespace {

using testing::Same;

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenWindow("Text fields", 400, 100);
    ShowWindow();
    QApplication::setActiveWindow(MainWindowWidget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindowWidget()));
  }
  void TearDown() override { CloseWindow(); }

  // The events queued so far, dropped; whether any reported a change.
  static bool ReportedChange(Handle field) {
    bool changed = false;
    for (Event event = PollEvent(); event.kind != EventKind::None; event = PollEvent()) {
      changed |= event.control == field && event.type == ControlEventType::Changed;
    }
    return changed;
  }

  static QLineEdit* Edit(Handle field) { return qobject_cast<QLineEdit*>(WidgetOf(field)); }
  static void ClickInto(Handle field) {
    QTest::mouseClick(Edit(field), Qt::LeftButton, Qt::NoModifier, Edit(field)->rect().center());
  }
  static void Key(Handle field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(Edit(field), key, modifiers);
  }
  static void Keys(Handle field, const char* text) {
    QTest::keyClicks(Edit(field), QString::fromLatin1(text));
  }
};

// Every character differs from its neighbours, so a change at the wrong
// place shows.
std::string Varied(std::size_t length) {
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) text += char('a' + (i * 7 + i / 26) % 26);
  return text;
}

// Past the 32,767 characters that Qt keeps by default, and far past the
// length up to which a field hands its whole text to the line edit.
class LongTextTest : public TextFieldTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LongTextTest, IsHeldWholeAndEditedExactly) {
  const std::string text = Varied(GetParam());
  const Handle field = CreateTextField(10, 10, 200, 20, text, false);
  EXPECT_TRUE(Same(GetText(field), text));

  ClickInto(field);
  Key(field, Qt::Key_End);
  Key(field, Qt::Key_Backspace);
  EXPECT_TRUE(ReportedChange(field));
  std::string expected = text.substr(0, text.size() - 1);
  EXPECT_TRUE(Same(GetText(field), expected));

  Key(field, Qt::Key_Home);
  Keys(field, "Q");
  expected.insert(0, "Q");
  EXPECT_TRUE(Same(GetText(field), expected));

  // Far enough along that a long text's shown stretch has to move on.
  Key(field, Qt::Key_Right, Qt::NoModifier, 13000);
  Keys(field, "Z");
  expected.insert(13001, "Z");
  EXPECT_TRUE(Same(GetText(field), expected));
  Key(field, Qt::Key_Left, Qt::NoModifier, 9000);
  Key(field, Qt::Key_Delete);
  expected.erase(4002, 1);
  EXPECT_TRUE(Same(GetText(field), expected));

  // Selections to either end, copied and deleted whole.
  Key(field, Qt::Key_End, Qt::ShiftModifier);
  Key(field, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Same(QApplication::clipboard()->text().toStdString(), expected.substr(4002)));
  Key(field, Qt::Key_Delete);
  expected.erase(4002);
  EXPECT_TRUE(Same(GetText(field), expected));
  EXPECT_TRUE(ReportedChange(field));

  SetText(field, text);
  EXPECT_FALSE(ReportedChange(field));
  EXPECT_TRUE(Same(GetText(field), text));
  Key(field, Qt::Key_A, Qt::ControlModifier);
  Keys(field, "7");
  EXPECT_EQ(GetText(field), "7");
  EXPECT_TRUE(ReportedChange(field));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongTextTest, ::testing::Values(40000, 200000));

// The field's own menu works on the whole text too.
TEST_F(TextFieldTest, TheMenuSelectsAndDeletesTheWholeLongText) {
  const Handle field = CreateTextField(10, 10, 200, 20, Varied(200000), false);
  ClickInto(field);
  const auto choose = [field](const char* action) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, Edit(field)->rect().center(),
                            Edit(field)->mapToGlobal(Edit(field)->rect().center()));
    QApplication::sendEvent(Edit(field), &event);
    QMenu* menu = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* candidate = qobject_cast<QMenu*>(widget); candidate && candidate->isVisible())
        menu = candidate;
    }
    ASSERT_NE(menu, nullptr);
    auto* item = menu->findChild<QAction*>(action);
    ASSERT_NE(item, nullptr) << action;
    ASSERT_TRUE(item->isEnabled()) << action;
    item->trigger();
    menu->close();
  };
  choose("select-all");
  choose("edit-delete");
  EXPECT_TRUE(Same(GetText(field), ""));
  EXPECT_TRUE(ReportedChange(field));
}

// A paste can make a short text long; it is held whole all the same.
TEST_F(TextFieldTest, APasteMakesAShortTextLong) {
  const std::string pasted = Varied(300000);
  const Handle field = CreateTextField(10, 10, 200, 20, "12", false);
  QApplication::clipboard()->setText(QString::fromLatin1(pasted.data(), qsizetype(pasted.size())));
  ClickInto(field);
  Key(field, Qt::Key_End);
  Key(field, Qt::Key_V, Qt::ControlModifier);
  Key(field, Qt::Key_Home);
  Keys(field, "0");
  EXPECT_TRUE(Same(GetText(field), "012" + pasted));
}

struct DigitsCase {
  const char* name;
  const char* held;    // what a file put into the field
  const char* typed;   // keys typed at the end, one by one
  const char* pasted;  // then pasted at the end, if not empty
  const char* expected;
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }

class DigitsOnlyTest : public TextFieldTest, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(DigitsOnlyTest, TakesDigitsWhateverItHolds) {
  const DigitsCase& c = GetParam();
  const Handle field = CreateTextField(10, 10, 200, 20, c.held, true);
  ClickInto(field);
  Key(field, Qt::Key_End);
  Keys(field, c.typed);
  if (*c.pasted) {
    QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    Key(field, Qt::Key_V, Qt::ControlModifier);
  }
  EXPECT_EQ(GetText(field), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, DigitsOnlyTest,
                         ::testing::Values(DigitsCase{"DigitsAfterALetter", "4x", "9", "", "4x9"},
                                           DigitsCase{"LettersRefused", "4x", "a9-b", "", "4x9"},
                                           DigitsCase{"DigitsPasted", "x", "", "123", "x123"},
                                           DigitsCase{"MixedPasteRefused", "x", "1", "2a", "x1"},
                                           DigitsCase{"EmptyField", "", "5z5", "", "55"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An undo may bring back a letter the user deleted; what is typed after it
// is judged as before.
TEST_F(TextFieldTest, AfterAnUndoLettersAreStillRefused) {
  const Handle field = CreateTextField(10, 10, 200, 20, "4x", true);
  ClickInto(field);
  Key(field, Qt::Key_End);
  Key(field, Qt::Key_Backspace);
  ASSERT_EQ(GetText(field), "4");
  Key(field, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(GetText(field), "4x");
  Keys(field, "a1b");
  EXPECT_EQ(GetText(field), "4x1");
}

}  // namespace
}  // namespace routelark::ui
