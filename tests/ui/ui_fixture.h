// SPDX-License-Identifier: Apache-2.0
// A fixture that starts the real window through StartUp and drives it the
// way a user does: clicks, typing, picks, tab switches and menu commands go
// through Qt, then the window's loop handles what they queued. Dialogs never
// open: each is answered from a script and recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form/app_state.h"
#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit.h"

class QAction;
class QMenu;
class QString;

namespace routelark::ui::testing {

// A menu's or menu item's text as the user reads it: without the mark of
// its mnemonic.
QString ShownText(const QString& text);
QString ShownText(const QAction* action);

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program; the file dialogs propose names in Dir() for the
  // program file "routelark.exe", and the XML time stamp is fixed at
  // 14:05:09 on Monday, 5 August 2013 (UTC).
  void Start(const std::vector<std::string>& args = {});
  // Ends the program as main does, when a test wants to look afterwards.
  void Stop();

  // --- The dialog script ----------------------------------------------------
  // The next message box is answered with the answer, the next file dialog
  // with the path ("" = cancelled). A dialog that finds no answer waiting
  // fails the test and is closed (Cancel, or no path).
  void Answer(routelark::ui::Answer answer);
  void AnswerPath(std::string path);
  // Every dialog shown so far, in order.
  const std::vector<DialogRequest>& Dialogs() const { return dialogs_; }
  // The titles and texts of the dialogs so far, e.g. for ElementsAre.
  std::vector<std::string> DialogTexts() const;
  void ForgetDialogs() { dialogs_.clear(); }
  // Called with each dialog before it is answered, to look at the window as
  // the dialog would show over it.
  std::function<void(const DialogRequest&)> onDialog;
  // Answers left over when the test ends fail it.

  // --- Driving the window ---------------------------------------------------
  // Each of these acts through Qt and then runs the window's loop until
  // nothing is left to handle.
  void Click(Handle control);       // a mouse click on a check box (or any control)
  void PressSpace(Handle control);  // Space on the focused control
  void Type(Handle field, std::string_view text, bool replace = true);  // click in, then keys
  void Pick(Handle combo, int index);                                   // the user picks an item
  void PickText(Handle combo, std::string_view text);
  void SwitchTab(Handle panel, int index);  // a click on the tab
  void Leave(Handle field);                 // the field loses the focus (a click elsewhere)
  void Choose(int menuItem);                // a menu command, see MenuItem
  QMenu* RecentMenu() const;                // File > Open Recent
  void ChooseRecent(int entry);             // its entry, from 0
  void CloseByUser();                       // the window's close button
  void Process();                           // ProcessPendingEvents

  // A control of the window by its caption (label or check box text) among
  // those that are live and visible on the selected pages; 0 when none.
  Handle FindByCaption(std::string_view caption) const;
  Handle FindByName(std::string_view name) const;

  // --- Files ----------------------------------------------------------------
  // A fresh folder per test.
  const std::string& Dir() const { return dir_; }
  std::string PathIn(std::string_view name) const { return dir_ + "/" + std::string(name); }
  // Where the window keeps what it remembers between runs during the test:
  // the file SettingsFile() in a folder of the test's own.
  std::string SettingsDir() const { return dir_ + ".settings"; }
  std::string SettingsFile() const { return SettingsDir() + "/routelark/routelark.conf"; }
  // XDG_STATE_HOME of the test's windows, where their recovery copies go.
  std::string StateHome() const { return dir_ + ".state"; }
  static void WriteFile(const std::string& path, std::string_view bytes);
  static std::string ReadFile(const std::string& path);  // "" when missing

  AppState state;

 private:
  struct Scripted {
    bool file;  // answers a file dialog, else a message box
    DialogResponse response;
  };
  std::deque<Scripted> script_;
  std::vector<DialogRequest> dialogs_;
  std::string dir_;
  bool started_ = false;
};

// Root may write and read anywhere: a child process that tests permissions
// runs as nobody instead.
void GiveUpRoot();

// Runs the body in a child process, a fresh run of this program that starts
// with the environment as it is now; the test fails unless the child ends
// with no failure of its own.
void InChildProcess(const std::function<void()>& body);

}  // namespace routelark::ui::testing
