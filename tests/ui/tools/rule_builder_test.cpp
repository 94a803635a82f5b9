// SPDX-License-Identifier: Apache-2.0
// The Rule Builder, driven through its real widgets and the main window's
// loop: each kind of row added, edited and removed writes the User Rules it
// should into the form, as typing would; rows follow edits made in the
// form; opening and closing it on any file changes nothing.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
#include <map>
#include <optional>

#include "dialplan/questions/rule_rows.h"
#include "model/config_file.h"
#include "tests/ui/accessible_tree.h"
#include "tests/ui/tools/tool_window_fixture.h"
#include "ui/form/main_window.h"
#include "ui/tools/rule_builder_window.h"

namespace routelark::ui::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class RuleBuilderTest : public ToolWindowTest {
 protected:
  RuleBuilderWindow* Builder() const {
    return dynamic_cast<RuleBuilderWindow*>(
        ToolWindowWidget(MainWindowWidget(), Tool::RuleBuilder));
  }
  void OpenBuilder(int trunk) {
    ChooseTool("Rule Builder");
    ASSERT_NE(Builder(), nullptr);
    QComboBox* picker = In<QComboBox>(Builder(), "builderTrunk");
    const int at = picker->findText(QString::fromLatin1(TrunkNames[trunk].data()));
    ASSERT_GE(at, 0);
    picker->setCurrentIndex(at);
    emit picker->activated(at);
    Settle();
  }
  // Runs the loop until the builder's edits are in the form.
  void Settle() {
    Process();
    for (int k = 0; k < 200 && Builder() && Builder()->Writing(); ++k) {
      QTest::qWait(1);
      Process();
    }
    ASSERT_FALSE(Builder() && Builder()->Writing());
  }
  void AddRule(const char* kind) {
    QComboBox* kinds = In<QComboBox>(Builder(), "addKind");
    kinds->setCurrentIndex(kinds->findText(kind));
    QTest::mouseClick(In<QPushButton>(Builder(), "addRule"), Qt::LeftButton);
    Settle();
  }
  void TypeInRow(const char* field, const char* keys) {
    QLineEdit* edit = In<QLineEdit>(Builder(), field);
    edit->setFocus();
    QTest::keyClicks(edit, keys);
    Settle();
  }
  std::string Rules(int trunk) const {
    return state.config.trunkString(trunk, TrunkString::UserRules);
  }
  // Each row as shown: its kind and its fields that are shown, with their
  // values and accessible names.
  std::vector<std::string> RowsShown() const {
    std::vector<std::string> rows;
    for (int row = 1; QWidget* frame = Builder()->findChild<QWidget*>("row" + QString::number(row));
         ++row) {
      std::string shown = In<QComboBox>(frame, ("row" + std::to_string(row) + ".kind").c_str())
                              ->accessibleName()
                              .toStdString();
      for (QWidget* control : frame->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(frame)) continue;
        shown += " | " + control->objectName().toStdString() + " " +
                 control->accessibleName().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
          shown += "=" + edit->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(control))
          shown += "=" + label->text().toStdString();
        if (auto* box = qobject_cast<QCheckBox*>(control))
          shown += box->isChecked() ? "=on" : "=off";
        if (auto* digits = qobject_cast<QSpinBox*>(control))
          shown += "=" + std::to_string(digits->value());
      }
      rows.push_back(shown);
    }
    return rows;
  }
  // A row's test calls once they follow the last edit.
  std::string Proof(int row) const {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Builder()->Weighing(); }));
    return In<QLabel>(Builder(), ("row" + std::to_string(row) + ".proof").c_str())
        ->text()
        .toStdString();
  }
};

TEST_F(RuleBuilderTest, SendingOverAnotherTrunkWritesBothTrunksAsTyping) {
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP2);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  AddRule("Send over this trunk");
  EXPECT_EQ(Rules(Trunk::SP2), "933S0");
  EXPECT_EQ(Rules(Trunk::SP1), "<:**2>933S0");
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP2, TrunkFlag::UserRulesEnable), 1);
  EXPECT_EQ(state.config.trunkFlag(Trunk::SP1, TrunkFlag::UserRulesEnable), 1);
  EXPECT_FALSE(IsUnchanged(state.config, state.snapshot));
  EXPECT_THAT(Proof(1), HasSubstr("\u2713 PH1: 933 goes over SP2 as 933, at once"));
  EXPECT_THAT(Proof(1), HasSubstr("\u2713 PH2: 933 goes over SP2 as 933, at once"));

  // Edited: the number and the digits after it.
  TypeInRow("row1.number", "4");
  EXPECT_EQ(Rules(Trunk::SP2), "9334S0");
  EXPECT_EQ(Rules(Trunk::SP1), "<:**2>9334S0");
  QSpinBox* digits = In<QSpinBox>(Builder(), "row1.digits");
  digits->setFocus();
  QTest::keyClick(digits, Qt::Key_Up);
  Settle();
  EXPECT_EQ(Rules(Trunk::SP2), "9334xS0");
  EXPECT_EQ(Rules(Trunk::SP1), "<:**2>9334xS0");

  // Removed: both rules go.
  QTest::mouseClick(In<QPushButton>(Builder(), "row1.remove"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Rules(Trunk::SP2), "");
  EXPECT_EQ(Rules(Trunk::SP1), "");
  EXPECT_NE(Builder()->focusWidget(), nullptr);
}

// The builder's edits are the form's own: Undo takes them back.
TEST_F(RuleBuilderTest, UndoTakesBackWhatTheBuilderWrote) {
  StartWithDefaults(Model::OBi202);
  const Configuration before = state.config;
  OpenBuilder(Trunk::SP2);
  AddRule("Send over this trunk");
  ASSERT_EQ(Rules(Trunk::SP1), "<:**2>933S0");
  for (int k = 0; k < 8 && state.config != before; ++k) Choose(MenuItem::Undo);
  EXPECT_EQ(state.config, before);
  EXPECT_TRUE(IsUnchanged(state.config, state.snapshot));
  // The rows follow the form back.
  EXPECT_EQ(Builder()->findChild<QWidget*>("row1"), nullptr);
}

// One edit of the rows is one step of the form, however many trunks it
// writes; typing on in one field of a row stays that step.
TEST_F(RuleBuilderTest, EachEditOfTheRowsIsOneStepOfTheFormAcrossTrunks) {
  StartWithDefaults(Model::OBi202);
  const Configuration before = state.config;
  OpenBuilder(Trunk::SP2);
  AddRule("Send over this trunk");
  const Configuration added = state.config;
  ASSERT_EQ(Rules(Trunk::SP1), "<:**2>933S0");
  Choose(MenuItem::Undo);
  EXPECT_EQ(state.config, before) << "the ticks and both trunks' rules in one step";
  Choose(MenuItem::Redo);
  EXPECT_EQ(state.config, added);

  // Both keys at once, the second while the form still switches to SP1's
  // page for the first: each reaches both trunks.
  TypeInRow("row1.number", "45");
  ASSERT_EQ(Rules(Trunk::SP2), "93345S0");
  ASSERT_EQ(Rules(Trunk::SP1), "<:**2>93345S0");
  Choose(MenuItem::Undo);
  EXPECT_EQ(state.config, added) << "both keys over both trunks in one step";
  EXPECT_EQ(In<QLineEdit>(Builder(), "row1.number")->text(), "933");

  // An edit of another field is a step of its own.
  TypeInRow("row1.number", "4");
  QSpinBox* digits = In<QSpinBox>(Builder(), "row1.digits");
  digits->setFocus();
  QTest::keyClick(digits, Qt::Key_Up);
  Settle();
  ASSERT_EQ(Rules(Trunk::SP2), "9334xS0");
  Choose(MenuItem::Undo);
  EXPECT_EQ(Rules(Trunk::SP2), "9334S0");
  EXPECT_EQ(Rules(Trunk::SP1), "<:**2>9334S0");
}

// Ctrl+Z in a field of a rule is the form's Undo, whose steps hold the
// builder's edits, and the row follows; in the example number, the
// builder's own, it takes back the typing there and leaves the form alone.
TEST_F(RuleBuilderTest, CtrlZInARowIsTheFormsUndoExceptInTheExampleNumber) {
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP2);
  AddRule("Send over this trunk");
  QApplication::setActiveWindow(Builder());
  ASSERT_TRUE(QTest::qWaitForWindowActive(Builder()));
  TypeInRow("row1.number", "4");
  const Configuration typed = state.config;
  Choose(MenuItem::Undo);
  const Configuration undone = state.config;
  ASSERT_NE(undone, typed);
  Choose(MenuItem::Redo);
  ASSERT_EQ(state.config, typed);
  QLineEdit* number = In<QLineEdit>(Builder(), "row1.number");
  number->setFocus();
  QTest::keyClick(number, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(state.config, undone);
  EXPECT_EQ(In<QLineEdit>(Builder(), "row1.number")->text().toStdString(),
            dialplan::ReadRows(Rules(Trunk::SP2)).front().number);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  EXPECT_EQ(state.config, typed);

  TypeInRow("row1.example", "93345");
  QLineEdit* example = In<QLineEdit>(Builder(), "row1.example");
  QTest::keyClick(example, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(example->text(), "");
  EXPECT_EQ(state.config, typed);
  EXPECT_TRUE(example->hasFocus());
}

// The button beside a trunk's User Rules opens the builder on that trunk,
// from the mouse or from the keyboard.
TEST_F(RuleBuilderTest, TheButtonBesideUserRulesOpensTheBuilderOnItsTrunk) {
  StartWithDefaults(Model::OBi202);
  ShowPageOf("SP2.RuleBuilder");
  ClickOn("SP2.RuleBuilder");
  ASSERT_NE(Builder(), nullptr);
  EXPECT_TRUE(Builder()->isVisible());
  EXPECT_EQ(Builder()->Trunk(), Trunk::SP2);
  Builder()->close();
  ShowPageOf("SP3.RuleBuilder");
  PressSpace(Named("SP3.RuleBuilder"));
  EXPECT_TRUE(Builder()->isVisible());
  EXPECT_EQ(Builder()->Trunk(), Trunk::SP3);
  EXPECT_EQ(In<QComboBox>(Builder(), "builderTrunk")->currentText(), "SP3");
}

TEST_F(RuleBuilderTest, EachKindWritesItsRuleAndItsTestCallsPass) {
  const struct {
    const char* kind;
    const char* rules;
    const char* proof;
  } kKinds[] = {
      {"Send over this trunk", "933S0", "\u2713 PH1: 933 goes over SP1 as 933, at once"},
      {"Bar", "!1900xxxxxxx", "\u2713 PH1: 19005551234 is barred"},
      {"Star code", "*67xxxxxxx.", "\u2713 PH1: *674155550123 goes over SP1 as *674155550123"},
      {"Add a prefix", "<02>xxxxxxxx|02xxxxxxxx",
       "\u2713 PH1: 55512345 goes over SP1 as 0255512345"},
      {"Replace a prefix", "<0:61>xxxxxxxxx|61xxxxxxxxx",
       "\u2713 PH1: 0555123456 goes over SP1 as 61555123456"},
      {"Dial at once", "<112:000>S0", "\u2713 PH1: 112 goes over SP1 as 000, at once"},
      {"As written", "xxxxxxx", "PH1: 0000000 goes to SP1 Service"},
  };
  for (const auto& [kind, rules, proof] : kKinds) {
    SCOPED_TRACE(kind);
    StartWithDefaults(Model::OBi202);
    OpenBuilder(Trunk::SP1);
    AddRule(kind);
    EXPECT_EQ(Rules(Trunk::SP1), rules);
    EXPECT_THAT(Proof(1), HasSubstr(proof));
    QTest::mouseClick(In<QPushButton>(Builder(), "row1.remove"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Rules(Trunk::SP1), "");
    Stop();
  }
}

// Tab walks each kind of row as the eye reads it, row by row and left to
// right, the Remove button at the top right included; a screen reader meets
// the row's controls in that same order.
TEST_F(RuleBuilderTest, TabAndAScreenReaderGoThroughEveryKindOfRowInReadingOrder) {
  const struct {
    const char* kind;
    std::vector<std::string> order;
  } kKinds[] = {
      {"Send over this trunk", {"kind", "remove", "number", "digits", "flag", "example"}},
      {"Bar", {"kind", "remove", "number", "digits", "flag", "example"}},
      {"Star code", {"kind", "remove", "number", "flag", "example"}},
      {"Add a prefix", {"kind", "remove", "number", "digits", "example"}},
      {"Replace a prefix", {"kind", "remove", "number", "digits", "other", "example"}},
      {"Dial at once", {"kind", "remove", "number", "other", "example"}},
      {"As written", {"kind", "remove", "text", "example"}},
  };
  const auto field = [](const QWidget* control) {
    return control->objectName().section('.', 1).toStdString();
  };
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP1);
  QApplication::setActiveWindow(Builder());
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    const auto& [kind, order] = kKinds[k];
    SCOPED_TRACE(kind);
    AddRule(kind);
    const std::string row = "row" + std::to_string(k + 1);
    QWidget* frame = In<QWidget>(Builder(), row.c_str());
    ASSERT_NE(frame, nullptr);
    // As Tab walks it, from the row's first control until it leaves the row.
    QWidget* first = In<QWidget>(frame, (row + ".kind").c_str());
    first->setFocus(Qt::TabFocusReason);
    Process();
    ASSERT_EQ(QApplication::focusWidget(), first);
    std::vector<std::string> walked;
    for (QWidget* at = first; at && frame->isAncestorOf(at) && walked.size() < 20;
         at = QApplication::focusWidget()) {
      walked.push_back(field(at));
      QTest::keyClick(at, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, order) << "Tab";
    // As the eye reads it on the screen: middles less than 8 pixels apart
    // share a line.
    std::vector<QWidget*> shown;
    for (QWidget* control : frame->findChildren<QWidget*>()) {
      if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus) &&
          control->objectName().startsWith(QString::fromStdString(row + ".")))
        shown.push_back(control);
    }
    const auto middle = [&](const QWidget* w) { return w->mapTo(frame, w->rect().center()).y(); };
    std::stable_sort(shown.begin(), shown.end(),
                     [&](QWidget* a, QWidget* b) { return middle(a) < middle(b); });
    std::map<QWidget*, int> line;
    for (std::size_t i = 0, top = 0; i < shown.size(); ++i) {
      if (middle(shown[i]) - middle(shown[top]) >= 8) top = i;
      line[shown[i]] = int(top);
    }
    std::stable_sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) {
      return line[a] != line[b] ? line[a] < line[b]
                                : a->mapTo(frame, QPoint()).x() < b->mapTo(frame, QPoint()).x();
    });
    std::vector<std::string> seen;
    for (const QWidget* control : shown) seen.push_back(field(control));
    EXPECT_EQ(seen, order) << "on the screen";
    // As a screen reader meets it.
    std::vector<std::string> read;
    for (const AccessibleControl& control : ShownControls(frame)) {
      // The parts of a control (a spin box's field) are read as the control.
      if (control.object.starts_with(row + "."))
        read.push_back(control.object.substr(row.size() + 1));
    }
    EXPECT_EQ(read, order) << "by a screen reader";
  }
}

// Rows of every kind, so of every width of fields: their Remove buttons
// stand in one column.
// Rows of every kind, and more than nine of them, lay out on the same
// columns: the kind drop-downs, the fields and the Remove buttons of all rows
// start and end alike.
TEST_F(RuleBuilderTest, EveryRowLinesUpItsKindFieldsAndButtons) {
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP1);
  QComboBox* kinds = In<QComboBox>(Builder(), "addKind");
  for (int k = 0; k < 10; ++k) AddRule(kinds->itemText(k % kinds->count()).toLatin1().constData());
  Process();
  QWidget* pane = In<QScrollArea>(Builder(), "builderRows")->widget();
  for (const char* control : {"kind", "remove", "example", "number"}) {
    SCOPED_TRACE(control);
    std::optional<QRect> first;
    for (int k = 1; k <= 10; ++k) {
      const std::string name = "row" + std::to_string(k) + "." + control;
      auto* widget = In<QWidget>(Builder(), name.c_str());
      ASSERT_NE(widget, nullptr);
      if (!widget->isVisibleTo(Builder())) continue;  // a rule as written has no number
      const QRect at(widget->mapTo(pane, QPoint()), widget->size());
      if (!first) first = at;
      EXPECT_EQ(at.left(), first->left()) << name;
      EXPECT_EQ(at.right(), first->right()) << name;
    }
  }
}

// A rule as written shows the number its test calls dial as its example,
// as every other kind does.
TEST_F(RuleBuilderTest, ARuleAsWrittenShowsTheNumberItsTestCallsDial) {
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP1);
  AddRule("As written");
  const std::string proof = Proof(1);
  const std::string example =
      In<QLineEdit>(Builder(), "row1.example")->placeholderText().toStdString();
  ASSERT_FALSE(example.empty());
  EXPECT_THAT(proof, HasSubstr(example));
}

// A rule that does not read: the row's line says so as a sentence.
TEST_F(RuleBuilderTest, ARuleThatDoesNotReadIsToldAsASentence) {
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP1);
  AddRule("As written");
  TypeInRow("row1.text", "(");
  EXPECT_EQ(Rules(Trunk::SP1), "xxxxxxx(");
  EXPECT_THAT(Proof(1), ::testing::StartsWith("\u2717 The plan does not read: SP1 User Rules"));
}

TEST_F(RuleBuilderTest, ABarOfAnyLengthAndAKindChangedOnARow) {
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP1);
  AddRule("Bar");
  QCheckBox* anyLength = In<QCheckBox>(Builder(), "row1.flag");
  QTest::mouseClick(anyLength, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Rules(Trunk::SP1), "!1900S0");
  EXPECT_THAT(Proof(1), HasSubstr("\u2713 PH1: 19005551234 is barred"));
  // Another kind on the same row; as written keeps the rule.
  QComboBox* kind = In<QComboBox>(Builder(), "row1.kind");
  kind->setCurrentIndex(kind->findText("As written"));
  emit kind->activated(kind->currentIndex());
  Settle();
  EXPECT_EQ(Rules(Trunk::SP1), "!1900S0");
  EXPECT_EQ(In<QLineEdit>(Builder(), "row1.text")->text(), "!1900S0");
  EXPECT_THAT(kind->accessibleName().toStdString(),
              HasSubstr("Rule 1 kind: As written (choices: "));
}

// Keys typed quickly, while the form still takes in the builder's last edit,
// reach the field where they are typed: the form's loop leaves the builder's
// focus alone. Each key goes, as the window system sends it, to whatever
// has the focus when it is delivered.
TEST_F(RuleBuilderTest, KeysTypedWhileTheFormTakesAnEditAreKept) {
  StartWithDefaults(Model::OBi110);
  OpenBuilder(Trunk::SP1);
  AddRule("Send over this trunk");
  QLineEdit* number = In<QLineEdit>(Builder(), "row1.number");
  QApplication::setActiveWindow(Builder());
  number->setFocus();
  number->end(false);
  Process();
  ASSERT_EQ(QApplication::focusWidget(), number);
  QTest::keyClick(number, Qt::Key_4);
  for (const char key : std::string("5678")) {
    QMetaObject::invokeMethod(
        Builder(),
        [this, key] {
          QWidget* focused = QApplication::focusWidget();
          QTest::keyClick(focused ? focused : Builder(), key);
        },
        Qt::QueuedConnection);
  }
  Settle();
  EXPECT_EQ(number->text().toStdString(), "93345678");
  EXPECT_EQ(QApplication::focusWidget(), number);
  EXPECT_EQ(Rules(Trunk::SP1), "93345678S0");
}

// With a large desktop font the builder is never narrower than its rows:
// none is cut at the window's edge or needs scrolling sideways.
TEST_F(RuleBuilderTest, ALargeFontGivesRowsTheirWholeWidth) {
  const QFont usual = QApplication::font();
  QFont large = usual;
  large.setPointSizeF(usual.pointSizeF() * 16 / 11);
  QApplication::setFont(large);
  StartWithDefaults(Model::OBi202);
  OpenBuilder(Trunk::SP1);
  for (const char* kind : {"Send over this trunk", "Bar", "Replace a prefix"}) AddRule(kind);
  // As narrow as it would be placed beside a wide form on a small screen.
  Builder()->resize(380, Builder()->height());
  Process();
  auto* rows = In<QScrollArea>(Builder(), "builderRows");
  EXPECT_EQ(rows->horizontalScrollBar()->maximum(), 0);
  EXPECT_GE(rows->viewport()->width(), rows->widget()->minimumSizeHint().width());
  Stop();
  QApplication::setFont(usual);
}

TEST_F(RuleBuilderTest, RowsFollowTheForm) {
  StartWithDefaults(Model::OBi202);
  ClickOn("SP1.UserRulesEnable");
  OpenBuilder(Trunk::SP1);
  EXPECT_EQ(Builder()->findChild<QWidget*>("row1"), nullptr);
  TypeKeys("SP1.UserRules", "*69|[2-9]11");
  Process();
  EXPECT_EQ(In<QComboBox>(Builder(), "row1.kind")->currentText(), "Star code");
  EXPECT_EQ(In<QComboBox>(Builder(), "row2.kind")->currentText(), "As written");
  EXPECT_EQ(In<QLineEdit>(Builder(), "row2.text")->text(), "[2-9]11");
}

// Rows that stay while the form's text changes keep their controls, and
// show what a builder opened afresh on the same text shows.
TEST_F(RuleBuilderTest, RowsThatStayKeepTheirControlsAndShowWhatAFreshBuilderShows) {
  StartWithDefaults(Model::OBi202);
  ClickOn("SP1.UserRulesEnable");
  OpenBuilder(Trunk::SP1);
  TypeKeys("SP1.UserRules", "*69|[2-9]11");
  Process();
  const QComboBox* firstKind = In<QComboBox>(Builder(), "row1.kind");
  TypeKeys("SP1.UserRules", "|1900xxxxxxx|0");
  Process();
  EXPECT_EQ(In<QComboBox>(Builder(), "row1.kind"), firstKind);
  // The second rule turns into another kind; the last goes again.
  for (const char* edit : {"row2", "row4"}) {
    SCOPED_TRACE(edit);
    if (std::string(edit) == "row2") {
      QLineEdit* field = In<QLineEdit>(MainWindowWidget(), "SP1.UserRules");
      field->setFocus();
      field->setText("*69|*72|1900xxxxxxx|0");
      emit field->textEdited(field->text());
    } else {
      Key("SP1.UserRules", Qt::Key_End);
      Key("SP1.UserRules", Qt::Key_Backspace);
      Key("SP1.UserRules", Qt::Key_Backspace);
    }
    Process();
    const std::vector<std::string> followed = RowsShown();
    delete Builder();
    Process();
    OpenBuilder(Trunk::SP1);
    EXPECT_EQ(RowsShown(), followed);
  }
  EXPECT_EQ(Rules(Trunk::SP1), "*69|*72|1900xxxxxxx");
  EXPECT_EQ(Builder()->findChild<QWidget*>("row4"), nullptr);
}

// The findings about a row's rules follow beside it once weighed.
TEST_F(RuleBuilderTest, FindingsFollowBesideTheirRows) {
  StartWithDefaults(Model::OBi202);
  ClickOn("SP1.UserRulesEnable");
  OpenBuilder(Trunk::SP1);
  TypeKeys("SP1.UserRules", "*69|*69|*69");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Builder()->Weighing(); }));
  // The two copies that never win are found alike: a row tells it once.
  const std::string finding = "Finding: SP1 User Rules: `*69` never wins";
  for (int row : {1, 2, 3}) {
    const std::string proof = Proof(row);
    const std::size_t at = proof.find(finding);
    ASSERT_NE(at, std::string::npos) << row;
    EXPECT_EQ(proof.find(finding, at + 1), std::string::npos) << row;
  }
  Key("SP1.UserRules", Qt::Key_End);
  for (int k = 0; k < 8; ++k) Key("SP1.UserRules", Qt::Key_Backspace);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Builder()->Weighing(); }));
  EXPECT_THAT(Proof(1), Not(HasSubstr("Finding:")));
}

// Every file of the fuzz corpus, every trunk shown: the form is as it was.
TEST_F(RuleBuilderTest, OpeningAndClosingChangesNoByte) {
  const QDir corpus(QString(ROUTELARK_FUZZ_DIR) + "/corpus/config_file");
  const QStringList files = corpus.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    Start({corpus.filePath(file).toStdString()});
    Process();
    const Configuration before = state.config;
    ChooseTool("Rule Builder");
    ASSERT_NE(Builder(), nullptr);
    QComboBox* picker = In<QComboBox>(Builder(), "builderTrunk");
    for (int k = 0; k < picker->count(); ++k) {
      picker->setCurrentIndex(k);
      emit picker->activated(k);
      Settle();
    }
    Builder()->close();
    Process();
    EXPECT_EQ(state.config, before);
    Stop();
  }
}

}  // namespace
}  // namespace routelark::ui::testing
