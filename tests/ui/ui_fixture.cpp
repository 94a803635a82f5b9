// SPDX-License-Identifier: Apache-2.0
#include "tests/ui/ui_fixture.h"

#include <grp.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace routelark::ui::testing {
namespace {

// Each byte becomes one Latin-1 character, so a UTF-8 sequence for a non-ASCII letter would turn
// into several characters and match no caption. The size is passed because a string_view need not
// end in a null.
QString Qt(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Monday, 5 August 2013, 14:05:09 UTC.
constexpr std::time_t kFixedMoment = 1375711509;

std::string MakeTestDir() {
  QTemporaryDir dir(QDir::tempPath() + "/routelark-ui-XXXXXX");
  // The QTemporaryDir object dies on return and would take the folder with it; TearDown removes
  // the folder instead.
  dir.setAutoRemove(false);
  return dir.path().toStdString();
}

// Where a click on a check box lands: on its indicator, which every style
// counts as part of the button.
QPoint ClickPoint(QWidget* widget) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // The centre of a stretched check box can lie beyond its indicator and text, so the style is
    // asked for the indicator. initFrom gives it the box's rectangle, state and layout direction
    // to work from.
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
  }
  return widget->rect().center();
}

const char* KindName(DialogRequest::Kind kind) {
  switch (kind) {
    case DialogRequest::Kind::Message:
      return "message box";
    case DialogRequest::Kind::OpenFile:
      return "open dialog";
    case DialogRequest::Kind::SaveFile:
      return "save dialog";
  }
  return "dialog";
}

}  // namespace

// Copies the text without its mnemonic marks: "Save && E&xit" becomes "Save & Exit". A lone "&" at
// the very end has nothing to mark and is kept.
QString ShownText(const QString& text) {
  QString shown;
  for (qsizetype k = 0; k < text.size(); ++k) {
    if (text[k] == '&' && k + 1 < text.size()) ++k;  // "&x" shows x, "&&" shows &
    shown += text[k];
  }
  return shown;
}

QString ShownText(const QAction* action) { return ShownText(action->text()); }

void UiTest::SetUp() {
  // This comes first because SettingsDir() and StateHome() are built from dir_.
  dir_ = MakeTestDir();
  // The path holds for the whole process but only for QSettings objects made later, so it must be
  // set before Start creates the window.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(SettingsDir()));
  // Recovery copies of this test's windows stay in a folder of its own,
  // beside the test's folder, which some tests expect to hold only their files.
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(StateHome()));
  SetDialogResponder([this](const DialogRequest& request) {
    // Recorded before the hook runs, so onDialog finds this request last in Dialogs(). The script
    // is looked at only after the hook, which may therefore still queue the answer.
    dialogs_.push_back(request);
    if (onDialog) onDialog(request);
    const bool file = request.kind != DialogRequest::Kind::Message;
    if (script_.empty()) {
      ADD_FAILURE() << "unexpected " << KindName(request.kind) << " \"" << request.title << "\": \""
                    << request.text << "\"";
      // ADD_FAILURE does not end the test, so the caller still needs a response; Cancel with an
      // empty path closes either kind of dialog.
      return DialogResponse{routelark::ui::Answer::Cancel, {}};
    }
    const Scripted next = script_.front();
    script_.pop_front();
    // An answer of the wrong kind fails the test but is still used up and returned, so one
    // mismatch takes just one entry from the script.
    if (file != next.file) {
      ADD_FAILURE() << "the script expected a " << (next.file ? "file dialog" : "message box")
                    << " but got " << KindName(request.kind) << " \"" << request.title << "\"";
    }
    const DialogResponse response = next.response;
    return response;
  });
}

void UiTest::TearDown() {
  // Stopping comes before the responder is removed and the script checked, so a dialog during
  // shutdown still gets its scripted answer and counts as asked for.
  if (started_) Stop();
  // The responder holds a pointer to this fixture and must not outlive it.
  SetDialogResponder({});
  EXPECT_TRUE(script_.empty()) << script_.size() << " scripted answer(s) were never asked for";
  // The settings and state folders are siblings of dir_, named with a suffix, so removing dir_
  // leaves them and each needs its own call.
  QDir(QString::fromStdString(dir_)).removeRecursively();
  QDir(QString::fromStdString(SettingsDir())).removeRecursively();
  QDir(QString::fromStdString(StateHome())).removeRecursively();
}

void UiTest::Start(const std::vector<std::string>& args) {
  // A second Start after Stop begins from a fresh state. The fields below are set before StartUp
  // reads the state.
  state = AppState{};
  state.currentDirectory = dir_;
  state.programPath = "/opt/routelark/routelark.exe";
  state.clock = [] { return kFixedMoment; };
  state.clockIsUtc = true;
  StartUp(state, args);
  // Set before the checks below, so that TearDown still shuts the program down when one of them
  // fails.
  started_ = true;
  QWidget* window = MainWindowWidget();
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  // A widget has the focus only in the active window, so the key and focus helpers depend on this
  // wait. A failed ASSERT leaves only Start, not the test that called it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void UiTest::Stop() {
  ShutDown(state);
  // Keeps TearDown from shutting down a second time; state itself stays for the test to read.
  started_ = false;
}

// Answers are taken first in, first out, so queue them before the action that opens the dialog.
void UiTest::Answer(routelark::ui::Answer answer) {
  script_.push_back({false, DialogResponse{answer, {}}});
}

void UiTest::AnswerPath(std::string path) {
  // The answer is Ok even for an empty path; the empty path alone stands for a cancelled file
  // dialog.
  script_.push_back({true, DialogResponse{routelark::ui::Answer::Ok, std::move(path)}});
}

std::vector<std::string> UiTest::DialogTexts() const {
  std::vector<std::string> texts;
  for (const DialogRequest& request : dialogs_)
    texts.push_back(request.title + ": " + request.text);
  return texts;
}

void UiTest::Process() { ProcessPendingEvents(state); }

void UiTest::Click(Handle control) {
  QWidget* widget = WidgetOf(control);
  ASSERT_NE(widget, nullptr) << "no live control " << control;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(widget));
  Process();
}

void UiTest::PressSpace(Handle control) {
  QWidget* widget = WidgetOf(control);
  ASSERT_NE(widget, nullptr) << "no live control " << control;
  // With the Tab reason the focus counts as given by the user, which ComboBox tells apart from
  // focus set by the program.
  widget->setFocus(Qt::TabFocusReason);
  QTest::keyClick(widget, Qt::Key_Space);
  Process();
}

void UiTest::Type(Handle field, std::string_view text, bool replace) {
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(field));
  ASSERT_NE(edit, nullptr) << "no live text field " << field;
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  // End drops any selection and puts the cursor last, so with replace false, typing "3" into a
  // field holding "12" gives "123".
  QTest::keyClick(edit, Qt::Key_End);
  if (replace) {
    // Keys make the field emit textEdited, as a user's change does; setText() would not.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
  }
  QTest::keyClicks(edit, Qt(text));
  Process();
}

void UiTest::Pick(Handle combo, int index) {
  auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
  ASSERT_NE(box, nullptr) << "no live combo box " << combo;
  ASSERT_TRUE(index >= 0 && index < box->count()) << "no item " << index;
  // What a pick from the open list does: select, then report the activation.
  box->setFocus(Qt::MouseFocusReason);
  // This signals a change only when the index differs, whereas activated is sent even when the
  // user picks the current item again.
  box->setCurrentIndex(index);
  emit box->activated(index);
  Process();
}

void UiTest::PickText(Handle combo, std::string_view text) {
  auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
  ASSERT_NE(box, nullptr) << "no live combo box " << combo;
  // The whole text must match; among equal items the first is picked.
  const int index = box->findText(Qt(text), Qt::MatchExactly);
  ASSERT_GE(index, 0) << "no item \"" << text << "\"";
  Pick(combo, index);
}

void UiTest::SwitchTab(Handle panel, int index) {
  auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(panel));
  ASSERT_NE(tabs, nullptr) << "no live tab panel " << panel;
  ASSERT_TRUE(index >= 0 && index < tabs->count()) << "no tab " << index;
  QTabBar* bar = tabs->tabBar();
  // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the tab
  // panel.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  Process();
}

void UiTest::Leave(Handle field) {
  QWidget* widget = WidgetOf(field);
  ASSERT_NE(widget, nullptr) << "no live control " << field;
  // Losing the focus makes a line edit emit editingFinished. A field without the focus is left as
  // it is.
  widget->clearFocus();
  Process();
}

void UiTest::Choose(int menuItem) {
  // Undo and Redo carry the name of their step after their own.
  static constexpr std::string_view kTexts[] = {"Output XML File",
                                                "Output Text File",
                                                "Export Configuration",
                                                "Import Configuration",
                                                "Exit",
                                                "Defaults",
                                                "About",
                                                "Preview Output",
                                                "Test Dialing",
                                                "Save Configuration",
                                                "Open Recent",
                                                "Undo",
                                                "Redo",
                                                "Routelark Handbook"};
  QWidget* window = MainWindowWidget();
  ASSERT_NE(window, nullptr);
  // The menu item's value is its position in kTexts, so the table must keep the order of MenuItem:
  // Undo, for example, has to stand at 11.
  ASSERT_TRUE(menuItem >= 0 && menuItem < int(std::size(kTexts)));
  const QString text = Qt(kTexts[menuItem]);
  const bool named = menuItem == MenuItem::Undo || menuItem == MenuItem::Redo;
  for (QAction* action : window->findChildren<QAction*>()) {
    const QString shown = ShownText(action);
    // The added space lets "Undo" match "Undo" followed by a step's name but not a longer word
    // that starts the same way.
    if (shown == text || (named && shown.startsWith(text + " "))) {
      action->trigger();
      Process();
      // Leaves the loop at once, since the command may have deleted actions that the list still
      // points to.
      return;
    }
  }
  FAIL() << "no menu item \"" << kTexts[menuItem] << "\"";
}

QMenu* UiTest::RecentMenu() const {
  QWidget* window = MainWindowWidget();
  if (!window) return nullptr;
  for (QMenu* menu : window->findChildren<QMenu*>()) {
    if (ShownText(menu->title()) == "Open Recent") return menu;
  }
  return nullptr;
}

void UiTest::ChooseRecent(int entry) {
  QMenu* menu = RecentMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(entry >= 0 && entry < menu->actions().size()) << "no recent file " << entry;
  menu->actions().at(entry)->trigger();
  Process();
}

void UiTest::CloseByUser() {
  QWidget* window = MainWindowWidget();
  ASSERT_NE(window, nullptr);
  // The close event is handled within this call, so answers to its dialogs must be queued
  // beforehand. started_ stays set, and TearDown still calls Stop.
  window->close();
  Process();
}

Handle UiTest::FindByCaption(std::string_view caption) const {
  QWidget* window = MainWindowWidget();
  if (!window) return 0;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    // Only doubled marks are reduced: a button "R&&D" is found as "R&D", while a single mnemonic
    // mark stays in the text and must be part of the caption.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      text = button->text().replace("&&", "&");
    if (text == Qt(caption) && widget->isVisible()) {
      // A match without a handle does not end the search; a later widget with the same caption may
      // have one.
      if (Handle handle = HandleOf(widget)) return handle;
    }
  }
  return 0;
}

Handle UiTest::FindByName(std::string_view name) const {
  QWidget* window = MainWindowWidget();
  if (!window) return 0;
  // Looks at object names and, unlike FindByCaption, does not ask for visibility, so it also finds
  // controls on pages that are not selected.
  for (QWidget* widget : window->findChildren<QWidget*>(Qt(name))) {
    if (Handle handle = HandleOf(widget)) return handle;
  }
  return 0;
}

void UiTest::WriteFile(const std::string& path, std::string_view bytes) {
  // Binary mode keeps line ends as given, and an existing file is replaced. The stream closes on
  // return, so the file is complete for the next reader.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string UiTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A missing file inserts nothing, so it reads as "", just like an empty one.
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

// The child's failures, on its standard error, which the parent shows.
void ReportFailuresOfThisProcess() {
  // current_test_info() is null outside a running test, so this may be called only from within
  // one.
  const ::testing::TestResult* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
  }
}

}  // namespace

void GiveUpRoot() {
  if (geteuid() != 0) return;
  // Groups and group ID go first, because after setuid the process no longer has the right to
  // change them. The change cannot be undone, so call this only in a child process.
  ASSERT_EQ(setgroups(0, nullptr), 0);
  ASSERT_EQ(setgid(65534), 0);
  ASSERT_EQ(setuid(65534), 0);
}

// Qt may have started pool threads by now, so the child is a fresh run of
// this program, not a bare fork.
void InChildProcess(const std::function<void()>& body) {
  // This style starts the program anew and runs the current test up to the statement below, so
  // SetUp and whatever the test does before this call happen again in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed EXPECT in the body makes the child exit with 1, not the 0 required here, and so fails
  // the parent's test. _Exit ends the child without running TearDown or destructors.
  EXPECT_EXIT(
      {
        body();
        ReportFailuresOfThisProcess();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace routelark::ui::testing
