// SPDX-License-Identifier: Apache-2.0
// A window fixture for the Tools menu: choose its items as a user does and
// read what the Preview Output and Test Dialing windows show.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <string_view>

#include "tests/ui/form/panel_fixture.h"
#include "ui/tools/tool_windows.h"

namespace routelark::ui::testing {

inline QWidget* PreviewWindowWidget() {
  return ToolWindowWidget(MainWindowWidget(), Tool::PreviewOutput);
}
inline QWidget* DialTesterWindowWidget() {
  return ToolWindowWidget(MainWindowWidget(), Tool::TestDialing);
}

class ToolWindowTest : public PanelTest {
 protected:
  // A Tools menu item by its text, through the window's loop.
  void ChooseTool(std::string_view text) {
    QWidget* window = MainWindowWidget();
    ASSERT_NE(window, nullptr);
    for (QAction* action : window->findChildren<QAction*>()) {
      if (ShownText(action) == QString::fromLatin1(text.data(), qsizetype(text.size()))) {
        action->trigger();
        Process();
        return;
      }
    }
    FAIL() << "no menu item \"" << text << "\"";
  }
  void OpenPreview() { ChooseTool("Preview Output"); }
  void OpenTester() { ChooseTool("Test Dialing"); }

  // A control of a tool window by its name; fails the test when missing.
  template <class Control>
  Control* In(QWidget* window, const char* name) const {
    Control* control = window ? window->findChild<Control*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // --- Preview Output ---------------------------------------------------------
  QPlainTextEdit* Listing() const { return In<QPlainTextEdit>(PreviewWindowWidget(), "listing"); }
  std::string ListingText() const {
    QPlainTextEdit* listing = Listing();
    return listing ? listing->toPlainText().toStdString() : std::string();
  }
  std::vector<std::string> Findings(const char* list = "findings") const {
    std::vector<std::string> lines;
    if (QListWidget* view = In<QListWidget>(PreviewWindowWidget(), list)) {
      for (int k = 0; k < view->count(); ++k) lines.push_back(view->item(k)->text().toStdString());
    }
    return lines;
  }

  // --- Test Dialing -----------------------------------------------------------
  QWidget* Tester() const { return DialTesterWindowWidget(); }
  // Types into a field of the tester one key at a time.
  void TypeInTester(const char* field, std::string_view text) {
    QLineEdit* edit = In<QLineEdit>(Tester(), field);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text.data(), qsizetype(text.size())));
  }
  std::string TesterText(const char* name) const {
    QWidget* control = In<QWidget>(Tester(), name);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
    if (auto* view = qobject_cast<QPlainTextEdit*>(control))
      return view->toPlainText().toStdString();
    return {};
  }
};

}  // namespace routelark::ui::testing
