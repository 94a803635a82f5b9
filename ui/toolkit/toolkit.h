// SPDX-License-Identifier: Apache-2.0
// The thin toolkit layer over Qt Widgets that the window and both panels are
// written against: one small function per operation, no form logic inside.
// The form (ui/form) reaches Qt Widgets only through this layer; the tool
// windows (ui/tools) are plain Qt and do not use it.
//
// Controls are named by handles: non-zero numbers that are never reused, so a
// handle of a freed control simply stops being live and its queued events are
// dropped. Positions are pixels relative to whatever is open: the window's
// inner area, a container, or a tab page.
//
// Qt signals never run form logic: they only append an Event to the queue,
// and the window's loop fetches and handles them one at a time. So a handler
// may free the very control whose event it handles.
//
// Strings are bytes; they meet Qt as Latin-1, one character per byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace routelark::ui {

using Handle = std::uint64_t;  // 0 = no control

enum class EventKind { None, Menu, Control, Close };
enum class ControlEventType {
  Changed,    // a click on a check box, a pick in a combo box, an edit of a text
              // field, a user's switch of a tab panel's page
  LostFocus,  // a text field lost the keyboard focus
};

struct Event {
  EventKind kind = EventKind::None;
  int menuItem = -1;   // with Menu
  Handle control = 0;  // with Control
  ControlEventType type = ControlEventType::Changed;
  std::string path;  // with Menu: the file dropped on the window, if any
  // With Control: the edit that a window beside the form made by this
  // control, when it takes several controls for one edit; see kEditRunProperty.
  std::string run = {};
};

// The Qt property that a window beside the form sets on a control of the
// form while it acts on it, naming the edit the action belongs to; the
// control's event carries it as its run.
constexpr const char* kEditRunProperty = "routelarkEditRun";

// --- Application and window -------------------------------------------------
// Sets the embedded font and the Fusion style on the application, so the
// fixed geometry looks alike on every desktop; call once after QApplication.
void InstallEmbeddedFont();
// The font every window of the program is drawn with.
std::string EmbeddedFontFamily();
// The one main window: title, a fixed inner area below the menu bar, a
// minimise but no maximise button, centred on the screen. Not shown yet.
void OpenWindow(std::string_view title, int innerWidth, int innerHeight);
void ShowWindow();
void CloseWindow();  // destroys the window and every control
// Whether the program holds the clipboard or the selection, which a desktop
// asks for when the program leaves.
bool HoldsClipboard();
int ClientWidth();            // as designed, in the coordinates controls are created in
QWidget* MainWindowWidget();  // for tests and screenshots

// --- Menu bar ---------------------------------------------------------------
// The mnemonic, when given, is the letter of the text that Alt or the open
// menu takes as its key, underlined where the desktop shows mnemonics; the
// text itself stays as written.
void AddMenuTitle(std::string_view text, char mnemonic = 0);
// The shortcut may list alternatives separated by "|" ("Ctrl+Shift+Z|Ctrl+Y");
// it works from every window of the program while no dialog is in front.
void AddMenuItem(int number, std::string_view text, std::string_view shortcut = {},
                 char mnemonic = 0);
void AddMenuSeparator();
// A menu item's text (its mnemonic marked as with AddMenuItem) and whether
// it can be chosen.
void SetMenuItemText(int number, std::string_view text, char mnemonic = 0);
void SetMenuItemEnabled(int number, bool enabled);
// A submenu of files in the open menu. Each entry, numbered from 1, shows
// its file's path and arrives as the menu event of the item with its path
// set; a submenu without entries is greyed out.
void AddFileSubmenu(int number, std::string_view text, char mnemonic = 0);
void SetFileSubmenuEntries(int number, const std::vector<std::string>& paths);
// The window's title: the file's name (the file system's bytes; none for
// the program's name alone) before the program's name, marked while the
// form differs from what was last saved.
void SetWindowTitleForFile(std::string_view path, std::string_view program);
void SetWindowModified(bool modified);
// A single file whose name ends in the extension (".cfg", in any case),
// dropped anywhere on the window, arrives as the menu event of the item,
// its path set to the file's path in the file system's bytes.
void AcceptDroppedFiles(int menuItem, std::string_view extension);

// --- Controls ---------------------------------------------------------------
// Each is created on the open container or page, else on the window.
Handle CreateLabel(int x, int y, int w, int h, std::string_view text);
Handle CreateCheckBox(int x, int y, int w, int h, std::string_view text, bool checked);
// A drop-down list, no typing. The mouse wheel picks items only while it has
// the focus; over a combo box without it the wheel changes nothing.
Handle CreateComboBox(int x, int y, int w, int h);
Handle CreateTextField(int x, int y, int w, int h, std::string_view text, bool digitsOnly);
// A push button; a click (or Space) is a Changed event.
Handle CreateButton(int x, int y, int w, int h, std::string_view text);
// A container with a raised border; it stays open for new controls until
// CloseContainer.
Handle CreateContainer(int x, int y, int w, int h);
void CloseContainer();
Handle CreateTabPanel(int x, int y, int w, int h);

// Items: combo box entries or tab panel tabs.
void AppendItem(Handle control, std::string_view text);
int ItemCount(Handle control);
std::string ItemText(Handle control, int index);

// New controls land on tab k of the panel until ClosePage.
void OpenPage(Handle panel, int index);
void ClosePage();

// Pages whose controls are created only once they are shown. From now on
// the panel calls the filler for a page the first time that page is the
// selected one: at once for the page selected now, and on a switch by the
// user or by SetState, with the page open for new controls and before it is
// painted. It is called inside the switch, not from the event queue, so it
// may only create and set up the controls of that page.
using PageFiller = std::function<void(int index)>;
void SetPageFiller(Handle panel, PageFiller filler);

// State: a check box's 0/1, a combo box's selected index (-1 = none), a tab
// panel's selected tab. Setting it never reports an event.
int GetState(Handle control);
void SetState(Handle control, int state);
// Text: a text field's text, a combo box's selected item ("" for none), a
// label's or check box's caption. Setting a field's text reports nothing.
std::string GetText(Handle control);
void SetText(Handle control, std::string_view text);

void SetToolTip(Handle control, std::string_view text);
void SetEnabled(Handle control, bool enabled);
bool IsEnabled(Handle control);
void SetVisible(Handle control, bool visible);
int Width(Handle control);
int Height(Handle control);
bool IsLive(Handle control);
// Frees the control and everything on it (a container, a panel's pages).
void Free(Handle control);
// A name for tests to find the control by (QObject::objectName).
void SetName(Handle control, std::string_view name);

// Takes the keyboard focus away from every control; the text field that had
// it reports LostFocus.
void ClearFocus();

// --- Events -----------------------------------------------------------------
Event WaitEvent();  // blocks until an event arrives
Event PollEvent();  // the next queued event, or kind None when there is none

// --- Dialogs ----------------------------------------------------------------
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// The detail, if any, is shown below the text: lines such as a file's path
// and the system's reason, in the file system's encoding.
Answer ShowMessage(std::string_view title, std::string_view text, Buttons buttons,
                   std::string_view detail = {});
// Patterns come as "Name (*.ext)|*.ext|All files (*.*)|*.*"; the first is
// selected. Both return "" on cancel; neither asks before overwriting.
std::string OpenFileDialog(std::string_view title, std::string_view proposed,
                           std::string_view patterns);
std::string SaveFileDialog(std::string_view title, std::string_view proposed,
                           std::string_view patterns);
// Shows the local file (the file system's bytes) in the desktop's browser;
// false when nothing could.
bool OpenInBrowser(std::string_view path);

// Test seam: when a responder is set, dialogs are not shown; the responder
// gets each request and answers it.
struct DialogRequest {
  enum class Kind { Message, OpenFile, SaveFile } kind;
  std::string title;
  std::string text;      // the message, or the proposed file name
  Buttons buttons;       // with Message
  std::string patterns;  // with file dialogs
  std::string detail;    // with Message: what goes below the text
};
struct DialogResponse {
  Answer answer = Answer::Ok;  // with Message
  std::string path;            // with file dialogs
};
using DialogResponder = std::function<DialogResponse(const DialogRequest&)>;
void SetDialogResponder(DialogResponder responder);  // empty = real dialogs

// --- For tests --------------------------------------------------------------
QWidget* WidgetOf(Handle control);
Handle HandleOf(const QWidget* widget);
// The Qt name filters a file dialog shows for the patterns, joined by ";;".
std::string QtFileFilters(std::string_view patterns);

}  // namespace routelark::ui
