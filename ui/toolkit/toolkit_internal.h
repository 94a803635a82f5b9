// SPDX-License-Identifier: Apache-2.0
// What the toolkit's files share: the one window, the live controls by
// handle, the event queue and the conversions between bytes and Qt strings.
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/toolkit/toolkit.h"

class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;

namespace routelark::ui::detail {

struct ToolkitState {
  QPointer<QMainWindow> window;
  QPointer<QWidget> inner;                                // the window's area below the menu bar
  QPointer<QMenu> menu;                                   // the menu that new items join
  std::unordered_map<int, QPointer<QAction>> menuItems;   // by item number
  std::unordered_map<int, QPointer<QMenu>> fileSubmenus;  // by item number
  std::unordered_map<Handle, QPointer<QWidget>> controls;
  // The other way round, for HandleOf. It may still name freed widgets
  // between Frees; HandleOf checks each answer against controls.
  std::unordered_map<const QWidget*, Handle> handles;
  Handle nextHandle = 1;
  QPointer<QWidget> openContainer;
  QPointer<QWidget> openPage;
  std::deque<Event> queue;
  // The tab panels that fill their pages when shown. A filled page bears
  // the property kFilledPage.
  std::unordered_map<Handle, PageFiller> lazyPages;
  // Controls a rebuild keeps, with what it has given them so far; each is
  // set to it, only where it differs, when the rebuild finishes.
  struct Kept {
    QRect geometry;
    bool enabled = true;
    QString toolTip;
    QString accessibleName;
    QString accessibleDescription;
  };
  std::unordered_map<Handle, Kept> kept;
  // The text field that holds the keyboard focus as the user sees it, even
  // while a popup or another window has taken it for a moment.
  QPointer<QLineEdit> editing;
  // Each control's place and size as created, before the form's scale, and
  // the controls widened to their captions; the window's inner size so too.
  std::unordered_map<Handle, QRect> designed;
  std::unordered_set<Handle> fitted;
  QSize designedInner;
  bool destroying = false;  // CloseWindow is closing the window for good
};

ToolkitState& Toolkit();

inline QString ToQt(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toLatin1().toStdString(); }
// Check box and menu captions are shown literally: "&" is no mnemonic.
inline QString Literal(std::string_view text) { return ToQt(text).replace('&', "&&"); }
inline std::string FromLiteral(const QString& text) {
  return FromQt(QString(text).replace("&&", "&"));
}

// The point size the shipped font is designed at.
inline constexpr double kEmbeddedFontPoints = 8;
// How much larger than designed the form is drawn: the desktop font's
// share times the user's zoom.
double FormScale();
QRect ScaledRect(const QRect& designed);
// Takes the scale the desktop's font asks for; the user's zoom starts at
// the actual size.
void NoteDesktopFont(const QFont& desktop, int logicalDpi);
// Back to the actual size, for the next window.
void ResetZoom();

void QueueEvent(const Event& event);
void QueueControlEvent(QWidget* widget, ControlEventType type);

// What a rebuild has given the control, when it keeps it; else null.
ToolkitState::Kept* KeptState(Handle control);

inline constexpr const char* kFilledPage = "routelarkFilled";

// The page, container or window that new controls land on.
QWidget* OpenParent();

// Deletes the widget and all on it, taking the focus off it first and
// keeping it quiet on its way out; ForgetFreedControls must follow.
void DeleteWidget(QWidget* widget);
// Gives the control the value, or holds it for FinishKeeping while a rebuild
// keeps the control; either way only a different value reaches the widget.
template <typename T, typename Get, typename Set>
void SetProperty(Handle control, T ToolkitState::Kept::*held, const T& value, Get get, Set set) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  if (auto* kept = KeptState(control)) {
    kept->*held = value;
  } else if ((widget->*get)() != value) {
    (widget->*set)(value);
  }
}
// Drops the handles of controls Qt has deleted.
void ForgetFreedControls();

// Calls the panel's page filler for its selected page unless that page is
// filled already.
void FillSelectedPage(Handle panel);

// The window's form, its central widget, is fitted to the screen from now
// on: when the window is shown, moves to another screen or gets its frame.
void WatchScreen(QMainWindow* window, QWidget* form);
// Puts the form into a scroll area as large as the screen's free area
// allows when the window would not fit that area, and takes it out again
// when it would.
void FitToScreen(QMainWindow* window);
// Centres the window on the screen's free area, its top left corner on it.
void PlaceOnScreen(QMainWindow* window);

// Watches focus changes of text fields and the window's close button.
void WatchTextField(QLineEdit* field);
void WatchWindow(QMainWindow* window);

}  // namespace routelark::ui::detail
